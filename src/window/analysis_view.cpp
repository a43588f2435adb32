/*
 * Shows a solver's verdict on the columns as small coloured marks and explains a mark in a
 * tooltip. setComputing puts up waiting marks, setScores replaces them with results, and clear
 * takes them off. Marks and scores change together, followed by a repaint and marksShown. Painting
 * and the tooltip's hit test both place a mark through markRect, so a mark answers exactly where
 * it is drawn. Tooltip requests are caught on the parent panel by an event filter.
 */
#include "window/analysis_view.h"

#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <algorithm>

#include "platform/texts.h"
#include "solver/score_text.h"
#include "window/board_view.h"

namespace aligno {

namespace {

const QString kComputing = QStringLiteral("…");

// Gold, grey and purple: none is a player's colour nor the blue of the arrow.
QColor fill(const QString& mark) {
    if (mark.startsWith(u'+')) return QColor(0xF2, 0xB8, 0x00);
    if (mark == QLatin1String("=")) return QColor(0x6E, 0x6E, 0x6E);
    if (mark.startsWith(u'-')) return QColor(0x7B, 0x2C, 0xBF);
    // What is left here is the computing mark, since paintEvent skips the empty ones.
    return QColor(0xD8, 0xD8, 0xD8);
}

// Dark text on the two light fills, gold and pale grey, and white on the two darker ones.
QColor ink(const QString& mark) {
    return mark.startsWith(u'+') || mark == kComputing ? QColor(0x20, 0x20, 0x20) : QColor(Qt::white);
}

// The outline of the best columns, a dark ring around a light one: one of the two stands out from
// every fill and from the panel's grey, to any eye.
const QColor kOutlineOuter(0x00, 0x00, 0x00);
const QColor kOutlineInner(0xFF, 0xFF, 0xFF);

constexpr double kMarkWidth = 38, kMarkHeight = 18;

} // namespace

AnalysisView::AnalysisView(QWidget* panel) : QWidget(panel) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    // The panel's caption font, inherited: the marks read as large as the panel's own texts.
    // The pointer never reaches this view; a rest over a mark is asked of the panel, through
    // whatever picture lies over it there.
    panel->installEventFilter(this);
}

void AnalysisView::setScale(double scale) {
    if (scale == scale_) return;
    scale_ = scale;
    update();
}

void AnalysisView::setComputing(const std::array<bool, Columns>& open) {
    for (std::size_t c = 0; c < Columns; ++c)
        marks_[c] = open[c] ? kComputing : QString();
    // Without scores, best() outlines nothing and sentence() stays empty while the solver works.
    scores_.fill(std::nullopt);
    update();
    emit marksShown(!empty());
}

void AnalysisView::setScores(const std::array<std::optional<int>, Columns>& scores, int nbMoves) {
    scores_ = scores;
    // Kept because the sentence is composed later, when the pointer rests on a mark.
    nbMoves_ = nbMoves;
    for (std::size_t c = 0; c < Columns; ++c)
        marks_[c] = scores[c] ? markOf(*scores[c], nbMoves) : QString();
    update();
    emit marksShown(!empty());
}

void AnalysisView::clear() {
    // A sentence left on screen would speak of a mark no longer there.
    if (!tip_.isEmpty() && QToolTip::isVisible() && QToolTip::text() == tip_) QToolTip::hideText();
    tip_.clear();
    // Clearing twice emits marksShown(false) once. The tooltip was dealt with first, as it does
    // not depend on the marks.
    if (empty()) return;
    marks_.fill(QString());
    scores_.fill(std::nullopt);
    update();
    emit marksShown(false);
}

bool AnalysisView::computing() const {
    return std::any_of(marks_.begin(), marks_.end(), [](const QString& m) { return m == kComputing; });
}

bool AnalysisView::empty() const {
    return std::all_of(marks_.begin(), marks_.end(), [](const QString& m) { return m.isEmpty(); });
}

