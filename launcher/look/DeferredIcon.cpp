#include "launcher/look/DeferredIcon.h"

#include <QFile>
#include <QIconEngine>

#include <optional>

namespace launcher {
namespace {

// Forwards everything to the icon of the file, made at the first call that needs a picture.
class DeferredFileIconEngine final : public QIconEngine {
public:
    explicit DeferredFileIconEngine(QString path) : path_(std::move(path)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        loaded().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return loaded().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return loaded().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return loaded().pixmap(size, scale, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return loaded().availableSizes(mode, state);
    }
    // Asked as soon as the icon is set: answered without decoding while the file is unread.
    bool isNull() override { return icon_ ? icon_->isNull() : !QFile::exists(path_); }
    QString key() const override { return QStringLiteral("DeferredFileIconEngine"); }
    QIconEngine* clone() const override { return new DeferredFileIconEngine(*this); }

private:
    const QIcon& loaded()
    {
        if (!icon_)
            icon_.emplace(path_);
        return *icon_;
    }

    QString path_;
    std::optional<QIcon> icon_;
};

}  // namespace

QIcon DeferredFileIcon(const QString& path) { return QIcon(new DeferredFileIconEngine(path)); }

}  // namespace launcher
