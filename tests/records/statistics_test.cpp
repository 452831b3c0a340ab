// The figures of the statistics window, the CSV export and the review of a finished game.

#include "records/statistics.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "records/record_store.h"
#include "records/recorder.h"
#include "tests/records/random_play.h"
#include "tests/strategy/strategy_fixtures.h"

namespace velkaro {
namespace {

// Drives the statistics, CSV export and review functions against a real record store in a
// temporary directory. The fixture opens the store, and its Game helper writes a game through
// BeginGame and, when it is finished, through Finish. The tests then read figures back from the
// same database and compare them with sums worked out by hand. The review tests go a longer way
// round: a scripted game is played through a Recorder, loaded from the store and judged by the
// strategy engine. The pure functions for averages, CSV fields and the costliest choices are
// checked from tables, without a store.
class StatisticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with a
        // store that could not be opened for writing.
        ASSERT_TRUE(dir_.isValid());
        ASSERT_EQ(store_.Open().access, RecordStore::Access::Writable);
    }
    // A finished game whose seats have the names, kinds and totals given; rank from the totals.
    void Game(RuleSet rules, const std::vector<std::tuple<std::string, SeatKind, int, int, int>>& seats,
              bool finished = true) {
        // The tuples hold name, kind, total, bonus and Yahtzees in that order. An assertion that
        // fails in this helper ends the helper only; the calling test runs on.
        SavedGame game;
        game.rules = rules;
        game.playerCount = static_cast<int>(seats.size());
        for (std::size_t k = 0; k < seats.size(); ++k) {
            game.names[k] = std::get<0>(seats[k]);
            game.seats[k] = std::get<1>(seats[k]);
        }
        // The day is the counter modulo 9 plus 1, so it stays a single digit that fits behind the
        // fixed 0: the first game gets 2026-12-02, the eighth 2026-12-09, the ninth 2026-12-01.
        // After nine games the days repeat, and they do not rise throughout.
        const auto id = store_.BeginGame(game, QStringLiteral("2026-12-0%1T10:00:00Z").arg(++count_ % 9 + 1));
        ASSERT_TRUE(id);
        // An unfinished game stays in the store as BeginGame left it, with no end time and no
        // results; the tests use it to show that such a game is left out.
        if (!finished) return;
        std::vector<SeatRecord> results;
        for (std::size_t k = 0; k < seats.size(); ++k) {
            SeatRecord seat;
            // Seats count from 1 in a SeatRecord, but from 0 in the arrays of SavedGame filled
            // above.
            seat.seat = static_cast<int>(k) + 1;
            seat.total = std::get<2>(seats[k]);
            int rank = 1;
            // The rank is one more than the number of strictly higher totals: 250 against 200
            // gives ranks 1 and 2, and equal totals share a rank. The seat is compared with itself
            // too, which adds nothing.
            for (const auto& other : seats) rank += std::get<2>(other) > *seat.total ? 1 : 0;
            seat.rank = rank;
            seat.bonus = std::get<3>(seats[k]);
            seat.yahtzees = std::get<4>(seats[k]);
            results.push_back(seat);
        }
        // The counter is not advanced here, so the game ends on the day it began, one hour later.
        ASSERT_TRUE(store_.Finish(*id, QStringLiteral("2026-12-0%1T11:00:00Z").arg(count_ % 9 + 1), results));
    }
    // The order of these members matters: store_ takes its path from dir_, so dir_ must be built
    // first, and as members are destroyed in reverse, the store is gone before the directory is
    // removed.
    QTemporaryDir dir_;
    RecordStore store_{dir_.filePath(QStringLiteral("games.sqlite"))};
    int count_ = 0;
};

// Gives a pointer into the vector passed in, so the vector must outlive it; null when no entry has
// both that name and that rule set.
const PersonStatistics* Find(const std::vector<PersonStatistics>& all, const char* name, RuleSet rules) {
    for (const PersonStatistics& s : all)
        if (s.name == QLatin1String(name) && s.rules == rules) return &s;
    return nullptr;
}

