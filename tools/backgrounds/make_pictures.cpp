// Draws the program's icon set, and the windows' background pictures for inspection (the
// launcher draws those itself, at the screen's device pixel ratio):
//   velmar.ico   13 images: 32, 16 at 4 bits; 48, 32, 16 at 8 bits; 256, 64, 48, 40, 32, 24, 20, 16
//                at 32 bits
// Usage:
//   make_pictures <output folder>                                  velmar.ico
//   make_pictures pictures <output folder> <ratio> <support phone> welcome.png and clause.png
//                                                                  at that device pixel ratio
// The output is the same on every run with the same fonts and arguments.
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>

#include "launcher/look/WindowPictures.h"
#include <QtEndian>

#include <cstdio>
#include <cstdlib>

namespace {

// ---- icon set ----

QImage iconImage(int size)
{
    // Draws the logo on a transparent square. Images of 32 pixels and up get a margin of one
    // sixteenth of the side on each edge: 2 pixels at 32 (logo 28 wide) and 16 at 256 (logo 224
    // wide). Smaller images fill the whole square.
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    const double m = size >= 32 ? size / 16.0 : 0.0;
    launcher::DrawLogo(p, QRectF(m, m, size - 2 * m, size - 2 * m));
    return image;
}

// The fixed 16-entry colour table of the 4-bit images; the bitmap stores each pixel as an index
// into it.
QList<QRgb> palette16()
{
    return {qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
            qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
            qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
            qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
}

QList<QRgb> palette256()
{
    // The 8-bit table holds 6 × 6 × 6 = 216 colours in steps of 51 (0, 51, … 255) plus 40 greys
    // from 0 to 255, 256 entries in all, the count the header announces.
    QList<QRgb> table;
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                table << qRgb(r * 51, g * 51, b * 51);
    for (int i = 0; i < 40; ++i)
        table << qRgb(i * 255 / 39, i * 255 / 39, i * 255 / 39);
    return table;
}

// Both writers emit little-endian numbers, low byte first, as the icon and bitmap headers store
// them.
void put16(QByteArray& out, quint16 v) { out.append(char(v & 0xFF)).append(char(v >> 8)); }
void put32(QByteArray& out, quint32 v) { put16(out, quint16(v & 0xFFFF)); put16(out, quint16(v >> 16)); }

// One icon image as a device-independent bitmap: header, palette, colour rows and the AND
// mask, both bottom-up with rows padded to four bytes.
QByteArray dibImage(const QImage& argb, int bits)
{
    const int size = argb.width();
    QByteArray out;
    // The 40-byte bitmap header. The height is twice the width because colour rows and mask rows
    // are counted together, for example 48 and 96.
    put32(out, 40);
    put32(out, quint32(size));
    put32(out, quint32(size * 2));
    put16(out, 1);
    put16(out, quint16(bits));
    put32(out, 0);
    put32(out, 0);
    put32(out, 0);
    put32(out, 0);
    // Colours used: 16 at 4 bits, 256 at 8 bits, and 0 at 32 bits, where no palette follows the
    // header.
    put32(out, bits <= 8 ? (1u << bits) : 0);
    put32(out, 0);

    QImage indexed;
    if (bits <= 8) {
        const QList<QRgb> table = bits == 4 ? palette16() : palette256();
        // Indexed images carry no alpha, so the picture is first flattened onto black; the AND
        // mask written below hides the pixels that were transparent.
        QImage flat(argb.size(), QImage::Format_RGB32);
        flat.fill(Qt::black);
        QPainter(&flat).drawImage(0, 0, argb);
        indexed = flat.convertToFormat(QImage::Format_Indexed8, table, Qt::ThresholdDither | Qt::AvoidDither);
        for (QRgb c : table) {
            out.append(char(qBlue(c))).append(char(qGreen(c))).append(char(qRed(c))).append('\0');
        }
    }
    // Rows are written from the bottom row up, each padded to a multiple of four bytes: 20 pixels
    // at 32 bits take 80 bytes, 16 at 4 bits take 8, and 48 at 8 bits take 48.
    const int rowBytes = ((size * bits + 31) / 32) * 4;
    for (int y = size - 1; y >= 0; --y) {
        QByteArray row(rowBytes, '\0');
        for (int x = 0; x < size; ++x) {
            if (bits == 32) {
                const QRgb c = argb.pixel(x, y);
                row[x * 4] = char(qBlue(c));
                row[x * 4 + 1] = char(qGreen(c));
                row[x * 4 + 2] = char(qRed(c));
                row[x * 4 + 3] = char(qAlpha(c));
            } else if (bits == 8) {
                row[x] = char(indexed.pixelIndex(x, y));
            } else {
                // Two pixels share a byte, the even one in the high four bits, so x = 0 and x = 1
                // both land in byte 0.
                const int idx = indexed.pixelIndex(x, y);
                row[x / 2] = char(row[x / 2] | (x % 2 == 0 ? idx << 4 : idx));
            }
        }
        out.append(row);
    }
    // One mask bit per pixel, most significant bit first, set where alpha is below 128 so that the
    // pixel shows what lies behind the icon; 16 pixels need 2 bytes, padded to 4.
    const int maskBytes = ((size + 31) / 32) * 4;
    for (int y = size - 1; y >= 0; --y) {
        QByteArray row(maskBytes, '\0');
        for (int x = 0; x < size; ++x)
            if (qAlpha(argb.pixel(x, y)) < 128)
                row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8)));
        out.append(row);
    }
    return out;
}

