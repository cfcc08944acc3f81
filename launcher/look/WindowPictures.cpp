/*
 * Paints the two window pictures, welcome and clause, into images at a given device pixel ratio,
 * and gives the same words as plain text. The painters and WindowPictureText read the same string
 * constants and Paragraph lists, so the drawn words and the text stay in step. A Paragraph of bold
 * and plain Runs becomes escaped HTML for drawing and joined text for reading. All positions are
 * fixed logical pixels inside each picture's size, and the welcome panels and the check-box
 * caption are placed around where the windows' own controls sit. WindowPictureNamed maps a
 * design's picture name to the enum.
 */
#include "launcher/look/WindowPictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QStringList>
#include <QTextDocument>

#include <cmath>
#include <vector>

namespace launcher {
namespace {

// These colours are shared by both pictures and the logo.
const QColor kGreen(0, 131, 63);
const QColor kBrightGreen(0, 192, 0);
const QColor kGround(236, 236, 236);
const QColor kDark(40, 40, 40);
const QColor kRed(200, 16, 16);

// A piece of running text, bold or not.
struct Run {
    QString text;
    // htmlOf wraps a bold run in <b>; plainOf drops the distinction.
    bool bold = false;
};
using Paragraph = std::vector<Run>;

QString htmlOf(const Paragraph& paragraph)
{
    QString html;
    for (const Run& run : paragraph)
        html += run.bold ? QStringLiteral("<b>%1</b>").arg(run.text.toHtmlEscaped()) : run.text.toHtmlEscaped();
    return html;
}

QString plainOf(const Paragraph& paragraph)
{
    QString text;
    for (const Run& run : paragraph)
        text += run.text;
    return text;
}

// The words of the main window's picture.
const QString kMakerName = QStringLiteral("VELMAR");
const QString kMakerLine = QStringLiteral("Servizi informatici per le imprese");
const QString kBand = QStringLiteral("ASSISTENZA REMOTA");
const QString kWelcomeHeading = QStringLiteral("Benvenuti nel software di Assistenza Remota.");

Paragraph welcomeBody(const QString& supportPhone)
{
    // The support phone is a bold run between the sentence and its closing full stop, so it is
    // drawn in bold and read in the same place.
    return {{QStringLiteral("Vi preghiamo di selezionare il metodo di collegamento premendo uno dei tasti posti qui "
                            "sotto dopo aver concordato l'intervento con un nostro collaboratore allo ")},
            {supportPhone, true},
            {QStringLiteral(".")}};
}

// The words of the acceptance dialog's picture.
const QString kClauseHeading = QStringLiteral("LEGGERE ATTENTAMENTE");
const QString kBesideCheckBox = QStringLiteral("accetto le condizioni");

std::vector<Paragraph> clauseParagraphs()
{
    return {
        {{QStringLiteral("Gentile Cliente,")}},
        {{QStringLiteral("con la presente la informiamo che il tempo di collegamento tramite questo servizio di "
                         "assistenza remota è ")},
         {QStringLiteral("A PAGAMENTO"), true},
         {QStringLiteral(", con un minimo fatturabile di 30 minuti alle tariffe solite in uso.")}},
        {{QStringLiteral("Al termine dell'assistenza Vi verrà inviato un rapportino che riepiloga il tempo e la "
                         "motivazione dell'intervento.")}},
        {{QStringLiteral("Verrà emessa regolare fattura a fine del corrente mese.")}},
    };
}

// Points become pixels at 96 per inch, so the size in the picture's logical pixels does not depend
// on the screen: 9.75 points gives qRound(13.0) = 13 pixels, 8.25 gives 11, and 20 gives
// qRound(26.67) = 27.
QFont arial(double points, int weight = QFont::Normal)
{
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(qRound(points * 96.0 / 72.0));
    f.setWeight(static_cast<QFont::Weight>(weight));
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

void drawPanel(QPainter& p, const QRect& r)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(200, 200, 200), 1));
    p.setBrush(Qt::white);
    // The half-pixel inset centres the one-pixel stroke on pixel centres, so the antialiased edge
    // stays crisp and inside r.
    p.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
    p.restore();
}

void drawHtml(QPainter& p, const QRectF& box, const QString& html, const QFont& font)
{
    // With zero margin and the text width set to the box width, the HTML wraps inside the box;
    // drawContents clips to the box, so text taller than the box is cut off.
    QTextDocument doc;
    doc.setDefaultFont(font);
    doc.setDocumentMargin(0);
    doc.setTextWidth(box.width());
    doc.setHtml(html);
    p.save();
    // The document draws from its own origin, so the painter is moved to the box corner and
    // restored afterwards.
    p.translate(box.topLeft());
    doc.drawContents(&p, QRectF(0, 0, box.width(), box.height()));
    p.restore();
}

