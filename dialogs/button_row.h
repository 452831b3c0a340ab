#pragma once
// Push buttons laid out by hand, as designed for the English texts, that a longer translation
// would fill from edge to edge.

#include <initializer_list>

class QPushButton;

namespace velkaro {

// The width at which `button`'s text keeps room on both sides: the style's padding (its frame
// and button margin, without any minimum width the style sets for text buttons) twice over.
int PaddedButtonWidth(const QPushButton& button);

// A row of buttons, left to right: when any text needs more than its button's width, every
// button of the row takes the widest need, and the row keeps its right edge and the gaps between
// its buttons. A row whose texts all fit keeps its geometry exactly.
void FitButtonRow(std::initializer_list<QPushButton*> row);

}  // namespace velkaro
