#pragma once
// Modal message boxes: one text, an OK button, an optional information icon.
// Production shows a real box; tests install a recorder that keeps the texts in order.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <vector>

namespace platform {

inline const QString kProgramTitle = QStringLiteral("assistvelmar");

enum class MessageIcon { None, Information };

struct Message {
    QString text;
    QString caption;
    MessageIcon icon = MessageIcon::None;
    // The window that shows the message: the box is its child, centred on it and kept above
    // it. None: the modal window in front, else the active window, else the default owner.
    QPointer<QWidget> owner = nullptr;
};

class MessageService {
public:
    virtual ~MessageService() = default;
    // Shows the message and returns when the user has closed it.
    virtual void show(const Message& message) = 0;
};

// The service in force; a modal QMessageBox unless a test replaced it.
MessageService& messages();
// Replaces the service; nullptr restores the production one. Not owning.
void setMessages(MessageService* service);

// Convenience for the launcher's messages: no icon, the program's title, over owner.
void showMessage(const QString& text, QWidget* owner = nullptr);

// The window that shows messages no window claims, when no window is active (the main window,
// while its start-up sequence runs before the window system has activated it). Not owning.
void setDefaultMessageOwner(QWidget* window);

// The window a message will be shown over: its own owner, else the modal window in front, else
// the active window, else the default owner; nullptr when there is none.
QWidget* messageOwner(const Message& message);

// Records every message instead of showing it, for as long as it lives.
class MessageRecorder final : public MessageService {
public:
    MessageRecorder();
    ~MessageRecorder() override;
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    void show(const Message& message) override { recorded.push_back(message); }
    QStringList texts() const;

    std::vector<Message> recorded;

private:
    MessageService* previous_;
};

}  // namespace platform
