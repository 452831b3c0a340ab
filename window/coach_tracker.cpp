/*
 * Follows a game by comparing snapshots of its cards and works out what each booking cost against
 * the engine's best choice. Observe must see the state after a throw and again after the booking:
 * the first call stores the position, the second finds the newly filled cell and ties it to that
 * position. A difference that is neither one booking nor the last one taken back restarts the
 * record. Costs are computed on demand and kept in the booking. The free functions at the end work
 * without the tracker's record.
 */
#include "window/coach_tracker.h"

#include <algorithm>

namespace velkaro {
namespace {

// Dice are numbered from 1. One face outside 1..6 is enough to reject the state, so no position is
// taken from dice that are only partly set.
bool AfterAThrow(const GameState& state) {
    if (!state.Thrown || state.GameOver) return false;
    for (int i = 1; i <= state.DiceCount; ++i)
        if (state.Dice[i] < 1 || state.Dice[i] > 6) return false;
    return true;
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
    // Assumed whole until a booked cell turns up below. A record that starts in the middle of a
    // game is therefore incomplete from the outset, since the throws behind those cells were not
    // seen.
    complete_ = true;
    ++generation_;
    lastThrow_.reset();
    for (int p = 1; p <= players_; ++p) {
        booked_[static_cast<std::size_t>(p - 1)] = BookedCells(state, p);
        for (const auto& column : booked_[static_cast<std::size_t>(p - 1)])
            for (bool booked : column) complete_ = complete_ && !booked;
    }
}

void CoachTracker::Observe(const GameState& state) {
    // players_ is 0 at first, so the first state with players takes this branch and fills booked_
    // before anything is compared with it.
    if (state.ActiveRules != rules_ || state.PlayerCount != players_) {
        Restart(state);
    } else {
        struct Change {
            int player;
            strategy::Cell cell;
        };
        // All differences are collected before any is acted on, because their number decides
        // between a booking, an undo and a new start.
        std::vector<Change> added, freed;
        std::array<Cells, kMaxPlayers> now{};
        for (int p = 1; p <= players_; ++p) {
            const auto k = static_cast<std::size_t>(p - 1);
            now[k] = BookedCells(state, p);
            for (std::size_t column = 0; column < kTripleColumns; ++column) {
                for (std::size_t c = 0; c < kCategoryCount; ++c) {
                    if (now[k][column][c] == booked_[k][column][c]) continue;
                    const Change change{p, {static_cast<Category>(c), static_cast<int>(column) + 1}};
                    (now[k][column][c] ? added : freed).push_back(change);
                }
            }
        }
        // For example, Full House going from free to booked with nothing else changed gives added
        // = 1 and freed = 0: one booking.
        if (added.size() == 1 && freed.empty()) {
            const Change& change = added.front();
            Booking booking{change.player, change.cell,
                            state.CellPoints(change.cell.category, change.cell.column, change.player), std::nullopt,
                            std::nullopt};
            // The stored throw counts only if it belongs to the same player and had this cell
            // free. An older throw that fails either test must not be charged with this booking.
            if (lastThrow_ && lastThrow_->player == change.player &&
                lastThrow_->position.free[static_cast<std::size_t>(change.cell.column - 1)]
                                         [static_cast<std::size_t>(change.cell.category)]) {
                booking.before = lastThrow_->position;
            } else {
                complete_ = false;
            }
            bookings_.push_back(booking);
            // The new snapshot becomes the base for the next comparison; without this the same
            // booking would be recorded again on the next call.
            booked_ = now;
        } else if (added.empty() && freed.size() == 1 && !bookings_.empty() &&
                   bookings_.back().player == freed.front().player && bookings_.back().cell == freed.front().cell) {
            // Only the newest booking can be taken back this way, one per call. Freeing an older
            // cell, or two at once, falls through to the restart.
            bookings_.pop_back();
            booked_ = now;
        } else if (!added.empty() || !freed.empty()) {
            Restart(state);
        }
    }
    // A state that is not after a throw keeps the last position seen: the state passes through
    // such states between a throw and its booking only after the booking has been noted. The
    // position is checked only when a booking's cost is asked for, which is rare.
    if (AfterAThrow(state)) lastThrow_ = Seen{state.CurrentPlayer, strategy::PositionOf(state)};
}

std::optional<double> CoachTracker::CostOfBooking(std::size_t index, const strategy::Engine& engine) {
    // A reference, so that the cost stored below stays in the record and the engine is asked once
    // per booking. at() throws for an index outside the list.
    Booking& booking = bookings_.at(index);
    // The engine answers only for a prepared table: a booking of a rule set whose table is not
    // (or no longer) there has no cost yet.
    if (!booking.cost && booking.before && strategy::Validate(*booking.before).empty() &&
        engine.Ready(booking.before->rules))
        booking.cost = CostOf(engine, *booking.before, booking.cell);
    return booking.cost;
}

double CoachTracker::GivenAway(int player, const strategy::Engine& engine) {
    double sum = 0;
    // Bookings without a known cost add 0, so the sum can grow later, once a missing table is
    // ready.
    for (std::size_t i = 0; i < bookings_.size(); ++i)
        if (bookings_[i].player == player) sum += CostOfBooking(i, engine).value_or(0.0);
    return sum;
}

int FinalTotal(const GameState& state, int player) {
    return state.ActiveRules == RuleSet::Triple ? state.TripleGrandTotal[player] : state.CardTotal[player];
}

std::optional<double> CostOf(const strategy::Engine& engine, const strategy::Position& position,
                             const strategy::Cell& cell) {
    const std::vector<strategy::Choice> choices = engine.Advise(position);
    // Checked before front() is used below, which needs at least one choice.
    if (choices.empty()) return std::nullopt;
    for (const strategy::Choice& choice : choices) {
        if (choice.kind == strategy::Choice::Kind::Book && choice.cell == cell) {
            // The first choice is taken as the best one, so this relies on Advise listing the
            // highest value first. With 31.5 in front and 29.0 for this cell the cost is 2.5.
            const double cost = choices.front().value - choice.value;
            return cost > 0 ? cost : 0.0;
        }
    }
    return std::nullopt;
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
