#pragma once

#include <QString>
#include <QWidget>
#include <array>
#include <optional>

namespace aligno {

// The exact value of each column for the player to move, drawn over the bottom strip of the
// panel above the board, above the droppable token but clear of its disc. It takes no input.
class AnalysisView : public QWidget {
    Q_OBJECT
  public:
    static constexpr int Columns = 7;
    explicit AnalysisView(QWidget* panel);

    // Marks still being computed over the given columns (0..6), none elsewhere.
    void setComputing(const std::array<bool, Columns>& open);
    // Solver scores, from the mover's view, for a position of `nbMoves` tokens; none for a full column.
    void setScores(const std::array<std::optional<int>, Columns>& scores, int nbMoves);
    void clear();

    // What column col (0..6) shows: "" nothing, "…" computing, "+n" a win, "=" a draw, "-n" a loss,
    // n being how many of the mover's own moves the game lasts.
    QString mark(int col) const { return marks_.at(static_cast<std::size_t>(col)); }
    bool computing() const;
    bool empty() const;
    static QString markOf(int score, int nbMoves);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    std::array<QString, Columns> marks_;
};

} // namespace aligno
