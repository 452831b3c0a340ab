#pragma once
// Message boxes titled with the application title ("Velkaro"), their buttons without icons.

#include <QString>

class QWidget;

namespace velkaro {

// OK only, no icon (the About text and the "Sorry" message).
void ShowMessage(QWidget* parent, const QString& text);
// Yes and No, no icon; true only for Yes.
bool AskYesNo(QWidget* parent, const QString& text);
// An error box with OK and the error icon (a failed write of the configuration file, a help file
// that cannot be shown).
void ShowError(QWidget* parent, const QString& text);

}  // namespace velkaro
