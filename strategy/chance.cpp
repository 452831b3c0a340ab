// Method.
//
// What a card will still score is a distribution over points, under the play of the expert
// (Engine::Advise's best choice: the highest expected total). One turn is followed exactly: the
// chance of every roll after the first throw, the expert's keep or booking for each roll at
// each throw (from the same values that Advise compares), the chance of every roll after each
// throw of the kept dice, and so the chance of every booking the turn ends with and of the
// card after it. The distribution of a turn's start is the mixture, over those bookings, of
// the distribution of the card after each, shifted by the points (and bonus) booked.
//
// A card with at most `exactCells` free cells is followed so to its end: its distribution is
// exact (up to the rounding of the values that decide the choices, 0.004 points). A card with
// more free cells has its own turn followed exactly, and the cards after that turn are taken
// as normal distributions, of the expected points still to come (the engine's table) and
// their standard deviation under the same play (the spread tables, spread.h), discretised to
// whole points. Under Triple the variance is that of the three columns each played on its own
// times a factor per number of free cells measured on self-played cards (spread.h): the free
// choice of column and the estimate of the mean (the policy's, not exact) both make it differ
// from the columns' own. Turn-start distributions are cached (mutex-guarded), so the cards of
// the seats not on turn cost nothing after their first question.
//
// The seats' futures are independent given their cards, so the chance that seat i finishes
// first (a tie of m seats giving 1/m to each) is the sum over its totals t of P(T_i = t) times
// the expectation, over the others, of [every other total <= t] / (1 + number equal to t):
// the coefficients of the product over the others of (P(T_j < t) + P(T_j = t) x), each
// coefficient of x^m divided by m + 1.

#include "strategy/chance.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "game/category_values.h"
#include "game/checked_array.h"
#include "strategy/dice_space.h"
#include "strategy/solver.h"

