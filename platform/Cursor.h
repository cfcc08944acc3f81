#pragma once
// The mouse cursor's screen position and the window under it, replaceable in tests so that a
// test can place the cursor without a real pointer. Production asks Qt (QCursor::pos and
// QApplication::widgetAt, which respects window masks and stacking).

#include <QPoint>
#include <QPointer>
#include <QWidget>

namespace platform {

class CursorService {
public:
    virtual ~CursorService() = default;
    virtual QPoint position() = 0;                        // screen coordinates
    virtual QWidget* widgetAt(const QPoint& screenPos) = 0;  // the widget under that point, or nullptr
};

CursorService& cursor();
void setCursor(CursorService* service);  // nullptr restores the production service; not owning

// A cursor that the test places, for as long as it lives. By default the widget under the
// cursor is found by Qt's hit test at the placed position; placeOver() pins the answer to
// a given widget (or none), which does not depend on the window being mapped.
class FakeCursor final : public CursorService {
public:
    FakeCursor();
    ~FakeCursor() override;
    FakeCursor(const FakeCursor&) = delete;
    FakeCursor& operator=(const FakeCursor&) = delete;

    QPoint position() override { return pos_; }
    QWidget* widgetAt(const QPoint& screenPos) override;

    // Puts the cursor at the centre of the widget (or at pos in its coordinates) and answers
    // that widget as the one under it. nullptr: the cursor is over no widget of ours.
    void placeOver(QWidget* widget);
    void placeOver(QWidget* widget, const QPoint& localPos);
    // Puts the cursor at a screen position and lets Qt's hit test answer.
    void moveTo(const QPoint& screenPos);

private:
    CursorService* previous_;
    QPoint pos_;
    bool pinned_ = false;
    QPointer<QWidget> pinnedWidget_;
};

}  // namespace platform
