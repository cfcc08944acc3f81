/*
 * Gives the tool list an accessibility tree whose items are only the rows that name a tool. A
 * factory, installed once by the first ToolList made, builds a ToolListAccessible for each list,
 * which maps child indexes to rows through toolRows() and registers one ToolItemAccessible per row
 * on first request. The currentChanged and selectionChanged overrides announce by the same child
 * index. paintEvent draws the focus frame, and the focus handlers repaint so that the frame
 * appears and goes.
 */
#include "dialogs/ToolList.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFocusEvent>
#include <QHash>
#include <QPainter>
#include <QPen>
#include <QPointer>

namespace {

// One row that names a tool.
class ToolItemAccessible : public QAccessibleInterface {
public:
    // list_ is a guarded pointer: once the list is destroyed it reads null and every query below
    // answers invalid or empty.
    ToolItemAccessible(ToolList* list, int row) : list_(list), row_(row) {}

    bool isValid() const override
    {
        // A row stops being a valid item when it is gone or its text is empty, even if its
        // interface is still registered.
        return list_ && row_ < list_->count() && !list_->item(row_)->text().isEmpty();
    }
    // No QObject of its own: the item is known by the Id the list's interface registered for it.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return list_ ? list_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(list_); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name && isValid() ? list_->item(row_)->text() : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect inView = list_->visualItemRect(list_->item(row_));
        // visualItemRect is in viewport coordinates, while accessibility rectangles are on the
        // screen, so the top-left is mapped to global.
        return QRect(list_->viewport()->mapToGlobal(inView.topLeft()), inView.size());
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        const QListWidgetItem* item = list_->item(row_);
        s.selectable = true;
        s.selected = item->isSelected();
        s.focusable = true;
        // Focused only while the list itself has the focus and this row is its current one.
        s.focused = list_->hasFocus() && list_->currentRow() == row_;
        s.invisible = !list_->isVisible();
        return s;
    }

private:
    QPointer<ToolList> list_;
    int row_;
};

class ToolListAccessible : public QAccessibleWidget {
public:
    explicit ToolListAccessible(ToolList* list) : QAccessibleWidget(list, QAccessible::List) {}
    ~ToolListAccessible() override
    {
        // Every item interface this list registered is deregistered with it, so none outlives the
        // list's own.
        for (QAccessible::Id id : std::as_const(items_))
            QAccessible::deleteAccessibleInterface(id);
    }

    // Children are the tool rows only, e.g. names in rows 0, 2 and 5 of eight give three children.
    int childCount() const override { return int(list()->toolRows().size()); }
    QAccessibleInterface* child(int index) const override
    {
        const QList<int> rows = list()->toolRows();
        // Child index to row: with rows 0, 2, 5, index 1 is row 2, and index 3 or -1 is no child.
        return index >= 0 && index < rows.size() ? item(rows.at(index)) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const QList<int> rows = list()->toolRows();
        for (int i = 0; i < rows.size(); ++i)
            if (items_.contains(rows.at(i)) && QAccessible::accessibleInterface(items_.value(rows.at(i))) == child)
                return i;
        return -1;
    }
    QAccessibleInterface* focusChild() const override
    {
        const int row = list()->currentRow();
        // A current row without a tool has no item, so there is then no focus child.
        return list()->toolRows().contains(row) ? item(row) : nullptr;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        // childAt receives screen coordinates; the list's hit test needs viewport ones.
        const QPoint inView = list()->viewport()->mapFromGlobal(QPoint(x, y));
        const QModelIndex index = list()->indexAt(inView);
        return index.isValid() && list()->toolRows().contains(index.row()) ? item(index.row()) : nullptr;
    }
    QString text(QAccessible::Text t) const override
    {
        // The default name applies only while the widget has no accessible name set.
        if (t == QAccessible::Name && list()->accessibleName().isEmpty())
            return QStringLiteral("Assistenze alternative");
        return QAccessibleWidget::text(t);
    }

private:
    ToolList* list() const { return static_cast<ToolList*>(widget()); }

    // One interface per row, registered once and removed with the list's own.
    QAccessibleInterface* item(int row) const
    {
        // Registered once per row and reused, so repeated queries return the same interface;
        // items_ is mutable because these accessors are const.
        if (!items_.contains(row))
            items_.insert(row, QAccessible::registerAccessibleInterface(new ToolItemAccessible(list(), row)));
        return QAccessible::accessibleInterface(items_.value(row));
    }

    mutable QHash<int, QAccessible::Id> items_;
};

QAccessibleInterface* toolListInterface(const QString& className, QObject* object)
{
    // Qt asks the factory for every class; null for anything else leaves Qt's own lookup in
    // charge.
    if (className == QLatin1String("ToolList"))
        if (auto* list = qobject_cast<ToolList*>(object))
            return new ToolListAccessible(list);
    return nullptr;
}

}  // namespace

ToolList::ToolList(QWidget* parent) : QListWidget(parent)
{
    // A function-local static is initialised once, so the factory is installed a single time
    // however many lists are made.
    static const bool installed = [] {
        QAccessible::installFactory(toolListInterface);
        return true;
    }();
    (void)installed;
}

QList<int> ToolList::toolRows() const
{
    QList<int> rows;
    for (int row = 0; row < count(); ++row)
        if (!item(row)->text().isEmpty())
            rows << row;
    return rows;
}

void ToolList::announce(const QModelIndex& index, int event)
{
    if (!QAccessible::isActive() || !index.isValid())
        return;
    // Row to child index: with rows 0, 2, 5, row 5 is child 2, and an empty row gives -1 and no
    // announcement.
    const int child = int(toolRows().indexOf(index.row()));
    if (child < 0)
        return;
    QAccessibleEvent announcement(this, QAccessible::Event(event));
    announcement.setChild(child);
    QAccessible::updateAccessibility(&announcement);
}

void ToolList::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    // Focus is announced only while the list has the focus; a current-row change without it stays
    // silent.
    if (hasFocus())
        announce(current, QAccessible::Focus);
    // The list view's own handling is only its announcement, by row; the rest is the item view's.
    QAbstractItemView::currentChanged(current, previous);
}

void ToolList::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    // value(0) is an invalid index for an empty range, which announce ignores; only the first
    // index of each side is announced.
    announce(selected.indexes().value(0), QAccessible::SelectionAdd);
    announce(deselected.indexes().value(0), QAccessible::SelectionRemove);
    // Calls QAbstractItemView directly, passing over QListView's row-counting announcement as
    // currentChanged does.
    QAbstractItemView::selectionChanged(selected, deselected);
}

void ToolList::paintEvent(QPaintEvent* event)
{
    QListWidget::paintEvent(event);
    if (!hasFocus())
        return;
    QPainter painter(viewport());
    // The pen is centred on the rectangle's edge, so insetting by half its width (1.0 for 2
    // pixels) keeps the whole stroke inside the viewport.
    QPen pen(palette().color(QPalette::Text), kFocusFrameWidth);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const qreal inset = kFocusFrameWidth / 2.0;
    painter.drawRect(QRectF(viewport()->rect()).adjusted(inset, inset, -inset, -inset));
}

void ToolList::focusInEvent(QFocusEvent* event)
{
    QListWidget::focusInEvent(event);
    // The frame is drawn only while the list has the focus, so the viewport is repainted whenever
    // the focus arrives or leaves.
    viewport()->update();
}

void ToolList::focusOutEvent(QFocusEvent* event)
{
    QListWidget::focusOutEvent(event);
    viewport()->update();
}
