#pragma once
// What the coach remembers of a game: every decision made after a throw, with the position of
// that throw: the cell booked, or the dice held for the next throw. It observes the game's
// session, which tells it every move once the move is complete, so a decision counts the same
// whoever made it (a click, a key, a computer player). What they gave away is valued as
// strategy/given_away.h defines it, the same figure as the records'. No Qt.

#include <optional>
#include <vector>

#include "game/game_session.h"
#include "game/game_state.h"
#include "strategy/given_away.h"
#include "strategy/strategy.h"

namespace velkaro {

class CoachTracker : public GameObserver {
public:
    struct Booking {
        int player = 1;
        strategy::Cell cell;
        int points = 0;
        // The position the booking was chosen in; empty when the throw before it was not seen.
        std::optional<strategy::Position> before;
        std::optional<double> cost;  // kept by CostOfBooking once known
    };
    // The dice held for the next throw of a turn, as that throw shows them.
    struct Keep {
        int player = 1;
        strategy::DiceCounts keep{};
        strategy::Position before;   // the position of the throw before, where the keep was chosen
        std::optional<double> cost;  // kept by CostOfKeep once known
    };

    // GameObserver. The moves of a game, once each is complete:
    //  - a throw: the position on the table is remembered; a throw of the same turn as the throw
    //    remembered, with one throw fewer left, is a keep of the dice it held;
    //  - a booking: a booking of the throw remembered, when that was the booking player's throw
    //    (else the record is not complete);
    //  - an undo: the last booking was taken back, and is forgotten; its throw is on the table
    //    again;
    //  - holds count at the next throw.
    // A new or restored game starts the record again from the cards as they are; so does a move
    // under another rule set or number of players than the record's (a tracker that joins a
    // session in the middle of a game).
    void MoveApplied(const Move& move, int player, const GameState& state) override;
    void GameStarted(const GameState& state) override;

    const std::vector<Booking>& Bookings() const { return bookings_; }
    // The keeps of the game, in order of play; an undone booking leaves the keeps before it.
    const std::vector<Keep>& Keeps() const { return keeps_; }
    // What booking `index` of Bookings() gave away against the best choice of its throw; empty
    // when its throw was not seen or `valuation` is not ready for its rule set; the answer is
    // kept.
    std::optional<double> CostOfBooking(std::size_t index, const strategy::Valuation& valuation);
    // The same for keep `index` of Keeps().
    std::optional<double> CostOfKeep(std::size_t index, const strategy::Valuation& valuation);
    // What `player`'s decisions gave away: the sum of CostOfBooking and CostOfKeep over their
    // bookings and keeps; a decision without a cost counts as 0.
    double GivenAway(int player, const strategy::Valuation& valuation);
    // Whether every decision of this game was seen from its throw, so the tallies are whole.
    bool Complete() const { return complete_; }
    // Grows by one at every new start of the record.
    int Generation() const { return generation_; }

private:
    using Cells = std::array<std::array<bool, kCategoryCount>, kTripleColumns>;  // [column - 1][category]
    static Cells BookedCells(const GameState& state, int player);
    void Restart(const GameState& state);
    // The state shows the dice after a throw (or an undo): the position is remembered.
    void SeeThrow(const GameState& state);

    RuleSet rules_ = RuleSet::American;
    int players_ = 0;  // 0 until the record starts
    std::vector<Booking> bookings_;
    std::vector<Keep> keeps_;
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

// The dice (1..DiceCount) whose hold to toggle so that the held dice are exactly `keep`, as few
// as possible: dice already held stay held where the keep has room for them, and among dice of
// one face the lowest numbers are taken first. Empty when `keep` cannot be made from the dice
// showing or already matches.
std::vector<int> DiceToToggle(const GameState& state, const strategy::DiceCounts& keep);

}  // namespace velkaro
