#pragma once

#include <QWidget>
#include <functional>

#include "window/click.h"
#include "window/pictures.h"

namespace aligno {

// A picture control: draws its picture unscaled at its top-left corner, and reports clicks.
class PictureBox : public QWidget {
    Q_OBJECT
  public:
    PictureBox(Pictures& pictures, Picture picture, QWidget* parent);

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
};

} // namespace aligno
