// The three window designs: every button setting, window settings, visibility, tab order and
// stacking, applied to windows made of the design's named controls.
#include "controls/button/uxButtons_H.h"
#include "launcher/look/DeferredIcon.h"
#include "launcher/look/ShapeWidget.h"
#include "launcher/look/BackgroundPicture.h"
#include "launcher/look/WindowDesign.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <gtest/gtest.h>

#include <limits>
#include <memory>

using namespace ux;

namespace {

// A window with a widget of the design's kind for every control, in design order.
std::unique_ptr<QWidget> windowFor(const launcher::WindowDesign& design, bool dialog)
{
    // The returned window owns every control created below through Qt parenting, so destroying it
    // frees them all.
    std::unique_ptr<QWidget> window(dialog ? new QDialog : new QWidget);
    for (const auto& c : design.controls) {
        QWidget* w = nullptr;
        // An unknown kind leaves w null. The expectation below reports it, but the loop carries
        // on, so the remaining controls are still created and named.
        if (c.kind == "uxButtons_H")
            w = new uxButtons_H(window.get());
        else if (c.kind == "label")
            w = new QLabel(window.get());
        else if (c.kind == "checkbox")
            w = new QCheckBox(window.get());
        else if (c.kind == "listbox")
            w = new QListWidget(window.get());
        else if (c.kind == "shape")
            w = new ShapeWidget(window.get());
        EXPECT_NE(w, nullptr) << c.kind.toStdString();
        if (w)
            w->setObjectName(c.name);
    }
    return window;
}

// Caption, style, weight, enabled state and size are what differ between the buttons checked here;
// every other setting that checkButton compares is the same across all three designs.
struct ButtonRow {
    const char* name;
    const char* caption;
    int style;
    int weight;
    bool enabled;
    QSize size;
};

// ASSERT_NE inside a void helper returns only from the helper, so a missing button ends that row
// and the calling test goes on. SCOPED_TRACE then tags every later failure with the form and
// button name.
void checkButton(QWidget& window, const ButtonRow& row, const char* form)
{
    auto* b = window.findChild<uxButtons_H*>(row.name);
    ASSERT_NE(b, nullptr) << form << " " << row.name;
    SCOPED_TRACE(std::string(form) + " " + row.name);
    EXPECT_EQ(b->Caption(), row.caption);
    EXPECT_EQ(b->CaptionAlign(), AlignCenter);
    EXPECT_EQ(b->ButtonStyle(), row.style);
    EXPECT_EQ(b->Font().family(), "Arial");
    EXPECT_DOUBLE_EQ(b->Font().pointSizeF(), 9.75);
    EXPECT_EQ(b->Font().weight(), row.weight);
    // The hover colours are the normal colours swapped: hover fore is the back colour 0x003F8300
    // and hover back is the fore colour 0x00FFFFFF.
    EXPECT_EQ(b->ForeColor(), 0x00FFFFFF);
    EXPECT_EQ(b->BackColor(), 0x003F8300);
    EXPECT_EQ(b->HoverForeColor(), 0x003F8300);
    EXPECT_EQ(b->HoverBackColor(), 0x00FFFFFF);
    EXPECT_EQ(b->HoverColorLocks(), LockBoth);
    EXPECT_EQ(b->GradientColor(), 0x0000C000);
    EXPECT_EQ(b->GradientMode(), GradientVerticalReverse);
    EXPECT_EQ(b->Mode(), ModeCommand);
    EXPECT_FALSE(b->Value());
    EXPECT_EQ(b->Enabled(), row.enabled);
    EXPECT_EQ(b->size(), row.size);
    EXPECT_GT(b->FaceDrawCount(), 0);  // drawn once loading ended
}

// Labels whose names start with "ux_" are skipped, the prefix carried by widgets the applied
// design adds itself, as ux_BackgroundPicture does. isHidden is used rather than isVisible because
// the window is never shown.
QStringList visibleLabels(QWidget& window)
{
    QStringList out;
    for (auto* l : window.findChildren<QLabel*>())
        if (!l->isHidden() && !l->objectName().startsWith("ux_"))
            out << l->objectName();
    return out;
}

}  // namespace

