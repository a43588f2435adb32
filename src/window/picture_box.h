#pragma once

#include <QWidget>
#include <functional>

#include "window/click.h"
#include "window/pictures.h"

namespace aligno {

// A picture control: draws its picture at its top-left corner, at the window's scale, and reports
// clicks.
class PictureBox : public QWidget {
    Q_OBJECT
  public:
    PictureBox(Pictures& pictures, Picture picture, QWidget* parent);

    // The window's scale: the picture is drawn that many times its own size.
    void setScale(qreal scale);
    qreal scale() const { return scale_; }
    // A droppable token with its arrow shortened, so that the arrow ends above the analysis marks.
    void setShortArrow(bool shortArrow);
    bool shortArrow() const { return shortArrow_; }

  signals:
    void clicked();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

  private:
    Pictures& pictures_;
    Picture picture_;
    Click click_;
    qreal scale_ = 1;
    bool shortArrow_ = false;
};

} // namespace aligno