// Anna's Swedish totals are 250, 180, 220 and 300. She wins only the first: 180 loses to 190, 220
// was played alone, and 300 loses to the computer's 310, so a computer counts as an opponent
// though it gets no entry of its own. The three entries expected are Anna and Bo under Swedish and
// Anna under American rules.
TEST_F(StatisticsTest, FiguresPerNameAndRuleSet) {
    using K = SeatKind;
    Game(RuleSet::Swedish, {{"Anna", K::Person, 250, 50, 1}, {"Bo", K::Person, 200, 0, 0}});
    Game(RuleSet::Swedish, {{"Anna", K::Person, 180, 0, 0}, {"Bo", K::Person, 190, 50, 1}});
    Game(RuleSet::Swedish, {{"Anna", K::Person, 220, 50, 2}});  // alone: no win to count
    Game(RuleSet::Swedish, {{"Anna", K::Person, 300, 50, 1}, {"Computer", K::Expert, 310, 50, 1}});
    Game(RuleSet::American, {{"Anna", K::Person, 150, 35, 0}});
    Game(RuleSet::Swedish, {{"Anna", K::Person, 999, 0, 0}}, false);  // unfinished: not counted

    const auto all = StatisticsOf(store_.Database());
    EXPECT_EQ(all.size(), 3u) << "a computer seat is no person";
    const PersonStatistics* anna = Find(all, "Anna", RuleSet::Swedish);
    ASSERT_NE(anna, nullptr);
    EXPECT_EQ(anna->games, 4);
    EXPECT_EQ(anna->sharedGames, 3);
    EXPECT_EQ(anna->wins, 1);
    EXPECT_DOUBLE_EQ(anna->mean, (250 + 180 + 220 + 300) / 4.0);
    // Sorted, the totals are 180, 220, 250, 300; with an even number of games the median is the
    // mean of the middle two, 235.
    EXPECT_DOUBLE_EQ(anna->median, (220 + 250) / 2.0);
    EXPECT_EQ(anna->best, 300);
    EXPECT_EQ(anna->worst, 180);
    // Three of her four games carry a bonus, the solo game among them.
    EXPECT_DOUBLE_EQ(anna->bonusShare, 0.75);
    EXPECT_EQ(anna->yahtzees, 4);
    const PersonStatistics* bo = Find(all, "Bo", RuleSet::Swedish);
    ASSERT_NE(bo, nullptr);
    EXPECT_EQ(bo->wins, 1);
    EXPECT_DOUBLE_EQ(bo->median, 195);
    const PersonStatistics* american = Find(all, "Anna", RuleSet::American);
    ASSERT_NE(american, nullptr);
    EXPECT_EQ(american->games, 1);
    EXPECT_DOUBLE_EQ(american->median, 150);

    const auto games = GamesOf(store_.Database(), QStringLiteral("Anna"), RuleSet::Swedish);
    ASSERT_EQ(games.size(), 4u);
    // The first entry is the game recorded first, so the list runs from the oldest game on.
    EXPECT_EQ(games.front().total, 250);
    EXPECT_TRUE(games.front().finished.isValid());
}

// A finished seat whose rank, bonus or Yahtzees were never written (by another program) counts
// as a game without them, under its own rule set.
TEST_F(StatisticsTest, AFigureNeverWrittenCountsAsNone) {
    Game(RuleSet::Maxi, {{"Cy", SeatKind::Person, 200, 50, 1}, {"Di", SeatKind::Person, 100, 0, 0}});
    Game(RuleSet::Maxi, {{"Cy", SeatKind::Person, 300, 50, 1}, {"Di", SeatKind::Person, 100, 0, 0}});
    QSqlQuery query(store_.Database());
    // Game 1 is the first game of this test's fresh database. Its total is left alone, so only the
    // three cleared figures can change the result.
    ASSERT_TRUE(query.exec(
        QStringLiteral("UPDATE seats SET rank = NULL, bonus = NULL, yahtzees = NULL WHERE name = 'Cy' AND game = 1")));
    const auto all = StatisticsOf(store_.Database());
    ASSERT_EQ(all.size(), 2u);
    const PersonStatistics* cy = Find(all, "Cy", RuleSet::Maxi);
    ASSERT_NE(cy, nullptr);
    EXPECT_EQ(cy->games, 2);
    EXPECT_EQ(cy->wins, 1);
    // The cleared game still counts in the divisor: one bonus in two games. Its total of 200 also
    // stays the worst, while the win and the Yahtzee come from the second game alone.
    EXPECT_DOUBLE_EQ(cy->bonusShare, 0.5);
    EXPECT_EQ(cy->yahtzees, 1);
    EXPECT_EQ(cy->worst, 200);
    EXPECT_EQ(cy->best, 300);
}

// Until the window is full, the average is taken over the values so far: with window 2, the values
// 10, 20, 30, 40 give 10, 15, 25, 35, and with window 10 each result is the mean of everything up
// to it. The result is as long as the input. The averages are exact in binary, so the vectors can
// be compared with plain equality.
TEST(MovingAverage, OverTheLastValues) {
    struct Case {
        std::vector<double> values;
        int window;
        std::vector<double> expected;
    } const cases[] = {
        {{}, 3, {}},
        {{10}, 3, {10}},
        {{10, 20, 30, 40}, 2, {10, 15, 25, 35}},
        {{10, 20, 30, 40}, 10, {10, 15, 20, 25}},
        {{1, 2, 3}, 1, {1, 2, 3}},
    };
    for (const Case& c : cases) EXPECT_EQ(MovingAverage(c.values, c.window), c.expected) << "window " << c.window;
}