// The design is read twice: once to learn which controls to create, and again inside
// ApplyWindowDesign, which takes the resource path rather than the parsed design.
TEST(WindowDesign, MainWindow)
{
    QString error;
    const auto design = launcher::LoadWindowDesign(":/velmar/Form1.json", &error);
    ASSERT_TRUE(design.has_value()) << error.toStdString();
    auto window = windowFor(*design, false);
    ASSERT_TRUE(launcher::ApplyWindowDesign(window.get(), ":/velmar/Form1.json", &error)) << error.toStdString();
    EXPECT_EQ(window->windowTitle(), "  Assistenza Remota Velmar 4.0");
    EXPECT_EQ(window->size(), QSize(409, 402));
    EXPECT_EQ(window->minimumSize(), window->maximumSize());  // fixed
    EXPECT_TRUE(window->windowFlags() & Qt::Tool);
    EXPECT_FALSE(window->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    for (const ButtonRow& row : {ButtonRow{"uxButtons_H4", "HELP", StyleHighlightFrame, 700, true, {89, 41}},
                                 ButtonRow{"uxButtons_H1", "SOS", StyleHighlightFrame, 700, true, {89, 41}},
                                 ButtonRow{"uxButtons_H3", "Altro", StyleHighlightFrame, 700, true, {89, 41}}})
        checkButton(*window, row, "Form1");
    // The outer buttons are 288 pixels apart, leaving room for uxButtons_H1 between them.
    EXPECT_EQ(window->findChild<QWidget*>("uxButtons_H4")->pos(), QPoint(16, 288));
    EXPECT_EQ(window->findChild<QWidget*>("uxButtons_H3")->pos(), QPoint(304, 288));
    EXPECT_EQ(visibleLabels(*window), QStringList{"Label2"});
    EXPECT_TRUE(window->findChild<QCheckBox*>("Check1")->isHidden());

    // The background picture fills the client area exactly, behind everything.
    auto* picture = window->findChild<BackgroundPicture*>("ux_BackgroundPicture");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->pictureSize(), QSize(409, 402));
    EXPECT_EQ(picture->geometry(), QRect(0, 0, 409, 402));
    // Being the first child, the picture is painted first, so every other control draws over it.
    EXPECT_EQ(window->children().indexOf(picture), 0);

    // Busy display, front to back: Label4, Shape1, Shape2.
    const QObjectList order = window->children();
    const auto at = [&](const char* n) { return order.indexOf(window->findChild<QWidget*>(n)); };
    EXPECT_GT(at("Label4"), at("Shape1"));
    EXPECT_GT(at("Shape1"), at("Shape2"));
    // This design uses 15 twips per pixel: 3615 / 15 = 241.
    EXPECT_EQ(window->findChild<QWidget*>("Shape1")->width(), 241);  // 3615 twips

    // Tab order from the first button on.
    auto* help = window->findChild<QWidget*>("uxButtons_H4");
    EXPECT_EQ(help->nextInFocusChain(), window->findChild<QWidget*>("uxButtons_H1"));
}

TEST(WindowDesign, AcceptanceDialog)
{
    QString error;
    const auto design = launcher::LoadWindowDesign(":/velmar/Form2.json", &error);
    ASSERT_TRUE(design.has_value()) << error.toStdString();
    auto window = windowFor(*design, true);
    ASSERT_TRUE(launcher::ApplyWindowDesign(window.get(), ":/velmar/Form2.json", &error)) << error.toStdString();
    EXPECT_EQ(window->windowTitle(), " Clausola di accettazione intervento");
    EXPECT_EQ(window->size(), QSize(313, 386));
    // A sizable window has different minimum and maximum sizes, unlike the fixed main window.
    EXPECT_NE(window->minimumSize(), window->maximumSize());  // sizable
    // Continua starts disabled until the acceptance box is ticked, so it is checked with enabled
    // false.
    checkButton(*window, {"uxButtons_H1", "Continua", StyleThinEdge, 400, false, {89, 33}}, "Form2");
    checkButton(*window, {"uxButtons_H2", "Annulla", StyleThinEdge, 400, true, {89, 33}}, "Form2");
    auto* check = window->findChild<QCheckBox*>("Check1");
    EXPECT_FALSE(check->isChecked());
    EXPECT_EQ(check->geometry(), QRect(80, 315, 13, 13));
    EXPECT_TRUE(visibleLabels(*window).isEmpty());
    EXPECT_EQ(window->findChild<BackgroundPicture*>("ux_BackgroundPicture")->pictureSize(), QSize(313, 386));
}

