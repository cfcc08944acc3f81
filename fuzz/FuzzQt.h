#pragma once
// What the Qt-based fuzz targets share: one offscreen QApplication made before the first
// input, Qt's warnings silenced (hostile input makes many, and printing them slows the run),
// and a widget drawn into an image the way the window system would draw it.

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace fuzzqt {

inline void quietMessages(QtMsgType type, const QMessageLogContext&, const QString&)
{
    if (type == QtFatalMsg)
        std::abort();
}

inline void makeApplication()
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quietMessages);
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
}

// Draws widget (and its children) into an image of its size, at most limit pixels a side.
inline QImage draw(QWidget& widget, int limit = 1024)
{
    const QSize size = widget.size().boundedTo(QSize(limit, limit)).expandedTo(QSize(1, 1));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    widget.render(&image);
    return image;
}

// Reads the leading bytes of the input as small choices; the rest is left as the payload.
class Choices {
public:
    Choices(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    int take(int count)  // 0 .. count-1
    {
        if (size_ == 0)
            return 0;
        const int v = data_[0] % count;
        ++data_;
        --size_;
        return v;
    }
    const std::uint8_t* rest() const { return data_; }
    std::size_t restSize() const { return size_; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
};

}  // namespace fuzzqt