// Two rules meet here. A field with a comma, a quote, a line break or a leading blank is put in
// quotes, its own quotes doubled. A field that starts with =, +, -, @ or a tab gets an apostrophe
// in front, which goes inside the quotes when both rules apply. An equals sign further in, as in
// a=b, changes nothing.
TEST(CsvField, QuotesWhatNeedsItAndDisarmsFormulas) {
    struct Case {
        const char* text;
        const char* field;
    } const cases[] = {
        {"Anna", "Anna"},
        {"", ""},
        {"Bo, Jr.", "\"Bo, Jr.\""},
        {"Say \"hi\"", "\"Say \"\"hi\"\"\""},
        {"two\nlines", "\"two\nlines\""},
        {"cr\rhere", "\"cr\rhere\""},
        {" padded", "\" padded\""},
        {"=1+1", "'=1+1"},
        {"+46 70", "'+46 70"},
        {"-5", "'-5"},
        {"@SUM(A1)", "'@SUM(A1)"},
        {"=HYPERLINK(\"x\",\"y\")", "\"'=HYPERLINK(\"\"x\"\",\"\"y\"\")\""},
        {"\tTab", "'\tTab"},
        {"Åsa Öberg", "Åsa Öberg"},
        {"a=b", "a=b"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CsvField(QString::fromUtf8(c.text)).toStdString(), c.field) << "text: " << c.text;
}

// Splits CSV text into records of fields, as a spreadsheet reads it.
std::vector<QStringList> ParseCsv(const QString& text) {
    // The last record is always the one being filled, so the list starts with an empty one.
    std::vector<QStringList> records(1);
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            // Inside quotes a doubled quote stands for one quote and the second is skipped; a
            // single one ends the quoted part. Commas and line breaks met here belong to the
            // field.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += c;
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            records.back() << field;
            field.clear();
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            records.back() << field;
            field.clear();
            records.emplace_back();
            ++i;
        } else {
            field += c;
        }
    }
    // Text that ends without a line end still has a field to store, which may be empty after a
    // final comma. Text that ends with one has opened a record that was never filled, and the next
    // line drops it.
    if (!field.isEmpty() || !records.back().isEmpty()) records.back() << field;
    if (records.back().isEmpty()) records.pop_back();
    return records;
}

TEST_F(StatisticsTest, ExportedNamesComeBackAsTheyWereWithFormulasDisarmed) {
    using K = SeatKind;
    // One name each for quoting with a comma and quotes, for a line break inside a field, for the
    // formula rule and for letters beyond ASCII.
    const std::vector<std::string> names{"Bo, \"the\" Bear", "two\nlines", "=cmd|' /C calc'!A0", "Åsa"};
    Game(RuleSet::Kismet, {{names[0], K::Person, 200, 35, 1}, {names[1], K::Good, 190, 0, 0}});
    Game(RuleSet::Maxi, {{names[2], K::Person, 400, 85, 0}, {names[3], K::Person, 401, 0, 1}});
    Game(RuleSet::Maxi, {{"Unfinished", K::Person, 1, 0, 0}}, false);
    QBuffer out;
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    ASSERT_TRUE(ExportCsv(store_.Database(), out));
    const QByteArray bytes = out.data();
    // The file opens with the three bytes of the UTF-8 byte order mark, which are cut off before
    // parsing so that they do not stick to the first column's name.
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    const auto records = ParseCsv(QString::fromUtf8(bytes.mid(3)));
    // The heading and one row for each seat of the two finished games; the computer's seat is
    // exported too, the unfinished game is not.
    ASSERT_EQ(records.size(), 5u);
    EXPECT_EQ(records[0].join(',').toStdString(),
              "game,rules,started,finished,seat,name,kind,total,rank,bonus,yahtzees,given_away");
    for (const QStringList& r : records) ASSERT_EQ(r.size(), 12) << r.join('|').toStdString();
    EXPECT_EQ(records[1][5].toStdString(), names[0]);
    EXPECT_EQ(records[2][5].toStdString(), names[1]);
    EXPECT_EQ(records[2][6].toStdString(), "good");
    // The apostrophe is part of the exported text, so this name alone comes back one character
    // longer.
    EXPECT_EQ(records[3][5].toStdString(), "'" + names[2]);
    EXPECT_EQ(records[3][1].toStdString(), "maxi");
    EXPECT_EQ(records[4][7].toStdString(), "401");
    // 401 beats 400, so the second seat of that game ranks first.
    EXPECT_EQ(records[4][8].toStdString(), "1");
    EXPECT_EQ(records[4][11].toStdString(), "") << "not computed yet";
}

