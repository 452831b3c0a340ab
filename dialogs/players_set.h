#pragma once
// TPlayerSettings, the player setup dialog: the number of players and their six names. Made once
// and reused, and it has no show handler: every opening finds the controls as the last use left
// them, Cancel included, so a selection or a name typed before a Cancel is offered again.

#include <QDialog>

#include "game/game_state.h"

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace velkaro {

class TPlayerSettings : public QDialog {
    Q_OBJECT
public:
    // `state` must outlive the dialog. Run it with exec(): OK (Accepted) stores the six names in
    // PlayerName and the selected number in PlayerCount; Cancel, Escape and the close box
    // (Rejected) change nothing in `state`. Starting a new game and showing or closing the
    // players' window are the caller's, who compares PlayerCount before and after.
    explicit TPlayerSettings(GameState& state, QWidget* parent = nullptr);

    // The controls, by their names; index i of the arrays is number i + 1.
    QGroupBox* PlayerSettingsBox;
    QLabel* Label1;
    QRadioButton *RadioButton1, *RadioButton2, *RadioButton3, *RadioButton4, *RadioButton5, *RadioButton6;
    QLineEdit *Edit1, *Edit2, *Edit3, *Edit4, *Edit5, *Edit6;
    QPushButton* OK;
    QPushButton* Cancel;

private:
    void RadioClick(int number);
    void OKClick();
    void CancelClick();

    GameState& state_;
    QButtonGroup* radios_;
    QLineEdit* edits_[kMaxPlayers];
};

}  // namespace velkaro