// Ties are all best: with scores 3, 3 and -1, both columns at 3 are outlined. Columns without a
// score neither qualify nor compete. When all lose, the highest score still wins the outline.
bool AnalysisView::best(int col) const {
    const auto& score = scores_.at(static_cast<std::size_t>(col));
    if (!score) return false;
    return std::none_of(scores_.begin(), scores_.end(), [&](const auto& s) { return s && *s > *score; });
}

QString AnalysisView::sentence(int col) const {
    const auto& score = scores_.at(static_cast<std::size_t>(col));
    return score ? sentenceOf(*score, nbMoves_) : QString();
}

// A 38 wide mark in a 47 wide column leaves 4.5 on each side. At scale 1, column 2 starts at 94,
// so its mark starts at 98.5; at scale 2, it starts at 197.
QRectF AnalysisView::markRect(int col) const {
    constexpr double w = BoardView::DefaultColWidth;
    return {(col * w + (w - kMarkWidth) / 2) * scale_, StripTop * scale_, kMarkWidth * scale_,
            kMarkHeight * scale_};
}

QString AnalysisView::markOf(int score, int nbMoves) {
    return QString::fromStdString(solver::markText(solver::outlookOf(score, nbMoves)));
}

QString AnalysisView::sentenceOf(int score, int nbMoves) {
    const solver::Outlook o = solver::outlookOf(score, nbMoves);
    switch (o.kind) {
    case solver::Outlook::Kind::win:
        return Texts::tr("Gagne en %n coups", nullptr, o.moves);
    case solver::Outlook::Kind::loss:
        return Texts::tr("Perd en %n coups", nullptr, o.moves);
    case solver::Outlook::Kind::draw:
        break;
    }
    return Texts::tr("Partie nulle");
}

bool AnalysisView::eventFilter(QObject* watched, QEvent* event) {
    if (watched != parent() || event->type() != QEvent::ToolTip || !isVisible()) return false;
    const auto* help = static_cast<QHelpEvent*>(event);
    // The event's position is in the panel's coordinates, while markRect gives this view's own.
    const QPointF at = mapFromParent(help->pos());
    for (int c = 0; c < Columns; ++c) {
        const QRectF r = markRect(c);
        if (!r.contains(at)) continue;
        const QString text = sentence(c);
        if (text.isEmpty()) return false;
        tip_ = text;
        // The rectangle goes back to the panel's coordinates, as it must match the widget passed.
        // Qt hides the tooltip once the pointer leaves it.
        QToolTip::showText(help->globalPos(), text, parentWidget(), r.toAlignedRect().translated(pos()));
        return true;
    }
    return false;
}

void AnalysisView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(font());
    for (int c = 0; c < Columns; ++c) {
        const QString& m = marks_[static_cast<std::size_t>(c)];
        if (m.isEmpty()) continue;
        const QRectF outer = markRect(c);
        const double s = scale_;
        QPainterPath path;
        // The inset of 1 leaves room for the outer half of the 2 wide dark ring, which thus ends
        // at the edge of markRect.
        path.addRoundedRect(outer.adjusted(s, s, -s, -s), 5 * s, 5 * s);
        painter.fillPath(path, fill(m));
        if (best(c)) {
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(kOutlineOuter, 2 * s));
            painter.drawRoundedRect(outer.adjusted(s, s, -s, -s), 5 * s, 5 * s);
            painter.setPen(QPen(kOutlineInner, 1.5 * s));
            // The dark ring covers insets 0 to 2. A 1.5 wide ring centred at 2.75 covers 2 to 3.5,
            // so the two touch without overlapping.
            const double in = 2.75 * s;
            painter.drawRoundedRect(outer.adjusted(in, in, -in, -in), 3.5 * s, 3.5 * s);
        }
        painter.setPen(ink(m));
        painter.drawText(outer, Qt::AlignCenter, m);
    }
}

} // namespace aligno
