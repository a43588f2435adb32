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

void PictureBox::setScale(qreal scale) {
    if (scale == scale_) return;
    scale_ = scale;
    update();
}

void PictureBox::setShortArrow(bool shortArrow) {
    if (shortArrow == shortArrow_) return;
    shortArrow_ = shortArrow;
    update();
}

void PictureBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Drawn at the pixel ratio of whatever is painted on, so that a 200 % screen stays sharp.
    const QPixmap& pixmap = pictures_.pixmap(picture_, painter.device()->devicePixelRatioF(), scale_);
    if (!shortArrow_) {
        painter.drawPixmap(0, 0, pixmap);
        return;
    }
    // The disc as drawn, then an arrow of half the length in the same blue, from where the
    // picture's arrow begins (its row 46 of 73).
    painter.save();
    painter.setClipRect(QRectF(0, 0, width(), 45.5 * scale_));
    painter.drawPixmap(0, 0, pixmap);
    painter.restore();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x00, 0x2A, 0xE0));
    painter.scale(scale_, scale_);
    const QPointF arrow[] = {{12, 46}, {34, 46}, {23, 53}};
    painter.drawPolygon(arrow, 3);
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
