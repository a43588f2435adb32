#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace aligno {

// Where a window of `frame` size (its title bar and borders included) goes: at `wanted` if it lies
// wholly inside `available` there, else moved as little as makes it fit. A window larger than the
// area keeps its top-left corner inside it, so that its title bar and menus stay within reach.
QPoint placeInside(const QRect& available, const QSize& frame, const QPoint& wanted);

// Where a window of `frame` size goes beside the window whose frame is `beside`: on its right where
// `available` has room there, else on its left, else over it; its top at the other's top, always
// inside `available`, `gap` pixels apart.
QPoint placeBeside(const QRect& available, const QSize& frame, const QRect& beside, int gap = 8);

} // namespace aligno
