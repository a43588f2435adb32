/*
 * Fits window frames into an area by clamping x and y separately; placing beside another window
 * only picks a candidate x, then uses the same clamp.
 */
#include "platform/placement.h"

#include <algorithm>

namespace aligno {

namespace {

int placeAlong(int wanted, int length, int first, int areaLength) {
    const int last = first + areaLength - length;
    // The outer max wins for an oversized window: first 0, area 800, length 1000 give last -200,
    // so 0.
    return std::max(first, std::min(wanted, last));
}

} // namespace

QPoint placeInside(const QRect& available, const QSize& frame, const QPoint& wanted) {
    if (!available.isValid()) return wanted;
    return {placeAlong(wanted.x(), frame.width(), available.x(), available.width()),
            placeAlong(wanted.y(), frame.height(), available.y(), available.height())};
}

QPoint placeBeside(const QRect& available, const QSize& frame, const QRect& beside, int gap) {
    if (!available.isValid()) return {beside.right() + 1 + gap, beside.top()};
    // QRect::right() is x + width - 1: x 100, width 200, gap 8 give 308.
    const int right = beside.right() + 1 + gap;
    const int left = beside.left() - gap - frame.width();
    int x = beside.center().x() - frame.width() / 2;
    if (right + frame.width() <= available.x() + available.width())
        x = right;
    else if (left >= available.x())
        x = left;
    return placeInside(available, frame, {x, beside.top()});
}

} // namespace aligno
