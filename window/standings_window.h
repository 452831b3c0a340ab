#pragma once
// StandingsWindow: the end of a game of two or more players, once the game end's own steps
// are done: the winner named, or the players who share first place, then every player ranked
// with their total. Not modal; it stays until the next game starts, and its button opens the
// Score Sheet, which keeps every card in view.

#include <QRect>
#include <QWidget>
#include <array>
#include <span>
#include <vector>

#include "dialogs/placement.h"
#include "game/game_state.h"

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

    // Fills the standings from the totals of the game that `state` has just ended, shows them
    // and keeps them beside the main window (BesideCard), clear of `others` where the screen has room.
    void ShowStandings(const GameState& state, const std::vector<QWidget*>& others);

    // "Anna wins with 291", "Anna and Bo share first place", "Anna, Bo and Cy share first place".
    static QString Verdict(const std::vector<QString>& firstPlace, int total);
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
    // [row - 1]: rank, name and total of the row's seat, row 1 the first place.
    std::vector<std::array<QLabel*, 3>> rows_;
    QPushButton* sheet_;
    QPushButton* again_;
    BesideCard* beside_;
};

}  // namespace velkaro