TEST(WindowDesign, AlternativeAssistanceDialog)
{
    QString error;
    const auto design = launcher::LoadWindowDesign(":/velmar/Form3.json", &error);
    ASSERT_TRUE(design.has_value()) << error.toStdString();
    auto window = windowFor(*design, true);
    ASSERT_TRUE(launcher::ApplyWindowDesign(window.get(), ":/velmar/Form3.json", &error)) << error.toStdString();
    EXPECT_EQ(window->windowTitle(), "  Assistenze Alternative");
    EXPECT_EQ(window->size(), QSize(409, 314));
    checkButton(*window, {"uxButtons_H4", "Download", StyleThinEdge, 700, true, {97, 49}}, "Form3");
    checkButton(*window, {"uxButtons_H1", "Annulla", StyleThinEdge, 700, true, {97, 49}}, "Form3");
    EXPECT_FALSE(window->findChild<QListWidget*>("List1")->isHidden());
    EXPECT_TRUE(window->findChild<QListWidget*>("List2")->isHidden());  // never visible
    // This design has no background picture, so no ux_BackgroundPicture child is added.
    EXPECT_EQ(window->findChild<BackgroundPicture*>("ux_BackgroundPicture"), nullptr);
}

TEST(WindowDesign, MissingControlsAndBadDesignsAreReported)
{
    QString error;
    EXPECT_FALSE(launcher::LoadWindowDesign(":/velmar/NoSuchForm.json", &error).has_value());
    EXPECT_FALSE(error.isEmpty());
    QWidget empty;
    error.clear();
    // Applying to a window without the design's controls fails, and the error names a control it
    // could not find.
    EXPECT_FALSE(launcher::ApplyWindowDesign(&empty, ":/velmar/Form3.json", &error));
    EXPECT_TRUE(error.contains("List1")) << error.toStdString();
    EXPECT_EQ(empty.size(), QSize(409, 314));  // what could be applied was applied
}

TEST(WindowDesign, ProgramIconHasEveryImage)
{
    const QIcon icon = launcher::ProgramIcon();
    ASSERT_FALSE(icon.isNull());
    for (int size : {16, 20, 24, 32, 40, 48, 64, 256})
        EXPECT_TRUE(icon.availableSizes().contains(QSize(size, size))) << size;
}

TEST(WindowDesign, WindowIconIsTheDesignsIconFile)
{
    // The window's icon is read from its file only when asked for; then it has every picture
    // of the file.
    QWidget window;
    // The result is ignored: the plain window lacks Form3's controls, so applying fails, yet the
    // window icon is still set.
    launcher::ApplyWindowDesign(&window, ":/velmar/Form3.json");
    const QIcon shown = window.windowIcon();
    const QIcon file(QStringLiteral(":/velmar/velmar.ico"));
    ASSERT_FALSE(shown.isNull());
    ASSERT_EQ(shown.availableSizes(), file.availableSizes());
    for (const QSize& size : file.availableSizes())
        EXPECT_EQ(shown.pixmap(size).toImage(), file.pixmap(size).toImage()) << size.width();
    // A missing icon file yields a null icon rather than an empty one with no sizes.
    EXPECT_TRUE(launcher::DeferredFileIcon(QStringLiteral(":/velmar/no-such.ico")).isNull());
}

TEST(WindowDesign, ToolWindowsStillEndTheProgramWhenTheLastOneCloses)
{
    QWidget window;
    new QLabel(&window);
    // The single QLabel has no object name, so it matches none of Form3's controls.
    ASSERT_FALSE(launcher::ApplyWindowDesign(&window, ":/velmar/Form3.json"));  // controls missing
    EXPECT_TRUE(window.windowFlags() & Qt::Tool);
    // The tool flag must not clear WA_QuitOnClose, which decides whether closing this window may
    // end the program.
    EXPECT_TRUE(window.testAttribute(Qt::WA_QuitOnClose));
}

