// Draws the window background pictures and the program's icon set:
//   form1_background.jpg  409 x 402  main window: logo and name over a green band, the
//                                    welcome text in green with the support telephone number,
//                                    three white panels for the buttons
//   form2_background.jpg  313 x 386  acceptance dialog: red heading, the clause, and the words
//                                    beside the check box
//   velmar.ico                       13 images: 32, 16 at 4 bits; 48, 32, 16 at 8 bits;
//                                    256, 64, 48, 40, 32, 24, 20, 16 at 32 bits
// Usage:
//   make_pictures main-window <file.jpg> <support phone>   the main window's picture; the build
//                                                           makes it from its phone setting
//   make_pictures <output folder>                          the acceptance picture and the icons
// The output is the same on every run with the same fonts and arguments.
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QTextDocument>
#include <QtEndian>

#include <cstdio>
#include <cstdlib>

namespace {

const QColor kGreen(0, 131, 63);
const QColor kBrightGreen(0, 192, 0);
const QColor kGround(236, 236, 236);
const QColor kDark(40, 40, 40);
const QColor kRed(200, 16, 16);

QFont arial(double points, int weight = QFont::Normal)
{
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(qRound(points * 96.0 / 72.0));
    f.setWeight(static_cast<QFont::Weight>(weight));
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

// The maker's mark: a green disc with a white "V" and a bright-green swoosh.
void drawLogo(QPainter& p, const QRectF& box)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    QRadialGradient g(box.center() - QPointF(box.width() * 0.2, box.height() * 0.2), box.width() * 0.7);
    g.setColorAt(0, kBrightGreen);
    g.setColorAt(1, kGreen);
    p.setBrush(g);
    p.drawEllipse(box);
    QPainterPath v;
    const double w = box.width(), h = box.height(), x = box.left(), y = box.top();
    v.moveTo(x + 0.22 * w, y + 0.25 * h);
    v.lineTo(x + 0.38 * w, y + 0.25 * h);
    v.lineTo(x + 0.50 * w, y + 0.58 * h);
    v.lineTo(x + 0.62 * w, y + 0.25 * h);
    v.lineTo(x + 0.78 * w, y + 0.25 * h);
    v.lineTo(x + 0.57 * w, y + 0.78 * h);
    v.lineTo(x + 0.43 * w, y + 0.78 * h);
    v.closeSubpath();
    p.setBrush(Qt::white);
    p.drawPath(v);
    p.restore();
}

void drawPanel(QPainter& p, const QRect& r)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(200, 200, 200), 1));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
    p.restore();
}

void drawHtml(QPainter& p, const QRectF& box, const QString& html, const QFont& font)
{
    QTextDocument doc;
    doc.setDefaultFont(font);
    doc.setDocumentMargin(0);
    doc.setTextWidth(box.width());
    doc.setHtml(html);
    p.save();
    p.translate(box.topLeft());
    doc.drawContents(&p, QRectF(0, 0, box.width(), box.height()));
    p.restore();
}