// A one-seat American game, recorded, with every choice the engine's best but one: the game's
// first turn throws five sixes and books them as Chance.
GameRecord PlayedGame(RecordStore& store, const strategy::Engine& engine, int& chanceTurn) {
    Recorder recorder(store, [](const QString& message) { ADD_FAILURE() << message.toStdString(); });
    testing::RandomTable table(RuleSet::American, 1, 77);
    table.recorder = &recorder;
    table.NewGame();
    std::optional<qint64> id;
    int turn = 0;
    while (!table.state.GameOver) {
        ++turn;
        // True on the first turn only, the one that is to be booked badly.
        const bool last = turn == 1;
        // What an earlier turn left in the queue is dropped, so every throw starts from the faces
        // pushed here.
        table.random.faces.clear();
        table.random.Push(last ? "66666" : "123456123456");
        table.game.ThrowDice();
        // The id is taken while the game is being played and kept, because the record is loaded by
        // it after the loop.
        if (!id) id = recorder.CurrentGame();
        if (last) {
            chanceTurn = turn;
            table.game.BookCategory(Category::Chance, 1);
            continue;
        }
        // Book where the engine says, or, when it says keep, the best booking.
        const auto advice = engine.Advise(strategy::PositionOf(table.state));
        // The first booking in the list is taken as the best, which relies on the advice being
        // ordered from best to worst.
        const auto book = std::find_if(advice.begin(), advice.end(), [](const strategy::Choice& c) {
            return c.kind == strategy::Choice::Kind::Book;
        });
        table.game.BookCategory(book->cell.category, book->cell.column);
    }
    return *store.Load(*id);
}

TEST_F(StatisticsTest, TheReviewFindsTheCostlyChoiceAndGivesEveryDecision) {
    const strategy::Engine& engine = strategy::testing::AmericanEngine();
    int chanceTurn = 0;
    const GameRecord record = PlayedGame(store_, engine, chanceTurn);
    ASSERT_EQ(record.turns.size(), 13u);
    const auto decisions = ReviewOf(record, engine);
    // Each turn is booked straight after its first throw, so there is no choice of dice to keep
    // and the 13 turns of an American game give 13 decisions.
    ASSERT_EQ(decisions.size(), 13u) << "one throw a turn, one decision each";
    for (const Decision& d : decisions) {
        EXPECT_GE(d.cost, 0);
        EXPECT_EQ(d.chosen.kind, strategy::Choice::Kind::Book);
    }
    const auto costliest = Costliest(decisions);
    ASSERT_FALSE(costliest.empty());
    const Decision& worst = decisions[costliest.front()];
    EXPECT_EQ(worst.turn, chanceTurn);
    EXPECT_EQ(worst.chosen.cell.category, Category::Chance);
    // Five sixes booked as Chance score 5 times 6, or 30 points.
    EXPECT_EQ(worst.chosen.points, 30);
    EXPECT_EQ(worst.best.kind, strategy::Choice::Kind::Book);
    EXPECT_NE(worst.best.cell.category, Category::Chance);
    EXPECT_GT(worst.cost, 5);
    EXPECT_LE(costliest.size(), 3u);
    for (std::size_t i = 1; i < costliest.size(); ++i)
        EXPECT_GE(decisions[costliest[i - 1]].cost, decisions[costliest[i]].cost);

    const auto given = GivenAwayBySeat(record, engine);
    ASSERT_TRUE(given);
    double sum = 0;
    for (const Decision& d : decisions) sum += d.cost;
    // With one seat, all the costs belong to the first entry.
    EXPECT_DOUBLE_EQ((*given)[0], sum);

    // A record whose booking does not follow from its dice is not replayed.
    GameRecord tampered = record;
    // Five sixes as Chance now claim 31 points, which the dice do not give.
    tampered.turns[0].points += 1;
    EXPECT_TRUE(ReviewOf(tampered, engine).empty());
    // Starting again from the sound record leaves the impossible face, 7, as the only thing wrong.
    tampered = record;
    tampered.turns[3].throws[0].faces[0] = 7;
    EXPECT_TRUE(ReviewOf(tampered, engine).empty());
}

// The results are indexes, the highest cost first: 4.2 at 3, then the two of 2.5 at 1 and 4, where
// the tie keeps the earlier one in front. A limit of 10 adds 0.1 at 2, but the zeros at 0 and 5
// stay out however much room there is.
TEST(Costliest, AtMostThreeAndNothingThatCostNothing) {
    std::vector<Decision> decisions(6);
    const double costs[] = {0, 2.5, 0.1, 4.2, 2.5, 0};
    for (std::size_t i = 0; i < decisions.size(); ++i) decisions[i].cost = costs[i];
    EXPECT_EQ(Costliest(decisions), (std::vector<std::size_t>{3, 1, 4}));
    EXPECT_EQ(Costliest(decisions, 10), (std::vector<std::size_t>{3, 1, 4, 2}));
    EXPECT_TRUE(Costliest({}).empty());
}

}  // namespace
}  // namespace velkaro
