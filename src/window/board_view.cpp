#include "window/board_view.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTimerEvent>

#include "rules/history.h"

namespace aligno {

BoardView::BoardView(const Grille& grille, Pictures& pictures, QWidget* parent)
    : QWidget(parent), grille_(grille), pictures_(pictures) {
    colWidths_.fill(DefaultColWidth);
    rowHeights_.fill(DefaultRowHeight);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    connect(&pictures_, &Pictures::changed, this, qOverload<>(&QWidget::update));
}

void BoardView::setColWidth(int c, int width) {
    colWidths_.at(static_cast<std::size_t>(c)) = width;
    update();
}

void BoardView::setRowHeight(int r, int height) {
    rowHeights_.at(static_cast<std::size_t>(r)) = height;
    update();
}

void BoardView::setScale(double scale) {
    if (scale == scale_) return;
    scale_ = scale;
    update();
}

// At a scale, each edge lies where the laid-out edge does, rounded: the cells stay joined.
QRect BoardView::cellRect(int c, int r) const {
    int x = 0;
    for (int i = 0; i < c; ++i)
        x += colWidths_[static_cast<std::size_t>(i)] + GridLineWidth;
    int y = 0;
    for (int j = 0; j < r; ++j)
        y += rowHeights_[static_cast<std::size_t>(j)] + GridLineWidth;
    const auto at = [&](int v) { return qRound(v * scale_); };
    return QRect(QPoint(at(x), at(y)), QPoint(at(x + colWidth(c)) - 1, at(y + rowHeight(r)) - 1));
}

void BoardView::repaintCell(int c, int r) {
    const QRect rect = cellRect(c, r);
    if (!rect.isEmpty()) update(rect);
}

void BoardView::setLastMove(std::optional<QPoint> cell) {
    if (cell == lastMove_) return;
    if (lastMove_) repaintCell(lastMove_->x(), lastMove_->y());
    lastMove_ = cell;
    if (lastMove_) repaintCell(lastMove_->x(), lastMove_->y());
}

void BoardView::fall(const std::string& before, int column, int row, char code, int stepMs) {
    if (fall_) endFall();
    fall_ = Fall{before, column, row, 1, code, std::max(0, stepMs)};
    update();
    emit fallShown(column, 1, QString(QLatin1Char(code)));
    fallTimer_.start(fall_->stepMs, Qt::PreciseTimer, this);
}

void BoardView::endFall() {
    if (!fall_) return;
    fallTimer_.stop();
    for (int r = fall_->shownAt + 1; r <= fall_->row; ++r) {
        emit fallShown(fall_->column, r, QString(QLatin1Char(fall_->code)));
        emit fallShown(fall_->column, r - 1, QStringLiteral(" "));
    }
    fall_.reset();
    update();
    emit fallEnded();
}

// One step: the token one row lower, or at rest once it has waited on its last row.
void BoardView::timerEvent(QTimerEvent* event) {
    if (event->timerId() != fallTimer_.timerId() || !fall_) {
        QWidget::timerEvent(event);
        return;
    }
    if (fall_->shownAt >= fall_->row) {
        endFall();
        return;
    }
    Fall& f = *fall_;
    // Each step waits its whole time from the last one, however late that one came.
    fallTimer_.start(f.stepMs, Qt::PreciseTimer, this);
    ++f.shownAt;
    repaintCell(f.column, f.shownAt - 1);
    repaintCell(f.column, f.shownAt);
    emit fallShown(f.column, f.shownAt, QString(QLatin1Char(f.code)));
    emit fallShown(f.column, f.shownAt - 1, QStringLiteral(" "));
}

std::string BoardView::shownCell(int c, int r) const {
    if (!fall_) return grille_.cell(c, r);
    if (c == fall_->column && r == fall_->shownAt) return std::string(1, fall_->code);
    const std::size_t i = cellIndex(c, r);
    return i < fall_->before.size() ? fall_->before.substr(i, 1) : std::string();
}

void BoardView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    for (int c = 0; c < Grille::ColCount; ++c)
        for (int r = 0; r < Grille::RowCount; ++r) {
            const QRect rect = cellRect(c, r);
            if (!rect.isEmpty() && event->rect().intersects(rect)) grilleDrawCell(painter, c, r, rect);
        }
}

void BoardView::mouseMoveEvent(QMouseEvent* event) {
    emit pointerMoved(qFloor(event->position().x()));
    event->accept();
}

void BoardView::mousePressEvent(QMouseEvent* event) {
    click_.press(event);
}

// A click is a press and a release of the left button over the board, as on the token.
void BoardView::mouseReleaseEvent(QMouseEvent* event) {
    if (const auto x = click_.release(this, event)) emit clicked(*x);
}

void BoardView::grilleDrawCell(QPainter& painter, int ACol, int ARow, const QRect& rect) {
    if (ACol == 0 || ACol == Grille::ColCount - 1 || ARow == 0 || ARow == Grille::RowCount - 1) return;
    static constexpr struct {
        char code;
        Picture picture;
    } codes[] = {{' ', Picture::imvide},
                 {tokenCode(Colour::green), Picture::imjetonV},
                 {tokenCode(Colour::red), Picture::imjetonR},
                 {winningCode(Colour::green), Picture::ImVertGagn},
                 {winningCode(Colour::red), Picture::ImRougeGagn}};
    const std::string text = shownCell(ACol, ARow);
    for (const auto& entry : codes)
        if (text.size() == 1 && text[0] == entry.code) brush_ = entry.picture;
    if (!brush_) {
        painter.fillRect(rect, Qt::white);
        return;
    }
    // The picture tiles from the grid's top-left corner, one whole copy per cell.
    painter.drawPixmap(rect.topLeft(),
                       pictures_.pixmap(*brush_, painter.device()->devicePixelRatioF(), rect.size()));
    if (lastMove_ == QPoint(ACol, ARow)) drawLastMoveMark(painter, rect);
}

// A yellow ring over the hole's light-blue rim: around the token, so that nothing drawn on the
// token (the cross of a winning four, the mark of the contrasted red) is covered. Yellow on the
// blue board reads at a glance, also for eyes that confuse red and green.
void BoardView::drawLastMoveMark(QPainter& painter, const QRect& rect) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0xFF, 0xD8, 0x00), 2.5 * scale_));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QRectF(rect).center(), 20.75 * scale_, 20.75 * scale_);
    painter.restore();
}

} // namespace aligno
