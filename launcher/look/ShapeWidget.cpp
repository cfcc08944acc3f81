/*
 * Paints a solid fill framed by a one-pixel border; setting an equal fill repaints nothing.
 */
#include "launcher/look/ShapeWidget.h"

#include <QPainter>

ShapeWidget::ShapeWidget(QWidget* parent, QColor fill, QColor border)
    : QWidget(parent), fill_(fill), border_(border)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ShapeWidget::setFillColor(const QColor& color)
{
    if (fill_ == color)
        return;
    fill_ = color;
    update();
}

void ShapeWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), fill_);
    p.setPen(border_);
    // Shrunk by one so the right and bottom border lines stay inside the widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}
