// Triple: three columns of fifteen cells, one booking a turn in any column. The exact problem
// (45 cells, three upper sums) is out of reach, so the engine plays a policy.
//
// Each column m on its own is a single-column card (the Triple values and bonus steps of
// column m), solved exactly: V_m(free cells, upper sum). Playing the columns one after the
// other, each with its own exact policy, scores V_1 + V_2 + V_3 on average from any position:
// the "column by column" policy. The engine's policy looks one turn ahead exactly over that
// estimate: every keep and every booking of this turn is valued as the points of the booking
// plus the sum of the three column values after it. By the policy improvement argument it
// scores at least as much as column by column, and more, because it picks the column after
// seeing the dice.
//
// Its values (Advise, Expected, StartValue) are that one-turn estimate plus a calibration: the
// one-turn estimate leaves out what the later turns' free choice of column will gain, which is
// large (about 250 points over a game). So the policy plays a fixed set of games against
// itself once (seeded, hence the same on every run) and records, per number of free cells n,
// the mean of (points still to come) - (sum of the column values) at a turn start: gain(n).
// Every value of a turn with n free cells adds gain(n - 1). This is the same for every choice
// of a turn, so it changes no decision; it only makes the values estimates of this policy's
// own mean rather than of column by column's. The calibration is cached like a table.

#include "strategy/triple_policy.h"

#include <atomic>
#include <cmath>
#include <mutex>
#include <optional>
#include <thread>

#include "game/checked_array.h"
#include "strategy/cache.h"
#include "strategy/column_table.h"
#include "strategy/simulation.h"
#include "strategy/solver.h"

namespace velkaro::strategy {
namespace {

class TriplePolicy final : public RuleTable {
public:
    static constexpr int kCells = kTripleColumns * kTripleCategoryRows;
    using Gains = std::array<double, kCells + 1>;  // gain[n] for n = 0..45 free cells

    explicit TriplePolicy(std::vector<ColumnTable> columns) : columns_(std::move(columns)) { SetGains({}); }

    void SetGains(const Gains& gains) {
        gains_ = gains;
        Position start;
        start.rules = RuleSet::Triple;
        for (auto& column : start.free)
            for (int row = 0; row < kTripleCategoryRows; ++row)
                column[static_cast<std::size_t>(CategoryOfTripleRow(row))] = true;
        start_ = Expected(start);
    }

    // The sum of the column values of a position.
    double Base(const Position& p) const {
        double base = 0;
        for (int m = 1; m <= kTripleColumns; ++m) {
            const ColumnTable& t = columns_[static_cast<std::size_t>(m - 1)];
            base += t.Value(t.MaskOf(p, m), p.upperSum[static_cast<std::size_t>(m - 1)]);
        }
        return base;
    }

    std::vector<Choice> Advise(const Position& p) const override {
        if (p.throwsLeft >= 3) return {};
        const Turn turn = TurnOf(p);
        std::vector<Choice> choices;
        if (p.throwsLeft > 0) {
            // The keeps, valued as in a single column, from the same turn values.
            const std::vector<double>& keep = p.throwsLeft >= 2 ? turn.values.keep2 : turn.values.keep1;
            const DiceSpace& ds = DiceSpace::Of(5);
            ForEachKeep(p.dice, [&](const DiceCounts& k) {
                Choice c;
                c.keep = k;
                c.value = p.pointsBooked + (turn.base + keep[static_cast<std::size_t>(ds.IndexOf(k))]) + turn.later;
                choices.push_back(c);
            });
        }
        const int roll = DiceSpace::Of(5).IndexOf(p.dice);
        for (const Term& term : turn.terms) {
            const ColumnTable& t = columns_[static_cast<std::size_t>(term.column - 1)];
            Choice c;
            c.kind = Choice::Kind::Book;
            c.cell = {t.Card().categories[static_cast<std::size_t>(term.cell)], term.column};
            c.points = t.Card().Points(roll, term.cell);
            c.value = p.pointsBooked + (turn.base + Gain(term, roll, p.dice)) + turn.later;
            choices.push_back(c);
        }
        SortChoices(choices);
        return choices;
    }

    double Expected(const Position& p) const override {
        const Turn turn = TurnOf(p);
        if (p.throwsLeft >= 3) return p.pointsBooked + (turn.base + turn.values.start) + turn.later;
        const auto r = static_cast<std::size_t>(DiceSpace::Of(5).IndexOf(p.dice));
        const TurnValues& v = turn.values;
        const double best = p.throwsLeft == 0 ? v.book[r] : p.throwsLeft == 1 ? v.best1[r] : v.best2[r];
        return p.pointsBooked + (turn.base + best) + turn.later;
    }

    double Start() const override { return start_; }

    std::vector<const ColumnTable*> Columns() const override {
        std::vector<const ColumnTable*> columns;
        for (const ColumnTable& t : columns_) columns.push_back(&t);
        return columns;
    }

