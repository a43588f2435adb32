#pragma once

#include <QObject>
#include <QPixmap>
#include <QSize>
#include <map>
#include <tuple>

namespace aligno {

enum class Picture { imvide, imjetonV, imjetonR, ImVertGagn, ImRougeGagn, imverte, Imrouge, iminiat1 };

// The window's pictures, drawn from vector files at the screen's pixel ratio; the three
// pictures on white have their white made transparent. A contrasted set, for players who tell
// green from red poorly, gives the two colours lightnesses far apart and marks the red tokens
// with a light diamond; the empty hole is the same in both sets.
class Pictures : public QObject {
    Q_OBJECT
  public:
    // The picture at `scale` times its own size, for a screen of that pixel ratio.
    const QPixmap& pixmap(Picture picture, qreal devicePixelRatio, qreal scale = 1);
    // The picture filling `size` (in the screen's logical pixels).
    const QPixmap& pixmap(Picture picture, qreal devicePixelRatio, QSize size);
    // The picture's own size, at a scale of 1.
    static QSize size(Picture picture);
    static QIcon applicationIcon();

    bool contrasted() const { return contrasted_; }
    void setContrasted(bool on);

  signals:
    // The set changed: whatever shows a picture paints again.
    void changed();

  private:
    bool contrasted_ = false;
    std::map<std::tuple<Picture, bool, qreal, int, int>, QPixmap> cache_;
};

} // namespace aligno
