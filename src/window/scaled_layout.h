#pragma once

#include <QFont>
#include <QObject>
#include <QRect>
#include <functional>
#include <map>
#include <vector>

class QLabel;
class QMainWindow;
class QWidget;

namespace aligno {

// The window's layout at any size: every control keeps its laid-out place, size and font, all
// multiplied by one scale, so that the window grows and shrinks as a whole, in its proportions,
// centred in the client area when that has other proportions. The scale follows the window's
// size; the pictures are drawn anew at each scale from their vector files.
class ScaledLayout : public QObject {
    Q_OBJECT
  public:
    // The laid-out client area, between the menu bar and the status bar, and the status bar.
    static constexpr int baseWidth = 365, baseHeight = 476, statusHeight = 19;
    // The smallest scale: with its frame and under a desktop bar, the window still fits a screen
    // of 1920 x 1080 at a scale of 2, whose desktop is 960 x 540.
    static constexpr double minimumScale = 0.8;

    ScaledLayout(QMainWindow* window, QWidget* client);
    // Once the menus are built: the window at its laid-out size, and from then on at any.
    void start();

    // A control at its laid-out place, in its parent's coordinates at a scale of 1.
    void place(QWidget* control, QRect base);
    QRect base(QWidget* control) const { return bases_.at(control); }
    // A control moved along its row, at a scale of 1.
    void setBaseLeft(QWidget* control, int left);
    // A label as wide as its text, of the layout's height, at its laid-out place.
    void placeLabel(QLabel* label, QPoint base, int labelHeight, int minimumBaseWidth = 0);
    // A control whose font, of `base` pixel size at a scale of 1, follows the scale.
    void scaleFont(QWidget* control, const QFont& base);
    // Called with each new scale, for what draws itself to it.
    void onScale(std::function<void(double)> follow);

    double scale() const { return scale_; }
    // A position along the client's rows (a panel's, the board's) back at a scale of 1.
    int toBase(int x) const;
    // The window's size for a client area of the laid-out size times `scale`.
    QSize windowSize(double scale) const;
    // The scale of a window of that size.
    double scaleOf(QSize window) const;
    // The scale the window has now: done again whenever the window or its client area is resized.
    void apply();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct Label {
        QLabel* label;
        int height;
        int minimumWidth;
    };
    QRect scaled(const QWidget* control, QRect base) const;

    QMainWindow* window_;
    QWidget* client_;
    int menuHeight_ = 0;
    double scale_ = 1;
    QPoint offset_;
    std::map<QWidget*, QRect> bases_;
    std::vector<Label> labels_;
    std::vector<std::pair<QWidget*, QFont>> fonts_;
    std::vector<std::function<void(double)>> followers_;
    bool applying_ = false;
};

} // namespace aligno
