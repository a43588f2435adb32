#pragma once

#include <QRectF>
#include <QString>
#include <QWidget>
#include <array>
#include <optional>

namespace aligno {

// The exact value of each column for the player to move, drawn over the bottom strip of the
// panel above the board, below the discs of the droppable token and of the marker. The best
// columns are outlined; resting the pointer on a mark says what it means. It takes no input: the
// pointer goes to the panel and to the droppable token beneath.
class AnalysisView : public QWidget {
    Q_OBJECT
  public:
    static constexpr int Columns = 7;
    // The strip of the panel the marks take, in the panel's coordinates.
    static constexpr int StripTop = 59;
    explicit AnalysisView(QWidget* panel);
    // The window's scale: the marks' places and sizes are the laid-out ones times this.
    void setScale(double scale);

    // Marks still being computed over the given columns (0..6), none elsewhere.
    void setComputing(const std::array<bool, Columns>& open);
    // Solver scores, from the mover's view, for a position of `nbMoves` tokens; none for a full column.
    void setScores(const std::array<std::optional<int>, Columns>& scores, int nbMoves);
    void clear();

    // What column col (0..6) shows: "" nothing, "…" computing, "+n" a win, "=" a draw, "-n" a loss,
    // n being how many of the mover's own moves the game lasts.
    QString mark(int col) const { return marks_.at(static_cast<std::size_t>(col)); }
    // The column's score is known and none is better.
    bool best(int col) const;
    // The sentence shown when the pointer rests on the column's mark; empty while unknown.
    QString sentence(int col) const;
    // Where the column's mark is drawn, outline included.
    QRectF markRect(int col) const;
    bool computing() const;
    bool empty() const;
    static QString markOf(int score, int nbMoves);
    static QString sentenceOf(int score, int nbMoves);

  signals:
    // Marks are shown, or none any more.
    void marksShown(bool shown);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    std::array<QString, Columns> marks_;
    std::array<std::optional<int>, Columns> scores_{};
    int nbMoves_ = 0;
    // The sentence of the tooltip last shown: taken off with the marks.
    QString tip_;
    double scale_ = 1;
};

} // namespace aligno
