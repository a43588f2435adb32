/*
 * Elides the label's text afresh at each paint, from its current font and width.
 */
#include "window/pseudo_label.h"

#include <QPainter>
#include <QStyle>

namespace aligno {

PseudoLabel::PseudoLabel(QWidget* parent) : QLabel(parent) {
    // Markup typed in a pseudo stays literal.
    setTextFormat(Qt::PlainText);
}

QString PseudoLabel::shownText() const {
    return fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width());
}

void PseudoLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // QLabel's own painting is bypassed, so a frame would not show.
    style()->drawItemText(&painter, contentsRect(), static_cast<int>(alignment()), palette(), isEnabled(),
                          shownText(), foregroundRole());
}

} // namespace aligno
