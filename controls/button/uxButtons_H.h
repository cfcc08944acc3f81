#pragma once
// The owner-drawn button control. This first form offers Caption, Enabled and Click,
// simply drawn; the full control grows from here.

#include <QString>
#include <QWidget>

class uxButtons_H : public QWidget {
    Q_OBJECT
public:
    explicit uxButtons_H(QWidget* parent = nullptr);

    QString Caption() const { return caption; }
    void setCaption(const QString& text);

    bool Enabled() const { return isEnabled(); }
    void setEnabled(bool enabled);

signals:
    void Click();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    QString caption;
    bool buttonDown = false;
};
