#pragma once

#include <QPoint>
#include <QWidget>
#include <array>
#include <optional>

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

  signals:
    void pointerMoved(int x);
    void clicked(int x);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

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
};

} // namespace aligno
