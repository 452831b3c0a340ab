#pragma once
// What the coach remembers of a game: for every booking, the position of the throw it was made
// on and the cell booked. It learns them from the state alone, after each change the game shows,
// so a booking counts the same whoever made it (a click, a key, a computer player). No Qt.

#include <optional>
#include <vector>

#include "game/game_state.h"
#include "strategy/strategy.h"

namespace velkaro {

class CoachTracker {
public:
    struct Booking {
        int player = 1;
        strategy::Cell cell;
        int points = 0;
        // The position the booking was chosen in; empty when the throw before it was not seen.
        std::optional<strategy::Position> before;
        std::optional<double> cost;  // kept by CostOfBooking once known
    };

    // Compares the state's cards with what it saw last:
    //  - one more cell booked, for the player whose throw it saw last: a booking of that throw;
    //  - the last booking's cell free again: that booking was taken back, and is forgotten;
    //  - another rule set or number of players, or any other difference (a new game): the
    //    record starts again from the cards as they are.
    // Then remembers the position on the table when the state shows one after a throw.
    void Observe(const GameState& state);

    const std::vector<Booking>& Bookings() const { return bookings_; }
    // What booking `index` of Bookings() gave away against the best choice of its throw; empty
    // when its throw was not seen or the table of its rule set is not ready; the answer is kept.
    std::optional<double> CostOfBooking(std::size_t index, const strategy::Engine& engine);
    // The sum of CostOfBooking over `player`'s bookings.
    double GivenAway(int player, const strategy::Engine& engine);
    // Whether every booking of this game was seen from its throw, so the tallies are whole.
    bool Complete() const { return complete_; }
    // Grows by one at every new start of the record.
    int Generation() const { return generation_; }

private:
    using Cells = std::array<std::array<bool, kCategoryCount>, kTripleColumns>;  // [column - 1][category]
    static Cells BookedCells(const GameState& state, int player);
    void Restart(const GameState& state);

    RuleSet rules_ = RuleSet::American;
    int players_ = 0;  // 0 until the first Observe
    std::array<Cells, kMaxPlayers> booked_{};
    std::vector<Booking> bookings_;
    bool complete_ = true;
    int generation_ = 0;
    struct Seen {
        int player;
        strategy::Position position;
    };
    std::optional<Seen> lastThrow_;
};

// What the game shows for `player`'s card: the card total, or the grand total under Triple.
int FinalTotal(const GameState& state, int player);

// How much booking `cell` in `position` gives away against the best choice there (0 when it is
// the best). Empty when the engine does not offer that booking. Needs the table of the position.
std::optional<double> CostOf(const strategy::Engine& engine, const strategy::Position& position,
                             const strategy::Cell& cell);

// The dice (1..DiceCount) whose hold to toggle so that the held dice are exactly `keep`, as few
// as possible: dice already held stay held where the keep has room for them, and among dice of
// one face the lowest numbers are taken first. Empty when `keep` cannot be made from the dice
// showing or already matches.
std::vector<int> DiceToToggle(const GameState& state, const strategy::DiceCounts& keep);

}  // namespace velkaro
