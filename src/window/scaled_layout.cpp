/*
 * Keeps every registered control in proportion to the window by holding its place at a scale of 1
 * and computing the real geometry from that, so that rounding never accumulates over resizes.
 * Controls, labels, fonts and followers are registered first or later alike, each fitted to the
 * current scale at once. A resize of the window or of its client area then reaches apply() through
 * the event filter, which works out scale and offset and passes over all of them again.
 */
#include "window/scaled_layout.h"

#include <QEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QtMath>
#include <algorithm>

namespace aligno {

ScaledLayout::ScaledLayout(QMainWindow* window, QWidget* client)
    : QObject(window), window_(window), client_(client) {}

void ScaledLayout::start() {
    // Measured first, since windowSize() and scaleOf() both count the menu bar's height.
    menuHeight_ = window_->menuBar()->sizeHint().height();
    client_->setMinimumSize(qCeil(baseWidth * minimumScale), qCeil(baseHeight * minimumScale));
    window_->setMinimumSize(windowSize(minimumScale));
    window_->resize(windowSize(1));
    window_->installEventFilter(this);
    client_->installEventFilter(this);
    apply();
}

void ScaledLayout::place(QWidget* control, QRect base) {
    bases_[control] = base;
    control->setGeometry(scaled(control, base));
}

void ScaledLayout::setBaseLeft(QWidget* control, int left) {
    // The control must have been placed before: at() throws for one that was not.
    QRect& base = bases_.at(control);
    base.moveLeft(left);
    control->setGeometry(scaled(control, base));
}

void ScaledLayout::placeLabel(QLabel* label, QPoint base, int labelHeight, int minimumBaseWidth) {
    bases_[label] = QRect(base, QSize(minimumBaseWidth, labelHeight));
    labels_.push_back({label, labelHeight, minimumBaseWidth});
    label->move(scaled(label, bases_[label]).topLeft());
    label->setFixedHeight(qRound(labelHeight * scale_));
    label->adjustSize();
}

// The base font must be sized in pixels: one sized in points reports a pixelSize() of -1, which
// would end here as 1 pixel.
void ScaledLayout::scaleFont(QWidget* control, const QFont& base) {
    fonts_.emplace_back(control, base);
    QFont f = base;
    f.setPixelSize(std::max(1, qRound(base.pixelSize() * scale_)));
    control->setFont(f);
}

void ScaledLayout::onScale(std::function<void(double)> follow) {
    follow(scale_);
    followers_.push_back(std::move(follow));
}

int ScaledLayout::toBase(int x) const {
    // Rounded down, so that at a scale of 1.5 position 100 gives 66, and -1 gives -1 rather than
    // falling on 0.
    return qFloor(x / scale_);
}

QSize ScaledLayout::windowSize(double scale) const {
    return {qRound(baseWidth * scale), qRound((baseHeight + statusHeight + menuHeight_) * scale)};
}

double ScaledLayout::scaleOf(QSize window) const {
    return std::min(double(window.width()) / baseWidth,
                    double(window.height()) / (baseHeight + statusHeight + menuHeight_));
}

// An edge at a scale lies where the laid-out edge does, rounded: neighbours stay joined.
QRect ScaledLayout::scaled(const QWidget* control, QRect base) const {
    // At a scale of 1.5, neighbours 3 wide at 0 and 3 get the edges 0, 5 and 9, hence widths of 5
    // and 4; rounding each width by itself would give 5 twice and an overlap.
    const auto at = [&](int v) { return qRound(v * scale_); };
    // Only direct children of the client take the centring offset; deeper ones already move with
    // their parent.
    const QPoint offset = control->parentWidget() == client_ ? offset_ : QPoint();
    return QRect(QPoint(at(base.left()), at(base.top())) + offset,
                 QSize(at(base.left() + base.width()) - at(base.left()),
                       at(base.top() + base.height()) - at(base.top())));
}

void ScaledLayout::apply() {
    // Changes made below can resize the client and come back here through the event filter.
    if (applying_) return;
    applying_ = true;
    // The window's own scale sets the bars; the client area holds the rest, whole.
    const double outer = std::max(minimumScale, scaleOf(window_->size()));
    window_->statusBar()->setFixedHeight(qRound(statusHeight * outer));
    const QSize area = client_->size();
    const double inner =
        std::max(minimumScale,
                 std::min({outer, double(area.width()) / baseWidth, double(area.height()) / baseHeight}));
    // An area 500 wide at a scale of 1 leaves 67 to the left; an area too small for the smallest
    // scale starts at 0.
    const QPoint offset(std::max(0, (area.width() - qRound(baseWidth * inner)) / 2),
                        std::max(0, (area.height() - qRound(baseHeight * inner)) / 2));
    const bool changed = inner != scale_ || offset != offset_;
    scale_ = inner;
    offset_ = offset;
    // Done even when the inner scale is unchanged, as the window's own font follows the outer one,
    // and before the labels, whose width depends on their font.
    for (auto& [control, base] : fonts_) {
        QFont f = base;
        f.setPixelSize(std::max(1, qRound(base.pixelSize() * (control == window_ ? outer : scale_))));
        if (control->font() != f) control->setFont(f);
    }
    if (changed) {
        for (auto& [control, base] : bases_)
            control->setGeometry(scaled(control, base));
        // Comes after the general pass, which gave each label its minimum width, possibly 0,
        // instead of the width of its text.
        for (const Label& l : labels_) {
            l.label->setFixedHeight(qRound(l.height * scale_));
            l.label->adjustSize();
            if (l.minimumWidth > 0)
                l.label->setFixedWidth(
                    std::max(qRound(l.minimumWidth * scale_), l.label->sizeHint().width()));
        }
        for (const auto& follow : followers_)
            follow(scale_);
    } else {
        for (const Label& l : labels_)
            l.label->adjustSize();
    }
    applying_ = false;
}

bool ScaledLayout::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == window_ || watched == client_) && event->type() == QEvent::Resize) apply();
    // The event is only observed and goes on to its widget.
    return false;
}

} // namespace aligno
