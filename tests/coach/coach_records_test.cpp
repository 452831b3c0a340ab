// The coach and the records agree on what every seat gave away, and so on its luck: whole games
// of every rule set, played through the game's operations by computer seats (some by the quick
// estimate until the table is ready, as the window's computer plays meanwhile) and by a seat that
// plays at random and now and then takes its booking back, as moves of a game session; the
// coach's tracker and the recorder observe the session, as they observe the main window's.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <map>
#include <memory>
#include <random>

#include "game/game_session.h"
#include "game/move.h"
#include "players/computer_seat.h"
#include "records/record_store.h"
#include "records/recorder.h"
#include "records/statistics.h"
#include "strategy/given_away.h"
#include "strategy/names.h"
#include "strategy/quick_estimate.h"
#include "tests/game/fakes.h"
#include "tests/support/prepared_tables.h"
#include "window/coach_tracker.h"

namespace velkaro {
namespace {

using players::Advice;
using players::ComputerSeat;

const strategy::QuickEstimate& EstimateOf(RuleSet rules) {
    static std::map<RuleSet, strategy::QuickEstimate> made;
    auto found = made.find(rules);
    if (found == made.end()) found = made.emplace(rules, *strategy::QuickEstimate::Make(rules, 2)).first;
    return found->second;
}

// The tables of the rule sets a test can wait for; Kismet's and Maxi's take minutes.
strategy::Engine& Tables() {
    static strategy::Engine engine(testing::SharedTableFolder());
    return engine;
}

bool HasTable(RuleSet rules) { return rules != RuleSet::Kismet && rules != RuleSet::Maxi; }

struct Case {
    RuleSet rules;
    std::vector<SeatKind> seats;
    int tableAfter;  // the computers play by the quick estimate until this many bookings are made
};

class CoachRecordsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        ASSERT_EQ(store_.Open().access, RecordStore::Access::Writable);
    }

