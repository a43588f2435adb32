#pragma once

#include <QWidget>

#include "window/click.h"

namespace aligno {

// The panel above the board: a caption drawn left-aligned and vertically centred, and the
// pointer's moves and clicks reported for the droppable tokens.
class TokenPanel : public QWidget {
    Q_OBJECT
  public:
    explicit TokenPanel(QWidget* parent);
    QString caption() const { return caption_; }
    void setCaption(const QString& text);

  signals:
    void pointerMoved(int x);
    // A click on the panel beside the token, not on it.
    void clicked(int x);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    QString caption_;
    Click click_;
};

} // namespace aligno
