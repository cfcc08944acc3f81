#pragma once
// The example's window: one button per face style, one per shape, and the property editor
// of the button last clicked.

#include <QWidget>

class PropertyEditor;
class uxButtons_H;

class ButtonExplorer : public QWidget {
    Q_OBJECT
public:
    explicit ButtonExplorer(QWidget* parent = nullptr);

private:
    uxButtons_H* addButton(QWidget* row, const QString& caption);
    void select(uxButtons_H* button);

    PropertyEditor* editor = nullptr;
};