    std::vector<Choice> ColumnByColumn(const Position& p) const {
        int m = kTripleColumns;
        while (m > 1 && columns_[static_cast<std::size_t>(m - 1)].MaskOf(p, m) == 0) --m;
        double others = 0;
        for (int c = 1; c <= kTripleColumns; ++c) {
            const ColumnTable& t = columns_[static_cast<std::size_t>(c - 1)];
            if (c != m) others += t.Value(t.MaskOf(p, c), p.upperSum[static_cast<std::size_t>(c - 1)]);
        }
        const ColumnTable& t = columns_[static_cast<std::size_t>(m - 1)];
        std::vector<Choice> choices =
            t.Choices(t.MaskOf(p, m), p.upperSum[static_cast<std::size_t>(m - 1)], p.throwsLeft, p.dice, m);
        for (Choice& c : choices) c.value += p.pointsBooked + others;
        SortChoices(choices);
        return choices;
    }

private:
    // What a free cell adds besides its points: for a lower cell the change of its column's
    // value; for an upper cell, per count of its face, points, bonus and that change.
    struct Term {
        int column;
        int cell;
        int face;
        std::array<double, 6> gain;
    };

    struct Turn {
        std::array<std::uint32_t, kTripleColumns> mask{};
        std::array<int, kTripleColumns> upper{};
        std::array<double, kTripleColumns> value{};
        double base = 0;          // the sum of the column values
        double later = 0;         // the calibrated gain of the turns after this one
        std::vector<Term> terms;  // the free cells
        TurnValues values;        // relative to base
    };

    // Points and bonus of booking a cell with a roll, plus the change of its column's value.
    double Gain(const Term& term, int roll, const DiceCounts& counts) const {
        if (term.face != 0) return term.gain[static_cast<std::size_t>(counts[static_cast<std::size_t>(term.face)])];
        return columns_[static_cast<std::size_t>(term.column - 1)].Card().Points(roll, term.cell) + term.gain[0];
    }

    Turn TurnOf(const Position& p) const {
        Turn turn;
        for (int m = 1; m <= kTripleColumns; ++m) {
            const auto mi = static_cast<std::size_t>(m - 1);
            const ColumnTable& t = columns_[mi];
            turn.mask[mi] = t.MaskOf(p, m);
            turn.upper[mi] = t.Capped(p.upperSum[mi]);
            turn.value[mi] = t.Value(turn.mask[mi], turn.upper[mi]);
            turn.base += turn.value[mi];
        }
        std::vector<Term>& terms = turn.terms;
        for (int m = 1; m <= kTripleColumns; ++m) {
            const auto mi = static_cast<std::size_t>(m - 1);
            const ColumnTable& t = columns_[mi];
            for (int i = 0; i < t.Card().Cells(); ++i) {
                if (!(turn.mask[mi] >> i & 1)) continue;
                Term term{m, i, t.Card().face[static_cast<std::size_t>(i)], {}};
                const std::uint32_t after = turn.mask[mi] & ~(std::uint32_t{1} << i);
                if (term.face == 0) {
                    term.gain[0] = t.Value(after, turn.upper[mi]) - turn.value[mi];
                } else {
                    for (int k = 0; k <= 5; ++k) {
                        const int points = term.face * k * m;
                        const int u = t.Capped(turn.upper[mi] + points);
                        const int gain = points + t.Card().bonus[static_cast<std::size_t>(u)] -
                                         t.Card().bonus[static_cast<std::size_t>(turn.upper[mi])];
                        term.gain[static_cast<std::size_t>(k)] = gain + t.Value(after, u) - turn.value[mi];
                    }
                }
                terms.push_back(term);
            }
        }
        turn.later = gains_[terms.empty() ? 0 : terms.size() - 1];
        const DiceSpace& ds = DiceSpace::Of(5);
        std::vector<double> book(static_cast<std::size_t>(ds.KeepCount()), kNone);
        for (int r = ds.FirstRoll(); r < ds.KeepCount(); ++r) {
            double& best = book[static_cast<std::size_t>(r)];
            const DiceCounts& counts = ds.Counts(r);
            for (const Term& term : terms) best = std::max(best, Gain(term, r, counts));
        }
        turn.values = EvaluateTurnFromBook(5, std::move(book));
        return turn;
    }

