#include "launcher/Form1.h"

#include "controls/button/uxButtons_H.h"
#include "launcher/ClickLabel.h"
#include "launcher/LauncherState.h"
#include "launcher/ShapeWidget.h"
#include "launcher/Sites.h"
#include "platform/Environment.h"
#include "platform/Files.h"
#include "platform/Messages.h"
#include "services/Download.h"
#include "velmar_config.h"

#include <QCheckBox>
#include <QLabel>

namespace {

constexpr int kTwipsPerPixel = 15;

// A rectangle given in twips, as the window's design states it.
QRect twips(int left, int top, int width, int height)
{
    return QRect(left / kTwipsPerPixel, top / kTwipsPerPixel, width / kTwipsPerPixel, height / kTwipsPerPixel);
}

const QColor kGreen(0, 131, 63);
const QColor kSilver(192, 192, 192);

QFont designFont(const QString& family, double points, bool underline = false)
{
    QFont font(family);
    font.setPointSizeF(points);
    font.setUnderline(underline);
    return font;
}

QLabel* makeLabel(QLabel* label, const QRect& geometry, const QFont& font, const QColor& color, bool visible)
{
    label->setGeometry(geometry);
    label->setFont(font);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, color);
    label->setPalette(pal);
    label->setForegroundRole(QPalette::WindowText);  // not the parent's button-text role
    label->setAutoFillBackground(false);              // transparent background
    label->setVisible(visible);
    return label;
}

}  // namespace

