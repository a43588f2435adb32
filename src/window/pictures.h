#pragma once

#include <QPixmap>
#include <QSize>
#include <map>
#include <utility>

namespace aligno {

enum class Picture { imvide, imjetonV, imjetonR, ImVertGagn, ImRougeGagn, imverte, Imrouge, iminiat1 };

// The window's pictures, drawn from vector files at the screen's pixel ratio; the three
// pictures on white have their white made transparent.
class Pictures {
  public:
    const QPixmap& pixmap(Picture picture, qreal devicePixelRatio);
    static QIcon applicationIcon();

  private:
    std::map<std::pair<Picture, qreal>, QPixmap> cache_;
};

} // namespace aligno
