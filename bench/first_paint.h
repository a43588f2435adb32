#pragma once

#include <QObject>

class QWidget;

namespace aligno::bench {

// Watches a window until its first paint is complete, then writes on standard output
// "painted <monotonic ns> <width>x<height> <exposed 0|1>" and quits the application.
class FirstPaintProbe final : public QObject {
  public:
    explicit FirstPaintProbe(QWidget& window);
    ~FirstPaintProbe() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void report();

    QWidget& window_;
    bool seen_ = false;
};

} // namespace aligno::bench