QImage mainWindowPicture(const QString& supportPhone)
{
    QImage image(409, 402, QImage::Format_RGB32);
    image.fill(kGround);
    QPainter p(&image);
    p.setRenderHint(QPainter::TextAntialiasing);

    // logo and name
    drawLogo(p, QRectF(16, 8, 44, 44));
    p.setPen(kGreen);
    p.setFont(arial(20, QFont::Bold));
    p.drawText(QRect(70, 8, 330, 28), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("VELMAR"));
    p.setPen(kDark);
    p.setFont(arial(8.25));
    p.drawText(QRect(71, 34, 330, 16), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Servizi informatici per le imprese"));

    // green band
    QLinearGradient band(0, 60, 0, 84);
    band.setColorAt(0, kBrightGreen);
    band.setColorAt(1, kGreen);
    p.fillRect(QRect(0, 60, 409, 24), band);
    p.setPen(Qt::white);
    p.setFont(arial(9.75, QFont::Bold));
    p.drawText(QRect(16, 60, 377, 24), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("ASSISTENZA REMOTA"));

    // welcome text, the wording the start-up writes into the hidden label
    const QString phone = supportPhone.toHtmlEscaped();
    const QString html =
        QStringLiteral("<div style='color:#00833F'>"
                       "<p style='font-size:14.5px; font-weight:bold; margin-bottom:10px'>"
                       "Benvenuti nel software di Assistenza Remota.</p>"
                       "<p>Vi preghiamo di selezionare il metodo di collegamento premendo uno dei "
                       "tasti posti qui sotto dopo aver concordato l'intervento con un nostro "
                       "collaboratore allo <b>%1</b>.</p></div>")
            .arg(phone);
    drawHtml(p, QRectF(16, 104, 377, 150), html, arial(11.25));

    // the three panels the tool buttons sit on (buttons at x 16, 160, 304, y 288, 89 x 41)
    for (int x : {16, 160, 304})
        drawPanel(p, QRect(x - 7, 281, 89 + 14, 41 + 14));
    return image;
}

QImage acceptancePicture()
{
    QImage image(313, 386, QImage::Format_RGB32);
    image.fill(kGround);
    QPainter p(&image);
    p.setRenderHint(QPainter::TextAntialiasing);

    p.setPen(kRed);
    p.setFont(arial(14, QFont::Bold));
    p.drawText(QRect(0, 14, 313, 32), Qt::AlignCenter, QStringLiteral("LEGGERE ATTENTAMENTE"));
    p.fillRect(QRect(40, 48, 233, 2), kRed);

    const QString html = QString::fromUtf8(
        "<div align='center' style='color:#282828'>"
        "<p>Gentile Cliente,</p>"
        "<p>con la presente la informiamo che il tempo di collegamento tramite questo servizio di "
        "assistenza remota è <b>A PAGAMENTO</b>, con un minimo fatturabile di 30 minuti alle "
        "tariffe solite in uso.</p>"
        "<p>Al termine dell'assistenza Vi verrà inviato un rapportino che riepiloga il tempo e la "
        "motivazione dell'intervento.</p>"
        "<p>Verrà emessa regolare fattura a fine del corrente mese.</p></div>");
    drawHtml(p, QRectF(16, 68, 281, 230), html, arial(10.5));

    // beside the check box (at x 80, y 315, 13 x 13)
    p.setPen(kDark);
    p.setFont(arial(9.75, QFont::Bold));
    p.drawText(QRect(99, 311, 200, 21), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("accetto le condizioni"));
    return image;
}

// ---- icon set ----

QImage iconImage(int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    const double m = size >= 32 ? size / 16.0 : 0.0;
    drawLogo(p, QRectF(m, m, size - 2 * m, size - 2 * m));
    return image;
}

QList<QRgb> palette16()
{
    return {qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
            qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
            qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
            qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
}

QList<QRgb> palette256()
{
    QList<QRgb> table;
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                table << qRgb(r * 51, g * 51, b * 51);
    for (int i = 0; i < 40; ++i)
        table << qRgb(i * 255 / 39, i * 255 / 39, i * 255 / 39);
    return table;
}

void put16(QByteArray& out, quint16 v) { out.append(char(v & 0xFF)).append(char(v >> 8)); }
void put32(QByteArray& out, quint32 v) { put16(out, quint16(v & 0xFFFF)); put16(out, quint16(v >> 16)); }

// One icon image as a device-independent bitmap: header, palette, colour rows and the AND
// mask, both bottom-up with rows padded to four bytes.
QByteArray dibImage(const QImage& argb, int bits)
{
    const int size = argb.width();
    QByteArray out;
    put32(out, 40);
    put32(out, quint32(size));
    put32(out, quint32(size * 2));
    put16(out, 1);
    put16(out, quint16(bits));
    put32(out, 0);
    put32(out, 0);
    put32(out, 0);
    put32(out, 0);
    put32(out, bits <= 8 ? (1u << bits) : 0);
    put32(out, 0);

    QImage indexed;
    if (bits <= 8) {
        const QList<QRgb> table = bits == 4 ? palette16() : palette256();
        QImage flat(argb.size(), QImage::Format_RGB32);
        flat.fill(Qt::black);
        QPainter(&flat).drawImage(0, 0, argb);
        indexed = flat.convertToFormat(QImage::Format_Indexed8, table, Qt::ThresholdDither | Qt::AvoidDither);
        for (QRgb c : table) {
            out.append(char(qBlue(c))).append(char(qGreen(c))).append(char(qRed(c))).append('\0');
        }
    }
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
                const int idx = indexed.pixelIndex(x, y);
                row[x / 2] = char(row[x / 2] | (x % 2 == 0 ? idx << 4 : idx));
            }
        }
        out.append(row);
    }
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
    quint32 offset = 6 + 16 * count;
    for (int i = 0; i < count; ++i) {
        const Entry& e = entries[i];
        out.append(char(e.size >= 256 ? 0 : e.size));
        out.append(char(e.size >= 256 ? 0 : e.size));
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
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);

    if (!args.isEmpty() && args.first() == QLatin1String("main-window")) {
        if (args.size() != 3) {
            std::fprintf(stderr, "usage: make_pictures main-window <file.jpg> <support phone>\n");
            return EXIT_FAILURE;
        }
        QDir().mkpath(QFileInfo(args[1]).path());
        if (!mainWindowPicture(args[2]).save(args[1], "jpeg", 92)) {
            std::fprintf(stderr, "make_pictures: could not write %s\n", qPrintable(args[1]));
            return EXIT_FAILURE;
        }
        return EXIT_SUCCESS;
    }

    const QString folder = args.isEmpty() ? QStringLiteral("resources") : args.first();
    QDir().mkpath(folder);
    const QDir dir(folder);
    bool ok = acceptancePicture().save(dir.filePath("form2_background.jpg"), "jpeg", 92);
    ok = writeFile(dir.filePath("velmar.ico"), iconFile()) && ok;
    if (!ok) {
        std::fprintf(stderr, "make_pictures: could not write into %s\n", qPrintable(folder));
        return EXIT_FAILURE;
    }
    std::printf("wrote form2_background.jpg, velmar.ico into %s\n", qPrintable(folder));
    return EXIT_SUCCESS;
}
