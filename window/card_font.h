#pragma once
// The card's font and its captions' boxes, at a zoom: the window, and the windows beside it that
// follow the card's look, measure with these.

#include <QFont>
#include <QSize>
#include <QStringList>

#include "game/rules.h"

namespace velkaro {

// The box of a category's caption at the card's own size.
QSize CaptionSize(Category category);
// "MS Sans Serif" where it is installed, else the system's sans serif; at the largest pixel size
// up to 11 at which every caption fits its box also in bold, since a hinted caption turns bold.
// `sumCaptions` are the captions in boxes of the standard width besides the categories'. At a
// zoom, the sizes and the boxes are the zoom's.
QFont CardFont(const QStringList& sumCaptions, int zoom);

}  // namespace velkaro
