#pragma once

#include <QBasicTimer>
#include <QPoint>
#include <QString>
#include <QWidget>
#include <array>
#include <optional>
#include <string>

#include "rules/grille.h"
#include "window/click.h"
#include "window/pictures.h"

namespace aligno {

// The view of the cell table: per-column widths and per-row heights, no grid lines, every
// pixel painted from the cell codes. The pointer's moves and clicks over it are reported, so that
// the offered token follows the pointer over the board too and a click in a column drops there.
class BoardView : public QWidget {
    Q_OBJECT
  public:
    static constexpr int DefaultColWidth = 47;
    static constexpr int DefaultRowHeight = 47;
    static constexpr int GridLineWidth = 0;

    BoardView(const Grille& grille, Pictures& pictures, QWidget* parent);

    const Grille& grille() const { return grille_; }
    void setColWidth(int c, int width);
    void setRowHeight(int r, int height);
    int colWidth(int c) const { return colWidths_.at(static_cast<std::size_t>(c)); }
    int rowHeight(int r) const { return rowHeights_.at(static_cast<std::size_t>(r)); }
    // The window's scale: the laid-out widths and heights times this.
    void setScale(double scale);
    QRect cellRect(int c, int r) const;
    void repaintCell(int c, int r);

    // The cell of the move just made (column 1..7, row 1..6 of the cell table), ringed until it
    // is taken off; none by default.
    void setLastMove(std::optional<QPoint> cell);
    std::optional<QPoint> lastMove() const { return lastMove_; }

    // The fall of a token just played: shown on the position it was played from (`before`, a row
    // snapshot), from the top row down to `row`, one row a step of `stepMs`, while the cell table
    // already holds the move and what followed it. A fall still running is ended first.
    void fall(const std::string& before, int column, int row, char code, int stepMs);
    bool falling() const { return fall_.has_value(); }
    // Ends the fall at once, as if its last step had come.
    void endFall();
    // The code the view shows in cell (c, r): the falling token and the position before it while
    // a token falls, the cell table otherwise.
    std::string shownCell(int c, int r) const;

  signals:
    void pointerMoved(int x);
    void clicked(int x);
    // The falling token was shown in (column, row) with `code`, or taken out of it with " ".
    void fallShown(int column, int row, const QString& code);
    // The token has come to rest: the view shows the cell table again.
    void fallEnded();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

  private:
    void grilleDrawCell(QPainter& painter, int ACol, int ARow, const QRect& rect);
    void drawLastMoveMark(QPainter& painter, const QRect& rect);

    const Grille& grille_;
    Pictures& pictures_;
    std::array<int, Grille::ColCount> colWidths_;
    std::array<int, Grille::RowCount> rowHeights_;
    // The picture the brush holds: an unknown code paints with the one used last.
    std::optional<Picture> brush_;
    std::optional<QPoint> lastMove_;
    double scale_ = 1;
    Click click_;

    struct Fall {
        std::string before;
        int column;
        int row;     // where it comes to rest
        int shownAt; // where it is now
        char code;
        int stepMs;
    };
    std::optional<Fall> fall_;
    QBasicTimer fallTimer_;
};

} // namespace aligno
