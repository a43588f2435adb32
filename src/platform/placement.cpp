/*
 * Clamps a window's corner to an area, one axis at a time.
 */
#include "platform/placement.h"

#include <algorithm>

namespace aligno {

namespace {

int placeAlong(int wanted, int length, int first, int areaLength) {
    const int last = first + areaLength - length;
    // The outer max lets first win: length 1000 in an area of 800 from 0 gives last -200, result
    // 0.
    return std::max(first, std::min(wanted, last));
}

} // namespace

QPoint placeInside(const QRect& available, const QSize& frame, const QPoint& wanted) {
    if (!available.isValid()) return wanted;
    return {placeAlong(wanted.x(), frame.width(), available.x(), available.width()),
            placeAlong(wanted.y(), frame.height(), available.y(), available.height())};
}

} // namespace aligno
