#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace aligno {

// Where a window of `frame` size (its title bar and borders included) goes: at `wanted` if it lies
// wholly inside `available` there, else moved as little as makes it fit. A window larger than the
// area keeps its top-left corner inside it, so that its title bar and menus stay within reach.
QPoint placeInside(const QRect& available, const QSize& frame, const QPoint& wanted);

} // namespace aligno
