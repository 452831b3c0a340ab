// The records file: its schema and migration, and what a record gives back.

#include "records/record_store.h"

#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>

namespace velkaro {
namespace {

// Checks the records store against SQLite files in a temporary folder made afresh for each test.
// Two tests open a store and look at its database: one reads the schema of a new file, the other
// writes a game through one store and reads it back through a second. The last test touches no
// file and hands records built in memory to SavedGameOfRecord, which gives an empty result for a
// record that play could not have left.
class StoreTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    // The folders data/velkaro do not exist yet, and SQLite makes no folders, so Open has to make
    // them.
    QString Path() const { return dir_.filePath(QStringLiteral("data/velkaro/games.sqlite")); }
    QTemporaryDir dir_;
};

int Scalar(RecordStore& store, const QString& sql) {
    QSqlQuery query(store.Database());
    EXPECT_TRUE(query.exec(sql)) << sql.toStdString();
    // A failed or empty query gives -1, which no count can equal, so it cannot pass for an
    // expected 0.
    return query.next() ? query.value(0).toInt() : -1;
}

TEST_F(StoreTest, ANewFileGetsTheWholeSchemaInWalMode) {
    RecordStore store(Path());
    const auto opening = store.Open();
    ASSERT_EQ(opening.access, RecordStore::Access::Writable) << opening.error.toStdString();
    EXPECT_TRUE(opening.setAside.isEmpty());
    EXPECT_EQ(Scalar(store, QStringLiteral("PRAGMA user_version")), RecordStore::kSchemaVersion);
    // The journal mode comes back as text, which Scalar would turn into 0.
    QSqlQuery mode(store.Database());
    ASSERT_TRUE(mode.exec(QStringLiteral("PRAGMA journal_mode")) && mode.next());
    EXPECT_EQ(mode.value(0).toString(), QStringLiteral("wal"));
    for (const char* table : {"games", "seats", "turns", "throws"})
        EXPECT_EQ(
            Scalar(store, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = '%1'")
                              .arg(QLatin1String(table))),
            1)
            << table;
}

TEST_F(StoreTest, ReopeningKeepsWhatWasWritten) {
    SavedGame game;
    game.rules = RuleSet::Maxi;
    game.playerCount = 2;
    // Names are values, never SQL.
    game.names = {"Robert'); DROP TABLE games;--", "Bo \"the\" 'Bear'", "", "", "", ""};
    game.seats = {SeatKind::Person, SeatKind::Expert};
    qint64 id = 0;
    ThrowRecord first;
    first.faces = {6, 6, 5, 5, 5, 1};
    {
        // The inner scope destroys this store before the file is opened again, so what the second
        // store reads has to come from the file.
        RecordStore store(Path());
        ASSERT_EQ(store.Open().access, RecordStore::Access::Writable);
        const auto begun = store.BeginGame(game, QStringLiteral("2026-12-25T01:00:00Z"));
        ASSERT_TRUE(begun);
        id = *begun;
        ASSERT_TRUE(store.AddThrow(id, 1, 1, first));
        ASSERT_TRUE(store.SetHolds(id, 1, {true, true, false, false, false, false}));
    }
    RecordStore again(Path());
    ASSERT_EQ(again.Open().access, RecordStore::Access::Writable);
    EXPECT_EQ(again.LatestUnfinished(), id);
    const auto record = again.Load(id);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->rules, RuleSet::Maxi);
    ASSERT_EQ(record->seats.size(), 2u);
    EXPECT_EQ(record->seats[0].name.toStdString(), game.names[0]);
    EXPECT_EQ(record->seats[1].name.toStdString(), game.names[1]);
    EXPECT_EQ(record->seats[1].kind, SeatKind::Expert);
    ASSERT_EQ(record->turns.size(), 1u);
    ASSERT_EQ(record->turns[0].throws.size(), 1u);
    EXPECT_EQ(record->turns[0].throws[0].faces, first.faces);
    EXPECT_EQ(record->turns[0].holds, (std::array<bool, kMaxDice>{true, true, false, false, false, false}));
    const auto saved = SavedGameOfRecord(*record);
    ASSERT_TRUE(saved);
    // One of the turn's three throws is used, which leaves 2, and seat 1 has not booked, so it is
    // still that seat's turn.
    EXPECT_EQ(saved->throwsLeft, 2);
    EXPECT_EQ(saved->currentPlayer, 1);
    EXPECT_EQ(Scalar(again, QStringLiteral("SELECT count(*) FROM games")), 1);

    ASSERT_TRUE(again.Discard(id));
    EXPECT_FALSE(again.LatestUnfinished());
    EXPECT_FALSE(again.Load(id));
    EXPECT_EQ(Scalar(again, QStringLiteral("SELECT count(*) FROM throws")), 0);
}

// Records that no play could leave are not offered as a game to go on with.
TEST_F(StoreTest, ARecordThatPlayCannotReachGivesNoGame) {
    GameRecord good;
    good.rules = RuleSet::Swedish;
    good.seats.resize(2);
    good.seats[0].name = QStringLiteral("Anna");
    good.seats[1].seat = 2;
    good.seats[1].name = QStringLiteral("Bo");
    TurnRecord first;
    first.turn = 1;
    first.seat = 1;
    first.throws = {ThrowRecord{1, {}, {6, 6, 6, 1, 2, 0}}};
    first.booked = strategy::Cell{Category::Sixes, 1};
    // The three sixes give 6 + 6 + 6 = 18; the 1 and the 2 do not count.
    first.points = 18;
    TurnRecord second;
    second.turn = 2;
    second.seat = 2;
    second.throws = {ThrowRecord{1, {}, {1, 2, 3, 4, 5, 0}}};
    good.turns = {first, second};
    // The unspoiled record has to give a game first, or the refusals below would prove nothing
    // about the spoiled part.
    ASSERT_TRUE(SavedGameOfRecord(good));
    EXPECT_EQ(SavedGameOfRecord(good)->currentPlayer, 2);

    struct Case {
        const char* name;
        void (*spoil)(GameRecord&);
    };
    // Each case spoils one thing. Sixes score multiples of 6, so 19 cannot occur; a turn has at
    // most three throws; after seat 1 has booked turn 1, the open turn 2 belongs to seat 2; and
    // without that booking both turns are open.
    const Case cases[] = {
        {"points no dice give", [](GameRecord& r) { r.turns[0].points = 19; }},
        {"a booking of a cell off the card", [](GameRecord& r) { r.turns[0].booked->category = Category::Flush; }},
        {"the open turn of the wrong seat", [](GameRecord& r) { r.turns[1].seat = 1; }},
        {"four throws", [](GameRecord& r) { r.turns[1].throws.resize(4, r.turns[1].throws[0]); }},
        {"a face of 9", [](GameRecord& r) { r.turns[1].throws[0].faces[0] = 9; }},
        {"two turns open", [](GameRecord& r) { r.turns[0].booked.reset(); }},
        {"no seats", [](GameRecord& r) { r.seats.clear(); }},
        {"a seat numbered 7", [](GameRecord& r) { r.seats[1].seat = 7; }},
        {"finished with free cells", [](GameRecord& r) { r.finished = QStringLiteral("2026-12-25T01:00:00Z"); }},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case keeps one case's damage out of the next.
        GameRecord bad = good;
        c.spoil(bad);
        EXPECT_FALSE(SavedGameOfRecord(bad)) << c.name;
    }
}

}  // namespace
}  // namespace velkaro
