#pragma once
// The 25 dice pictures, embedded as Qt resources under the names the rest of the program uses.
// Each exists at 26 x 26 pixels as ":/<name>" and, drawn anew at twice the size, as
// ":/<name>@2x"; both are 16-colour images on a light grey (BF C0 BF) ground.

#include <QPixmap>
#include <QString>
#include <array>

#include "game/rules.h"

namespace velkaro {

// Resource name of picture `index`, numbered as DiceFaceIndex numbers them:
//   0 "DICE0" (no value), 1..6 "DICE1".."DICE6" (free), 7..12 "DICE1B".."DICE6B" (held),
//   13..18 "DICE1KIS".."DICE6KIS" (free, Kismet), 19..24 "DICE1BKIS".."DICE6BKIS" (held, Kismet).
// The name carries no ":/" and no "@2x". An index outside 0..24 is a programming error and
// aborts through IndexViolation.
QString DicePictureName(int index);

// All 25 pictures in index order, loaded from the resources. A devicePixelRatio above 1 picks
// the 52 x 52 "@2x" pictures, marked with a device pixel ratio of 2 so that they take the same
// 26 x 26 logical space as the small ones; otherwise the 26 x 26 pictures, ratio 1. The lookup
// is explicit, so it does not depend on the ratio of the screen the application started on.
// Needs a QGuiApplication. A picture missing from the resources means the program was linked
// without them, and aborts.
std::array<QPixmap, kDicePictureCount> LoadDicePictures(qreal devicePixelRatio);

// The one picture `index` (0..24), loaded as LoadDicePictures loads each.
QPixmap LoadDicePicture(int index, qreal devicePixelRatio);

}  // namespace velkaro
