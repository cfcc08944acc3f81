#pragma once
// An editor for every designable property of one uxButtons_H, built from its meta-object.
// Each editor writes its property as it changes and is refreshed by the property's notify
// signal, so couplings (a shape centring the caption, hover colours following) show at once.

#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

class QFormLayout;
class uxButtons_H;

class PropertyEditor : public QWidget {
    Q_OBJECT
public:
    explicit PropertyEditor(QWidget* parent = nullptr);
    void setButton(uxButtons_H* button);

private slots:
    void refresh();

private:
    QWidget* makeEditor(const char* name, int type);

    QPointer<uxButtons_H> button;
    QFormLayout* form = nullptr;
    std::vector<std::function<void()>> refreshers;  // one per editor: shows the current value
    bool refreshing = false;
};