    // Plays the case's game to its end and checks the two figures of every seat.
    void PlayAndCompare(const Case& c, std::uint32_t seed) {
        const std::string where = std::string(strategy::RuleSetName(c.rules)) + ", seed " + std::to_string(seed);
        SCOPED_TRACE(where);
        const strategy::QuickEstimate& estimate = EstimateOf(c.rules);
        const Advice byEstimate = [&estimate](const strategy::Position& p) { return estimate.Advise(p); };
        Advice byTable = byEstimate;
        std::unique_ptr<strategy::Valuation> valuation;
        if (HasTable(c.rules)) {
            ASSERT_TRUE(Tables().Prepare(c.rules));
            byTable = players::AdviceOf(Tables());
            valuation = std::make_unique<strategy::Valuation>(Tables());
        } else {
            // Without its table, the estimate stands in for it: what is compared is which decisions
            // each side counts, and both value them alike.
            valuation = std::make_unique<strategy::Valuation>(c.rules, byEstimate);
        }

        GameState setup = testing::FreshState(c.rules, static_cast<int>(c.seats.size()));
        std::vector<ComputerSeat> computers;
        for (std::size_t i = 0; i < c.seats.size(); ++i) {
            const int p = static_cast<int>(i) + 1;
            setup.Seats[p] = c.seats[i];
            setup.PlayerName[p] = "Seat " + std::to_string(p);
            computers.emplace_back(c.seats[i] == SeatKind::Person ? SeatKind::Good : c.seats[i], seed + p);
        }
        CoachTracker tracker;
        testing::RecordingDisplay display;
        GameSession session(display, std::make_unique<testing::SeededRandom>(seed),
                            std::make_unique<testing::FixedClock>(), setup);
        const GameState& state = session.State();
        session.AddObserver(tracker);
        std::vector<QString> failures;
        Recorder recorder(store_, [&failures](const QString& message) { failures.push_back(message); });
        std::optional<qint64> finished;
        recorder.OnFinished([&finished](qint64 id) { finished = id; });
        session.AddObserver(recorder);
        session.NewGame();

        std::mt19937 person(seed);
        int bookings = 0, undos = 0;
        for (int step = 0; !state.GameOver; ++step) {
            ASSERT_LT(step, 100'000) << "the game does not end";
            const int p = state.CurrentPlayer;
            if (session.CanUndo() && (undos == 0 || person() % 4 == 0)) {
                // A person's booking taken back (the first that can be, the game's first booking
                // where a person begins), also when the next seat is a computer's.
                ASSERT_TRUE(session.Apply(Move::Undo()));
                --bookings;
                ++undos;
            } else if (state.Seats[p] == SeatKind::Person) {
                const bool canThrow = state.ThrowsLeft[p] > 0;
                if (state.Thrown && (!canThrow || person() % 3 == 0)) {
                    std::vector<strategy::Cell> free;
                    for (int k = 0; k < kCategoryCount; ++k) {
                        const auto category = static_cast<Category>(k);
                        if (!OnCard(c.rules, category)) continue;
                        for (int column = 1; column <= InfoOf(c.rules).columns; ++column)
                            if (state.CellFree(category, column, p)) free.push_back({category, column});
                    }
                    const strategy::Cell cell = free[person() % free.size()];
                    ASSERT_TRUE(session.Apply(Move::Book(cell.category, cell.column)));
                    ++bookings;
                } else if (state.Thrown && person() % 2 == 0) {
                    const int die = static_cast<int>(person() % static_cast<unsigned>(state.DiceCount)) + 1;
                    session.Apply(state.Held[die] ? Move::Free(die) : Move::Hold(die));
                } else {
                    session.Apply(Move::Throw());
                }
            } else {
                const velkaro::Move move = computers[static_cast<std::size_t>(p - 1)].NextMove(
                    state, bookings < c.tableAfter ? byEstimate : byTable);
                if (move.kind == velkaro::Move::Kind::Undo) FAIL() << "a computer seat undid a booking";
                ASSERT_TRUE(session.Apply(move)) << Describe(move);
                if (move.kind == velkaro::Move::Kind::Book) ++bookings;
            }
        }
        ASSERT_TRUE(failures.empty()) << failures.front().toStdString();
        ASSERT_TRUE(finished) << "the recorder did not end the game";
        if (std::count(c.seats.begin(), c.seats.end(), SeatKind::Person) > 0) {
            EXPECT_GT(undos, 0);
        }

        const std::optional<GameRecord> record = store_.Load(*finished);
        ASSERT_TRUE(record);
        const std::vector<Decision> review = ReviewOf(*record, *valuation);
        ASSERT_FALSE(review.empty()) << "the record cannot be replayed";
        const auto recorded = GivenAwayBySeat(*record, *valuation);
        ASSERT_TRUE(recorded);
        EXPECT_TRUE(tracker.Complete());
        EXPECT_EQ(tracker.Bookings().size() + tracker.Keeps().size(), review.size())
            << "the coach and the records count different decisions";
        // With the table, the start value of a new card; the estimate's own otherwise.
        const double start = HasTable(c.rules) ? Tables().StartValue(c.rules) : estimate.StartValue();
        for (const SeatRecord& seat : record->seats) {
            const double coach = tracker.GivenAway(seat.seat, *valuation);
            const double records = (*recorded)[static_cast<std::size_t>(seat.seat - 1)];
            EXPECT_NEAR(coach, records, 1e-9) << "seat " << seat.seat;
            ASSERT_TRUE(seat.total);
            EXPECT_EQ(*seat.total, FinalTotal(state, seat.seat));
            EXPECT_NEAR(strategy::Luck(FinalTotal(state, seat.seat), start, coach),
                        strategy::Luck(*seat.total, start, records), 1e-9)
                << "seat " << seat.seat;
            if (c.seats[static_cast<std::size_t>(seat.seat - 1)] == SeatKind::Person) {
                EXPECT_GT(coach, 1.0) << "play at random gives something away";
            }
        }
    }

    QTemporaryDir dir_;
    RecordStore store_{dir_.filePath(QStringLiteral("games.sqlite"))};
};

TEST_F(CoachRecordsTest, TheCoachAndTheRecordsAgreeOnEverySeatOfWholeGames) {
    using K = SeatKind;
    const Case cases[] = {
        // Computers by the quick estimate first, then by the table, beside a random person.
        {RuleSet::American, {K::Good, K::Person, K::Expert}, 12},
        {RuleSet::Swedish, {K::Person, K::Good, K::Easy}, 15},
        {RuleSet::Triple, {K::Good, K::Person}, 30},
        // By the table from the start.
        {RuleSet::American, {K::Good, K::Good}, 0},
        {RuleSet::Swedish, {K::Good, K::Person}, 0},
        {RuleSet::Triple, {K::Expert, K::Good}, 0},
        {RuleSet::American, {K::Person}, 0},
        // By the quick estimate throughout, whose values stand in for the tables.
        {RuleSet::Kismet, {K::Good, K::Person, K::Easy}, 1000},
        {RuleSet::Maxi, {K::Person, K::Good, K::Expert}, 1000},
    };
    std::uint32_t seed = 1;
    for (const Case& c : cases) {
        PlayAndCompare(c, seed += 7);
        if (HasFatalFailure()) return;
    }
}

}  // namespace
}  // namespace velkaro
