#include "window/picture_box.h"

#include <QMouseEvent>
#include <QPainter>

namespace aligno {

PictureBox::PictureBox(Pictures& pictures, Picture picture, QWidget* parent)
    : QWidget(parent), pictures_(pictures), picture_(picture) {
    // Pointer moves over a shown picture stay with it instead of reaching the panel beneath.
    setMouseTracking(true);
    connect(&pictures_, &Pictures::changed, this, qOverload<>(&QWidget::update));
}

void PictureBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Drawn at the pixel ratio of whatever is painted on, so that a 200 % screen stays sharp.
    painter.drawPixmap(0, 0, pictures_.pixmap(picture_, painter.device()->devicePixelRatioF()));
}

void PictureBox::mousePressEvent(QMouseEvent* event) {
    click_.press(event);
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event) {
    if (click_.release(this, event)) emit clicked();
}

void PictureBox::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
}

} // namespace aligno
