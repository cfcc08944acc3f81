#pragma once
// Modal message boxes: one text, an OK button, an optional information icon.
// Production shows a real box; tests install a recorder that keeps the texts in order.

#include <QString>
#include <vector>

namespace platform {

inline const QString kProgramTitle = QStringLiteral("assistvelmar");

enum class MessageIcon { None, Information };

struct Message {
    QString text;
    QString caption;
    MessageIcon icon = MessageIcon::None;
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

// Convenience for the launcher's messages: no icon, the program's title.
void showMessage(const QString& text);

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
