// Writes the program's icon into an icon theme folder, one PNG per size, from the same icon
// file the windows embed, so that the picture is kept once:
//   icon_pngs <icon file> <theme folder> <icon name> <size>...
// writes <theme folder>/<size>x<size>/apps/<icon name>.png for every size given. Each size
// must be in the icon file; of the images of one size the one with the most colours is taken.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QMap>

#include <cstdio>
#include <cstdlib>

namespace {

quint16 read16(const QByteArray& bytes, qsizetype at)
{
    return quint16(quint8(bytes[at]) | quint8(bytes[at + 1]) << 8);
}

// Bits per pixel of every image, from the icon file's directory (a 6-byte header and one
// 16-byte entry per image, in the order the image reader counts them). The decoded images all
// arrive as 32-bit images, so only the directory tells the palette images from the rich ones.
QList<int> bitsPerImage(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray header = file.read(6);
    if (header.size() != 6 || read16(header, 0) != 0 || read16(header, 2) != 1)
        return {};
    const int count = read16(header, 4);
    const QByteArray entries = file.read(qint64(count) * 16);
    if (entries.size() != count * 16)
        return {};
    QList<int> bits;
    for (int i = 0; i < count; ++i) {
        const int planesBits = read16(entries, i * 16 + 6);
        const int colours = quint8(entries[i * 16 + 2]);
        // Old files leave the bit count at 0 and give only the palette size.
        bits << (planesBits != 0 ? planesBits : colours == 16 ? 4 : colours == 2 ? 1 : 8);
    }
    return bits;
}

// The richest image of every square size in the file: more bits per pixel wins, so the
// 32-bit images with their alpha channel are taken before the palette ones.
QMap<int, QImage> imagesBySize(const QString& path, QString& error)
{
    QMap<int, QImage> best;
    QMap<int, int> bestBits;
    const QList<int> bits = bitsPerImage(path);
    QImageReader reader(path, "ico");
    if (bits.isEmpty() || !reader.canRead()) {
        error = QStringLiteral("not an icon file");
        return best;
    }
    for (int i = 0; i < bits.size() && reader.jumpToImage(i); ++i) {
        const QImage image = reader.read();
        if (image.isNull() || image.width() != image.height())
            continue;
        const int size = image.width();
        if (!best.contains(size) || bits[i] > bestBits[size]) {
            best.insert(size, image);
            bestBits.insert(size, bits[i]);
        }
    }
    if (best.isEmpty())
        error = QStringLiteral("no image could be read");
    return best;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 5) {
        std::fprintf(stderr, "usage: icon_pngs <icon file> <theme folder> <icon name> <size>...\n");
        return EXIT_FAILURE;
    }
    const QString iconFile = QString::fromLocal8Bit(argv[1]);
    const QDir theme(QString::fromLocal8Bit(argv[2]));
    const QString name = QString::fromLocal8Bit(argv[3]);

    QString error;
    const QMap<int, QImage> images = imagesBySize(iconFile, error);
    if (images.isEmpty()) {
        std::fprintf(stderr, "icon_pngs: %s: %s\n", qPrintable(iconFile), qPrintable(error));
        return EXIT_FAILURE;
    }
    for (int i = 4; i < argc; ++i) {
        bool isNumber = false;
        const int size = QString::fromLocal8Bit(argv[i]).toInt(&isNumber);
        const auto found = images.constFind(size);
        if (!isNumber || found == images.constEnd()) {
            std::fprintf(stderr, "icon_pngs: %s holds no %s x %s image\n", qPrintable(iconFile), argv[i], argv[i]);
            return EXIT_FAILURE;
        }
        const QString folder = QStringLiteral("%1x%1/apps").arg(size);
        const QString path = theme.filePath(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
        if (!theme.mkpath(folder) || !found->convertToFormat(QImage::Format_ARGB32).save(path, "png")) {
            std::fprintf(stderr, "icon_pngs: could not write %s\n", qPrintable(path));
            return EXIT_FAILURE;
        }
    }
    return EXIT_SUCCESS;
}
