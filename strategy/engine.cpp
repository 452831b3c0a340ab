// Method.
//
// What is maximised: the expected final total of one card (categories plus the upper bonus),
// playing alone. A turn-start state is (the free cells, the upper sum capped at the rule set's
// highest bonus threshold); the bonus is earned at the booking that crosses a threshold, so
// the value of a state is the expected points still to come and the empty card's value is 0.
// States are solved by backward induction over the number of free cells.
//
// One turn of a state is solved over multisets: dice and keeps are multisets of faces (252
// rolls and 462 keeps of 0..5 dice; 462 and 924 for six dice). With no throw left a roll is
// worth its best booking. A keep of k dice is worth the average over one more die of the keeps
// of k + 1 dice, so all keeps cost six additions each; the best keep within a roll is the best
// of the roll itself and of the multisets one die smaller, so all rolls cost one maximum per
// face shown. Two rounds of this give the roll values after the first throw, and their
// probability-weighted sum the state value. Upper sums that the booked upper cells cannot make
// are not states. A worker evaluates eight upper sums of one free mask side by side; the states
// of one layer (one number of free cells) are shared among the threads.
//
// States (free cells x the capped upper sums that the booked upper cells can make):
//   American 13 cells, sums 0..78:    385,920      Swedish 15 cells, 0..63:   1,430,528
//   Kismet   16 cells, 0..78:       3,087,360      Maxi    20 cells, 0..99:  60,129,280
//   (Triple's columns, 15 cells each: 1,543,680 apiece.)
// Exact for Swedish, American, Kismet and Maxi: the solve runs in double precision over the
// exact transition probabilities; only the kept table is rounded. A layer is solved from the
// doubles of the layer below alone, so only two layers of doubles are held at a time, and each
// finished layer is stored at once in 16 bits as round(value x scale), with the layer's scale
// the largest power of two that keeps its values below 65536 (128 or more for every layer of
// the exact rule sets): a stored value is at most 0.5 / 128 < 0.004 points off. The start
// value is kept unrounded. Advise and Expected redo the one turn of the position from the
// stored values of the states after it, so their values carry the same bound. Maxi's solve
// holds its 16-bit table (115 MiB) and at most its two largest layers of doubles.
//
// Triple is not exact: see triple_policy.cpp. The chance to win (PrepareChance, ChancesToWin,
// AdviseToWin) follows each card's distribution of points to come: see chance.cpp, and
// spread.cpp for the spread tables it adds (one per column, as large as the column's table).

#include <atomic>
#include <condition_variable>
#include <mutex>

#include "game/category_values.h"
#include "game/checked_array.h"
#include "strategy/cache.h"
#include "strategy/chance.h"
#include "strategy/column_table.h"
#include "strategy/names.h"
#include "strategy/rule_table.h"
#include "strategy/strategy.h"
#include "strategy/triple_policy.h"

namespace velkaro::strategy {
namespace {

class SingleTable final : public RuleTable {
public:
    explicit SingleTable(ColumnTable table) : table_(std::move(table)) {}

