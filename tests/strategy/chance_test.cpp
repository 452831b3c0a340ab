// The chance to win against an independent computation of the last turns: dice thrown one by
// one in order (every ordered outcome equally likely), each decision the expert's (Advise's
// best choice), every seat's final total enumerated and the win shared among tied seats.

#include "strategy/chance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numeric>
#include <thread>
#include <tuple>

#include "game/category_values.h"
#include "game/rules.h"
#include "strategy/simulation.h"
#include "strategy/spread.h"
#include "strategy/strategy.h"
#include "strategy/triple_policy.h"
#include "strategy_fixtures.h"
#include "tests/support/shared_tables.h"

namespace velkaro::strategy {
namespace {

using testing::Dice;

// The American table and its spread, from the build's shared folder (the fixture velkaro_tables
// computed them once with this build's engine); computed there first when missing.
const Engine& ChanceEngine() {
    static Engine* engine = [] {
        auto* e = new Engine(velkaro::testing::SharedTableFolder(), 2);
        e->PrepareChance(RuleSet::American);
        return e;
    }();
    return *engine;
}

// An American card with only `cells` free.
Position Card(const std::vector<Category>& cells, int upper, int points) {
    Position p = testing::FreeOnly(RuleSet::American, cells);
    p.upperSum[0] = upper;
    p.pointsBooked = points;
    return p;
}

Position Thrown(Position p, int throwsLeft, const std::string& dice) {
    p.throwsLeft = throwsLeft;
    p.dice = Dice(dice);
    return p;
}

using Points = std::map<int, double>;  // final total -> chance

class Enumeration {
public:
    explicit Enumeration(const Engine& engine) : engine_(engine) {}

    // The final totals of `p` under the expert's play.
    Points Final(const Position& p) {
        Points rest = Rest(p);
        Points final;
        for (const auto& [points, chance] : rest) final[points + p.pointsBooked] += chance;
        return final;
    }

private:
    using Key = std::tuple<std::array<bool, kCategoryCount>, int, int, DiceCounts>;

    Points Rest(Position p) {
        p.pointsBooked = 0;
        bool anyFree = false;
        for (bool f : p.free[0]) anyFree = anyFree || f;
        if (!anyFree) return {{0, 1.0}};
        if (p.throwsLeft >= 3) p.dice = {};
        const Key key{p.free[0], p.upperSum[0], p.throwsLeft, p.dice};
        if (auto it = memo_.find(key); it != memo_.end()) return it->second;
        Points result;
        if (p.throwsLeft >= 3) {
            Position thrown = p;
            thrown.throwsLeft = 2;
            result = Throw(thrown, {});
        } else {
            std::vector<Choice> choices = engine_.Advise(p);
            std::erase_if(choices, [&](const Choice& c) { return c.kind == Choice::Kind::Keep && c.keep == p.dice; });
            const Choice& c = choices.front();
            if (c.kind == Choice::Kind::Book) {
                Position next = p;
                next.free[0][static_cast<std::size_t>(c.cell.category)] = false;
                next.throwsLeft = 3;
                int gain = c.points;
                if (c.cell.category <= Category::Sixes) {
                    next.upperSum[0] += c.points;
                    gain += BonusFor(RuleSet::American, 1, next.upperSum[0]) -
                            BonusFor(RuleSet::American, 1, p.upperSum[0]);
                }
                for (const auto& [points, chance] : Rest(next)) result[points + gain] += chance;
            } else {
                Position next = p;
                next.throwsLeft = p.throwsLeft - 1;
                result = Throw(next, c.keep);
            }
        }
        return memo_[key] = result;
    }

    // The dice not in `kept` thrown one by one, every ordered outcome alike.
    Points Throw(const Position& p, const DiceCounts& kept) {
        int held = 0;
        for (int f = 1; f <= 6; ++f) held += kept[static_cast<std::size_t>(f)];
        const int thrown = 5 - held;
        int outcomes = 1;
        for (int i = 0; i < thrown; ++i) outcomes *= 6;
        Points result;
        for (int o = 0; o < outcomes; ++o) {
            Position next = p;
            next.dice = kept;
            for (int i = 0, code = o; i < thrown; ++i, code /= 6) ++next.dice[static_cast<std::size_t>(code % 6 + 1)];
            for (const auto& [points, chance] : Rest(next)) result[points] += chance / outcomes;
        }
        return result;
    }

