#include "launcher/toollaunch/WidgetProgressSink.h"

#include "launcher/look/WindowAccessible.h"

#include <QLabel>
#include <QWidget>

#include <cmath>

WidgetProgressSink::WidgetProgressSink(QWidget* bar, QLabel* label) : bar_(bar), label_(label)
{
    if (bar_)
        barTwips_ = bar_->width() * kTwipsPerPixel;
    // Assistive technology reads the bar as a progress bar with its value, which says what the
    // percentage label shows; the label is left out.
    launcher::SetProgressValue(bar_, 0);
    launcher::SetAccessibilityIgnored(label_);
}

void WidgetProgressSink::setBarWidthTwips(int twips)
{
    barTwips_ = twips;
    if (!bar_)
        return;  // the window closed during the transfer
    launcher::SetProgressValue(bar_, static_cast<int>(std::lround(twips / double(kTwipsPerPercent))));
    const int pixels = static_cast<int>(std::lround(twips / double(kTwipsPerPixel)));
    if (pixels != bar_->width())
        bar_->resize(pixels, bar_->height());
}

void WidgetProgressSink::setPercentCaption(const QString& caption)
{
    if (label_ && label_->text() != caption)
        label_->setText(caption);
}

QString WidgetProgressSink::percentCaption() const { return label_ ? label_->text() : QString(); }
