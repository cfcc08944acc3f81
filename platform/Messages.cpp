#include "platform/Messages.h"

#include <QMessageBox>
#include <QStringList>

namespace platform {
namespace {

class QtMessageService final : public MessageService {
public:
    void show(const Message& message) override
    {
        QMessageBox box;
        box.setWindowTitle(message.caption);
        box.setText(message.text);
        box.setIcon(message.icon == MessageIcon::Information ? QMessageBox::Information
                                                             : QMessageBox::NoIcon);
        box.setStandardButtons(QMessageBox::Ok);
        box.exec();
    }
};

QtMessageService& productionService()
{
    static QtMessageService service;
    return service;
}

MessageService* current = nullptr;

}  // namespace

MessageService& messages() { return current ? *current : productionService(); }

void setMessages(MessageService* service) { current = service; }

void showMessage(const QString& text) { messages().show({text, kProgramTitle, MessageIcon::None}); }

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
