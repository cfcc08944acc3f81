/*
 * Routes modal message boxes through a replaceable service: messages() returns what setMessages or
 * a live MessageRecorder installed, else a static Qt service. showMessage logs the text, then
 * shows it with the program title over the window messageOwner picks. A recorder installs itself
 * when made and puts back the service it replaced when destroyed, so nested recorders unwind in
 * reverse order.
 */
#include "platform/Messages.h"

#include "platform/SupportLog.h"

#include <QApplication>
#include <QMessageBox>
#include <QStringList>

namespace platform {
namespace {

class QtMessageService final : public MessageService {
public:
    void show(const Message& message) override
    {
        // A child of the window that shows it: Qt centres it on that window, and the window
        // system keeps it above that window (on Wayland too, as its transient parent).
        QMessageBox box(messageOwner(message));
        box.setWindowTitle(message.caption);
        box.setText(message.text);
        box.setIcon(message.icon == MessageIcon::Information ? QMessageBox::Information
                                                             : QMessageBox::NoIcon);
        box.setStandardButtons(QMessageBox::Ok);
        // exec runs a local event loop, so show returns only once the user has closed the box.
        box.exec();
    }
};

QtMessageService& productionService()
{
    static QtMessageService service;
    return service;
}

MessageService* current = nullptr;
QPointer<QWidget> defaultOwner;

}  // namespace

void setDefaultMessageOwner(QWidget* window) { defaultOwner = window; }

QWidget* messageOwner(const Message& message)
{
    // A destroyed owner reads as null through QPointer and falls through; a child widget is lifted
    // to its top-level window.
    if (message.owner)
        return message.owner->window();
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget* active = QApplication::activeWindow())
        return active;
    if (defaultOwner && defaultOwner->isVisible())
        return defaultOwner;
    return nullptr;
}

MessageService& messages() { return current ? *current : productionService(); }

void setMessages(MessageService* service) { current = service; }

void showMessage(const QString& text, QWidget* owner)
{
    supportLog(QStringLiteral("messaggio: ") + text);
    messages().show({text, kProgramTitle, MessageIcon::None, owner});
}

// previous_ may be nullptr, which on destruction brings back the production service.
MessageRecorder::MessageRecorder() : previous_(current) { current = this; }

MessageRecorder::~MessageRecorder() { current = previous_; }

QStringList MessageRecorder::texts() const
{
    QStringList out;
    for (const auto& m : recorded)
        out << m.text;
    return out;
}

}  // namespace platform