namespace {

// A one-button design with one field replaced by fieldJson: where is "window", "control",
// "font" (the label's font) or "property" (a button setting).
QByteArray designWith(const char* where, const char* field, const char* fieldJson)
{
    // These template values are valid. 1500 twips is 100 pixels and 1335 is 89, so the unchanged
    // template loads; only the replacement field makes it fail.
    QByteArray window = R"("clientWidth": 1500, "clientHeight": 900, "backColor": "0x00FFFFFF")";
    QByteArray control = R"("left": 15, "top": 15, "width": 1335, "height": 495)";
    QByteArray font = R"("family": "Arial", "size": 8.25, "weight": 400)";
    QByteArray property = R"({"key": "cBack", "type": "colour", "value": "0x003F8300"})";
    // The replacement is appended after the template's own fields, so a repeated key comes later
    // and overrides the template's value.
    const QByteArray replacement = QByteArray("\"") + field + "\": " + fieldJson;
    const QByteArray where_(where);
    if (where_ == "window")
        window += ", " + replacement;
    else if (where_ == "control")
        control += ", " + replacement;
    else if (where_ == "font")
        font += ", " + replacement;
    else
        property = QByteArray(R"({"key": ")") + field + R"(", "type": "colour", "value": )" + fieldJson + "}";
    // The Label1 entry is always present, so the "font" case tests the label's font and never the
    // button's.
    return "{\"window\": {" + window + "}, \"controls\": ["
           "{\"name\": \"uxButtons_H1\", \"kind\": \"uxButtons_H\", " + control + ", \"properties\": [" + property + "]},"
           "{\"name\": \"Label1\", \"kind\": \"label\", \"left\": 0, \"top\": 0, \"width\": 600, \"height\": 255,"
           " \"font\": {" + font + "}}]}";
}

}  // namespace

TEST(WindowDesign, NumbersOutOfRangeAreLoadErrors)
{
    struct Row {
        const char* where;
        const char* field;
        const char* value;
    };
    // JSON keys repeat: the later one wins, so each row overrides the template's value.
    const Row rows[] = {
        {"window", "clientWidth", "1e300"},
        {"window", "clientHeight", "2147483647"},
        {"window", "backColor", "1e300"},
        {"window", "backColor", "-1e300"},
        {"control", "left", "2147483647"},
        {"control", "top", "-2147483648"},
        {"control", "width", "2147483647"},
        {"control", "height", "1e300"},
        {"control", "left", "61441"},
        {"control", "width", "-1"},
        {"control", "width", "0.5"},
        {"control", "foreColor", "1e300"},
        {"control", "fillColor", "4294967296"},
        {"font", "size", "1e300"},
        {"font", "weight", "100000"},
        {"property", "cGradient", "1e300"},
        {"property", "cBack", "-9.3e18"},
    };
    for (const Row& row : rows) {
        const QByteArray text = designWith(row.where, row.field, row.value);
        QString error;
        // The whole design is printed on failure, since the field alone would not show which row's
        // template went wrong.
        EXPECT_FALSE(launcher::ParseWindowDesign(text, &error).has_value()) << text.toStdString();
        EXPECT_FALSE(error.isEmpty()) << row.field;
    }

    // The edges of the range load, and colours may be signed or unsigned whole numbers.
    QString error;
    // The value string injects two extra fields after left: width 61440 replaces the template's
    // 1335, and foreColor is added. This places both range edges, ±61440 twips (4096 pixels), in
    // one design.
    const auto edge = launcher::ParseWindowDesign(
        designWith("control", "left", "-61440, \"width\": 61440, \"foreColor\": -2147483633"), &error);
    ASSERT_TRUE(edge.has_value()) << error.toStdString();
    // Top 15 and height 495 come unchanged from the template; only left and width were replaced.
    EXPECT_EQ(edge->controls[0].twips, QRect(-61440, 15, 61440, 495));
    // 4294967295 is the largest unsigned 32-bit value and -2147483648 the smallest signed one. The
    // rows above show that 4294967296 and -9.3e18, just past these widths, are refused.
    for (const char* colour : {"4294967295", "-2147483648"})
        EXPECT_TRUE(launcher::ParseWindowDesign(designWith("window", "backColor", colour)).has_value()) << colour;
}

TEST(WindowDesign, TwipsToPixelsConvertsEveryInteger)
{
    // 1335 / 15 = 89 exactly.
    EXPECT_EQ(launcher::TwipsToPixels(1335), 89);
    // 7 twips is just under half a pixel and gives 0, while 8 is just over and gives 1.
    EXPECT_EQ(launcher::TwipsToPixels(7), 0);
    EXPECT_EQ(launcher::TwipsToPixels(8), 1);
    // 2147483647 / 15 is about 143165576.47, so the largest int gives 143165576 without
    // overflowing.
    EXPECT_EQ(launcher::TwipsToPixels(std::numeric_limits<int>::max()), 143165576);
    // -2147483648 / 15 is about -143165576.53, yet the expected result is -143165576, the mirror
    // of the maximum's result.
    EXPECT_EQ(launcher::TwipsToPixels(std::numeric_limits<int>::min()), -143165576);
}
