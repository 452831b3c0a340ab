#pragma once
// The operations of a game over the one GameState. Each operation changes the state and calls
// the display operations it needs itself, in the order the turn flow prescribes; there is no
// observer mechanism. A click that cannot act is ignored silently; no operation reports an error.

#include "game/display.h"
#include "game/game_state.h"
#include "game/saved_game.h"
#include "game/services.h"

namespace velkaro {

class Game {
public:
    Game(GameState& state, GameDisplay& display, RandomSource& random, Clock& clock);

    GameState& State() { return state_; }
    const GameState& State() const { return state_; }

    // Sets ActiveRules and DiceCount (the state side of a layout change). The caller lays out
    // the window and then starts a new game, so that no game goes on under a mix of rule sets.
    void SetRules(RuleSet rules);

    // Resets the game for all six players and prepares player 1's first turn.
    void NewGame();

    // Puts `game` in place of the game in progress: the rule set, the seats, every card with its
    // sums, whose turn it is, the dice, the holds and the throws left, and shows it all. There is
    // no booking to undo afterwards. Refuses, changing nothing, a game that ValidateSavedGame
    // rejects. The caller lays out the window for the rule set first, as for SetRules.
    bool Restore(const SavedGame& game);

    // Behind the Throw button: only while throws are left and the game is not over.
    void ThrowDice();
    // Behind a click on die 1..DiceCount; does nothing before the turn's first throw.
    void ToggleHold(int die);

    // Books the dice on the table into the current player's cell. Returns false, changing
    // nothing, before the first throw of the turn or when the cell is booked. Precondition: the
    // category is on the card, and column is 1 unless Triple (then 1..3).
    bool BookCategory(Category category, int column);

    // Takes the last booking back; does nothing when there is none (LastBooked 0) or when a
    // computer seat made it.
    void UndoLastBooking();
    bool CanUndo() const {
        return state_.LastBooked > 0 && !state_.GameOver && !IsComputer(state_.Seats[state_.BookingPlayer()]);
    }

    // The table side of the high-score dialog's Clear (after the player said Yes): the table of
    // ActiveRules becomes ten entries "Morvane Design", today, 0.
    void ClearHighScores();

    // The turn flow; public for the window's own calls and for tests.
    void EndTurn();
    void StartTurn();
    // A completed card of a computer seat ends its game as a person's does, but is never tested
    // against the high-score table: no sound, no name entry, no message.
    void CheckGameEnd();
    // The high-score test of `player`, whose card is complete: a total that beats the tenth entry
    // of the table in force plays the sound and asks for a name, which is inserted; with
    // `showTable` the high-score dialog follows; any other total gets the "Sorry" message.
    // CheckGameEnd runs it for the player who just completed the card, unless high scores are
    // deferred.
    void HighScoreEntry(int player, bool showTable);
    // Deferred: CheckGameEnd ends cards and the game as always but asks no one anything, so that
    // nothing stops a game that others play on; the caller runs HighScoreEntry after the end.
    void DeferHighScores(bool defer) { deferHighScores_ = defer; }
    bool HighScoresDeferred() const { return deferHighScores_; }

    // The players' window contents after copying Triple grand totals into CardTotal.
    PlayersView PlayersContents();

private:
    // The cards of all six seats emptied for the rule set in force; nothing shown.
    void ClearCards();
    // The upper sum, bonus and totals of `player` from the booked cells.
    void UpdateTotals(int player);
    void PlaySoundEvent(SoundEvent event);
    void ShowCard();
    void ShowHints();

    GameState& state_;
    GameDisplay& display_;
    RandomSource& random_;
    Clock& clock_;
    bool deferHighScores_ = false;
};

}  // namespace velkaro
