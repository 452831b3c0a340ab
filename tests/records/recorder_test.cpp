// The recorder against the game: after every operation the file holds the game as it stands,
// and a finished game holds every turn with the totals.

#include "records/recorder.h"

#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>

#include "records/record_store.h"
#include "tests/records/random_play.h"

namespace velkaro {
namespace {

using testing::RandomTable;

// Plays random games with a recorder watching and compares the file with the live game. Each step
// of the table changes the state and then passes it to the recorder, which writes to the store;
// the tests load the record, rebuild a saved game from it and compare that with one taken from the
// state. Recorder and tests share one open store. Dice and moves come from a seeded generator, so
// a failing run can be repeated.
class RecorderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        ASSERT_EQ(store_.Open().access, RecordStore::Access::Writable);
    }
    int Count(const QString& sql) {
        QSqlQuery query(store_.Database());
        EXPECT_TRUE(query.exec(sql));
        return query.next() ? query.value(0).toInt() : -1;
    }
    // The order of these members matters: the folder has to exist before the store takes its path,
    // and the store and the failure list have to outlive the recorder that uses them.
    QTemporaryDir dir_;
    RecordStore store_{dir_.filePath(QStringLiteral("games.sqlite"))};
    std::vector<QString> failures_;
    Recorder recorder_{store_, [this](const QString& message) { failures_.push_back(message); }};
};

TEST_F(RecorderTest, TheFileFollowsEveryStepOfRandomGames) {
    std::vector<qint64> ended;
    recorder_.OnFinished([&ended](qint64 game) { ended.push_back(game); });
    int games = 0;
    for (RuleSet rules : RulesMenuOrder()) {
        for (int players : {1, 2}) {
            SCOPED_TRACE(std::string(InfoOf(rules).menuCaption) + ", " + std::to_string(players) + " seats");
            // The seed is fixed by rules and seats: a rule set of value 2 gets 13 with one seat
            // and 24 with two.
            RandomTable table(rules, players, static_cast<std::uint32_t>(11 * players + static_cast<int>(rules)));
            table.recorder = &recorder_;
            table.NewGame();
            EXPECT_FALSE(recorder_.CurrentGame()) << "nothing is written before the first throw";
            std::optional<qint64> id;
            while (!table.state.GameOver) {
                table.Step();
                ASSERT_TRUE(recorder_.CurrentGame() || table.state.GameOver);
                // The id is kept from the first throw on, because the finished record is still
                // looked up by it once the recorder may have no current game.
                if (!id) id = recorder_.CurrentGame();
                if (table.state.GameOver) break;
                // Steps include undos, so this also checks that taking a booking back stays in the
                // same record.
                ASSERT_EQ(recorder_.CurrentGame(), id);
                const auto record = store_.Load(*id);
                ASSERT_TRUE(record);
                const auto saved = SavedGameOfRecord(*record);
                ASSERT_TRUE(saved) << "after " << BookingsMade(SavedGameOf(table.state)) << " bookings";
                ASSERT_EQ(*saved, SavedGameOf(table.state));
            }
            ++games;
            // The count grows by exactly one per game, so a missed or repeated call of the
            // callback shows here.
            ASSERT_EQ(ended.size(), static_cast<std::size_t>(games));
            EXPECT_EQ(ended.back(), *id);
            const auto record = store_.Load(*id);
            ASSERT_TRUE(record);
            EXPECT_FALSE(record->finished.isEmpty());
            const int cells = CategoriesOnCard(rules);
            // Each turn fills one cell, so 15 cells and two seats would make 30 turns; a booking
            // that was undone must not leave an extra one.
            EXPECT_EQ(record->turns.size(), static_cast<std::size_t>(cells * players));
            for (const TurnRecord& turn : record->turns) {
                EXPECT_GE(turn.throws.size(), 1u);
                EXPECT_LE(turn.throws.size(), 3u);
                EXPECT_TRUE(turn.booked);
            }
            const auto saved = SavedGameOfRecord(*record);
            ASSERT_TRUE(saved);
            EXPECT_EQ(*saved, SavedGameOf(table.state));
            for (const SeatRecord& seat : record->seats) {
                // Triple keeps its final total in a field of its own.
                const int total = rules == RuleSet::Triple ? table.state.TripleGrandTotal[seat.seat]
                                                           : table.state.CardTotal[seat.seat];
                EXPECT_EQ(seat.total, total);
                ASSERT_TRUE(seat.rank);
                EXPECT_GE(*seat.rank, 1);
                EXPECT_LE(*seat.rank, players);
            }
        }
    }
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM games WHERE finished IS NOT NULL")), games);
    EXPECT_TRUE(failures_.empty());
}

TEST_F(RecorderTest, ANewGameRemovesTheUnfinishedRecord) {
    RandomTable table(RuleSet::American, 2, 5);
    table.recorder = &recorder_;
    table.NewGame();
    while (BookingsMade(SavedGameOf(table.state)) < 3) table.Step();
    const auto first = recorder_.CurrentGame();
    ASSERT_TRUE(first);
    table.NewGame();
    EXPECT_FALSE(recorder_.CurrentGame());
    EXPECT_FALSE(store_.Load(*first));
    // The removed game was the only one in the file, so any turn found here would be a leftover of
    // it.
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM turns")), 0);
    while (!table.state.Thrown) table.Step();
    EXPECT_TRUE(recorder_.CurrentGame());
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM games")), 1);
}

TEST_F(RecorderTest, AGameNotSeenFromItsStartIsNotRecordedUnlessResumed) {
    RandomTable table(RuleSet::Swedish, 1, 8);
    table.NewGame();
    while (BookingsMade(SavedGameOf(table.state)) < 2) table.Step();
    // The recorder joins after two bookings, so the first state it sees is already in the middle
    // of a game.
    table.recorder = &recorder_;
    for (int i = 0; i < 10; ++i) table.Step();
    EXPECT_FALSE(recorder_.CurrentGame());
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM games")), 0);

    // A resumed game goes on in its own record.
    RandomTable first(RuleSet::Swedish, 1, 9);
    first.recorder = &recorder_;
    first.NewGame();
    while (BookingsMade(SavedGameOf(first.state)) < 4) first.Step();
    const qint64 id = *recorder_.CurrentGame();
    const auto saved = SavedGameOfRecord(*store_.Load(id));
    Recorder later(store_, [](const QString&) {});
    // The table starts with other rules on purpose: Restore has to bring in the Swedish ones from
    // the record, or the comparison below fails.
    RandomTable resumed(RuleSet::American, 1, 10);
    ASSERT_TRUE(resumed.game.Restore(*saved));
    // This has to come before the first step the new recorder sees. Otherwise it would meet a game
    // already under way and, as above, record nothing, and the file would stay at four bookings.
    later.Resumed(id, resumed.state);
    resumed.recorder = &later;
    while (!resumed.state.GameOver) {
        resumed.Step();
        if (!resumed.state.GameOver) {
            ASSERT_EQ(*SavedGameOfRecord(*store_.Load(id)), SavedGameOf(resumed.state));
        }
    }
    EXPECT_FALSE(store_.Load(id)->finished.isEmpty());
}

}  // namespace
}  // namespace velkaro
