#include "window/coach_tracker.h"

#include <algorithm>

namespace velkaro {
namespace {

// The dice on the table are a throw's of the current player's turn: not after a booking, whose
// code is cleared only by the next throw or once an undo is done, nor after the game's end.
bool AfterAThrow(const GameState& state) {
    if (!state.Thrown || state.GameOver || state.LastBooked != 0) return false;
    for (int i = 1; i <= state.DiceCount; ++i)
        if (state.Dice[i] < 1 || state.Dice[i] > 6) return false;
    return true;
}

// The dice held after a throw: those kept from the throw before.
strategy::DiceCounts HeldDice(const GameState& state) {
    strategy::DiceCounts held{};
    for (int i = 1; i <= state.DiceCount; ++i)
        if (state.Held[i]) ++held[static_cast<std::size_t>(state.Dice[i])];
    return held;
}

// Whether two positions are on the same card, so that one can follow the other in a turn.
bool SameCard(const strategy::Position& a, const strategy::Position& b) {
    return a.rules == b.rules && a.free == b.free && a.upperSum == b.upperSum && a.pointsBooked == b.pointsBooked;
}

}  // namespace

CoachTracker::Cells CoachTracker::BookedCells(const GameState& state, int player) {
    // Cells that the rule set does not show stay false in every snapshot, so they never count as a
    // change.
    Cells cells{};
    const RuleSet rules = state.ActiveRules;
    const int columns = InfoOf(rules).columns;
    for (int c = 0; c < kCategoryCount; ++c) {
        const auto category = static_cast<Category>(c);
        if (!OnCard(rules, category)) continue;
        for (int column = 1; column <= columns; ++column) {
            if (rules == RuleSet::Triple && !HasTripleRow(category)) continue;
            cells[static_cast<std::size_t>(column - 1)][static_cast<std::size_t>(c)] =
                !state.CellFree(category, column, player);
        }
    }
    return cells;
}

void CoachTracker::Restart(const GameState& state) {
    rules_ = state.ActiveRules;
    players_ = state.PlayerCount;
    bookings_.clear();
    keeps_.clear();
    complete_ = true;
    ++generation_;
    lastThrow_.reset();
    // A game restored with cells booked: the decisions before were not seen.
    for (int p = 1; p <= players_; ++p)
        for (const auto& column : BookedCells(state, p))
            for (bool booked : column) complete_ = complete_ && !booked;
}

void CoachTracker::GameStarted(const GameState& state) {
    Restart(state);
    SeeThrow(state);  // a game restored after a throw: the next decision is chosen from it
}

void CoachTracker::MoveApplied(const Move& move, int player, const GameState& state) {
    if (players_ == 0 || state.ActiveRules != rules_ || state.PlayerCount != players_) Restart(state);
    switch (move.kind) {
        case Move::Kind::Throw:
            SeeThrow(state);
            break;
        case Move::Kind::Hold:
        case Move::Kind::Free:
            break;
        case Move::Kind::Book: {
            const strategy::Cell cell{move.cell.category, move.cell.column};
            Booking booking{player, cell, state.CellPoints(cell.category, cell.column, player), std::nullopt,
                            std::nullopt};
            if (lastThrow_ && lastThrow_->player == player &&
                lastThrow_->position
                    .free[static_cast<std::size_t>(cell.column - 1)][static_cast<std::size_t>(cell.category)]) {
                booking.before = lastThrow_->position;
            } else {
                complete_ = false;
            }
            bookings_.push_back(booking);
            break;
        }
        case Move::Kind::Undo:
            if (bookings_.empty() || bookings_.back().player != player) {
                Restart(state);  // a booking this record never had
            } else {
                bookings_.pop_back();
            }
            SeeThrow(state);
            break;
    }
}

void CoachTracker::SeeThrow(const GameState& state) {
    if (!AfterAThrow(state)) return;
    const Seen seen{state.CurrentPlayer, strategy::PositionOf(state)};
    if (lastThrow_ && lastThrow_->player == seen.player && SameCard(lastThrow_->position, seen.position)) {
        // The dice held after a throw are those kept from the throw before.
        const int before = lastThrow_->position.throwsLeft;
        if (seen.position.throwsLeft == before - 1) {
            keeps_.push_back(Keep{seen.player, HeldDice(state), lastThrow_->position, std::nullopt});
        } else if (seen.position.throwsLeft < before) {
            complete_ = false;  // a throw in between was not seen
        }
    } else if (seen.position.throwsLeft < kThrowsPerTurn - 1) {
        complete_ = false;  // a turn first seen after its first throw: its keeps before were not
    }
    lastThrow_ = seen;
}

std::optional<double> CoachTracker::CostOfBooking(std::size_t index, const strategy::Valuation& valuation) {
    Booking& booking = bookings_.at(index);
    // A booking of a rule set whose table is not (or no longer) there has no cost yet.
    if (!booking.cost && booking.before)
        booking.cost = strategy::GivenAway(valuation, *booking.before,
                                           strategy::Choice{strategy::Choice::Kind::Book, {}, booking.cell, 0, 0});
    return booking.cost;
}

std::optional<double> CoachTracker::CostOfKeep(std::size_t index, const strategy::Valuation& valuation) {
    Keep& keep = keeps_.at(index);
    if (!keep.cost)
        keep.cost = strategy::GivenAway(valuation, keep.before,
                                        strategy::Choice{strategy::Choice::Kind::Keep, keep.keep, {}, 0, 0});
    return keep.cost;
}

double CoachTracker::GivenAway(int player, const strategy::Valuation& valuation) {
    double sum = 0;
    for (std::size_t i = 0; i < bookings_.size(); ++i)
        if (bookings_[i].player == player) sum += CostOfBooking(i, valuation).value_or(0.0);
    for (std::size_t i = 0; i < keeps_.size(); ++i)
        if (keeps_[i].player == player) sum += CostOfKeep(i, valuation).value_or(0.0);
    return sum;
}

int FinalTotal(const GameState& state, int player) {
    return state.ActiveRules == RuleSet::Triple ? state.TripleGrandTotal[player] : state.CardTotal[player];
}

// With dice 3 5 3 3 6, only die 3 held and two threes to keep, one more three is needed: die 1 is
// toggled, die 4 is left alone, and the result is {1}.
std::vector<int> DiceToToggle(const GameState& state, const strategy::DiceCounts& keep) {
    strategy::DiceCounts showing{}, held{};
    for (int i = 1; i <= state.DiceCount; ++i) {
        const int face = state.Dice[i];
        if (face < 1 || face > 6) return {};
        ++showing[static_cast<std::size_t>(face)];
        if (state.Held[i]) ++held[static_cast<std::size_t>(face)];
    }
    for (int face = 1; face <= 6; ++face) {
        const auto f = static_cast<std::size_t>(face);
        // Refuses a keep with more of a face than the dice show, before any toggle is chosen, so
        // no partial list is returned.
        if (keep[f] < 0 || keep[f] > showing[f]) return {};
    }
    std::vector<int> toggles;
    for (int face = 1; face <= 6; ++face) {
        const auto f = static_cast<std::size_t>(face);
        // Too many of this face held: release the surplus; too few: hold more of the free ones.
        int release = held[f] - keep[f];
        // This is the negative of release, so at most one of the two is above 0 and a face is
        // either released or held, never both.
        int hold = keep[f] - held[f];
        for (int i = 1; i <= state.DiceCount; ++i) {
            if (state.Dice[i] != face) continue;
            if (state.Held[i] && release > 0) {
                toggles.push_back(i);
                --release;
            } else if (!state.Held[i] && hold > 0) {
                toggles.push_back(i);
                --hold;
            }
        }
    }
    // The toggles were gathered face by face: die 5 showing a 1 comes before die 2 showing a 4.
    // Sorting puts them in die order.
    std::sort(toggles.begin(), toggles.end());
    return toggles;
}

}  // namespace velkaro