    const Engine& engine_;
    std::map<Key, Points> memo_;
};

// Every seat's chance from the enumerated joint distribution of the totals.
std::vector<double> EnumeratedChances(const std::vector<Points>& totals) {
    std::vector<double> chances(totals.size(), 0.0);
    std::vector<int> value(totals.size());
    auto visit = [&](auto&& self, std::size_t seat, double chance) -> void {
        if (seat == totals.size()) {
            const int best = *std::max_element(value.begin(), value.end());
            const auto winners = static_cast<double>(std::count(value.begin(), value.end(), best));
            for (std::size_t i = 0; i < value.size(); ++i)
                if (value[i] == best) chances[i] += chance / winners;
            return;
        }
        for (const auto& [points, p] : totals[seat]) {
            value[seat] = points;
            self(self, seat + 1, chance * p);
        }
    };
    visit(visit, 0, 1.0);
    return chances;
}

struct Table {
    const char* what;
    std::vector<Position> seats;
    std::size_t onTurn;
};

TEST(ChanceToWin, AgreesWithAnEnumerationOfTheLastTurns) {
    const Table tables[] = {
        {"one cell each, a close race", {Card({Category::Chance}, 63, 230), Card({Category::Yahtzee}, 63, 235)}, 0},
        {"behind, with only a yahtzee to win",
         {Card({Category::Yahtzee}, 60, 200), Card({Category::Chance}, 63, 230)},
         0},
        {"the bonus at stake in the last cell",
         {Card({Category::Sixes}, 45, 180), Card({Category::LargeStraight}, 20, 190)},
         1},
        {"thrown, one throw left",
         {Thrown(Card({Category::FullHouse}, 50, 210), 1, "33362"), Card({Category::SmallStraight}, 40, 205)},
         0},
        {"three seats, one thrown with none left",
         {Card({Category::Fours}, 40, 200), Thrown(Card({Category::FourOfAKind}, 63, 190), 0, "66661"),
          Card({Category::Chance}, 63, 195)},
         1},
        {"two cells each",
         {Card({Category::Chance, Category::Yahtzee}, 63, 200), Card({Category::Threes, Category::FullHouse}, 55, 205)},
         0},
        {"a seat finished, two to play",
         {Card({}, 63, 240), Card({Category::Yahtzee}, 63, 200), Card({Category::LargeStraight}, 63, 205)},
         1},
    };
    const Engine& engine = ChanceEngine();
    Enumeration enumeration(engine);
    for (const Table& t : tables) {
        SCOPED_TRACE(t.what);
        std::vector<Points> totals;
        for (std::size_t i = 0; i < t.seats.size(); ++i) {
            Position p = t.seats[i];
            if (i != t.onTurn) p.throwsLeft = 3;
            totals.push_back(enumeration.Final(p));
        }
        const std::vector<double> expected = EnumeratedChances(totals);
        const std::vector<double> chances = engine.ChancesToWin(t.seats, t.onTurn);
        ASSERT_EQ(chances.size(), expected.size());
        for (std::size_t i = 0; i < chances.size(); ++i)
            EXPECT_NEAR(chances[i], expected[i], 0.005) << "seat " << i + 1;
    }
}

TEST(ChanceToWin, TiesAreShared) {
    const Engine& engine = ChanceEngine();
    // Finished cards: the chance is the share of the first place.
    const std::vector<double> two = engine.ChancesToWin({Card({}, 63, 250), Card({}, 63, 250)}, 0);
    EXPECT_DOUBLE_EQ(two[0], 0.5);
    EXPECT_DOUBLE_EQ(two[1], 0.5);
    const std::vector<double> three = engine.ChancesToWin({Card({}, 63, 250), Card({}, 40, 180), Card({}, 63, 250)}, 1);
    EXPECT_DOUBLE_EQ(three[0], 0.5);
    EXPECT_DOUBLE_EQ(three[1], 0.0);
    EXPECT_DOUBLE_EQ(three[2], 0.5);
    // 200 against 150 with only Yahtzee free: a yahtzee (50) ties, nothing else reaches.
    const std::vector<Position> seats{Card({}, 63, 200), Card({Category::Yahtzee}, 63, 150)};
    Enumeration enumeration(engine);
    const double yahtzee = enumeration.Final(seats[1]).at(200);
    const std::vector<double> tie = engine.ChancesToWin(seats, 1);
    EXPECT_NEAR(tie[1], yahtzee / 2, 1e-9);
    EXPECT_NEAR(tie[0], 1 - yahtzee / 2, 1e-9);
}

TEST(ChanceToWin, SixSeatsAddUpToOneAndEqualCardsHaveEqualChances) {
    const Engine& engine = ChanceEngine();
    const Position fresh = testing::NewCard(RuleSet::American);
    const std::vector<double> start = engine.ChancesToWin(std::vector<Position>(6, fresh), 0);
    for (double c : start) EXPECT_NEAR(c, 1.0 / 6, 1e-9);
    const std::vector<Position> mixed{
        Card({Category::Chance}, 63, 240),
        Thrown(fresh, 2, "12345"),
        Card({Category::Yahtzee, Category::Chance, Category::Sixes}, 40, 180),
        Card({}, 0, 150),
        Card({Category::Ones, Category::Twos, Category::Threes, Category::FullHouse, Category::SmallStraight,
              Category::LargeStraight},
             30, 120),
        Card({Category::Yahtzee, Category::Chance, Category::Sixes}, 40, 180),
    };
    const std::vector<double> chances = engine.ChancesToWin(mixed, 1);
    EXPECT_NEAR(std::accumulate(chances.begin(), chances.end(), 0.0), 1.0, 1e-9);
    EXPECT_DOUBLE_EQ(chances[2], chances[5]) << "the same card, the same chance";
    EXPECT_DOUBLE_EQ(chances[3], 0.0) << "150 and finished, against 240 already";
    for (double c : chances) EXPECT_GE(c, 0.0);
}

// The chance of the expert's own choice among AdviseToWin's is the seat's chance to win, and
// the best choice to win is worth at least as much.
TEST(ChanceToWin, AdviseToWinValuesTheExpertsChoiceAtTheSeatsChance) {
    const Engine& engine = ChanceEngine();
    const std::vector<Position> seats{Card({Category::Chance, Category::Yahtzee}, 63, 190),
                                      Thrown(Card({Category::Chance, Category::FourOfAKind}, 63, 200), 1, "66612")};
    const std::vector<double> chances = engine.ChancesToWin(seats, 1);
    const std::vector<Choice> toWin = engine.AdviseToWin(seats, 1);
    ASSERT_FALSE(toWin.empty());
    std::vector<Choice> advice = engine.Advise(seats[1]);
    std::erase_if(advice, [&](const Choice& c) { return c.kind == Choice::Kind::Keep && c.keep == seats[1].dice; });
    const Choice& expert = advice.front();
    const auto same = std::find_if(toWin.begin(), toWin.end(), [&](const Choice& c) {
        return c.kind == expert.kind && c.keep == expert.keep && c.cell == expert.cell;
    });
    ASSERT_NE(same, toWin.end());
    EXPECT_NEAR(same->value, chances[1], 1e-9);
    EXPECT_GE(toWin.front().value, chances[1] - 1e-12);
    for (std::size_t i = 1; i < toWin.size(); ++i) EXPECT_GE(toWin[i - 1].value, toWin[i].value);
}

// Only Chance left and 29 behind: the expected total keeps 5 5 6 6 (a sure 22 and one die to
// throw), the chance to win keeps 6 6 and throws three dice for the 18 it needs.
TEST(ChanceToWin, BehindItGambles) {
    const Engine& engine = ChanceEngine();
    const std::vector<Position> seats{Card({}, 63, 229), Thrown(Card({Category::Chance}, 63, 200), 2, "55366")};
    const std::vector<Choice> advice = engine.Advise(seats[1]);
    EXPECT_EQ(advice.front().keep, Dice("5566"));
    const std::vector<Choice> toWin = engine.AdviseToWin(seats, 1);
    ASSERT_FALSE(toWin.empty());
    EXPECT_EQ(toWin.front().kind, Choice::Kind::Keep);
    EXPECT_EQ(toWin.front().keep, Dice("66"));
    EXPECT_GT(toWin.front().value, toWin[1].value);
}

// Playing the whole turn to win is worth at least playing its later throws for points, choice
// by choice; with no throw left the two agree, and behind with one cell left the plan gambles too.
TEST(ChanceToWin, PlanTurnToWinIsWorthAtLeastAdviseToWin) {
    const Engine& engine = ChanceEngine();
    const Position behind = Card({}, 63, 229);
    const Position ahead = Card({}, 63, 180);
    const struct {
        Position against;
        Position onTurn;
    } cases[] = {
        {behind, Thrown(Card({Category::Chance}, 63, 200), 2, "55366")},
        {behind, Thrown(Card({Category::Chance}, 63, 200), 1, "55366")},
        {behind, Thrown(Card({Category::Chance}, 63, 200), 0, "55366")},
        {ahead, Thrown(Card({Category::Chance, Category::Yahtzee}, 63, 200), 2, "66612")},
        {Card({Category::Chance, Category::Yahtzee}, 63, 190),
         Thrown(Card({Category::Chance, Category::FourOfAKind}, 63, 200), 1, "66612")},
    };
    for (const auto& c : cases) {
        const std::vector<Position> seats{c.against, c.onTurn};
        const std::vector<Choice> advise = engine.AdviseToWin(seats, 1);
        const std::vector<Choice> plan = engine.PlanTurnToWin(seats, 1);
        ASSERT_EQ(plan.size(), advise.size());
        for (const Choice& a : advise) {
            const auto same = std::find_if(plan.begin(), plan.end(), [&](const Choice& p) {
                return p.kind == a.kind && p.keep == a.keep && p.cell == a.cell;
            });
            ASSERT_NE(same, plan.end());
            if (c.onTurn.throwsLeft == 0)
                EXPECT_NEAR(same->value, a.value, 1e-12);
            else
                EXPECT_GE(same->value, a.value - 1e-12);
        }
        for (std::size_t i = 1; i < plan.size(); ++i)
            EXPECT_GE(plan[i - 1].value, plan[i].value - 1e-9);  // sorted as rounded to 9 decimals
    }
    const std::vector<Choice> gamble =
        engine.PlanTurnToWin({behind, Thrown(Card({Category::Chance}, 63, 200), 2, "55366")}, 1);
    EXPECT_EQ(gamble.front().keep, Dice("66"));
}

// Equal cards have equal chances, and points ahead count.
TEST(ChanceToWin, PointsAheadCount) {
    const Engine& engine = ChanceEngine();
    const Position fresh = testing::NewCard(RuleSet::American);
    // Two equal fresh cards against a third that is 10 points ahead but otherwise the same:
    // the leader's chance is clearly above a third.
    Position ahead = fresh;
    ahead.pointsBooked = 10;
    const std::vector<double> chances = engine.ChancesToWin({fresh, fresh, ahead}, 0);
    EXPECT_NEAR(chances[0], chances[1], 1e-12);
    EXPECT_GT(chances[2], 0.36);
    EXPECT_LT(chances[2], 0.5);
}

// Under Triple the columns share the turns, so a card's spread is not its three columns' spreads
// added up (the sum is about 8 % too wide at the start of a card). The spread of a new card's
// final total as the chance sees it agrees with that of cards played by the same policy on
// other dice.
TEST(ChanceToWin, TripleCardSpreadAgreesWithPlayedCards) {
    const auto policy = MakeTriplePolicy({}, 2, {}, {});
    ASSERT_TRUE(policy);
    std::vector<SpreadTable> spreads;
    for (const ColumnTable* column : policy->Columns()) spreads.push_back(*SpreadTable::Compute(column->Card(), 2));
    const auto cardSpread = CalibrateTripleSpread(*policy, spreads, 2000, 2);
    ASSERT_TRUE(cardSpread);
    const ChanceModel model(RuleSet::Triple, *policy, policy->Columns(), spreads,
                            Engine::ChanceExactCells(RuleSet::Triple), *cardSpread);
    const PointsDistribution predicted = model.FinalTotal(testing::NewCard(RuleSet::Triple));
    double predictedVariance = 0;
    for (std::size_t i = 0; i < predicted.p.size(); ++i) {
        const double miss = predicted.first + static_cast<double>(i) - predicted.Mean();
        predictedVariance += predicted.p[i] * miss * miss;
    }

    constexpr int kGames = 1500;
    std::vector<int> totals(kGames);
    const Policy play = [&](const Position& p) { return policy->Advise(p).front(); };
    {
        std::vector<std::jthread> pool;
        for (int w = 0; w < 2; ++w)
            pool.emplace_back([&, w] {
                for (int g = w; g < kGames; g += 2)
                    totals[static_cast<std::size_t>(g)] =
                        PlayCard(RuleSet::Triple, play, 0x7e57ca4d00ULL + static_cast<std::uint64_t>(g));
            });
    }
    const double mean = std::accumulate(totals.begin(), totals.end(), 0.0) / kGames;
    double variance = 0;
    for (int t : totals) variance += (t - mean) * (t - mean) / (kGames - 1);
    // 1,500 cards leave about 2 % of noise in their standard deviation.
    EXPECT_NEAR(std::sqrt(predictedVariance) / std::sqrt(variance), 1.0, 0.035)
        << "predicted " << std::sqrt(predictedVariance) << ", played " << std::sqrt(variance);
    EXPECT_NEAR(predicted.Mean(), mean, 15.0);
}

}  // namespace
}  // namespace velkaro::strategy