    std::vector<Choice> Advise(const Position& p) const override {
        if (p.throwsLeft >= 3) return {};
        std::vector<Choice> choices = table_.Choices(table_.MaskOf(p), p.upperSum[0], p.throwsLeft, p.dice);
        for (Choice& c : choices) c.value += p.pointsBooked;
        SortChoices(choices);
        return choices;
    }
    double Expected(const Position& p) const override {
        return p.pointsBooked + table_.Expected(table_.MaskOf(p), p.upperSum[0], p.throwsLeft, p.dice);
    }
    double Start() const override { return table_.Start(); }
    std::vector<const ColumnTable*> Columns() const override { return {&table_}; }

private:
    ColumnTable table_;
};

// Whether the booked upper cells can make `sum`, uncapped: face x 0..dice x multiplier each.
bool UpperSumPossible(RuleSet rules, const std::array<bool, kCategoryCount>& free, int multiplier, int sum) {
    const int dice = InfoOf(rules).diceCount;
    if (sum < 0 || sum > 21 * dice * multiplier) return false;
    std::vector<int> booked;
    for (int face = 1; face <= 6; ++face)
        if (!free[static_cast<std::size_t>(face - 1)]) booked.push_back(face);
    // Folding the sums above `sum` into sum + 1 leaves `sum` itself exact.
    return UpperSumsMade(booked, dice, multiplier, sum + 1)[static_cast<std::size_t>(sum)];
}

}  // namespace

namespace {

// The card of `player`, at the start of a turn.
Position CardOf(const GameState& s, int player) {
    Position p;
    p.rules = s.ActiveRules;
    if (p.rules == RuleSet::Triple) {
        for (int column = 1; column <= kTripleColumns; ++column) {
            int upper = 0;
            int total = 0;
            for (int row = 0; row < kTripleCategoryRows; ++row) {
                const Category category = CategoryOfTripleRow(row);
                p.free[static_cast<std::size_t>(column - 1)][static_cast<std::size_t>(category)] =
                    s.TripleFree[row][column][player];
                const int points = s.TriplePoints[row][column][player];
                if (row <= static_cast<int>(TripleRow::Sixes)) upper += points;
                total += points;
            }
            p.upperSum[static_cast<std::size_t>(column - 1)] = upper;
            p.pointsBooked += total + BonusFor(p.rules, column, upper);
        }
    } else {
        int upper = 0;
        int total = 0;
        for (int c = 0; c < kCategoryCount; ++c) {
            const auto category = static_cast<Category>(c);
            if (!OnCard(p.rules, category)) continue;
            p.free[0][static_cast<std::size_t>(c)] = s.CategoryFree[player][category];
            const int points = s.Points[category][player];
            if (category <= Category::Sixes) upper += points;
            total += points;
        }
        p.upperSum[0] = upper;
        p.pointsBooked = total + BonusFor(p.rules, 1, upper);
    }
    return p;
}

}  // namespace

Position PositionOf(const GameState& s) {
    const int player = s.CurrentPlayer;
    Position p = CardOf(s, player);
    p.throwsLeft = s.Thrown ? s.ThrowsLeft[player] : 3;
    if (s.Thrown)
        for (int die = 1; die <= s.DiceCount; ++die) {
            const int face = s.Dice[die];
            if (face >= 1 && face <= 6) ++p.dice[static_cast<std::size_t>(face)];
        }
    return p;
}

std::vector<Position> SeatPositions(const GameState& s) {
    std::vector<Position> seats;
    for (int player = 1; player <= s.PlayerCount; ++player)
        seats.push_back(player == s.CurrentPlayer ? PositionOf(s) : CardOf(s, player));
    return seats;
}

std::string Validate(const Position& p) {
    if (!IsValidRuleSet(static_cast<int>(p.rules)))
        return "unknown rule set " + std::to_string(static_cast<int>(p.rules));
    const RuleSetInfo& info = InfoOf(p.rules);
    const bool triple = p.rules == RuleSet::Triple;
    const std::string ruleName(RuleSetName(p.rules));
    bool anyFree = false;
    for (int column = 1; column <= kTripleColumns; ++column) {
        const auto& free = p.free[static_cast<std::size_t>(column - 1)];
        for (int c = 0; c < kCategoryCount; ++c) {
            if (!free[static_cast<std::size_t>(c)]) continue;
            const auto category = static_cast<Category>(c);
            const bool onCard = triple ? HasTripleRow(category) : column == 1 && OnCard(p.rules, category);
            if (!onCard) {
                std::string where = triple || column == 1 ? "" : " in column " + std::to_string(column);
                return std::string(CategoryName(category)) + where + " is not on the " + ruleName + " card";
            }
            anyFree = true;
        }
    }
    if (!anyFree) return "the card has no free cell";
    for (int column = 1; column <= kTripleColumns; ++column) {
        const int sum = p.upperSum[static_cast<std::size_t>(column - 1)];
        if (!triple && column > 1) {
            if (sum != 0) return "upper sum of column " + std::to_string(column) + " outside Triple";
            continue;
        }
        const auto& free = p.free[static_cast<std::size_t>(column - 1)];
        if (!UpperSumPossible(p.rules, free, triple ? column : 1, sum)) {
            return "upper sum " + std::to_string(sum) + (triple ? " in column " + std::to_string(column) : "") +
                   " cannot be made by the booked upper cells";
        }
    }
    if (p.throwsLeft < 0 || p.throwsLeft > 3) return "throws left " + std::to_string(p.throwsLeft) + " outside 0..3";
    if (p.throwsLeft < 3) {
        int count = 0;
        for (int face = 1; face <= 6; ++face) {
            const int n = p.dice[static_cast<std::size_t>(face)];
            if (n < 0) return "a negative count of face " + std::to_string(face);
            if (n > info.diceCount) return std::to_string(n) + " dice of face " + std::to_string(face);
            count += n;
        }
        if (p.dice[0] != 0) return "dice counts of face 0";
        if (count != info.diceCount)
            return std::to_string(count) + " dice where " + ruleName + " has " + std::to_string(info.diceCount);
    }
    return {};
}

struct Engine::Impl {
    struct Slot {
        std::mutex mutex;
        std::condition_variable_any changed;
        bool computing = false;
        double progress = 0;
        std::uint64_t progressTick = 0;
        std::unique_ptr<RuleTable> owned;
        std::atomic<const RuleTable*> table{nullptr};
        std::mutex chanceMutex;  // held while the chance model is made
        std::unique_ptr<ChanceModel> ownedChance;
        std::atomic<const ChanceModel*> chance{nullptr};
    };
    std::filesystem::path cacheFolder;
    int threads = 0;
    std::array<Slot, kRuleSetCount> slots;

