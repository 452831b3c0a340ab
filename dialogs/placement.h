#pragma once

class QWidget;

namespace velkaro {

// Moves the top-level `window` so that its frame is centred on the available area of its screen
// (the primary screen when it has none yet).
void CentreOnScreen(QWidget* window);

}  // namespace velkaro
