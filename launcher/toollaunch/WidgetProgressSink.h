#pragma once
// The progress display of a window, over its bar widget and percentage label: the bar's
// width follows the transfer in twips (15 twips to the pixel) and the label shows "N%".
// Unchanged values cause no repaint, so a long transfer costs little in drawing.

#include "services/transfer/Download.h"

#include <QPointer>

class QLabel;
class QWidget;

class WidgetProgressSink final : public services::ProgressSink {
public:
    static constexpr int kTwipsPerPixel = 15;
    static constexpr int kTwipsPerPercent = 56;  // the full bar, 100 %, is 5600 twips

    WidgetProgressSink(QWidget* bar, QLabel* label);

    void setBarWidthTwips(int twips) override;
    void setPercentCaption(const QString& caption) override;

    // The last values set (the design's values until a transfer sets them).
    int barWidthTwips() const { return barTwips_; }
    QString percentCaption() const;

private:
    QPointer<QWidget> bar_;
    QPointer<QLabel> label_;
    int barTwips_ = 0;
};
