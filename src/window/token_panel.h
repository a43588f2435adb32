#pragma once

#include <QWidget>

namespace aligno {

// The panel above the board: a caption drawn left-aligned and vertically centred, and the
// pointer's moves reported for the droppable tokens.
class TokenPanel : public QWidget {
    Q_OBJECT
  public:
    explicit TokenPanel(QWidget* parent);
    QString caption() const { return caption_; }
    void setCaption(const QString& text);

  signals:
    void pointerMoved(int x);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

  private:
    QString caption_;
};

} // namespace aligno
