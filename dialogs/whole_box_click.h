#pragma once
// Check boxes and radio buttons that take a click anywhere in the box the dialog gives them, not
// only on the indicator and the caption; a screen reader then reports that box as the control's.

class QAbstractButton;

namespace velkaro {

// For a QCheckBox or QRadioButton; the application's style keeps drawing it.
void TakeClicksInWholeBox(QAbstractButton* button);

}  // namespace velkaro
