// Every source of moves in the main window (a click on a cell, the keys, a computer seat, a
// table's move as the table's game hands it to the window) makes a Move that the window's session
// applies, and the records, the coach's record and the Score Sheet learn it from the session's one
// call: the same value a test's own observer of the session hears.

#include <QPushButton>
#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "game/game_session.h"
#include "game/saved_game.h"
#include "records/record_store.h"
#include "tests/support/prepared_tables.h"
#include "tests/window/window_fixture.h"
#include "window/coach_window.h"
#include "window/records_keeper.h"
#include "window/score_sheet_window.h"
#include "window/strategy_service.h"

namespace velkaro {
namespace {

using testing::WindowTest;

// ms: a bound against a hang (the records' opening, a table's loading); far above what any
// machine takes.
constexpr int kWait = 600'000;

// Hears the session as every other observer does.
class HeardMoves : public GameObserver {
public:
    struct Heard {
        Move move;
        int player = 0;
    };
    void MoveApplied(const Move& move, int player, const GameState&) override { heard.push_back({move, player}); }
    void GameStarted(const GameState&) override {}
    std::vector<Heard> heard;
};

class MoveSourcesTest;

struct Source {
    const char* name;
    // Brings the game to where the source's move can act.
    std::function<void(MoveSourcesTest&)> before;
    // The source makes its move.
    std::function<void(MoveSourcesTest&)> make;
    // The source's last move and the seat it is made for, and how many moves it made; a
    // computer's booking is its own to choose (only its kind is given, and no count).
    Move move;
    int player;
    int moves = 1;
    bool cellChosen = false;
    // Settings beside the records' and the Score Sheet's.
    const char* ini = "";
};

void PrintTo(const Source& source, std::ostream* out) { *out << source.name; }

class MoveSourcesTest : public WindowTest, public ::testing::WithParamInterface<Source> {
public:
    static void SetUpTestSuite() { testing::UsePreparedTable(RuleSet::American); }

    void StartRecorded(const char* more) {
        recordsPath_ = dir_.filePath(QStringLiteral("games.sqlite"));
        Start(QByteArray("[Settings]\nSound=0\nScoreSheet=1\n") + more);
        ASSERT_TRUE(QTest::qWaitFor([&] { return window_->Records().Opened(); }, kWait));
        ASSERT_TRUE(QTest::qWaitFor([&] { return Sheet() != nullptr && Sheet()->isVisible(); }, kWait));
        Activate(window_.get());
    }
    void TearDown() override {
        if (window_) window_->Session().RemoveObserver(heard_);
    }

    ScoreSheetWindow* Sheet() { return window_->findChild<ScoreSheetWindow*>(); }
    void Listen() { window_->Session().AddObserver(heard_); }

    // Two seats, the second the computer's, through the state the player setup writes and a new
    // game from the menu.
    void SeatAComputer() {
        window_->State().PlayerCount = 2;
        window_->State().Seats[2] = SeatKind::Good;
        Item(QStringLiteral("Nyttspel"))->trigger();
        window_->Strategy().Request(RuleSet::American);
        ASSERT_TRUE(QTest::qWaitFor([&] { return window_->Strategy().TableReady(RuleSet::American); }, kWait));
    }
    // The computer's steps until it has booked.
    void PlayTheComputersTurn() {
        std::mt19937 engine(7);
        std::string faces;
        for (int i = 0; i < 60; ++i) faces += static_cast<char>('1' + engine() % 6);
        faces_->Push(faces);
        for (int steps = 0; steps < 100; ++steps) {
            if (!heard_.heard.empty() && heard_.heard.back().move.kind == Move::Kind::Book) return;
            ASSERT_TRUE(QTest::qWaitFor([&] { return steps_->Pending(); }, kWait));
            steps_->Fire();
        }
        FAIL() << "the computer never booked";
    }

    // The coach on the screen with the table it advises by, and its Apply.
    void AwaitTheCoach() {
        ASSERT_TRUE(QTest::qWaitFor([&] { return window_->findChild<CoachWindow*>() != nullptr; }, kWait));
        StrategyService& strategy = window_->Strategy();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return strategy.TableReady(RuleSet::American) && !strategy.Preparing(RuleSet::American); }, kWait));
    }
    void ClickTheCoachsApply() {
        QCoreApplication::processEvents();
        auto* apply = window_->findChild<CoachWindow*>()->findChild<QPushButton*>(QStringLiteral("CoachApply"));
        ASSERT_TRUE(apply != nullptr && apply->isEnabled());
        Click(apply);
    }

    // The card's controls and keys, for the table of sources.
    void ThrowDice(const std::string& faces) { ThrowWith(faces); }
    void ClickOn(const char* cell) { ClickCell(QString::fromLatin1(cell)); }
    void ClickDie(int die) { Click(Die(die)); }
    void Press(int key) { Key(key); }
    void NextFaces(const std::string& faces) { faces_->Push(faces); }
    void ApplyFromOutside(const Move& move) { window_->ApplyMove(move); }

    HeardMoves heard_;
};

