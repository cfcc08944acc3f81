#include "controls/button/uxButtons_H.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

uxButtons_H::uxButtons_H(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
}

void uxButtons_H::setCaption(const QString& text)
{
    if (caption == text)
        return;
    caption = text;
    update();
}

void uxButtons_H::setEnabled(bool enabled)
{
    QWidget::setEnabled(enabled);
    update();
}

void uxButtons_H::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), isEnabled() ? QColor(0, 131, 63) : QColor(160, 160, 160));
    p.setPen(Qt::white);
    p.drawText(rect(), Qt::AlignCenter, QString(caption).remove(QLatin1Char('&')));
}

void uxButtons_H::mousePressEvent(QMouseEvent* event)
{
    buttonDown = event->button() == Qt::LeftButton;
}

void uxButtons_H::mouseReleaseEvent(QMouseEvent* event)
{
    const bool wasDown = buttonDown;
    buttonDown = false;
    if (wasDown && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Click();
}

void uxButtons_H::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat())
        emit Click();
    else
        QWidget::keyReleaseEvent(event);
}