// Encodes the image as PNG into memory rather than a file, so it can be embedded in the icon file.
QByteArray pngImage(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "png");
    return bytes;
}

QByteArray iconFile()
{
    struct Entry {
        int size;
        int bits;
    };
    const Entry entries[] = {{32, 4}, {16, 4}, {48, 8}, {32, 8}, {16, 8}, {256, 32}, {64, 32},
                             {48, 32}, {40, 32}, {32, 32}, {24, 32}, {20, 32}, {16, 32}};
    const int count = int(std::size(entries));
    QList<QByteArray> images;
    for (const Entry& e : entries) {
        const QImage argb = iconImage(e.size);
        // The 256-pixel image is kept as PNG, as the platform's icon files do.
        images << (e.size == 256 ? pngImage(argb) : dibImage(argb, e.bits));
    }
    QByteArray out;
    put16(out, 0);
    put16(out, 1);
    put16(out, quint16(count));
    // Image data starts after the 6-byte header and one 16-byte directory entry per image: 6 + 16
    // × 13 = 214 for this set. Each entry's offset then moves on by the length of its image.
    quint32 offset = 6 + 16 * count;
    for (int i = 0; i < count; ++i) {
        const Entry& e = entries[i];
        // A width or height byte of 0 stands for 256, which does not fit in a byte.
        out.append(char(e.size >= 256 ? 0 : e.size));
        out.append(char(e.size >= 256 ? 0 : e.size));
        // The colour-count byte is 16 for the 4-bit images and 0 for all the others.
        out.append(char(e.bits == 4 ? 16 : 0));
        out.append('\0');
        put16(out, 1);
        put16(out, quint16(e.bits));
        put32(out, quint32(images[i].size()));
        put32(out, offset);
        offset += quint32(images[i].size());
    }
    for (const QByteArray& image : images)
        out.append(image);
    return out;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

}  // namespace

int main(int argc, char** argv)
{
    // Without a platform set, Qt runs off-screen so the tool works without a display; a value
    // already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);

    if (!args.isEmpty() && args.first() == QLatin1String("pictures")) {
        bool ratioOk = false;
        const double ratio = args.value(2).toDouble(&ratioOk);
        // Exactly four arguments are needed (the word pictures, folder, ratio and phone), and the
        // ratio must be a number above 0 and at most 8.
        if (args.size() != 4 || !ratioOk || ratio <= 0 || ratio > 8) {
            std::fprintf(stderr, "usage: make_pictures pictures <output folder> <ratio> <support phone>\n");
            return EXIT_FAILURE;
        }
        QDir().mkpath(args[1]);
        const QDir dir(args[1]);
        bool ok = launcher::DrawWindowPicture(launcher::WindowPicture::Welcome, ratio, args[3])
                      .save(dir.filePath(QStringLiteral("welcome.png")), "png");
        // The save is evaluated before && ok, so clause.png is still attempted after welcome.png
        // failed; ok ends true only if both saves succeeded.
        ok = launcher::DrawWindowPicture(launcher::WindowPicture::Clause, ratio, args[3])
                 .save(dir.filePath(QStringLiteral("clause.png")), "png")
            && ok;
        if (!ok) {
            std::fprintf(stderr, "make_pictures: could not write into %s\n", qPrintable(args[1]));
            return EXIT_FAILURE;
        }
        return EXIT_SUCCESS;
    }

    // Without arguments, the icon goes into a folder named resources under the working directory.
    const QString folder = args.isEmpty() ? QStringLiteral("resources") : args.first();
    QDir().mkpath(folder);
    const QDir dir(folder);
    if (!writeFile(dir.filePath("velmar.ico"), iconFile())) {
        std::fprintf(stderr, "make_pictures: could not write into %s\n", qPrintable(folder));
        return EXIT_FAILURE;
    }
    std::printf("wrote velmar.ico into %s\n", qPrintable(folder));
    return EXIT_SUCCESS;
}