TEST_P(MoveSourcesTest, TheSessionTellsTheRecordsTheCoachAndTheScoreSheetTheSourcesMove) {
    const Source& source = GetParam();
    StartRecorded(source.ini);
    source.before(*this);
    Listen();
    source.make(*this);
    QCoreApplication::processEvents();

    // The session's observers heard the source's move once, for its seat.
    ASSERT_FALSE(heard_.heard.empty());
    const HeardMoves::Heard heard = heard_.heard.back();
    if (source.cellChosen) {
        EXPECT_EQ(heard.move.kind, source.move.kind);
    } else {
        ASSERT_EQ(heard_.heard.size(), static_cast<std::size_t>(source.moves)) << Describe(heard_.heard.back().move);
        EXPECT_EQ(heard.move, source.move) << Describe(heard.move);
    }
    EXPECT_EQ(heard.player, source.player);
    const GameState& state = window_->State();

    // The records hold the game as the move left it.
    RecordStore* store = window_->Records().Store();
    ASSERT_NE(store, nullptr);
    const std::optional<GameRecord> record = store->Load(1);
    ASSERT_TRUE(record);
    const std::optional<SavedGame> recorded = SavedGameOfRecord(*record);
    ASSERT_TRUE(recorded);
    EXPECT_EQ(*recorded, SavedGameOf(state));

    // The coach's record: a booking is the booking, a throw after a hold the keep.
    const CoachTracker& coach = window_->CoachRecord();
    if (heard.move.kind == Move::Kind::Book) {
        ASSERT_FALSE(coach.Bookings().empty());
        EXPECT_EQ(coach.Bookings().back().player, heard.player);
        EXPECT_EQ(coach.Bookings().back().cell, (strategy::Cell{heard.move.cell.category, heard.move.cell.column}));
        ASSERT_TRUE(coach.Bookings().back().before) << "the throw of the booking was seen";
    } else if (heard.move.kind == Move::Kind::Throw) {
        ASSERT_EQ(coach.Keeps().size(), 1u);
        EXPECT_EQ(coach.Keeps().back().player, heard.player);
    } else {
        EXPECT_TRUE(coach.Keeps().empty()) << "a hold counts as a keep at the next throw";
        EXPECT_TRUE(state.Held[heard.move.die]);
    }

    // The Score Sheet shows a booking in the seat's column.
    if (heard.move.kind == Move::Kind::Book) {
        const velkaro::Cell cell = heard.move.cell;
        const QString name =
            QStringLiteral("%1_%2").arg(QString::fromUtf8(InfoOf(cell.category).cell.data())).arg(heard.player);
        const QString points = QString::number(state.CellPoints(cell.category, cell.column, heard.player));
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return Sheet()->Cell(name) != nullptr && Sheet()->Cell(name)->text() == points; }, kWait))
            << name.toStdString() << " shows "
            << (Sheet()->Cell(name) ? Sheet()->Cell(name)->text().toStdString() : "");
    }
}

INSTANTIATE_TEST_SUITE_P(
    EverySource, MoveSourcesTest,
    ::testing::Values(Source{"AClickOnACell", [](MoveSourcesTest& t) { t.ThrowDice("66612"); },
                             [](MoveSourcesTest& t) { t.ClickOn("PoangChans"); }, Move::Book(Category::Chance), 1},
                      Source{"TheEnterKey",
                             [](MoveSourcesTest& t) {
                                 t.ThrowDice("66612");
                                 t.ClickDie(1);
                             },
                             [](MoveSourcesTest& t) {
                                 t.NextFaces("6666");
                                 t.Press(Qt::Key_Return);
                             },
                             Move::Throw(), 1},
                      Source{"ADigitKey", [](MoveSourcesTest& t) { t.ThrowDice("66612"); },
                             [](MoveSourcesTest& t) { t.Press(Qt::Key_3); }, Move::Hold(3), 1},
                      // The coach's advice for 6 6 6 1 2: hold the three sixes, dice 1 to 3.
                      Source{"TheCoachsApply",
                             [](MoveSourcesTest& t) {
                                 t.AwaitTheCoach();
                                 t.ThrowDice("66612");
                             },
                             [](MoveSourcesTest& t) { t.ClickTheCoachsApply(); }, Move::Hold(3), 1, 3, false,
                             "Coach=1\n"},
                      Source{"AComputerSeat",
                             [](MoveSourcesTest& t) {
                                 t.SeatAComputer();
                                 t.ThrowDice("11111");
                                 t.ClickOn("PoangYatzy");
                             },
                             [](MoveSourcesTest& t) { t.PlayTheComputersTurn(); }, Move::Book(Category::Chance), 2, 0,
                             true},
                      // The table's game hands every move the table applied to ApplyMove, as the computer
                      // seats do; away from a table it takes the same way.
                      Source{"ATablesMove", [](MoveSourcesTest& t) { t.ThrowDice("66612"); },
                             [](MoveSourcesTest& t) { t.ApplyFromOutside(Move::Book(Category::Sixes)); },
                             Move::Book(Category::Sixes), 1}),
    [](const ::testing::TestParamInfo<Source>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velkaro
