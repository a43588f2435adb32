#pragma once

#include <QLabel>

namespace aligno {

// A player's pseudo in its row: the whole text is the label's (what it reads out, what tests
// read), and what does not fit its width is drawn elided, clear of the colour dot beside it.
class PseudoLabel : public QLabel {
    Q_OBJECT
  public:
    explicit PseudoLabel(QWidget* parent = nullptr);
    // The text as drawn, elided to the label's width.
    QString shownText() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace aligno
