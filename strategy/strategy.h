#pragma once
// The strategy engine: for one player's card, every legal choice of a position with the expected
// final total that it leads to under the best play afterwards (solitaire: the other players do
// not matter). It reads every rule from game/ (CategoryPoints, the bonus steps, the cards), holds
// no window, settings or globals, and keeps its tables in a folder that its caller names.
//
// Swedish, American, Kismet and Maxi are solved exactly; Triple uses a policy whose values are
// estimates (see the method note in engine.cpp). Beside it, every seat's chance to win when
// each plays for its own expected total (chance.cpp).

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <stop_token>
#include <string>
#include <vector>

#include "game/game_state.h"
#include "game/move.h"
#include "game/rules.h"

namespace velkaro::strategy {

// Dice as counts per face: [1..6]; index 0 unused.
using DiceCounts = std::array<int, 7>;

// One cell of a card: a category and its column (1 outside Triple, 1..3 under Triple).
using Cell = velkaro::Cell;

// A position of one player's card. A plain value: build it by hand or with PositionOf.
struct Position {
    RuleSet rules = RuleSet::American;
    // Free cells: free[column - 1][category]. Outside Triple only free[0] counts, and only for
    // categories on the card; under Triple only categories with a Triple row count.
    std::array<std::array<bool, kCategoryCount>, kTripleColumns> free{};
    // Upper sum booked so far, per column (only [0] outside Triple); the points as stored, i.e.
    // already multiplied by the column under Triple.
    std::array<int, kTripleColumns> upperSum{};
    // 3: the turn's first throw is still to come (dice ignored); 0..2: throws left after a throw.
    int throwsLeft = 3;
    DiceCounts dice{};     // the dice showing; they add up to the rule set's dice count
    int pointsBooked = 0;  // points already on the card, bonus included; added to every value
};

struct Choice {
    enum class Kind { Keep, Book };
    Kind kind = Kind::Keep;
    DiceCounts keep{};  // Keep: the dice held for the next throw (all of them counts as a keep)
    Cell cell{};        // Book: the cell, booked with the dice showing
    int points = 0;     // Book: the points that booking stores (0 for a scratch)
    double value = 0;   // expected final total of the card after this choice, pointsBooked included
};

// The current player's position in a game: card, upper sums, throws left and dice on the table.
// Before the turn's first throw, throwsLeft is 3.
Position PositionOf(const GameState& state);

// The position of every seat of a game, seat 1 first: the current player's as PositionOf, every
// other seat's card at the start of a turn (throwsLeft 3). A finished card has no free cell.
std::vector<Position> SeatPositions(const GameState& state);

// Empty when `position` is valid, else a one-line message naming what is wrong (a free cell off
// the card, an upper sum that the booked upper cells cannot make, dice that do not add up to the
// dice count, throws left outside 0..3, a card with no free cell).
std::string Validate(const Position& position);

// Empty when `position` can be a seat's card for the chance to win: as Validate, except that a
// card with no free cell is allowed (a seat that has finished).
std::string ValidateSeat(const Position& position);

// Fraction done, 0..1; may be called from worker threads.
using ProgressFn = std::function<void(double fraction)>;

// Prepare may run on several threads at once, and Advise, Expected and StartValue on any
// thread once Ready; the engine must outlive every call into it (stop and join a Prepare
// before destroying the engine).
class Engine {
public:
    // `cacheFolder`: where tables are kept, one file per rule set (empty: none is read or
    // written). `threads`: worker threads for a computation, 0 for all cores.
    explicit Engine(std::filesystem::path cacheFolder, int threads = 0);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Whether the table of `rules` is in memory, so that Advise and Expected answer at once.
    bool Ready(RuleSet rules) const;

    // Loads the table of `rules` from the cache, or computes it and stores it there (a file that
    // is missing, short, corrupt or of another version is computed anew; a cache that cannot be
    // written is only not written). Blocks the calling thread; safe to call from several threads.
    // Returns false when `stop` was requested before it finished (nothing is kept then).
    bool Prepare(RuleSet rules, const ProgressFn& progress = {}, std::stop_token stop = {});

    // Every legal choice of `position`, best first; ties are broken the same way every time.
    // With throws left: each keep of a sub-multiset of the dice, then every free cell; with none
    // left: every free cell. Before the first throw (throwsLeft 3): empty.
    // Preconditions: Validate(position) is empty and Ready(position.rules) (else it aborts).
    std::vector<Choice> Advise(const Position& position) const;

    // Expected final total from `position` under the best play, pointsBooked included.
    double Expected(const Position& position) const;

    // Expected final total of a new card.
    double StartValue(RuleSet rules) const;

    // The chance to win (see the method note in chance.cpp). PrepareChance prepares the table
    // of `rules` (Prepare) and the spread of its points to come, from the cache or computed
    // and stored there, as Prepare does; ChanceReady tells whether both are in memory.
    bool PrepareChance(RuleSet rules, const ProgressFn& progress = {}, std::stop_token stop = {});
    bool ChanceReady(RuleSet rules) const;

    // Every seat's chance to finish first (a tie of m seats counts 1/m to each) when every seat
    // plays from here for its own highest expected total: one chance per seat, in the order of
    // `seats`, adding up to 1. `seats[onTurn]` may have thrown; the others are at the start of
    // a turn (their throws left and dice are ignored); a seat may have no free cell left (the
    // game is over for it). Cheap once asked: the seats not on turn are cached by their cards.
    // Preconditions: ChanceReady(rules) and every position of `rules`, valid but for a card
    // with no free cell (else it aborts).
    std::vector<double> ChancesToWin(const std::vector<Position>& seats, std::size_t onTurn) const;

    // Every legal choice of the seat on turn (as Advise lists them, seats[onTurn] thrown with a
    // free cell), each valued by the chance to win that it leads to when this seat plays on
    // for its expected total after it (Choice::value, 0..1), best first. The first choice
    // that keeps fewer than all the dice, or books, is the play to win.
    std::vector<Choice> AdviseToWin(const std::vector<Position>& seats, std::size_t onTurn) const;
    // The same choices valued by the chance to win when the rest of this turn (every later keep
    // and its booking) is played for the highest chance to win as well, and the card after the
    // turn as the expert plays it: what a seat that plays to win compares. Each value is at least
    // AdviseToWin's for the same choice.
    std::vector<Choice> PlanTurnToWin(const std::vector<Position>& seats, std::size_t onTurn) const;

    // Cards with at most this many free cells are followed exactly to their end; so the values
    // of AdviseToWin are exact for a seat on turn with at most one free cell more (the others'
    // cards followed exactly too), and approximations before.
    static int ChanceExactCells(RuleSet rules);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace velkaro::strategy
