/*
 * Draws one line of text and turns mouse events into signals carrying the whole-pixel x within the
 * panel. A press is handed to click_, and the release that follows is judged by it: clicked goes
 * out only when it returns a position.
 */
#include "window/token_panel.h"

#include <QMouseEvent>
#include <QPainter>

namespace aligno {

TokenPanel::TokenPanel(QWidget* parent) : QWidget(parent) {
    // Without tracking, Qt sends move events only while a button is down, and pointerMoved would
    // miss a hovering pointer.
    setMouseTracking(true);
}

void TokenPanel::setCaption(const QString& text) {
    if (text == caption_) return;
    caption_ = text;
    update();
}

void TokenPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    // Blanks are significant: they put the text to the right of the marker.
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, caption_);
}

void TokenPanel::mouseMoveEvent(QMouseEvent* event) {
    emit pointerMoved(qFloor(event->position().x()));
    event->accept();
}

void TokenPanel::mousePressEvent(QMouseEvent* event) {
    click_.press(event);
}

void TokenPanel::mouseReleaseEvent(QMouseEvent* event) {
    if (const auto x = click_.release(this, event)) emit clicked(*x);
}

} // namespace aligno