namespace velkaro::strategy {
namespace {

// Probabilities below this at either end of a distribution are dropped.
constexpr double kNegligible = 1e-13;
// A keep must be worth this much more than the options with more dice to be chosen over them,
// as Advise compares values after rounding to 9 decimals.
constexpr double kTie = 1e-9;

// Per roll, its sub-multisets other than itself, most dice first.
const std::vector<std::vector<int>>& SubKeeps(int dice) {
    static const auto make = [](int n) {
        const DiceSpace& ds = DiceSpace::Of(n);
        std::vector<std::vector<int>> subs(static_cast<std::size_t>(ds.KeepCount()));
        for (int r = ds.FirstRoll(); r < ds.KeepCount(); ++r) {
            std::vector<int>& list = subs[static_cast<std::size_t>(r)];
            ForEachKeep(ds.Counts(r), [&](const DiceCounts& k) {
                const int index = ds.IndexOf(k);
                if (index != r) list.push_back(index);
            });
            std::stable_sort(list.begin(), list.end(), [&](int a, int b) { return ds.Size(a) > ds.Size(b); });
        }
        return subs;
    };
    static const std::vector<std::vector<int>> five = make(5);
    static const std::vector<std::vector<int>> six = make(6);
    return dice == 5 ? five : six;
}

// Spreads the mass of every keep short of a roll over the rolls its throw gives.
void Throw(const DiceSpace& ds, std::vector<double>& mass) {
    for (int k = 0; k < ds.FirstRoll(); ++k) {
        const double m = mass[static_cast<std::size_t>(k)];
        if (m == 0) continue;
        mass[static_cast<std::size_t>(k)] = 0;
        for (int f = 1; f <= 6; ++f) mass[static_cast<std::size_t>(ds.Up(k, f))] += m / 6;
    }
}

void Trim(PointsDistribution& d) {
    std::size_t begin = 0;
    std::size_t end = d.p.size();
    while (begin < end && d.p[begin] < kNegligible) ++begin;
    while (end > begin && d.p[end - 1] < kNegligible) --end;
    if (begin == end) {
        d.p.assign(1, 1.0);
        return;
    }
    d.first += static_cast<int>(begin);
    d.p = std::vector<double>(d.p.begin() + static_cast<std::ptrdiff_t>(begin),
                              d.p.begin() + static_cast<std::ptrdiff_t>(end));
}

PointsDistribution Point(int points) { return {points, {1.0}}; }

// g(t) for t = lo..hi: the expected share of the win of a total t against `others`.
std::vector<double> WinWeights(const std::vector<const PointsDistribution*>& others, int lo, int hi) {
    std::vector<double> g(static_cast<std::size_t>(hi - lo + 1), 0.0);
    std::vector<std::vector<double>> below(others.size());
    for (std::size_t j = 0; j < others.size(); ++j) {
        const PointsDistribution& d = *others[j];
        std::vector<double>& b = below[j];
        b.assign(d.p.size() + 1, 0.0);
        for (std::size_t i = 0; i < d.p.size(); ++i) b[i + 1] = b[i] + d.p[i];
    }
    std::vector<double> poly(others.size() + 1);
    for (int t = lo; t <= hi; ++t) {
        std::fill(poly.begin(), poly.end(), 0.0);
        poly[0] = 1;
        std::size_t degree = 0;
        bool none = false;
        for (std::size_t j = 0; j < others.size() && !none; ++j) {
            const PointsDistribution& d = *others[j];
            const int i = t - d.first;
            const double less = i <= 0                              ? 0.0
                                : i >= static_cast<int>(d.p.size()) ? 1.0
                                                                    : below[j][static_cast<std::size_t>(i)];
            const double equal = i < 0 || i >= static_cast<int>(d.p.size()) ? 0.0 : d.p[static_cast<std::size_t>(i)];
            if (less == 0 && equal == 0) {
                none = true;
                break;
            }
            ++degree;
            for (std::size_t m = degree; m > 0; --m) poly[m] = poly[m] * less + poly[m - 1] * equal;
            poly[0] *= less;
        }
        if (none) continue;
        double share = 0;
        for (std::size_t m = 0; m <= degree; ++m) share += poly[m] / static_cast<double>(m + 1);
        g[static_cast<std::size_t>(t - lo)] = share;
    }
    return g;
}

double ChanceAgainst(const PointsDistribution& own, const std::vector<const PointsDistribution*>& others) {
    const int lo = own.first;
    const int hi = own.first + static_cast<int>(own.p.size()) - 1;
    const std::vector<double> g = WinWeights(others, lo, hi);
    double chance = 0;
    for (std::size_t i = 0; i < own.p.size(); ++i) chance += own.p[i] * g[i];
    return chance;
}

}  // namespace

double PointsDistribution::Mean() const {
    double sum = 0;
    for (std::size_t i = 0; i < p.size(); ++i) sum += p[i] * (first + static_cast<double>(i));
    return sum;
}

std::vector<double> WinChances(const std::vector<PointsDistribution>& totals) {
    std::vector<double> chances;
    for (std::size_t i = 0; i < totals.size(); ++i) {
        std::vector<const PointsDistribution*> others;
        for (std::size_t j = 0; j < totals.size(); ++j)
            if (j != i) others.push_back(&totals[j]);
        chances.push_back(others.empty() ? 1.0 : ChanceAgainst(totals[i], others));
    }
    return chances;
}

std::string ValidateSeat(const Position& position) {
    std::string problem = Validate(position);
    if (problem != "the card has no free cell") return problem;
    // A finished card: everything else must still hold, which Validate checks once a cell is
    // free; a free Chance in column 1 stands in for the check.
    Position probe = position;
    probe.free[0][static_cast<std::size_t>(Category::Chance)] = true;
    probe.throwsLeft = 3;
    return Validate(probe);
}

// One free cell of a turn: what booking it gives, per count of its face for an upper cell.
struct ChanceModel::Term {
    int column = 1;
    int cell = 0;
    int face = 0;
    std::uint32_t after = 0;                     // the column's free mask after the booking
    std::array<double, kMaxDice + 1> value{};    // gain plus the change of the column's value
    std::array<int, kMaxDice + 1> gain{};        // upper: points plus bonus, per count
    std::array<int, kMaxDice + 1> upperAfter{};  // upper: the capped upper sum after, per count
};

struct ChanceModel::Turn {
    State state;
    std::vector<Term> terms;
    std::vector<double> book;   // per roll: the best booking's value
    std::vector<int> bookTerm;  // per roll: its term
    TurnValues values;
};

// Where a turn ends: per term (and count of its face), the chance of each gain.
struct ChanceModel::Outcomes {
    struct Entry {
        State next;
        int gainFirst = 0;
        std::vector<double> gains;
    };
    std::vector<Entry> entries;
    std::vector<int> slot;  // term x (kMaxDice + 2): the entry, or -1
};

std::size_t ChanceModel::StateHash::operator()(const State& s) const {
    std::uint64_t h = 0xcbf29ce484222325ULL;
    for (std::size_t m = 0; m < kTripleColumns; ++m) {
        h = (h ^ s.mask[m]) * 0x100000001b3ULL;
        h = (h ^ static_cast<std::uint64_t>(s.upper[m])) * 0x100000001b3ULL;
    }
    return static_cast<std::size_t>(h ^ (h >> 31));
}

ChanceModel::ChanceModel(RuleSet rules, const RuleTable& table, std::vector<const ColumnTable*> columns,
                         std::vector<SpreadTable> spreads, int exactCells, CardSpreadScales cardSpread)
    : rules_(rules),
      table_(table),
      columns_(std::move(columns)),
      spreads_(std::move(spreads)),
      exactCells_(exactCells),
      cardSpread_(std::move(cardSpread)) {
    VELKARO_CHECK(columns_.size() == static_cast<std::size_t>(InfoOf(rules).columns), "a table per column");
    VELKARO_CHECK(spreads_.size() == columns_.size(), "a spread per column");
}

ChanceModel::~ChanceModel() = default;

ChanceModel::State ChanceModel::StateOf(const Position& p) const {
    State s;
    for (std::size_t m = 0; m < columns_.size(); ++m) {
        s.mask[m] = columns_[m]->MaskOf(p, static_cast<int>(m) + 1);
        s.upper[m] = columns_[m]->Capped(p.upperSum[m]);
    }
    return s;
}

int ChanceModel::FreeCells(const State& s) const {
    int n = 0;
    for (std::uint32_t mask : s.mask) n += std::popcount(mask);
    return n;
}

ChanceModel::Turn ChanceModel::TurnOf(const State& s) const {
    Turn turn;
    turn.state = s;
    const int dice = InfoOf(rules_).diceCount;
    for (std::size_t m = 0; m < columns_.size(); ++m) {
        const ColumnTable& t = *columns_[m];
        const CardModel& card = t.Card();
        const double before = t.Value(s.mask[m], s.upper[m]);
        for (int i = 0; i < card.Cells(); ++i) {
            if (!(s.mask[m] >> i & 1)) continue;
            Term term;
            term.column = static_cast<int>(m) + 1;
            term.cell = i;
            term.face = card.face[static_cast<std::size_t>(i)];
            term.after = s.mask[m] & ~(std::uint32_t{1} << i);
            if (term.face == 0) {
                term.value[0] = t.Value(term.after, s.upper[m]) - before;
            } else {
                for (int k = 0; k <= dice; ++k) {
                    const int points = term.face * k * card.column;
                    const int u = t.Capped(s.upper[m] + points);
                    const auto ki = static_cast<std::size_t>(k);
                    term.gain[ki] = points + card.bonus[static_cast<std::size_t>(u)] -
                                    card.bonus[static_cast<std::size_t>(s.upper[m])];
                    term.upperAfter[ki] = u;
                    term.value[ki] = term.gain[ki] + t.Value(term.after, u) - before;
                }
            }
            turn.terms.push_back(term);
        }
    }
    const DiceSpace& ds = DiceSpace::Of(dice);
    turn.book.assign(static_cast<std::size_t>(ds.KeepCount()), kNone);
    turn.bookTerm.assign(static_cast<std::size_t>(ds.KeepCount()), -1);
    for (int r = ds.FirstRoll(); r < ds.KeepCount(); ++r) {
        const DiceCounts& counts = ds.Counts(r);
        for (std::size_t i = 0; i < turn.terms.size(); ++i) {
            const Term& term = turn.terms[i];
            const double v =
                term.face != 0
                    ? term.value[static_cast<std::size_t>(counts[static_cast<std::size_t>(term.face)])]
                    : columns_[static_cast<std::size_t>(term.column - 1)]->Card().Points(r, term.cell) + term.value[0];
            if (v > turn.book[static_cast<std::size_t>(r)]) {
                turn.book[static_cast<std::size_t>(r)] = v;
                turn.bookTerm[static_cast<std::size_t>(r)] = static_cast<int>(i);
            }
        }
    }
    turn.values = EvaluateTurnFromBook(dice, turn.book);
    return turn;
}

namespace {

// The expert's play of the rest of a turn: `mass` holds the chance of each roll showing with
// `throwsLeft` throws left; on return `booked` holds the chance of each roll being booked.
template <typename TurnT>
void PlayOut(const TurnT& turn, const DiceSpace& ds, int throwsLeft, std::vector<double> mass,
             std::vector<double>& booked) {
    const auto& subs = SubKeeps(ds.Dice());
    booked.assign(static_cast<std::size_t>(ds.KeepCount()), 0.0);
    for (int t = throwsLeft; t > 0; --t) {
        const std::vector<double>& keep = t >= 2 ? turn.values.keep2 : turn.values.keep1;
        std::vector<double> next(static_cast<std::size_t>(ds.KeepCount()), 0.0);
        for (int r = ds.FirstRoll(); r < ds.KeepCount(); ++r) {
            const double m = mass[static_cast<std::size_t>(r)];
            if (m == 0) continue;
            double best = turn.book[static_cast<std::size_t>(r)];
            int choice = -1;
            for (int k : subs[static_cast<std::size_t>(r)])
                if (keep[static_cast<std::size_t>(k)] > best + kTie) {
                    best = keep[static_cast<std::size_t>(k)];
                    choice = k;
                }
            if (choice < 0)
                booked[static_cast<std::size_t>(r)] += m;
            else
                next[static_cast<std::size_t>(choice)] += m;
        }
        Throw(ds, next);
        mass = std::move(next);
    }
    for (int r = ds.FirstRoll(); r < ds.KeepCount(); ++r)
        booked[static_cast<std::size_t>(r)] += mass[static_cast<std::size_t>(r)];
}

}  // namespace

std::shared_ptr<const PointsDistribution> ChanceModel::Cached(Cache& cache, const State& state) const {
    std::lock_guard lock(mutex_);
    const auto it = cache.find(state);
    return it == cache.end() ? nullptr : it->second;
}

void ChanceModel::Keep(Cache& cache, const State& state, std::shared_ptr<const PointsDistribution> d) const {
    // A bound on what is kept, about 24 MiB of points: past it both caches start again (the
    // states of the game under way come back at once).
    constexpr std::size_t kMostPoints = 3'000'000;
    std::lock_guard lock(mutex_);
    if (cachedPoints_ + d->p.size() > kMostPoints) {
        remaining_.clear();
        normal_.clear();
        cachedPoints_ = 0;
    }
    cachedPoints_ += d->p.size() + 8;  // and what the entry itself takes, roughly
    cache.emplace(state, std::move(d));
}

std::size_t ChanceModel::CachedStates() const {
    std::lock_guard lock(mutex_);
    return remaining_.size() + normal_.size();
}

std::size_t ChanceModel::CachedPoints() const {
    std::lock_guard lock(mutex_);
    return cachedPoints_;
}

std::shared_ptr<const PointsDistribution> ChanceModel::Normal(const State& state) const {
    if (auto cached = Cached(normal_, state)) return cached;
    double mean = 0;
    double variance = 0;
    if (rules_ == RuleSet::Triple) {
        Position p;
        p.rules = rules_;
        for (std::size_t m = 0; m < columns_.size(); ++m) {
            const CardModel& card = columns_[m]->Card();
            for (int i = 0; i < card.Cells(); ++i)
                if (state.mask[m] >> i & 1)
                    p.free[m][static_cast<std::size_t>(card.categories[static_cast<std::size_t>(i)])] = true;
            p.upperSum[m] = state.upper[m];
        }
        mean = table_.Expected(p);
    }
    for (std::size_t m = 0; m < columns_.size(); ++m) {
        if (rules_ != RuleSet::Triple) mean += columns_[m]->Value(state.mask[m], state.upper[m]);
        const double d = spreads_[m].Deviation(state.mask[m], state.upper[m]);
        variance += d * d;
    }
    if (const auto n = static_cast<std::size_t>(FreeCells(state)); n < cardSpread_.size()) variance *= cardSpread_[n];
    const double sigma = std::sqrt(variance);
    auto d = std::make_shared<PointsDistribution>();
    if (sigma < 0.05) {
        *d = Point(static_cast<int>(std::lround(mean)));
    } else {
        const int lo = std::max(0, static_cast<int>(std::floor(mean - 7 * sigma)));
        const int hi = static_cast<int>(std::ceil(mean + 7 * sigma));
        d->first = lo;
        d->p.resize(static_cast<std::size_t>(hi - lo + 1));
        const double scale = 1 / (sigma * std::sqrt(2.0));
        auto cdf = [&](double x) { return 0.5 * std::erfc(-(x - mean) * scale); };
        double previous = 0;  // everything below lo counts to lo
        double sum = 0;
        for (int t = lo; t <= hi; ++t) {
            const double upTo = t == hi ? 1.0 : cdf(t + 0.5);
            d->p[static_cast<std::size_t>(t - lo)] = upTo - previous;
            sum += upTo - previous;
            previous = upTo;
        }
        for (double& x : d->p) x /= sum;
        Trim(*d);
    }
    Keep(normal_, state, d);
    return d;
}

std::shared_ptr<const PointsDistribution> ChanceModel::After(const State& state) const {
    const int free = FreeCells(state);
    if (free == 0) return std::make_shared<PointsDistribution>(Point(0));
    if (free <= exactCells_) return Remaining(state);
    return Normal(state);
}

PointsDistribution ChanceModel::Mix(const Turn&, const Outcomes& outcomes) const {
    struct Part {
        const Outcomes::Entry* entry;
        std::shared_ptr<const PointsDistribution> after;
    };
    std::vector<Part> parts;
    int lo = 1 << 30;
    int hi = -(1 << 30);
    for (const Outcomes::Entry& e : outcomes.entries) {
        Part part{&e, After(e.next)};
        lo = std::min(lo, e.gainFirst + part.after->first);
        hi = std::max(hi, e.gainFirst + static_cast<int>(e.gains.size()) - 1 + part.after->first +
                              static_cast<int>(part.after->p.size()) - 1);
        parts.push_back(std::move(part));
    }
    PointsDistribution d;
    if (parts.empty()) return Point(0);
    d.first = lo;
    d.p.assign(static_cast<std::size_t>(hi - lo + 1), 0.0);
    for (const Part& part : parts) {
        const std::vector<double>& a = part.after->p;
        for (std::size_t g = 0; g < part.entry->gains.size(); ++g) {
            const double q = part.entry->gains[g];
            if (q == 0) continue;
            double* out =
                &d.p[static_cast<std::size_t>(part.entry->gainFirst + static_cast<int>(g) + part.after->first - lo)];
            for (std::size_t i = 0; i < a.size(); ++i) out[i] += q * a[i];
        }
    }
    Trim(d);
    return d;
}

namespace {

// The outcomes of a turn from the chance of each roll being booked.
template <typename Model, typename TurnT, typename OutcomesT>
void Gather(const Model& columns, const TurnT& turn, const DiceSpace& ds, const std::vector<double>& booked,
            OutcomesT& outcomes) {
    constexpr int kSlots = kMaxDice + 2;
    outcomes.slot.assign(turn.terms.size() * kSlots, -1);
    for (int r = ds.FirstRoll(); r < ds.KeepCount(); ++r) {
        const double m = booked[static_cast<std::size_t>(r)];
        if (m == 0) continue;
        const int ti = turn.bookTerm[static_cast<std::size_t>(r)];
        const auto& term = turn.terms[static_cast<std::size_t>(ti)];
        const auto column = static_cast<std::size_t>(term.column - 1);
        int gain = 0;
        int count = kSlots - 1;
        if (term.face != 0) {
            count = ds.Counts(r)[static_cast<std::size_t>(term.face)];
            gain = term.gain[static_cast<std::size_t>(count)];
        } else {
            gain = columns[column]->Card().Points(r, term.cell);
        }
        int& slot = outcomes.slot[static_cast<std::size_t>(ti * kSlots + count)];
        if (slot < 0) {
            slot = static_cast<int>(outcomes.entries.size());
            auto& e = outcomes.entries.emplace_back();
            e.next = turn.state;
            e.next.mask[column] = term.after;
            if (term.face != 0) e.next.upper[column] = term.upperAfter[static_cast<std::size_t>(count)];
            e.gainFirst = gain;
        }
        auto& e = outcomes.entries[static_cast<std::size_t>(slot)];
        if (gain < e.gainFirst) {
            e.gains.insert(e.gains.begin(), static_cast<std::size_t>(e.gainFirst - gain), 0.0);
            e.gainFirst = gain;
        }
        const auto at = static_cast<std::size_t>(gain - e.gainFirst);
        if (at >= e.gains.size()) e.gains.resize(at + 1, 0.0);
        e.gains[at] += m;
    }
}

}  // namespace

std::shared_ptr<const PointsDistribution> ChanceModel::Remaining(const State& state) const {
    if (FreeCells(state) == 0) return std::make_shared<PointsDistribution>(Point(0));
    if (auto cached = Cached(remaining_, state)) return cached;
    const Turn turn = TurnOf(state);
    const DiceSpace& ds = DiceSpace::Of(InfoOf(rules_).diceCount);
    std::vector<double> mass(static_cast<std::size_t>(ds.KeepCount()), 0.0);
    for (int r = ds.FirstRoll(); r < ds.KeepCount(); ++r) mass[static_cast<std::size_t>(r)] = ds.RollProbability(r);
    std::vector<double> booked;
    PlayOut(turn, ds, 2, std::move(mass), booked);
    Outcomes outcomes;
    Gather(columns_, turn, ds, booked, outcomes);
    auto d = std::make_shared<PointsDistribution>(Mix(turn, outcomes));
    Keep(remaining_, state, d);
    return d;
}

PointsDistribution ChanceModel::FinalTotal(const Position& position) const {
    const State state = StateOf(position);
    PointsDistribution d;
    if (FreeCells(state) == 0) {
        d = Point(0);
    } else if (position.throwsLeft >= 3) {
        d = *Remaining(state);
    } else {
        const Turn turn = TurnOf(state);
        const DiceSpace& ds = DiceSpace::Of(InfoOf(rules_).diceCount);
        std::vector<double> mass(static_cast<std::size_t>(ds.KeepCount()), 0.0);
        mass[static_cast<std::size_t>(ds.IndexOf(position.dice))] = 1;
        std::vector<double> booked;
        PlayOut(turn, ds, position.throwsLeft, std::move(mass), booked);
        Outcomes outcomes;
        Gather(columns_, turn, ds, booked, outcomes);
        d = Mix(turn, outcomes);
    }
    d.first += position.pointsBooked;
    return d;
}

std::vector<Choice> ChanceModel::ChoicesToWin(const Position& position,
                                              const std::vector<PointsDistribution>& others) const {
    std::vector<Choice> choices;
    if (position.throwsLeft >= 3) return choices;
    const State state = StateOf(position);
    const Turn turn = TurnOf(state);
    const DiceSpace& ds = DiceSpace::Of(InfoOf(rules_).diceCount);
    const int roll = ds.IndexOf(position.dice);
    std::vector<const PointsDistribution*> against;
    for (const PointsDistribution& d : others) against.push_back(&d);
    auto chanceOf = [&](PointsDistribution d) {
        d.first += position.pointsBooked;
        return against.empty() ? 1.0 : ChanceAgainst(d, against);
    };
    if (position.throwsLeft > 0) {
        ForEachKeep(position.dice, [&](const DiceCounts& k) {
            const int keep = ds.IndexOf(k);
            std::vector<double> mass(static_cast<std::size_t>(ds.KeepCount()), 0.0);
            mass[static_cast<std::size_t>(keep)] = 1;
            Throw(ds, mass);
            std::vector<double> booked;
            PlayOut(turn, ds, position.throwsLeft - 1, std::move(mass), booked);
            Outcomes outcomes;
            Gather(columns_, turn, ds, booked, outcomes);
            Choice c;
            c.keep = k;
            c.value = chanceOf(Mix(turn, outcomes));
            choices.push_back(c);
        });
    }
    for (std::size_t ti = 0; ti < turn.terms.size(); ++ti) {
        // The booking of this term alone, with the dice showing.
        Turn only = turn;
        std::fill(only.bookTerm.begin(), only.bookTerm.end(), static_cast<int>(ti));
        std::vector<double> booked(static_cast<std::size_t>(ds.KeepCount()), 0.0);
        booked[static_cast<std::size_t>(roll)] = 1;
        Outcomes outcomes;
        Gather(columns_, only, ds, booked, outcomes);
        const Term& term = turn.terms[ti];
        const CardModel& card = columns_[static_cast<std::size_t>(term.column - 1)]->Card();
        Choice c;
        c.kind = Choice::Kind::Book;
        c.cell = {card.categories[static_cast<std::size_t>(term.cell)], rules_ == RuleSet::Triple ? term.column : 1};
        c.points = card.Points(roll, term.cell);
        c.value = chanceOf(Mix(turn, outcomes));
        choices.push_back(c);
    }
    SortChoices(choices);
    return choices;
}

std::vector<Choice> ChanceModel::TurnToWin(const Position& position,
                                           const std::vector<PointsDistribution>& others) const {
    std::vector<Choice> choices;
    if (position.throwsLeft >= 3) return choices;
    const State state = StateOf(position);
    const Turn turn = TurnOf(state);
    const DiceSpace& ds = DiceSpace::Of(InfoOf(rules_).diceCount);
    const int roll = ds.IndexOf(position.dice);
    std::vector<const PointsDistribution*> against;
    for (const PointsDistribution& d : others) against.push_back(&d);

    // The share of the win of every final total: 0 below every other seat's lowest total, 1
    // above every other seat's highest.
    int lo = 1 << 30;
    int hi = -(1 << 30);
    for (const PointsDistribution* d : against) {
        lo = std::min(lo, d->first);
        hi = std::max(hi, d->first + static_cast<int>(d->p.size()) - 1);
    }
    const std::vector<double> weights = against.empty() ? std::vector<double>{} : WinWeights(against, lo, hi);
    const auto weight = [&](int total) {
        if (against.empty() || total > hi) return 1.0;
        if (total < lo) return 0.0;
        return weights[static_cast<std::size_t>(total - lo)];
    };

    // The chance to win of ending the turn with each booking: per term and count of its face
    // (upper cells) the card after it, and per gain its chance.
    constexpr int kSlots = kMaxDice + 2;
    std::vector<std::shared_ptr<const PointsDistribution>> after(turn.terms.size() * kSlots);
    std::unordered_map<long long, double> ending;
    const auto bookValue = [&](int ti, int r) {
        const Term& term = turn.terms[static_cast<std::size_t>(ti)];
        const auto column = static_cast<std::size_t>(term.column - 1);
        int gain = 0;
        int count = kSlots - 1;
        if (term.face != 0) {
            count = ds.Counts(r)[static_cast<std::size_t>(term.face)];
            gain = term.gain[static_cast<std::size_t>(count)];
        } else {
            gain = columns_[column]->Card().Points(r, term.cell);
        }
        const auto slot = static_cast<std::size_t>(ti * kSlots + count);
        const long long key = static_cast<long long>(slot) * 100000 + gain;
        if (const auto it = ending.find(key); it != ending.end()) return it->second;
        if (!after[slot]) {
            State next = state;
            next.mask[column] = term.after;
            if (term.face != 0) next.upper[column] = term.upperAfter[static_cast<std::size_t>(count)];
            after[slot] = After(next);
        }
        const PointsDistribution& a = *after[slot];
        double chance = 0;
        for (std::size_t i = 0; i < a.p.size(); ++i)
            chance += a.p[i] * weight(position.pointsBooked + gain + a.first + static_cast<int>(i));
        ending.emplace(key, chance);
        return chance;
    };

    // Per roll the booking with the highest chance, and from those the keeps' chances with one
    // and two throws to make, as the turn's values are made from its bookings' values.
    std::vector<double> book(static_cast<std::size_t>(ds.KeepCount()), 0.0);
    const auto rollOf = [&](int r) {
        double best = -1;
        for (std::size_t ti = 0; ti < turn.terms.size(); ++ti)
            best = std::max(best, bookValue(static_cast<int>(ti), r));
        return best;
    };
    if (position.throwsLeft == 0) {
        book[static_cast<std::size_t>(roll)] = rollOf(roll);
    } else {
        for (int r = ds.FirstRoll(); r < ds.KeepCount(); ++r) book[static_cast<std::size_t>(r)] = rollOf(r);
    }
    const TurnValues values = EvaluateTurnFromBook(ds.Dice(), std::move(book));

    if (position.throwsLeft > 0) {
        const std::vector<double>& keep = position.throwsLeft >= 2 ? values.keep2 : values.keep1;
        ForEachKeep(position.dice, [&](const DiceCounts& k) {
            Choice c;
            c.keep = k;
            c.value = keep[static_cast<std::size_t>(ds.IndexOf(k))];
            choices.push_back(c);
        });
    }
    for (std::size_t ti = 0; ti < turn.terms.size(); ++ti) {
        const Term& term = turn.terms[ti];
        const CardModel& card = columns_[static_cast<std::size_t>(term.column - 1)]->Card();
        Choice c;
        c.kind = Choice::Kind::Book;
        c.cell = {card.categories[static_cast<std::size_t>(term.cell)], rules_ == RuleSet::Triple ? term.column : 1};
        c.points = card.Points(roll, term.cell);
        c.value = bookValue(static_cast<int>(ti), roll);
        choices.push_back(c);
    }
    SortChoices(choices);
    return choices;
}

}  // namespace velkaro::strategy
