#pragma once
// What the card's cells and dice say when pointed at (tooltip) and to a screen reader
// (accessible description), beside what they show.

#include <QString>

#include "game/rules.h"

namespace velkaro {

// A free cell with hints on, after a throw: what booking it now would store, e.g.
// "Full House: 25 points", "Ones: 1 point", "Chance, column 2: 44 points" (column 1..3; only a
// card with several `columns` names it) and, for dice that do not fit, "Full House: scratch,
// 0 points".
QString PointsTip(Category category, int column, int columns, int points);

// A die or a cell while the seat whose turn it is is the computer's: a click there does nothing.
QString ComputerTurnTip();

}  // namespace velkaro
