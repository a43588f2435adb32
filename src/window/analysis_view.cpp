#include "window/analysis_view.h"

#include <QPainter>
#include <QPainterPath>

#include "window/board_view.h"

namespace aligno {

namespace {

const QString kComputing = QStringLiteral("…");

// Gold, grey and purple: none is a player's colour nor the blue of the arrow.
QColor fill(const QString& mark) {
    if (mark.startsWith(u'+')) return QColor(0xF2, 0xB8, 0x00);
    if (mark == QLatin1String("=")) return QColor(0x6E, 0x6E, 0x6E);
    if (mark.startsWith(u'-')) return QColor(0x7B, 0x2C, 0xBF);
    return QColor(0xD8, 0xD8, 0xD8);
}

QColor ink(const QString& mark) {
    return mark.startsWith(u'+') || mark == kComputing ? QColor(0x20, 0x20, 0x20) : QColor(Qt::white);
}

} // namespace

AnalysisView::AnalysisView(QWidget* panel) : QWidget(panel) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setGeometry(0, 0, panel->width(), panel->height());
    QFont f = font();
    f.setPixelSize(11);
    f.setBold(true);
    setFont(f);
}

void AnalysisView::setComputing(const std::array<bool, Columns>& open) {
    for (std::size_t c = 0; c < Columns; ++c)
        marks_[c] = open[c] ? kComputing : QString();
    update();
}

void AnalysisView::setScores(const std::array<std::optional<int>, Columns>& scores, int nbMoves) {
    for (std::size_t c = 0; c < Columns; ++c)
        marks_[c] = scores[c] ? markOf(*scores[c], nbMoves) : QString();
    update();
}

void AnalysisView::clear() {
    if (empty()) return;
    marks_.fill(QString());
    update();
}

bool AnalysisView::computing() const {
    return std::any_of(marks_.begin(), marks_.end(), [](const QString& m) { return m == kComputing; });
}

bool AnalysisView::empty() const {
    return std::all_of(marks_.begin(), marks_.end(), [](const QString& m) { return m.isEmpty(); });
}

QString AnalysisView::markOf(int score, int nbMoves) {
    if (score == 0) return QStringLiteral("=");
    // A win scores 22 - t for the winner's t-th token; the mover holds nbMoves / 2 tokens now.
    if (score > 0) return QStringLiteral("+%1").arg(22 - score - nbMoves / 2);
    return QStringLiteral("-%1").arg(22 + score - (nbMoves + 1) / 2);
}

void AnalysisView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(font());
    // Below the disc of the droppable token, over the tip of its arrow only.
    constexpr int top = 62, height = 14, width = 30;
    for (int c = 0; c < Columns; ++c) {
        const QString& m = marks_[static_cast<std::size_t>(c)];
        if (m.isEmpty()) continue;
        const QRectF badge(c * BoardView::DefaultColWidth + (BoardView::DefaultColWidth - width) / 2.0, top,
                           width, height);
        QPainterPath path;
        path.addRoundedRect(badge, 4, 4);
        painter.fillPath(path, fill(m));
        painter.setPen(ink(m));
        painter.drawText(badge, Qt::AlignCenter, m);
    }
}

} // namespace aligno
