/*
 * Turns a running GameState into a plain SavedGame value and judges whether such a value could
 * have come from play. SavedGameOf copies the 1-based arrays of the state into 0-based ones and
 * leaves out what the moment does not define, such as dice before a throw. ValidateSavedGame
 * relies on the same conventions and returns at the first fault, so its early checks guard the
 * indexes that later ones use. PossiblePoints supplies it with the legal points by scoring dice
 * combinations through CategoryPoints.
 */
#include "game/saved_game.h"

#include <set>

#include "game/category_values.h"

namespace velkaro {
namespace {

int ColumnsOf(RuleSet rules) { return InfoOf(rules).columns; }

// Whether the cell exists on the card of `rules`.
bool CellOnCard(RuleSet rules, Category category, int column) {
    if (!OnCard(rules, category)) return false;
    return column >= 1 && column <= ColumnsOf(rules);
}

int CardCells(RuleSet rules) { return CategoriesOnCard(rules); }

int BookedCells(const SavedGame::Card& card) {
    int booked = 0;
    for (const auto& category : card)
        for (const auto& cell : category) booked += cell.has_value() ? 1 : 0;
    return booked;
}

// Every value a cell of `rules` can hold: [category][column - 1]. The points depend on the
// multiset of faces alone, so each multiset is tried once.
using PointSets = std::array<std::array<std::set<std::int32_t>, kTripleColumns>, kCategoryCount>;

// Walks the non-decreasing face sequences from all ones to all sixes on a scratch state. Five dice
// give 252 of them instead of 7776 ordered throws, which keeps the work small although each
// validation repeats it.
PointSets PossiblePoints(RuleSet rules) {
    PointSets sets;
    GameState scratch;
    scratch.ActiveRules = rules;
    scratch.DiceCount = InfoOf(rules).diceCount;
    const int count = scratch.DiceCount;
    std::array<int, kMaxDice> faces{};
    faces.fill(1);
    for (;;) {
        for (int i = 1; i <= kMaxDice; ++i) scratch.Dice[i] = i <= count ? faces[static_cast<std::size_t>(i - 1)] : 0;
        for (int c = 0; c < kCategoryCount; ++c) {
            const auto category = static_cast<Category>(c);
            if (!OnCard(rules, category)) continue;
            for (int column = 1; column <= ColumnsOf(rules); ++column)
                sets[static_cast<std::size_t>(c)][static_cast<std::size_t>(column - 1)].insert(
                    CategoryPoints(scratch, category, column));
        }
        // The next non-decreasing sequence of faces.
        int i = count - 1;
        while (i >= 0 && faces[static_cast<std::size_t>(i)] == 6) --i;
        if (i < 0) break;
        // The last die below 6 goes up and those after it take the same value: 1 1 1 1 6 becomes 1
        // 1 1 2 2. Resetting the tail to 1 would repeat multisets already tried.
        const int next = faces[static_cast<std::size_t>(i)] + 1;
        for (int j = i; j < count; ++j) faces[static_cast<std::size_t>(j)] = next;
    }
    return sets;
}

}  // namespace

SavedGame SavedGameOf(const GameState& state) {
    SavedGame game;
    game.rules = state.ActiveRules;
    game.playerCount = state.PlayerCount;
    const bool triple = state.ActiveRules == RuleSet::Triple;
    for (int p = 1; p <= kMaxPlayers; ++p) {
        const auto seat = static_cast<std::size_t>(p - 1);
        game.names[seat] = state.PlayerName[p];
        game.seats[seat] = state.Seats[p];
        // Names and seat kinds are copied even for seats beyond the player count; cells are not,
        // as the validation refuses booked cells there.
        if (p > state.PlayerCount) continue;
        for (int c = 0; c < kCategoryCount; ++c) {
            const auto category = static_cast<Category>(c);
            if (!OnCard(state.ActiveRules, category)) continue;
            for (int column = 1; column <= (triple ? kTripleColumns : 1); ++column) {
                // A free cell stays nullopt, which keeps it apart from a cell booked with 0
                // points.
                if (!state.CellFree(category, column, p))
                    game.cells[seat][static_cast<std::size_t>(c)][static_cast<std::size_t>(column - 1)] =
                        state.CellPoints(category, column, p);
            }
        }
    }
    game.currentPlayer = state.CurrentPlayer;
    game.gameOver = state.GameOver;
    game.throwsLeft = state.GameOver ? 0 : state.ThrowsLeft[state.CurrentPlayer];
    // Before the first throw the dice and holds keep their zero defaults, whatever the state's
    // arrays contain; the validation demands exactly that.
    if (!state.GameOver && state.Thrown) {
        for (int i = 1; i <= state.DiceCount; ++i) {
            game.dice[static_cast<std::size_t>(i - 1)] = state.Dice[i];
            game.held[static_cast<std::size_t>(i - 1)] = state.Held[i];
        }
    }
    return game;
}

int BookingsMade(const SavedGame& game) {
    int made = 0;
    // The second bound keeps the index inside the array even for a game whose playerCount has not
    // been validated.
    for (int p = 1; p <= game.playerCount && p <= kMaxPlayers; ++p)
        made += BookedCells(game.cells[static_cast<std::size_t>(p - 1)]);
    return made;
}

std::string ValidateSavedGame(const SavedGame& game) {
    if (!IsValidRuleSet(static_cast<int>(game.rules))) return "no such rule set";
    if (game.playerCount < 1 || game.playerCount > kMaxPlayers) return "number of players outside 1..6";
    // size() counts bytes, so the limit allows four per character, the most UTF-8 needs.
    for (const std::string& name : game.names)
        if (name.size() > 4 * static_cast<std::size_t>(kPlayerNameMaxLength)) return "a name too long";
    for (SeatKind kind : game.seats)
        if (kind < SeatKind::Person || kind > SeatKind::Master) return "no such kind of seat";

    const RuleSet rules = game.rules;
    const PointSets possible = PossiblePoints(rules);
    for (int p = 1; p <= kMaxPlayers; ++p) {
        const SavedGame::Card& card = game.cells[static_cast<std::size_t>(p - 1)];
        for (int c = 0; c < kCategoryCount; ++c) {
            for (int column = 1; column <= kTripleColumns; ++column) {
                const auto& cell = card[static_cast<std::size_t>(c)][static_cast<std::size_t>(column - 1)];
                if (!cell) continue;
                if (p > game.playerCount) return "a booked cell of a seat not in play";
                if (!CellOnCard(rules, static_cast<Category>(c), column)) return "a booked cell off the card";
                if (!possible[static_cast<std::size_t>(c)][static_cast<std::size_t>(column - 1)].contains(*cell))
                    return "points that no dice give in their cell";
            }
        }
    }

    if (game.currentPlayer < 1 || game.currentPlayer > game.playerCount) return "current player not in play";
    const int cardCells = CardCells(rules);
    // Seats before the current one have booked once more in this round than the rest.
    const int round = BookedCells(game.cells[static_cast<std::size_t>(game.playerCount - 1)]);
    bool complete = true;
    for (int p = 1; p <= game.playerCount; ++p) {
        const int booked = BookedCells(game.cells[static_cast<std::size_t>(p - 1)]);
        complete = complete && booked == cardCells;
        // With three players, player 2 on turn and four bookings for player 3, player 1 must have
        // five and player 2 four. With player 1 on turn the counts must be equal, and a finished
        // game needs full cards throughout.
        const int expected = game.gameOver ? cardCells : (p < game.currentPlayer ? round + 1 : round);
        if (booked != expected) return "the bookings do not fit the turn order";
    }
    // Full cards with player 1 on turn pass the loop above even when gameOver is false, since each
    // count equals round; this comparison catches them.
    if (game.gameOver != complete)
        return game.gameOver ? "a finished game with free cells" : "a complete game not finished";

    const int diceCount = InfoOf(rules).diceCount;
    if (game.gameOver) {
        if (game.currentPlayer != 1) return "a finished game passes the turn to player 1";
        if (game.throwsLeft != 0) return "throws left after the game";
    } else if (game.throwsLeft < 0 || game.throwsLeft > kThrowsPerTurn) {
        return "throws left outside 0..3";
    }
    // A SavedGame has no flag for a thrown turn, so it is read off throwsLeft: 3 means not yet
    // thrown, 0 to 2 mean dice are on the table.
    const bool thrown = !game.gameOver && game.throwsLeft < kThrowsPerTurn;
    for (int i = 1; i <= kMaxDice; ++i) {
        const int face = game.dice[static_cast<std::size_t>(i - 1)];
        const bool held = game.held[static_cast<std::size_t>(i - 1)];
        if (i > diceCount || !thrown) {
            if (face != 0 || held) return thrown ? "a die beyond the dice count" : "dice on the table before a throw";
        } else if (face < 1 || face > 6) {
            return "a face outside 1..6";
        }
    }
    return {};
}

}  // namespace velkaro
