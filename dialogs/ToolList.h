#pragma once
// The alternative-assistance dialog's list of tools. It holds one row per configuration section
// "3" to "10", an empty row for a section without a tool, so that rows and sections stay paired.
// Assistive technology sees a list named "Assistenze alternative" whose items are only the rows
// that name a tool: an empty row is nothing to choose. The list's focus and selection are
// announced for those items. While the list has the keyboard focus it draws a frame inside its
// border in its text colour, so that a keyboard user sees where the focus is also when no row
// is chosen yet (the list keeps the design's colours in any theme, so the frame does too).

#include <QListWidget>

class ToolList : public QListWidget {
    Q_OBJECT
public:
    explicit ToolList(QWidget* parent = nullptr);

    // The rows that name a tool, in order.
    QList<int> toolRows() const;

    // The focus frame's width in pixels.
    static constexpr int kFocusFrameWidth = 2;

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    // Announced for the tool's item among toolRows() (Qt's own announcement counts every row).
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;

private:
    void announce(const QModelIndex& index, int event);
};
