#pragma once
// The alternative-assistance dialog's list of tools. It holds one row per configuration section
// "3" to "10", an empty row for a section without a tool, so that rows and sections stay paired.
// Assistive technology sees a list named "Assistenze alternative" whose items are only the rows
// that name a tool: an empty row is nothing to choose. The list's focus and selection are
// announced for those items.

#include <QListWidget>

class ToolList : public QListWidget {
    Q_OBJECT
public:
    explicit ToolList(QWidget* parent = nullptr);

    // The rows that name a tool, in order.
    QList<int> toolRows() const;

protected:
    // Announced for the tool's item among toolRows() (Qt's own announcement counts every row).
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;

private:
    void announce(const QModelIndex& index, int event);
};
