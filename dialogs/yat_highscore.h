#pragma once
// THighscore, the high-score dialog: the top-ten table of the rule set in force. Every time it
// becomes the active window it refills itself from GameState and saves all five tables, so
// showing it is the moment the tables reach the configuration file.

#include <QDialog>
#include <functional>

#include "game/game_state.h"

class QGroupBox;
class QLabel;
class QPushButton;

namespace velkaro {

class THighscore : public QDialog {
    Q_OBJECT
public:
    // `state` must outlive the dialog. `save` writes the five tables (Configuration::SaveHighScores,
    // which may merge entries of another game into them; the dialog then shows the merged table)
    // and may throw ConfigWriteError, which the dialog reports in an error box and then stays
    // open with the table it filled. `clear` resets the table of ActiveRules (Game::ClearHighScores);
    // it runs only after the user said Yes to "Are you sure?". Run the dialog with exec(); OK and
    // the close box close it, and its result means nothing.
    THighscore(const GameState& state, std::function<void()> save, std::function<void()> clear,
               QWidget* parent = nullptr);

    // Fills the caption and the ten rows from the table of ActiveRules, then saves, then fills
    // again from the table as the save left it. Runs by
    // itself on every activation, and once when the dialog opens even if the window system does
    // not activate it; after a failed save it fills without saving again until the
    // dialog is next opened or Clear is confirmed, so that its own error box, whose closing
    // activates the dialog again, cannot start a loop.
    void ShowHighScores();

    // The controls, by their names; row k is index k - 1.
    QGroupBox* HiscoreBox;
    QLabel* Nr[kHighScoreRanks];
    QLabel* Namn[kHighScoreRanks];
    QLabel* Date[kHighScoreRanks];
    QLabel* HiScore[kHighScoreRanks];
    QPushButton* OK;
    QPushButton* Clear;

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void BecameActive();
    void FormActivate();
    void Fill();
    bool Save();  // whether the tables were saved
    void ClearClick();
    void OKClick();

    const GameState& state_;
    std::function<void()> save_;
    std::function<void()> clear_;
    bool activated_ = false;   // FormActivate has run since the dialog was last inactive or hidden
    bool saving_ = false;      // inside Save, possibly in the error box's own event loop
    bool saveFailed_ = false;  // since this opening
};

}  // namespace velkaro