void drawWelcome(QPainter& p, const QString& supportPhone)
{
    // The ground covers the full logical size that WindowPictureSize reports for this picture.
    p.fillRect(QRect(0, 0, 409, 402), kGround);

    // logo and name
    DrawLogo(p, QRectF(16, 8, 44, 44));
    p.setPen(kGreen);
    p.setFont(arial(20, QFont::Bold));
    p.drawText(QRect(70, 8, 330, 28), Qt::AlignLeft | Qt::AlignVCenter, kMakerName);
    p.setPen(kDark);
    p.setFont(arial(8.25));
    p.drawText(QRect(71, 34, 330, 16), Qt::AlignLeft | Qt::AlignVCenter, kMakerLine);

    // green band
    QLinearGradient band(0, 60, 0, 84);
    band.setColorAt(0, kBrightGreen);
    band.setColorAt(1, kGreen);
    p.fillRect(QRect(0, 60, 409, 24), band);
    p.setPen(Qt::white);
    p.setFont(arial(9.75, QFont::Bold));
    p.drawText(QRect(16, 60, 377, 24), Qt::AlignLeft | Qt::AlignVCenter, kBand);

    // the welcome text, ending with the support number
    const QString html = QStringLiteral("<div style='color:#00833F'>"
                                        "<p style='font-size:14.5px; font-weight:bold; margin-bottom:10px'>%1</p>"
                                        "<p>%2</p></div>")
                             .arg(kWelcomeHeading.toHtmlEscaped(), htmlOf(welcomeBody(supportPhone)));
    drawHtml(p, QRectF(16, 104, 377, 150), html, arial(11.25));

    // the three panels the tool buttons sit on (buttons at x 16, 160, 304, y 288, 89 x 41)
    for (int x : {16, 160, 304})
        drawPanel(p, QRect(x - 7, 281, 89 + 14, 41 + 14));
}

void drawClause(QPainter& p)
{
    p.fillRect(QRect(0, 0, 313, 386), kGround);

    p.setPen(kRed);
    p.setFont(arial(14, QFont::Bold));
    p.drawText(QRect(0, 14, 313, 32), Qt::AlignCenter, kClauseHeading);
    // The red rule is centred under the heading: 40 + 233 + 40 = 313, the picture's width.
    p.fillRect(QRect(40, 48, 233, 2), kRed);

    QString html = QStringLiteral("<div align='center' style='color:#282828'>");
    for (const Paragraph& paragraph : clauseParagraphs())
        html += QStringLiteral("<p>") + htmlOf(paragraph) + QStringLiteral("</p>");
    html += QStringLiteral("</div>");
    drawHtml(p, QRectF(16, 68, 281, 230), html, arial(10.5));

    // beside the check box (at x 80, y 315, 13 x 13)
    p.setPen(kDark);
    p.setFont(arial(9.75, QFont::Bold));
    // The caption starts six pixels right of the box (80 + 13 = 93), and its rect's middle, 311 +
    // 10.5 = 321.5, matches the box's middle, 315 + 6.5.
    p.drawText(QRect(99, 311, 200, 21), Qt::AlignLeft | Qt::AlignVCenter, kBesideCheckBox);
}

}  // namespace

void DrawLogo(QPainter& p, const QRectF& box)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // The gradient's centre is moved up and left by a fifth of the box, so the bright spot sits at
    // the top-left and fades to green toward the bottom-right.
    QRadialGradient g(box.center() - QPointF(box.width() * 0.2, box.height() * 0.2), box.width() * 0.7);
    g.setColorAt(0, kBrightGreen);
    g.setColorAt(1, kGreen);
    p.setBrush(g);
    p.drawEllipse(box);
    QPainterPath v;
    const double w = box.width(), h = box.height(), x = box.left(), y = box.top();
    // The V's corners are fractions of the box, so the mark scales with it: in the 44-pixel box at
    // (16, 8) the first corner lies at (25.68, 19).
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

QSize WindowPictureSize(WindowPicture picture)
{
    return picture == WindowPicture::Welcome ? QSize(409, 402) : QSize(313, 386);
}

QImage DrawWindowPicture(WindowPicture picture, qreal devicePixelRatio, const QString& supportPhone)
{
    // A zero or negative ratio is taken as 1.
    const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    const QSize logical = WindowPictureSize(picture);
    // The pixel size is rounded up: the welcome picture at 1.25 becomes 512 x 503 (511.25 and
    // 502.5 rounded up).
    QImage image(int(std::ceil(logical.width() * ratio)), int(std::ceil(logical.height() * ratio)),
                 QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    // The fill covers every device pixel, including a rounded-up edge that the logical drawing
    // only partly reaches; RGB32 has no alpha to leave anything transparent.
    image.fill(kGround);
    // The painter works in pixels at 100 %; the image's ratio makes every stroke and glyph
    // land on the device's own pixels.
    QPainter p(&image);
    p.setRenderHint(QPainter::TextAntialiasing);
    if (picture == WindowPicture::Welcome)
        drawWelcome(p, supportPhone);
    else
        drawClause(p);
    return image;
}

QString WindowPictureText(WindowPicture picture, const QString& supportPhone)
{
    QStringList lines;
    if (picture == WindowPicture::Welcome) {
        // Lines follow the drawing from top to bottom, one per text element, joined by newlines.
        lines << kMakerName << kMakerLine << kBand << kWelcomeHeading << plainOf(welcomeBody(supportPhone));
    } else {
        lines << kClauseHeading;
        for (const Paragraph& paragraph : clauseParagraphs())
            lines << plainOf(paragraph);
        lines << kBesideCheckBox;
    }
    return lines.join(QLatin1Char('\n'));
}

bool WindowPictureNamed(const QString& name, WindowPicture* picture)
{
    // On an unknown name *picture is left untouched, and a null picture lets a caller only test
    // whether the name is known.
    WindowPicture found;
    if (name == QLatin1String("drawn:welcome"))
        found = WindowPicture::Welcome;
    else if (name == QLatin1String("drawn:clause"))
        found = WindowPicture::Clause;
    else
        return false;
    if (picture)
        *picture = found;
    return true;
}

}  // namespace launcher
