#pragma once

#include <QMouseEvent>
#include <QWidget>
#include <QtMath>
#include <optional>
#include <utility>

namespace aligno {

// A click as a person makes it: the left button pressed and released over the same control.
class Click {
  public:
    void press(QMouseEvent* event) {
        if (event->button() == Qt::LeftButton) pressed_ = true;
        event->accept();
    }
    // The pointer's horizontal position when the release completes a click.
    std::optional<int> release(const QWidget* on, QMouseEvent* event) {
        const bool click = std::exchange(pressed_, false) && event->button() == Qt::LeftButton &&
                           on->rect().contains(event->position().toPoint());
        event->accept();
        if (!click) return std::nullopt;
        return qFloor(event->position().x());
    }

  private:
    bool pressed_ = false;
};

} // namespace aligno
