#pragma once

#include <QRect>
#include <QSize>
#include <span>

class QWidget;

namespace velkaro {

// Moves the top-level `window` so that its frame is centred on the available area of its screen
// (the primary screen when it has none yet).
void CentreOnScreen(QWidget* window);

// Where a window whose frame is `size` stands beside the card, whose frame is `keepClear`, on
// the screen's `available` area: right of the card, else left of it, level with the card's top
// or just below one of `avoid` (other windows beside the card), raised as far as the screen's
// bottom needs. The first such place that covers none of `avoid` is taken, else the first that
// fits. When neither side has room for the whole width, the side with more room takes the frame
// narrowed to that room; a frame taller than `available` is shortened to it. The frame returned
// covers the card only when neither side has room at all.
QRect PlaceBeside(QSize size, const QRect& keepClear, const QRect& available, std::span<const QRect> avoid = {});

}  // namespace velkaro
