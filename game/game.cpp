/*
 * Carries a dice game from throw to throw on one shared GameState and reports each change to the
 * GameDisplay. A turn runs StartTurn, ThrowDice with ToggleHold in between, then BookCategory,
 * which stores the points and calls EndTurn and StartTurn for the next player. EndTurn also serves
 * UndoLastBooking, where UndoPending keeps the turn from passing on. Sums are recomputed from the
 * booked cells after each booking, undo or restore. Many steps read CurrentPlayer, so the moment
 * at which it changes decides whose card and total are shown.
 */
#include "game/game.h"

#include "game/card_view.h"
#include "game/category_values.h"
#include "scores/high_scores.h"

namespace velkaro {
namespace {

// The addition happens inside the checked expression, so the check cannot be dropped without
// losing the sum. An overflow stops the program instead of storing a wrapped score.
std::int32_t Add(std::int32_t a, std::int32_t b) {
    std::int32_t sum = 0;
    VELKARO_CHECK(!__builtin_add_overflow(a, b, &sum), "score arithmetic overflowed");
    return sum;
}

// The categories outside the upper section that count towards a single-column total.
constexpr int kFirstLowerCategory = static_cast<int>(Category::OnePair);
constexpr int kFirstLowerTripleRow = static_cast<int>(TripleRow::OnePair);
// Counts the faces 1 to 6, which come first both in Category and in TripleRow; the lower loops
// start at OnePair so that no face is added twice.
constexpr int kUpperCategories = 6;

}  // namespace

Game::Game(GameState& state, GameDisplay& display, RandomSource& random, Clock& clock)
    : state_(state), display_(display), random_(random), clock_(clock) {}

// Changes neither the points nor the free flags. Those depend on the rule set, so ClearCards has
// to run after it, as in Restore.
void Game::SetRules(RuleSet rules) {
    state_.ActiveRules = rules;
    state_.DiceCount = InfoOf(rules).diceCount;
}

// Resets the cards of all kMaxPlayers seats, not just those playing. Dice, holds and Thrown are
// left to StartTurn, and ThrowsLeft stays 0 until a turn begins or Restore fills it.
void Game::ClearCards() {
    GameState& s = state_;
    s.CurrentPlayer = 1;
    s.GameOver = false;
    s.LastBooked = 0;
    const RuleSet rules = s.ActiveRules;
    const bool pairs = rules == RuleSet::Swedish || rules == RuleSet::Maxi;
    for (int p = 1; p <= kMaxPlayers; ++p) {
        s.ThrowsLeft[p] = 0;
        for (int c = 0; c < kCategoryCount; ++c) s.Points[c][p] = 0;
        s.BonusPoints[p] = 0;
        s.UpperSum[p] = 0;
        s.CardTotal[p] = 0;
        s.TripleGrandTotal[p] = 0;
        if (rules == RuleSet::Triple) {
            for (int row = 0; row < kTripleRowCount; ++row) {
                for (int column = 1; column <= kTripleColumns; ++column) {
                    s.TriplePoints[row][column][p] = 0;
                    s.TripleFree[row][column][p] = true;
                }
            }
        }
        // Under Triple the single-column flags take no part; they keep the shared 13 free as
        // every rule set does, and the colour, pair and Maxi rows by their own rule sets.
        for (int c = 0; c < kCategoryCount; ++c) {
            const auto category = static_cast<Category>(c);
            // Starts from the American card, and the tests below override it for the rows that
            // depend on the rule set. OnePair, for example, ends up free under Swedish and Maxi
            // and taken under the others.
            bool free = OnCard(RuleSet::American, category);
            if (category == Category::OnePair || category == Category::TwoPairs) free = pairs;
            if (OnCard(RuleSet::Kismet, category) && !OnCard(RuleSet::American, category))
                free = rules == RuleSet::Kismet;
            if (OnCard(RuleSet::Maxi, category) && !OnCard(RuleSet::Swedish, category)) free = rules == RuleSet::Maxi;
            s.CategoryFree[p][category] = free;
        }
    }
}

// ClearCards must come first: it clears GameOver, without which StartTurn would return at once,
// and the players' window then opens with zero totals.
void Game::NewGame() {
    GameState& s = state_;
    ClearCards();
    if (s.PlayerCount > 1) {
        display_.ClosePlayersWindow();
        display_.ShowPlayersWindow(PlayersContents());
    }
    ShowCard();
    StartTurn();
}

// Validates before touching anything, so a refused game returns false and leaves the current one
// as it was. StartTurn is not called, because it would refill the throws and wipe the restored
// dice.
bool Game::Restore(const SavedGame& game) {
    if (!ValidateSavedGame(game).empty()) return false;
    GameState& s = state_;
    SetRules(game.rules);
    s.PlayerCount = game.playerCount;
    for (int p = 1; p <= kMaxPlayers; ++p) {
        s.PlayerName[p] = game.names[static_cast<std::size_t>(p - 1)];
        s.Seats[p] = game.seats[static_cast<std::size_t>(p - 1)];
    }
    ClearCards();
    const bool triple = game.rules == RuleSet::Triple;
    for (int p = 1; p <= game.playerCount; ++p) {
        const SavedGame::Card& card = game.cells[static_cast<std::size_t>(p - 1)];
        for (int c = 0; c < kCategoryCount; ++c) {
            for (int column = 1; column <= kTripleColumns; ++column) {
                const auto& cell = card[static_cast<std::size_t>(c)][static_cast<std::size_t>(column - 1)];
                // An empty cell is still free and keeps what ClearCards gave it. A stored 0 is a
                // scratch and does count as booked.
                if (!cell) continue;
                const auto category = static_cast<Category>(c);
                if (triple) {
                    const TripleRow row = TripleRowOf(category);
                    s.TriplePoints[row][column][p] = *cell;
                    s.TripleFree[row][column][p] = false;
                } else {
                    s.Points[category][p] = *cell;
                    s.CategoryFree[p][category] = false;
                }
            }
        }
        // Sums are derived from the cells, not read from the saved game. UpdateTotals leaves
        // CardTotal alone under Triple, hence the copy after it.
        UpdateTotals(p);
        if (triple) s.CardTotal[p] = s.TripleGrandTotal[p];
    }
    // Must follow ClearCards, which sets the player to 1, GameOver to false and all throws to 0.
    s.CurrentPlayer = game.currentPlayer;
    s.GameOver = game.gameOver;
    s.ThrowsLeft[s.CurrentPlayer] = game.throwsLeft;
    // Whether the turn has thrown is worked out: a full kThrowsPerTurn means not yet, one fewer
    // means the dice are on the table.
    s.Thrown = !game.gameOver && game.throwsLeft < kThrowsPerTurn;
    for (int i = 1; i <= kMaxDice; ++i) {
        s.Dice[i] = game.dice[static_cast<std::size_t>(i - 1)];
        s.Held[i] = game.held[static_cast<std::size_t>(i - 1)];
        s.LastThrow[i] = s.Dice[i];
    }
    s.SavedThrowsLeft = 0;
    s.LastBooked = 0;
    s.UndoPending = false;

    display_.ClosePlayersWindow();
    if (s.PlayerCount > 1 && !s.GameOver) display_.ShowPlayersWindow(PlayersContents());
    ShowCard();
    display_.ClearHints();
    // Picture 0 stands for a blank die; it is used before the first throw and for dice beyond
    // DiceCount.
    for (int i = 1; i <= kMaxDice; ++i)
        display_.ShowDie(i, s.Thrown && i <= s.DiceCount ? DiceFaceIndex(s.Dice[i], s.Held[i], s.ActiveRules) : 0);
    display_.EnableDice(s.Thrown);
    display_.EnableThrow(!s.GameOver && s.ThrowsLeft[s.CurrentPlayer] > 0);
    display_.EnableUndo(false);
    if (s.Thrown && s.HintsOn) ShowHints();
    return true;
}

void Game::ThrowDice() {
    GameState& s = state_;
    const int p = s.CurrentPlayer;
    if (s.GameOver || s.ThrowsLeft[p] <= 0) return;
    random_.Seed(static_cast<std::uint32_t>(clock_.MillisecondOfDayUtc()));
    display_.EnableDice(true);
    PlaySoundEvent(SoundEvent::ThrowSound);
    s.ThrowsLeft[p] -= 1;
    s.Thrown = true;
    if (s.ThrowsLeft[p] == 0) display_.EnableThrow(false);
    for (int i = 1; i <= s.DiceCount; ++i) {
        // A held die keeps its face and draws no random number.
        if (s.Held[i]) continue;
        const int face = random_.Face();
        VELKARO_CHECK(face >= 1 && face <= 6, "a thrown die shows 1..6");
        s.Dice[i] = face;
    }
    for (int i = 1; i <= s.DiceCount; ++i)
        if (!s.Held[i]) display_.ShowDie(i, DiceFaceIndex(s.Dice[i], false, s.ActiveRules));
    // Held dice are copied too, so LastThrow is the complete set that an undo puts back after
    // StartTurn has zeroed Dice.
    for (int i = 1; i <= s.DiceCount; ++i) s.LastThrow[i] = s.Dice[i];
    // Throwing gives up the chance to take back the previous booking.
    s.LastBooked = 0;
    display_.EnableUndo(false);
    if (s.HintsOn) ShowHints();
}

// A die outside 1..DiceCount aborts, while a call before the first throw or after the game is
// ignored. Holding affects the next throw and the picture, not the points.
void Game::ToggleHold(int die) {
    GameState& s = state_;
    VELKARO_CHECK(die >= 1 && die <= s.DiceCount, "only dice in play can be held");
    if (!s.Thrown || s.GameOver) return;
    s.Held[die] = !s.Held[die];
    display_.ShowDie(die, DiceFaceIndex(s.Dice[die], s.Held[die], s.ActiveRules));
    PlaySoundEvent(s.Held[die] ? SoundEvent::SelectSound : SoundEvent::UnselectSound);
}

// Returns false and changes nothing when there is no throw yet, the game is over or the cell is
// taken. A category off the card or a wrong column aborts instead.
bool Game::BookCategory(Category category, int column) {
    GameState& s = state_;
    const RuleSet rules = s.ActiveRules;
    VELKARO_CHECK(OnCard(rules, category), "only categories on the card can be booked");
    VELKARO_CHECK(column >= 1 && column <= (rules == RuleSet::Triple ? kTripleColumns : 1), "column in range");
    const int p = s.CurrentPlayer;
    if (!s.Thrown || s.GameOver) return false;
    if (!s.CellFree(category, column, p)) return false;

    if (category == Category::Yahtzee && rules != RuleSet::Triple && IsYahtzee(s))
        PlaySoundEvent(SoundEvent::YahtzeeSound);
    // Has to be computed before StartTurn below sets the dice to 0. Dice that do not fit give 0,
    // and the cell is still used up.
    const int points = CategoryPoints(s, category, column);
    if (rules == RuleSet::Triple) {
        const TripleRow row = TripleRowOf(category);
        s.TriplePoints[row][column][p] = points;
        s.TripleFree[row][column][p] = false;
        s.LastBooked = TripleBookingCode(column, static_cast<int>(row));
    } else {
        s.Points[category][p] = points;
        s.CategoryFree[p][category] = false;
        s.LastBooked = BookingCode(category);
    }
    EndTurn();
    StartTurn();
    return true;
}

void Game::EndTurn() {
    GameState& s = state_;
    const int p = s.CurrentPlayer;
    // Saved for an undo before CheckGameEnd can zero the throws or, with a single player,
    // StartTurn refills them.
    if (!s.UndoPending) s.SavedThrowsLeft = s.ThrowsLeft[p];

    UpdateTotals(p);

    ShowCard();
    // A completed card's total is in the players' window before the game end asks for a name
    // or says Sorry; the turn has not passed yet, so the booking player is still the bold one.
    if (s.PlayerCount >= 2 && CardComplete(s, p)) display_.RefreshPlayersWindow(PlayersContents());
    // Needs CurrentPlayer to be still the one who booked, so it stands before the turn passes.
    CheckGameEnd();
    // Passes round the table: with 3 players, 1 is followed by 2 and 3 by 1. After an undo the
    // player stays, since the booking is to be made again.
    if (s.PlayerCount >= 2 && !s.UndoPending) s.CurrentPlayer = p == s.PlayerCount ? 1 : p + 1;
    s.UndoPending = false;
    if (s.PlayerCount >= 2) display_.RefreshPlayersWindow(PlayersContents());
}

// Adds everything up afresh, so it is right after a booking and after an undo alike; free cells
// hold 0. Under Triple the cells already include the column's multiplier, so column totals of 100,
// 200 and 300 simply make a grand total of 600.
void Game::UpdateTotals(int p) {
    GameState& s = state_;
    if (s.ActiveRules == RuleSet::Triple) {
        std::int32_t grand = 0;
        for (int column = 1; column <= kTripleColumns; ++column) {
            std::int32_t upper = 0;
            for (int row = 0; row < kUpperCategories; ++row) upper = Add(upper, s.TriplePoints[row][column][p]);
            s.TriplePoints[TripleRow::UpperSumRow][column][p] = upper;
            const std::int32_t bonus = BonusFor(s.ActiveRules, column, upper);
            s.TriplePoints[TripleRow::BonusRow][column][p] = bonus;
            std::int32_t total = Add(upper, bonus);
            for (int row = kFirstLowerTripleRow; row < kTripleCategoryRows; ++row)
                total = Add(total, s.TriplePoints[row][column][p]);
            s.TriplePoints[TripleRow::ColumnTotalRow][column][p] = total;
            grand = Add(grand, total);
        }
        s.TripleGrandTotal[p] = grand;
    } else {
        std::int32_t upper = 0;
        for (int c = 0; c < kUpperCategories; ++c) upper = Add(upper, s.Points[c][p]);
        s.UpperSum[p] = upper;
        s.BonusPoints[p] = BonusFor(s.ActiveRules, 1, upper);
        std::int32_t total = Add(upper, s.BonusPoints[p]);
        // Runs over categories off the card as well; they add nothing, because ClearCards zeroes
        // them and BookCategory refuses them.
        for (int c = kFirstLowerCategory; c < kCategoryCount; ++c) total = Add(total, s.Points[c][p]);
        s.CardTotal[p] = total;
    }
}

// Does nothing once the game is over, so the final card stays on show.
void Game::StartTurn() {
    GameState& s = state_;
    if (s.GameOver) return;
    display_.EnableDice(false);
    s.ThrowsLeft[s.CurrentPlayer] = kThrowsPerTurn;
    display_.EnableThrow(true);
    display_.EnableUndo(CanUndo());
    s.Thrown = false;
    display_.ClearHints();
    ShowCard();
    // ThrowDice skips held dice, so a hold left over here would keep a die out of the first throw.
    for (int i = 1; i <= s.DiceCount; ++i) s.Held[i] = false;
    for (int i = 1; i <= kMaxDice; ++i) display_.ShowDie(i, 0);
    for (int i = 1; i <= s.DiceCount; ++i) s.Dice[i] = 0;
}

void Game::UndoLastBooking() {
    GameState& s = state_;
    if (!CanUndo()) return;
    s.UndoPending = true;
    // Steps back against the order in EndTurn: with 3 players, 1 goes back to 3 and 3 to 2.
    if (s.PlayerCount >= 2) s.CurrentPlayer = s.CurrentPlayer == 1 ? s.PlayerCount : s.CurrentPlayer - 1;
    const int p = s.CurrentPlayer;

    if (s.ActiveRules == RuleSet::Triple) {
        if (const auto cell = TripleCellOfBookingCode(s.LastBooked)) {
            s.TripleFree[cell->row][cell->column][p] = true;
            s.TriplePoints[cell->row][cell->column][p] = 0;
        }
    } else if (const auto category = CategoryOfBookingCode(s.LastBooked)) {
        s.CategoryFree[p][*category] = true;
        s.Points[*category][p] = 0;
    }

    // Dice was zeroed by StartTurn, so the faces come from LastThrow. They are drawn as not held
    // because StartTurn released the holds.
    for (int i = 1; i <= s.DiceCount; ++i) s.Dice[i] = s.LastThrow[i];
    for (int i = 1; i <= s.DiceCount; ++i) display_.ShowDie(i, DiceFaceIndex(s.Dice[i], false, s.ActiveRules));
    display_.EnableDice(true);
    s.Thrown = true;
    // A booking made with 1 throw left gives that throw back; with 0 left the player can only book
    // again.
    s.ThrowsLeft[p] = s.SavedThrowsLeft;
    display_.EnableThrow(s.ThrowsLeft[p] > 0);
    // Recomputes the sums without the removed cell and clears UndoPending. StartTurn must not
    // follow, as it would blank the dice just put back.
    EndTurn();
    display_.EnableUndo(false);
    // Cleared only after the code has been decoded above; just one booking can be taken back.
    s.LastBooked = 0;
    if (s.HintsOn) ShowHints();
}

// Acts when the current player's card is full. Turns go round from player 1, so the last player's
// full card ends the game, while the others get their high-score entry as each finishes.
void Game::CheckGameEnd() {
    GameState& s = state_;
    const int p = s.CurrentPlayer;
    const RuleSet rules = s.ActiveRules;
    if (!CardComplete(s, p)) return;
    const bool last = p == s.PlayerCount;
    if (last) {
        s.GameOver = true;
        display_.ClosePlayersWindow();
        display_.EnableDice(false);
        for (int i = 1; i <= kMaxDice; ++i) display_.ShowDie(i, 0);
    }
    display_.EnableThrow(false);
    s.ThrowsLeft[p] = 0;
    // HighScoreEntry reads CardTotal, which UpdateTotals does not write under Triple.
    if (rules == RuleSet::Triple) s.CardTotal[p] = s.TripleGrandTotal[p];
    if (IsComputer(s.Seats[p])) return;  // the tables record people's games
    if (deferHighScores_) return;
    HighScoreEntry(p, last);
}

// A total that does not beat the table ends here without showing it. Closing the name box enters
// nothing, but the table still appears when showTable is set, that is, after the last player.
void Game::HighScoreEntry(int player, bool showTable) {
    GameState& s = state_;
    const RuleSet rules = s.ActiveRules;
    if (!BeatsTable(s, rules, s.CardTotal[player])) {
        display_.ShowNoHighScore();
        return;
    }
    PlaySoundEvent(SoundEvent::HighScoreSound);
    if (const auto name = display_.AskHighScoreName(NamePrefill(s, player))) {
        s.EnteredName = *name;
        InsertHighScore(s, rules, s.CardTotal[player], s.EnteredName, clock_.DateStamp());
        display_.HighScoreInserted();
    }
    if (showTable) display_.ShowHighScoreDialog();
}

// The qualifier picks the free function; inside the class the plain name would find this method.
void Game::ClearHighScores() { velkaro::ClearHighScores(state_, state_.ActiveRules, clock_.DateStamp()); }

// Not a pure read: under Triple it first copies the grand totals into CardTotal, from which the
// window's totals are taken.
PlayersView Game::PlayersContents() {
    if (state_.ActiveRules == RuleSet::Triple)
        for (int k = 1; k <= kMaxPlayers; ++k) state_.CardTotal[k] = state_.TripleGrandTotal[k];
    return PlayersContentsOf(state_);
}

void Game::PlaySoundEvent(SoundEvent event) {
    if (state_.SoundOn) display_.PlaySound(event);
}

// Shows whoever is CurrentPlayer at that moment, so a booking shows the booker's card from EndTurn
// and the next player's from StartTurn.
void Game::ShowCard() { display_.ShowCard(CardContents(state_)); }

// Hints mean something only with thrown dice, so callers set Thrown first or test it.
void Game::ShowHints() { display_.ShowHints(HintsFor(state_)); }

}  // namespace velkaro