    // The slot of a valid rule set (aborts on any other value).
    Slot& SlotOf(RuleSet rules) { return slots[SlotIndex(rules)]; }
    const Slot& SlotOf(RuleSet rules) const { return slots[SlotIndex(rules)]; }
    static std::size_t SlotIndex(RuleSet rules) {
        VELKARO_CHECK(IsValidRuleSet(static_cast<int>(rules)), "a rule set of the game");
        return static_cast<std::size_t>(rules);
    }
    const RuleTable& TableOf(RuleSet rules) const {
        const RuleTable* t = SlotOf(rules).table.load(std::memory_order_acquire);
        VELKARO_CHECK(t != nullptr, "the table of the rule set is prepared (Engine::Prepare)");
        return *t;
    }

    std::unique_ptr<RuleTable> Build(RuleSet rules, const ProgressFn& progress, std::stop_token stop) {
        if (rules == RuleSet::Triple) return MakeTriplePolicy(cacheFolder, threads, progress, stop);
        const CardModel card = MakeCard(rules);
        if (auto cached = ReadColumnTable(cacheFolder, card)) {
            if (progress) progress(1.0);
            return std::make_unique<SingleTable>(std::move(*cached));
        }
        auto table = ColumnTable::Compute(card, threads, progress, stop);
        if (!table) return nullptr;
        WriteColumnTable(cacheFolder, *table);
        return std::make_unique<SingleTable>(std::move(*table));
    }
};

Engine::Engine(std::filesystem::path cacheFolder, int threads) : impl_(std::make_unique<Impl>()) {
    impl_->cacheFolder = std::move(cacheFolder);
    impl_->threads = threads;
}

Engine::~Engine() = default;

bool Engine::Ready(RuleSet rules) const {
    if (!IsValidRuleSet(static_cast<int>(rules))) return false;
    return impl_->SlotOf(rules).table.load(std::memory_order_acquire) != nullptr;
}

bool Engine::Prepare(RuleSet rules, const ProgressFn& progress, std::stop_token stop) {
    Impl::Slot& slot = impl_->SlotOf(rules);
    std::unique_lock lock(slot.mutex);
    std::uint64_t seen = slot.progressTick;
    for (;;) {
        if (slot.table.load(std::memory_order_acquire) != nullptr) return true;
        if (!slot.computing) break;
        // Another caller computes this table: wait for it, showing its progress.
        slot.changed.wait(lock, stop,
                          [&] { return slot.table.load() != nullptr || !slot.computing || slot.progressTick != seen; });
        if (stop.stop_requested()) return false;
        if (slot.progressTick != seen) {
            seen = slot.progressTick;
            const double fraction = slot.progress;
            if (progress) {
                lock.unlock();
                progress(fraction);
                lock.lock();
            }
        }
    }
    slot.computing = true;
    lock.unlock();
    const ProgressFn relay = [&](double fraction) {
        {
            std::lock_guard guard(slot.mutex);
            slot.progress = fraction;
            ++slot.progressTick;
        }
        slot.changed.notify_all();
        if (progress) progress(fraction);
    };
    std::unique_ptr<RuleTable> table = impl_->Build(rules, relay, stop);
    lock.lock();
    slot.computing = false;
    const bool done = table != nullptr;
    if (done) {
        slot.owned = std::move(table);
        slot.table.store(slot.owned.get(), std::memory_order_release);
    }
    lock.unlock();
    slot.changed.notify_all();
    return done;
}

std::vector<Choice> Engine::Advise(const Position& position) const {
    const std::string problem = Validate(position);
    VELKARO_CHECK(problem.empty(), "Advise needs a valid position (Validate)");
    return impl_->TableOf(position.rules).Advise(position);
}

double Engine::Expected(const Position& position) const {
    const std::string problem = Validate(position);
    VELKARO_CHECK(problem.empty(), "Expected needs a valid position (Validate)");
    return impl_->TableOf(position.rules).Expected(position);
}

double Engine::StartValue(RuleSet rules) const { return impl_->TableOf(rules).Start(); }

namespace {

// Cards with at most this many free cells are followed exactly to their end (chance.cpp).
int ExactCellsOf(RuleSet rules) {
    switch (rules) {
        case RuleSet::Maxi:
        case RuleSet::Triple:
            return 3;
        default:
            return 4;
    }
}

// Triple cards played to measure the spread of a whole card (CalibrateTripleSpread).
constexpr int kTripleSpreadGames = 2000;

}  // namespace

int Engine::ChanceExactCells(RuleSet rules) { return ExactCellsOf(rules); }

bool Engine::PrepareChance(RuleSet rules, const ProgressFn& progress, std::stop_token stop) {
    Impl::Slot& slot = impl_->SlotOf(rules);
    if (slot.chance.load(std::memory_order_acquire) != nullptr) return true;
    // The table first, then the spreads: each half of the progress when both are computed.
    const bool tableCached = Ready(rules);
    // A table read from the cache tells 1.0 at once: nothing computed, nothing to show.
    const ProgressFn first = [&](double fraction) {
        if (progress && fraction < 1.0) progress(0.5 * fraction);
    };
    if (!Prepare(rules, first, stop)) return false;
    std::lock_guard lock(slot.chanceMutex);
    if (slot.chance.load(std::memory_order_acquire) != nullptr) return true;
    const RuleTable& table = impl_->TableOf(rules);
    const std::vector<const ColumnTable*> columns = table.Columns();
    std::vector<SpreadTable> spreads;
    // Under Triple the factors of the card's spread come after the column spreads, as one part more.
    const bool triple = rules == RuleSet::Triple;
    const double parts = static_cast<double>(columns.size()) + (triple ? 1 : 0);
    for (std::size_t m = 0; m < columns.size(); ++m) {
        const CardModel& card = columns[m]->Card();
        if (auto cached = ReadSpreadTable(impl_->cacheFolder, card)) {
            spreads.push_back(std::move(*cached));
            continue;
        }
        const double base = tableCached ? 0.0 : 0.5;
        const ProgressFn part = [&](double fraction) {
            if (progress) progress(base + (1 - base) * (static_cast<double>(m) + fraction) / parts);
        };
        auto spread = SpreadTable::Compute(card, impl_->threads, part, stop);
        if (!spread) return false;
        WriteSpreadTable(impl_->cacheFolder, *spread);
        spreads.push_back(std::move(*spread));
    }
    CardSpreadScales cardSpread;
    if (triple) {
        if (auto cached = ReadTripleSpread(impl_->cacheFolder)) {
            cardSpread = std::move(*cached);
        } else {
            const double base = tableCached ? 0.0 : 0.5;
            const ProgressFn part = [&](double fraction) {
                if (progress) progress(base + (1 - base) * (static_cast<double>(columns.size()) + fraction) / parts);
            };
            auto calibrated = CalibrateTripleSpread(table, spreads, kTripleSpreadGames, impl_->threads, part, stop);
            if (!calibrated) return false;
            WriteTripleSpread(impl_->cacheFolder, *calibrated);
            cardSpread = std::move(*calibrated);
        }
    }
    slot.ownedChance = std::make_unique<ChanceModel>(rules, table, columns, std::move(spreads), ExactCellsOf(rules),
                                                     std::move(cardSpread));
    slot.chance.store(slot.ownedChance.get(), std::memory_order_release);
    if (progress) progress(1.0);
    return true;
}

bool Engine::ChanceReady(RuleSet rules) const {
    if (!IsValidRuleSet(static_cast<int>(rules))) return false;
    return impl_->SlotOf(rules).chance.load(std::memory_order_acquire) != nullptr;
}

namespace {

const ChanceModel& ChanceOf(const std::atomic<const ChanceModel*>& slot) {
    const ChanceModel* model = slot.load(std::memory_order_acquire);
    VELKARO_CHECK(model != nullptr, "the chance of the rule set is prepared (Engine::PrepareChance)");
    return *model;
}

void CheckSeats(const std::vector<Position>& seats, std::size_t onTurn) {
    VELKARO_CHECK(!seats.empty() && onTurn < seats.size(), "a seat on turn among the seats");
    for (std::size_t i = 0; i < seats.size(); ++i) {
        Position seat = seats[i];
        if (i != onTurn) seat.throwsLeft = 3;  // the dice of a seat not on turn are not looked at
        VELKARO_CHECK(seat.rules == seats.front().rules, "every seat plays the same rule set");
        VELKARO_CHECK(ValidateSeat(seat).empty(), "every seat's card is valid (ValidateSeat)");
    }
}

std::vector<PointsDistribution> FinalTotals(const ChanceModel& model, const std::vector<Position>& seats,
                                            std::size_t onTurn) {
    std::vector<PointsDistribution> totals;
    for (std::size_t i = 0; i < seats.size(); ++i) {
        Position p = seats[i];
        if (i != onTurn) p.throwsLeft = 3;
        totals.push_back(model.FinalTotal(p));
    }
    return totals;
}

// The final totals of every seat but the one on turn, their dice not looked at.
std::vector<PointsDistribution> OthersFinalTotals(const ChanceModel& model, const std::vector<Position>& seats,
                                                  std::size_t onTurn) {
    std::vector<PointsDistribution> others;
    for (std::size_t i = 0; i < seats.size(); ++i) {
        if (i == onTurn) continue;
        Position p = seats[i];
        p.throwsLeft = 3;
        others.push_back(model.FinalTotal(p));
    }
    return others;
}

}  // namespace

std::vector<double> Engine::ChancesToWin(const std::vector<Position>& seats, std::size_t onTurn) const {
    CheckSeats(seats, onTurn);
    const ChanceModel& model = ChanceOf(impl_->SlotOf(seats.front().rules).chance);
    return WinChances(FinalTotals(model, seats, onTurn));
}

std::vector<Choice> Engine::AdviseToWin(const std::vector<Position>& seats, std::size_t onTurn) const {
    CheckSeats(seats, onTurn);
    VELKARO_CHECK(Validate(seats[onTurn]).empty(), "the seat on turn has a free cell");
    const ChanceModel& model = ChanceOf(impl_->SlotOf(seats.front().rules).chance);
    return model.ChoicesToWin(seats[onTurn], OthersFinalTotals(model, seats, onTurn));
}

std::vector<Choice> Engine::PlanTurnToWin(const std::vector<Position>& seats, std::size_t onTurn) const {
    CheckSeats(seats, onTurn);
    VELKARO_CHECK(Validate(seats[onTurn]).empty(), "the seat on turn has a free cell");
    const ChanceModel& model = ChanceOf(impl_->SlotOf(seats.front().rules).chance);
    return model.TurnToWin(seats[onTurn], OthersFinalTotals(model, seats, onTurn));
}

}  // namespace velkaro::strategy
