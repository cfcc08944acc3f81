/*
 * Cursor queries go through whichever service is installed: the Qt-backed one, unless a FakeCursor
 * is alive. A FakeCursor installs itself when built and puts back the service it replaced when
 * destroyed, so fakes that overlap must end in reverse order.
 */
#include "platform/Cursor.h"

#include <QApplication>
#include <QCursor>

namespace platform {
namespace {

class QtCursor final : public CursorService {
public:
    QPoint position() override { return QCursor::pos(); }
    QWidget* widgetAt(const QPoint& screenPos) override { return QApplication::widgetAt(screenPos); }
};

QtCursor productionCursor;
CursorService* current = &productionCursor;

}  // namespace

CursorService& cursor() { return *current; }

void setCursor(CursorService* service) { current = service ? service : &productionCursor; }

FakeCursor::FakeCursor() : previous_(&cursor()) { setCursor(this); }

FakeCursor::~FakeCursor() { setCursor(previous_ == this ? nullptr : previous_); }

QWidget* FakeCursor::widgetAt(const QPoint& screenPos)
{
    // The pin holds only at the exact placed point; a pinned widget destroyed since then answers
    // nullptr through the QPointer.
    if (pinned_ && screenPos == pos_)
        return pinnedWidget_.data();
    return QApplication::widgetAt(screenPos);
}

void FakeCursor::placeOver(QWidget* widget)
{
    placeOver(widget, widget ? widget->rect().center() : QPoint());
}

void FakeCursor::placeOver(QWidget* widget, const QPoint& localPos)
{
    // With no widget the cursor goes far off any screen, and the pin makes widgetAt answer nullptr
    // there.
    pos_ = widget ? widget->mapToGlobal(localPos) : QPoint(-100000, -100000);
    pinned_ = true;
    pinnedWidget_ = widget;
}

void FakeCursor::moveTo(const QPoint& screenPos)
{
    pos_ = screenPos;
    pinned_ = false;
    pinnedWidget_ = nullptr;
}

}  // namespace platform
