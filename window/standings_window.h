#pragma once
// StandingsWindow: the end of a game of two or more players, once the game end's own steps
// are done: the winner named, or the players who share first place, then every player ranked
// with their total. Not modal; it stays until the next game starts, and its button opens the
// Score Sheet, which keeps every card in view. Asked for during a game, it shows who leads, the
// players ranked by their totals so far and, where it is given, each one's chance to win.

#include <QRect>
#include <QWidget>
#include <array>
#include <span>
#include <vector>

#include "dialogs/placement.h"
#include "game/game_state.h"
#include "window/seat_names.h"

class QGridLayout;
class QLabel;
class QPushButton;

namespace velkaro {

class StandingsWindow : public QWidget {
    Q_OBJECT
public:
    // Hidden until ShowStandings. `parent` is the main window: the standings take its font and
    // stay above it.
    explicit StandingsWindow(QWidget* parent);

    // Fills the standings from the totals of the game that `state` has just ended, or of the game
    // in progress (the totals so far), shows them and keeps them beside the main window
    // (BesideCard), clear of `others` where the screen has room.
    void ShowStandings(const GameState& state, const std::vector<QWidget*>& others);

    // Each seat's chance to win (`chances[k]` of seat k + 1, 0..1) beside its total while the game
    // is in progress; none (empty, or not one for each seat) hides them.
    void ShowChances(const std::vector<double>& chances);

    // "Anna wins with 291", "Anna and Bo share first place", "Anna, Bo and Cy share first place".
    static QString Verdict(const std::vector<QString>& firstPlace, int total);
    // During the game of `seats` seats: "Anna leads with 120", "Anna and Bo share the lead with
    // 120", and "All 4 players share the lead with 0" where three or more are all level.
    static QString Lead(const std::vector<QString>& firstPlace, int total, int seats);

    // How the standings name the seats; TPlayerSettings::SeatName of the state until given.
    void SetSeatNames(SeatNames names) { names_ = std::move(names); }

    // The host of a table's game offers the same machines and seats another game: a Play Again
    // button beside the Score Sheet's (hidden unless offered).
    void OfferPlayAgain(bool offered);

signals:
    // The Score Sheet button was pressed.
    void ScoreSheetRequested();
    // Play Again was pressed.
    void PlayAgainRequested();

protected:
    void changeEvent(QEvent* event) override;

private:
    // The heading in the window's font, bold, wide enough for the window's title.
    void FitVerdictFont();

    QLabel* verdict_ = nullptr;
    QGridLayout* grid_;
    void ShowChanceColumn();

    // [row - 1]: rank, name, total and chance to win of the row's seat, row 1 the first place.
    std::vector<std::array<QLabel*, 4>> rows_;
    // [row - 1]: the row's seat (1..), for the rows shown.
    std::vector<int> rowSeats_;
    std::vector<double> chances_;
    bool inProgress_ = false;
    QPushButton* sheet_;
    QPushButton* again_;
    BesideCard* beside_;
    SeatNames names_;
};

}  // namespace velkaro
