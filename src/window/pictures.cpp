/*
 * Turns the vector files of the program's resources into pixmaps and keeps them for reuse. A
 * request by scale becomes one by size in logical pixels, which is looked up in the cache and
 * rendered from the description table when absent. The choice of set is shared state: it selects
 * the file, is part of the cache key, and its change is signalled so that pictures on show are
 * painted again.
 */
#include "window/pictures.h"

#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

// Stands outside the namespace because Q_INIT_RESOURCE declares a function of the global namespace
// and cannot be used within another.
static void initAlignoResources() {
    Q_INIT_RESOURCE(aligno);
}

namespace aligno {

namespace {

struct Description {
    const char* file;
    const char* contrastedFile;
    QSize size;
    bool whiteIsTransparent;
};

// In the order of the Picture enumerators.
const Description descriptions[] = {
    {":/pictures/imvide.svg", ":/pictures/imvide.svg", {47, 47}, false},
    {":/pictures/imjetonv.svg", ":/pictures/contraste/imjetonv.svg", {47, 47}, false},
    {":/pictures/imjetonr.svg", ":/pictures/contraste/imjetonr.svg", {47, 47}, false},
    {":/pictures/imvertgagn.svg", ":/pictures/contraste/imvertgagn.svg", {47, 47}, false},
    {":/pictures/imrougegagn.svg", ":/pictures/contraste/imrougegagn.svg", {47, 47}, false},
    {":/pictures/imverte.svg", ":/pictures/contraste/imverte.svg", {46, 73}, true},
    {":/pictures/imrouge.svg", ":/pictures/contraste/imrouge.svg", {46, 73}, true},
    {":/pictures/iminiat1.svg", ":/pictures/contraste/iminiat1.svg", {16, 35}, true},
};
// Checks the count alone (iminiat1 is 7, so 8 rows); a row out of order would still compile and
// show the wrong picture.
static_assert(std::size(descriptions) == static_cast<std::size_t>(Picture::iminiat1) + 1);

const Description& describe(Picture picture) {
    return descriptions[static_cast<std::size_t>(picture)];
}

void ensureResources() {
    static const bool done = [] {
        initAlignoResources();
        return true;
    }();
    (void)done;
}

QPixmap render(const Description& d, bool contrasted, qreal ratio, QSize size) {
    // Device pixels: a 47 x 47 picture at a ratio of 1.5 is drawn 71 x 71.
    const QSize pixels(qRound(size.width() * ratio), qRound(size.height() * ratio));
    QImage image(pixels, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        // The inner block ends the painter before the image's pixels are edited and converted.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        QSvgRenderer svg(QString::fromLatin1(contrasted ? d.contrastedFile : d.file));
        svg.render(&painter, QRectF(QPointF(0, 0), QSizeF(pixels)));
    }
    // Pure white alone is cleared; edge pixels blended with white by the antialiasing stay opaque.
    if (d.whiteIsTransparent) {
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                if ((line[x] & 0xFFFFFFu) == 0xFFFFFFu) line[x] = 0;
        }
    }
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

} // namespace

const QPixmap& Pictures::pixmap(Picture picture, qreal devicePixelRatio, qreal scale) {
    const QSize own = size(picture);
    return pixmap(picture, devicePixelRatio,
                  QSize(qRound(own.width() * scale), qRound(own.height() * scale)));
}

// The reference returned lasts until a later call empties the cache; an insertion by itself leaves
// it valid.
const QPixmap& Pictures::pixmap(Picture picture, qreal devicePixelRatio, QSize size) {
    ensureResources();
    const auto key = std::make_tuple(picture, contrasted_, devicePixelRatio, size.width(), size.height());
    auto found = cache_.find(key);
    if (found == cache_.end()) {
        // A window resized by hand asks for many sizes in turn: only the recent ones are worth keeping.
        if (cache_.size() > 64) cache_.clear();
        found = cache_.emplace(key, render(describe(picture), contrasted_, devicePixelRatio, size)).first;
    }
    return found->second;
}

QSize Pictures::size(Picture picture) {
    return describe(picture).size;
}

void Pictures::setContrasted(bool on) {
    if (on == contrasted_) return;
    contrasted_ = on;
    emit changed();
}

QIcon Pictures::applicationIcon() {
    ensureResources();
    return QIcon(QStringLiteral(":/pictures/aligno.svg"));
}

} // namespace aligno