    std::vector<ColumnTable> columns_;
    Gains gains_{};
    double start_ = 0;
};

}  // namespace

std::vector<Choice> ColumnByColumnChoices(const RuleTable& triple, const Position& position) {
    const auto* policy = dynamic_cast<const TriplePolicy*>(&triple);
    VELKARO_CHECK(policy != nullptr, "a Triple policy");
    return policy->ColumnByColumn(position);
}

namespace {

constexpr int kCalibrationGames = 400;
constexpr double kCalibrationScale = 64;

// gain(n) from kCalibrationGames games of the policy; nothing when `stop` was requested.
std::optional<TriplePolicy::Gains> Calibrate(const TriplePolicy& policy, int threads, const ProgressFn& progress,
                                             const std::stop_token& stop) {
    struct Record {
        int free;
        double known;  // points booked plus the sum of the column values
    };
    std::vector<std::vector<Record>> records(kCalibrationGames);
    std::vector<int> finals(kCalibrationGames);
    std::atomic<int> next{0};
    std::atomic<int> done{0};
    std::mutex progressMutex;
    auto work = [&] {
        for (int g; !stop.stop_requested() && (g = next.fetch_add(1)) < kCalibrationGames;) {
            std::vector<Record>& mine = records[static_cast<std::size_t>(g)];
            const Policy play = [&](const Position& p) {
                if (p.throwsLeft == 2) {
                    int free = 0;
                    for (const auto& column : p.free)
                        for (bool f : column) free += f ? 1 : 0;
                    mine.push_back({free, p.pointsBooked + policy.Base(p)});
                }
                return policy.Advise(p).front();
            };
            finals[static_cast<std::size_t>(g)] =
                PlayCard(RuleSet::Triple, play, 0x7e1b1e0000ULL + static_cast<std::uint64_t>(g));
            const int count = ++done;
            if (progress) {
                std::lock_guard lock(progressMutex);
                progress(static_cast<double>(count) / kCalibrationGames);
            }
        }
    };
    {
        std::vector<std::jthread> pool;
        for (int t = 1; t < WorkerCount(threads); ++t) pool.emplace_back(work);
        work();
    }
    if (stop.stop_requested()) return std::nullopt;
    TriplePolicy::Gains sum{};
    std::array<int, TriplePolicy::kCells + 1> count{};
    for (int g = 0; g < kCalibrationGames; ++g) {
        for (const Record& r : records[static_cast<std::size_t>(g)]) {
            sum[static_cast<std::size_t>(r.free)] += finals[static_cast<std::size_t>(g)] - r.known;
            ++count[static_cast<std::size_t>(r.free)];
        }
    }
    TriplePolicy::Gains gains{};
    for (std::size_t n = 1; n < gains.size(); ++n) gains[n] = count[n] > 0 ? std::max(0.0, sum[n] / count[n]) : 0;
    return gains;
}

}  // namespace

std::unique_ptr<RuleTable> MakeTriplePolicy(std::vector<ColumnTable> columns) {
    VELKARO_CHECK(columns.size() == kTripleColumns, "three columns");
    for (int m = 1; m <= kTripleColumns; ++m)
        VELKARO_CHECK(columns[static_cast<std::size_t>(m - 1)].Card().rules == RuleSet::Triple &&
                          columns[static_cast<std::size_t>(m - 1)].Card().column == m,
                      "the Triple columns in order");
    return std::make_unique<TriplePolicy>(std::move(columns));
}

std::unique_ptr<RuleTable> MakeTriplePolicy(const std::filesystem::path& cacheFolder, int threads,
                                            const ProgressFn& progress, std::stop_token stop) {
    // The column solves take about nine tenths of the time, the calibration the rest.
    constexpr double kSolvePart = 0.9;
    std::vector<ColumnTable> columns;
    for (int m = 1; m <= kTripleColumns; ++m) {
        const CardModel card = MakeCard(RuleSet::Triple, m);
        const ProgressFn part = [&](double fraction) {
            if (progress) progress(kSolvePart * (m - 1 + fraction) / kTripleColumns);
        };
        // A column read from the cache reports no progress: progress tells of a computation.
        if (auto cached = ReadColumnTable(cacheFolder, card)) {
            columns.push_back(std::move(*cached));
            continue;
        }
        auto table = ColumnTable::Compute(card, threads, part, stop);
        if (!table) return nullptr;
        columns.push_back(std::move(*table));
        WriteColumnTable(cacheFolder, columns.back());
    }
    auto policy = std::make_unique<TriplePolicy>(std::move(columns));
    TriplePolicy::Gains gains{};
    if (auto cached = ReadStoredValues(cacheFolder, RuleSet::Triple, 0, gains.size(), 1);
        cached && cached->scales[0] == kCalibrationScale) {
        for (std::size_t n = 0; n < gains.size(); ++n) gains[n] = cached->values[n] / kCalibrationScale;
    } else {
        const ProgressFn part = [&](double fraction) {
            if (progress) progress(kSolvePart + (1 - kSolvePart) * fraction);
        };
        auto calibrated = Calibrate(*policy, threads, part, stop);
        if (!calibrated) return nullptr;
        gains = *calibrated;
        StoredValues stored{RuleSet::Triple, 0, 0, {kCalibrationScale}, {}};
        for (double g : gains)
            stored.values.push_back(static_cast<std::uint16_t>(std::min(65535L, std::lround(g * kCalibrationScale))));
        for (std::size_t n = 0; n < gains.size(); ++n) gains[n] = stored.values[n] / kCalibrationScale;
        WriteStoredValues(cacheFolder, stored);
    }
    policy->SetGains(gains);
    if (progress) progress(1.0);
    return policy;
}

}  // namespace velkaro::strategy
