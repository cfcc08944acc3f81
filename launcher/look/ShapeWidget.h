#pragma once
// A filled rectangle with a thin solid border, the windows' stand-in for a shape control:
// the busy display's grey track and green progress bar.

#include <QColor>
#include <QWidget>

class ShapeWidget : public QWidget {
    Q_OBJECT
public:
    explicit ShapeWidget(QWidget* parent = nullptr, QColor fill = Qt::white, QColor border = Qt::black);

    QColor fillColor() const { return fill_; }
    void setFillColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor fill_;
    QColor border_;
};