Form1::Form1(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("  Assistenza Remota Velmar 4.0"));
    setFixedSize(6135 / kTwipsPerPixel, 6030 / kTwipsPerPixel);  // 409 x 402
    QPalette face = palette();
    face.setColor(QPalette::Window, face.color(QPalette::Button));  // the button-face colour
    setPalette(face);
    setAutoFillBackground(true);

    Check1 = new QCheckBox(QStringLiteral("Check1"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->setGeometry(twips(240, 1080, 855, 255));
    Check1->setChecked(false);
    Check1->hide();

    auto makeButton = [this](const QString& name, const QString& caption, int left) {
        auto* button = new uxButtons_H(this);
        button->setObjectName(name);
        button->setCaption(caption);
        button->setGeometry(twips(left, 4320, 1335, 615));
        return button;
    };
    uxButtons_H4 = makeButton(QStringLiteral("uxButtons_H4"), QStringLiteral("HELP"), 240);
    uxButtons_H1 = makeButton(QStringLiteral("uxButtons_H1"), QStringLiteral("SOS"), 2400);
    uxButtons_H3 = makeButton(QStringLiteral("uxButtons_H3"), QStringLiteral("Altro"), 4560);

    Label1 = makeLabel(new QLabel(QStringLiteral("Label1"), this), twips(240, 2160, 5655, 1575),
                       designFont(QStringLiteral("Arial"), 11.25), kGreen, false);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    Label2 = new ClickLabel(launcher::sites().primaryHost, this);
    makeLabel(Label2, twips(240, 5760, 1335, 255), designFont(QStringLiteral("Arial"), 8.25, true), kGreen, true);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setCursor(Qt::PointingHandCursor);

    Label3 = makeLabel(new QLabel(QStringLiteral("Attendere prego, download in corso..."), this),
                       twips(240, 5040, 3015, 255), designFont(QStringLiteral("Arial"), 8.25), kGreen, false);
    Label3->setObjectName(QStringLiteral("Label3"));

    // The busy display, back to front: track, bar, percentage.
    Shape2 = new ShapeWidget(this, kSilver);
    Shape2->setObjectName(QStringLiteral("Shape2"));
    Shape2->setGeometry(twips(240, 5280, 5655, 375));
    Shape2->hide();
    Shape1 = new ShapeWidget(this, kGreen);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setGeometry(twips(240, 5280, 3615, 375));
    Shape1->hide();
    Label4 = makeLabel(new QLabel(QStringLiteral("1%"), this), twips(375, 5340, 735, 255),
                       designFont(QStringLiteral("Arial Narrow"), 8.25), Qt::white, false);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->raise();

    setTabOrder(Check1, uxButtons_H4);
    setTabOrder(uxButtons_H4, uxButtons_H1);
    setTabOrder(uxButtons_H1, uxButtons_H3);

    progressSink_ = std::make_unique<WidgetProgressSink>(Shape1, Label4);
    ConnectLaunchHandlers();
}

Form1::~Form1() = default;

QString Form1::welcomeText()
{
    return QStringLiteral("Benvenuti nel software di Assistenza Remota.") + QStringLiteral("\r\n") +
           QStringLiteral("Vi preghiamo di selezionare il metodo di collegamento premendo uno dei tasti posti qui sotto") +
           QStringLiteral(" dopo aver concordato l'intervento con un nostro collaboratore allo ") +
           QString::fromUtf8(velmar::config::kSupportPhone) + QStringLiteral(".");
}

QString Form1::ownVersion()
{
    return QStringLiteral("%1.%2.%3")
        .arg(velmar::config::kVersionMajor)
        .arg(velmar::config::kVersionMinor)
        .arg(velmar::config::kVersionRevision);
}

void Form1::Form_Load()
{
    using namespace launcher;
    const QString folderSuffix = platform::kPathSeparator + QStringLiteral("Velmarassist");

    // Choose the site: the primary one, else the fallback, else none.
    IniFileName = QStringLiteral("velmarassist.ini");
    BaseUrl = sites().primaryBaseUrl;
    Label2->setText(sites().primaryHost);
    if (!HttpExists(BaseUrl + IniFileName)) {
        BaseUrl = sites().fallbackBaseUrl;
        Label2->setText(sites().fallbackHost);
        if (!HttpExists(BaseUrl + IniFileName)) {
            BaseUrl.clear();
            platform::showMessage(QStringLiteral("Sito Velmar non raggiungibile"));
        }
    }

    Label1->setText(welcomeText());

    // The data folder lies under the per-user folder; Windows XP keeps it under "Appdata".
    const QString product = platform::environment().productName();
    const QString variable = product.contains(QLatin1String("XP"), Qt::CaseSensitive) ? QStringLiteral("Appdata")
                                                                                         : QStringLiteral("LOCALAPPDATA");
    DataFolder = platform::environment().variable(variable) + folderSuffix;
    if (DataFolder == folderSuffix) {
        platform::showMessage(QStringLiteral("Non è stato possibile creare la cartella per VelmarAssist"));
        return;
    }
    if (!DirExists(DataFolder))
        platform::createFolder(DataFolder);  // a failure shows later as a missing configuration

    // The configuration file must still be there; then fetch it, caption the buttons from it
    // and compare the launcher's version with the one it expects.
    if (BaseUrl.isEmpty() || !HttpExists(BaseUrl + IniFileName)) {
        platform::showMessage(QStringLiteral("File di configurazione non raggiungibile"));
        uxButtons_H4->setCaption(QStringLiteral("HELP"));
        uxButtons_H1->setCaption(QStringLiteral("SOS"));
        return;
    }
    services::DownloadFile(BaseUrl + IniFileName, IniPath(), *progressSink_);

    uxButtons_H4->setCaption(ReadIni(IniPath(), QStringLiteral("1"), QStringLiteral("nome")));
    uxButtons_H1->setCaption(ReadIni(IniPath(), QStringLiteral("2"), QStringLiteral("nome")));

    if (ReadIni(IniPath(), QStringLiteral("velmarassist"), QStringLiteral("versione")) != ownVersion())
        platform::showMessage(QStringLiteral(
            "State usando una versione obsoleta del programma di assistenza. Vi preghiamo di scaricare dal nostro "
            "sito la versione più aggiornata."));
}
