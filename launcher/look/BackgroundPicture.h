#pragma once
// A window's background picture, at the top-left corner at its own size, behind every control.
// A picture the program draws itself (see WindowPictures) is drawn for the device pixel ratio
// of the screen the window is on whenever that ratio changes, so it is never an enlarged copy;
// any other picture is a file of the resources, shown as it is. Assistive technology reads the
// drawn picture's text as the picture's name and description.

#include "launcher/look/WindowPictures.h"

#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <optional>

class BackgroundPicture : public QWidget {
    Q_OBJECT
public:
    explicit BackgroundPicture(QWidget* parent = nullptr);

    // A drawn picture's name ("drawn:welcome", "drawn:clause") or a picture file's path.
    void setPicture(const QString& nameOrPath);
    // Its size in pixels at 100 %; empty when there is none.
    QSize pictureSize() const;
    // What the picture writes, as it is read out; "" for a picture file.
    QString text() const;
    // The image painted at the given device pixel ratio (drawn anew only for a new ratio).
    QImage imageFor(qreal devicePixelRatio) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<launcher::WindowPicture> drawn_;
    QPixmap file_;
    mutable QImage image_;  // the drawn picture at the last ratio asked for
};
