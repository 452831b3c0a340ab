// Computer seats in the real window: their moves through the window's own handlers, the pause
// in which a person may still undo, and a computer's turn cut short by a new game, a rule-set
// switch, a dialog or the window's end. The computer steps when the test fires its timer, so
// nothing here depends on how fast the machine is; only a table's preparation is waited for.

#include <QComboBox>
#include <QProgressBar>
#include <QRadioButton>
#include <QScreen>
#include <QSqlQuery>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <new>
#include <random>

#include "dialogs/computer_note.h"
#include "dialogs/help_viewer.h"
#include "dialogs/players_set.h"
#include "dialogs/players_window.h"
#include "dialogs/yat_inmat.h"
#include "dialogs/yat_settings.h"
#include "records/record_store.h"
#include "records/statistics.h"
#include "strategy/quick_estimate.h"
#include "strategy/strategy.h"
#include "tests/dialogs/modal.h"
#include "tests/support/prepared_tables.h"
#include "tests/window/window_fixture.h"
#include "window/coach_window.h"
#include "window/computer_player.h"
#include "window/records_keeper.h"
#include "window/sound_player.h"
#include "window/standings_window.h"
#include "window/strategy_service.h"

namespace velkaro {
namespace {

using testing::OnModal;
using testing::WindowTest;

// ms: a bound against a hang, for the only waits left, a table's preparation and the event
// loop's queued refreshes; far above what any machine takes.
constexpr int kWait = 600'000;

struct SeatSetup {
    QString name;
    QString kind;  // as the setup dialog offers it
};

class ComputerTest : public WindowTest {
protected:
    // The American table, ready in the cache of every test.
    static void SetUpTestSuite() { testing::UsePreparedTable(RuleSet::American); }

    // With `tableFirst`, the American table is loaded before the test goes on, so that a computer
    // seat plays by the table from its first step rather than by the quick estimate.
    void StartWith(const QByteArray& ini, bool tableFirst = true) {
        Start(ini);
        if (!tableFirst || State().ActiveRules != RuleSet::American) return;
        window_->Strategy().Request(RuleSet::American);
        ASSERT_TRUE(WaitFor([&] { return window_->Strategy().TableReady(RuleSet::American); }));
    }

    // Lets the computer play, step by step, until `done` holds; each step is its own turn of the
    // event loop, as in the program. While the computer waits for its table, waits for the table.
    // False when the computer has nothing left to do and `done` does not hold. `each` runs after
    // every step.
    bool PlayUntil(const std::function<bool()>& done, const std::function<void()>& each = {}) {
        for (int steps = 0; steps < 100'000; ++steps) {
            QCoreApplication::processEvents();
            if (done()) return true;
            if (!steps_->Pending()) {
                // Nothing to play, or the computer waits for its table with its note shown.
                if (!Waiting()) return false;
                if (!WaitFor([&] { return steps_->Pending() || !Waiting() || done(); })) return false;
                continue;
            }
            steps_->Fire();
            if (each) each();
        }
        return false;
    }

    // The player setup through its real controls; OK unless `ok` is false.
    void SetUpSeats(const std::vector<SeatSetup>& seats, bool ok = true) {
        OnModal<TPlayerSettings>([=](TPlayerSettings* dialog) {
            QTest::mouseClick(dialog->findChild<QRadioButton*>(QStringLiteral("RadioButton%1").arg(seats.size())),
                              Qt::LeftButton);
            for (std::size_t i = 0; i < seats.size(); ++i) {
                auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("Edit%1").arg(i + 1));
                edit->clear();
                QTest::keyClicks(edit, seats[i].name);
                auto* kind = dialog->findChild<QComboBox*>(QStringLiteral("Kind%1").arg(i + 1));
                const int index = kind->findText(seats[i].kind);
                ASSERT_GE(index, 0) << seats[i].kind.toStdString();
                kind->setFocus();
                while (kind->currentIndex() < index) QTest::keyClick(kind, Qt::Key_Down);
                while (kind->currentIndex() > index) QTest::keyClick(kind, Qt::Key_Up);
            }
            QTest::mouseClick(dialog->findChild<QPushButton*>(ok ? QStringLiteral("OK") : QStringLiteral("Cancel")),
                              Qt::LeftButton);
        });
        Item(QStringLiteral("PlayerSettings"))->trigger();
    }

    const GameState& State() { return window_->State(); }
    bool WaitFor(const std::function<bool()>& condition, int ms = kWait) { return QTest::qWaitFor(condition, ms); }
    // Faces for many throws to come, from a seeded sequence.
    void PushRandomFaces(std::uint32_t seed, int count) {
        std::mt19937 engine(seed);
        std::string faces;
        for (int i = 0; i < count; ++i) faces += static_cast<char>('1' + engine() % 6);
        faces_->Push(faces);
    }
    int BookedCells(int player) {
        int booked = 0;
        for (int c = 0; c < kCategoryCount; ++c)
            booked += OnCard(State().ActiveRules, static_cast<Category>(c)) && !State().CategoryFree[player][c] ? 1 : 0;
        return booked;
    }
    ComputerNote* Note() { return window_->findChild<ComputerNote*>(); }
    // The computer waits: for its quick estimate, made on a worker before the table is ready, or
    // for its table with the note shown.
    bool Waiting() {
        const RuleSet rules = State().ActiveRules;
        StrategyService& strategy = window_->Strategy();
        if (window_->ComputerTurn() && !strategy.TableReady(rules) && strategy.Estimate(rules) == nullptr) return true;
        return Note() != nullptr && Note()->isVisible() && strategy.Preparing(rules);
    }
};

TEST_F(ComputerTest, AnExpertBooksTheEnginesBestChoiceForTheDiceItThrew) {
    StartWith("[Settings]\nRules=1\nSound=0\n");
    SetUpSeats({{QStringLiteral("Anna"), QStringLiteral("Person")}, {QString(), QStringLiteral("Computer (expert)")}});
    auto* players = window_->findChild<TPlayers*>();
    ASSERT_NE(players, nullptr);
    EXPECT_EQ(players->Namn1->text(), "Anna");
    EXPECT_EQ(players->Namn2->text(), "Computer (expert)");
    // The table is ready before the computer's turn, so that it plays by the table.
    window_->Strategy().Request(RuleSet::American);
    ASSERT_TRUE(WaitFor([&] { return window_->Strategy().TableReady(RuleSet::American); }));

    ThrowWith("66666");
    ClickCell(QStringLiteral("PoangYatzy"));
    EXPECT_EQ(State().CurrentPlayer, 2);
    EXPECT_TRUE(players->Namn2->font().bold());
    faces_->Push("12346");
    PushRandomFaces(7, 20);
    ASSERT_TRUE(PlayUntil([&] { return State().CurrentPlayer == 1; })) << "the computer does not finish its turn";

    // The position of its booking: an empty card, the dice of its last throw, its throws left.
    ASSERT_EQ(BookedCells(2), 1);
    strategy::Position position;
    position.rules = RuleSet::American;
    for (int c = 0; c < kCategoryCount; ++c)
        position.free[0][static_cast<std::size_t>(c)] = OnCard(RuleSet::American, static_cast<Category>(c));
    position.throwsLeft = State().SavedThrowsLeft;
    for (int i = 1; i <= 5; ++i) ++position.dice[static_cast<std::size_t>(State().LastThrow[i])];
    std::vector<strategy::Choice> choices = window_->Strategy().Engine().Advise(position);
    std::erase_if(choices, [&](const strategy::Choice& c) {
        return c.kind == strategy::Choice::Kind::Keep && c.keep == position.dice;
    });
    ASSERT_FALSE(choices.empty());
    ASSERT_EQ(choices.front().kind, strategy::Choice::Kind::Book) << "the expert threw again where it would not";
    const Category best = choices.front().cell.category;
    EXPECT_FALSE(State().CategoryFree[2][best]) << "booked elsewhere than " << InfoOf(best).caption;
    EXPECT_EQ(State().Points[best][2], choices.front().points);
    EXPECT_EQ(players->Score2->text(), QString::number(State().CardTotal[2]));
    EXPECT_FALSE(Item(QStringLiteral("Undo"))->isEnabled()) << "a computer's booking cannot be undone";
    Key(Qt::Key_Delete);
    EXPECT_EQ(BookedCells(2), 1);
    EXPECT_EQ(State().CurrentPlayer, 1);
}

// When the computer has played and the turn is a person's again, a window behind another says so
// in its title (and asks the taskbar for attention) until it is in front again; in front it
// keeps its title, and an undo in the computer's pause is no turn of the computer's.
TEST_F(ComputerTest, TheTurnComingBackFromTheComputerIsSaidWhileTheWindowIsBehind) {
    StartWith("[Settings]\nRules=1\nSound=0\n");
    SetUpSeats({{QStringLiteral("Al"), QStringLiteral("Person")}, {QString(), QStringLiteral("Computer (good)")}});
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other, kWindowWait));
    ThrowWith("55555");
    ClickCell(QStringLiteral("PoangYatzy"));
    ASSERT_EQ(State().CurrentPlayer, 2);
    Item(QStringLiteral("Undo"))->trigger();
    ASSERT_EQ(State().CurrentPlayer, 1);
    EXPECT_EQ(window_->windowTitle(), QStringLiteral("Velkaro 2.2")) << "the computer has not played";
    ClickCell(QStringLiteral("PoangYatzy"));
    PushRandomFaces(5, 20);
    ASSERT_TRUE(PlayUntil([&] { return State().CurrentPlayer == 1; }));
    EXPECT_EQ(window_->windowTitle(), QStringLiteral("Al's turn - Velkaro 2.2"));

    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get(), kWindowWait));
    EXPECT_EQ(window_->windowTitle(), QStringLiteral("Velkaro 2.2"));
    ThrowWith("11111");
    ClickCell(QStringLiteral("Poang1"));
    PushRandomFaces(6, 20);
    ASSERT_TRUE(PlayUntil([&] { return State().CurrentPlayer == 1; }));
    EXPECT_EQ(window_->windowTitle(), QStringLiteral("Velkaro 2.2")) << "in front, the window says nothing more";
}

// With Options > Turn Sound checked (and the sound on) the turn coming back from the computer is
// heard too, in front or behind; unchecked, as it is by default, nothing more is played.
TEST_F(ComputerTest, TheTurnComingBackIsHeardWhenTheTurnSoundIsOn) {
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on ? "Turn Sound on" : "Turn Sound off");
        StartWith(on ? "[Settings]\nRules=1\nTurnSound=1\n" : "[Settings]\nRules=1\n");
        EXPECT_EQ(Item(QStringLiteral("TurnSound"))->isChecked(), on);
        SetUpSeats({{QStringLiteral("Al"), QStringLiteral("Person")}, {QString(), QStringLiteral("Computer (good)")}});
        auto* sound = window_->findChild<SoundPlayer*>();
        ASSERT_NE(sound, nullptr);
        ThrowWith("55555");
        ClickCell(QStringLiteral("PoangYatzy"));
        ASSERT_EQ(State().CurrentPlayer, 2);
        PushRandomFaces(5, 20);
        ASSERT_TRUE(PlayUntil([&] { return State().CurrentPlayer == 1; }));
        EXPECT_EQ(sound->LastRequested().endsWith(QStringLiteral("turn.wav")), on) << sound->LastRequested().toStdString();
    }
}

// A master seat in the window has the chance to win prepared for it, and plays on to the end.
TEST_F(ComputerTest, AMasterSeatHasItsChancePreparedAndPlaysTheGameOut) {
    StartWith("[Settings]\nRules=1\nSound=0\n");
    SetUpSeats({{QString(), QStringLiteral("Computer (expert)")}, {QString(), QStringLiteral("Computer (master)")}});
    PushRandomFaces(7, 4000);
    ASSERT_TRUE(PlayUntil([&] { return State().GameOver; })) << "the game did not end";
    EXPECT_TRUE(WaitFor([&] { return window_->Strategy().ChanceReady(RuleSet::American); }))
        << "the master's chance was never asked for";
    EXPECT_EQ(State().Seats[2], SeatKind::Master);
}

TEST_F(ComputerTest, UndoInTheComputersPauseLeavesTheTurnWithThePerson) {
    StartWith("[Settings]\nRules=1\nSound=0\n");
    SetUpSeats(
        {{QStringLiteral("Bo"), QStringLiteral("Person")}, {QStringLiteral("Cy"), QStringLiteral("Computer (good)")}});
    window_->activateWindow();  // the players' window may have taken the focus
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get(), kWindowWait));
    ThrowWith("55555");
    ClickCell(QStringLiteral("PoangYatzy"));
    ASSERT_EQ(State().CurrentPlayer, 2);
    ASSERT_TRUE(Item(QStringLiteral("Undo"))->isEnabled());
    ASSERT_TRUE(steps_->Pending()) << "the computer's first throw waits for its pause";
    EXPECT_EQ(steps_->Delay(), StepPause(ComputerSpeed::Normal));
    Key(Qt::Key_Delete);
    EXPECT_EQ(State().CurrentPlayer, 1) << "the turn is the person's again";
    EXPECT_TRUE(State().CategoryFree[1][Category::Yahtzee]);
    EXPECT_TRUE(State().Thrown);
    EXPECT_FALSE(steps_->Pending()) << "the computer's step outlived the undo";
    EXPECT_EQ(Die(1)->accessibleName(), "Die 1 shows 5");

    // Booked again, the turn passes; the computer waits for the pause, then plays.
    ClickCell(QStringLiteral("Poang5"));
    PushRandomFaces(3, 20);
    ASSERT_TRUE(PlayUntil([&] { return State().Thrown && State().CurrentPlayer == 2; }));
    // The person's controls do nothing during the computer's turn.
    const auto dice = State().Dice;
    const auto held = State().Held;
    const int throwsLeft = State().ThrowsLeft[2];
    Click(ThrowButton());
    Key(Qt::Key_Return);
    Click(Die(1));
    Key(Qt::Key_2);
    ClickCell(QStringLiteral("PoangChans"));
    EXPECT_EQ(State().Dice, dice);
    EXPECT_EQ(State().Held, held);
    EXPECT_EQ(State().ThrowsLeft[2], throwsLeft);
    EXPECT_EQ(State().CurrentPlayer, 2);
    ASSERT_TRUE(PlayUntil([&] { return State().CurrentPlayer == 1; }));
    EXPECT_EQ(BookedCells(2), 1);
}

// During a computer's turn Throw is greyed, as it takes no click, and the dice and cells, which
// keep their look, say whose turn it is. The test never fires the computer's timer, so it never
// moves here.
TEST_F(ComputerTest, ThrowIsGreyedDuringAComputersTurnAndTheCardSaysWhoseTurnItIs) {
    StartWith("[Settings]\nRules=1\nSound=0\n");
    SetUpSeats({{QStringLiteral("Al"), QStringLiteral("Person")}, {QString(), QStringLiteral("Computer (expert)")}});
    window_->activateWindow();  // the players' window may have taken the focus
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    const auto expectPersonsTurn = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_TRUE(ThrowButton()->isEnabled());
        for (int i = 1; i <= 5; ++i) {
            EXPECT_EQ(Die(i)->toolTip(), QString()) << "die " << i;
            EXPECT_EQ(Die(i)->accessibleDescription(), QStringLiteral("Key %1 holds or releases it").arg(i));
        }
    };
    expectPersonsTurn("the person's first turn");
    ThrowWith("66666");
    EXPECT_EQ(Cell(QStringLiteral("PoangYatzy"))->toolTip(), QStringLiteral("Yahtzee: 50 points"));
    ClickCell(QStringLiteral("PoangYatzy"));
    ASSERT_EQ(State().CurrentPlayer, 2);

    EXPECT_FALSE(ThrowButton()->isEnabled());
    const QString computers = QStringLiteral("The computer's turn");
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(Die(i)->toolTip(), computers) << "die " << i;
        EXPECT_EQ(Die(i)->accessibleDescription(), computers) << "die " << i;
    }
    for (const char* name : {"Poang1", "PoangKok", "PoangChans", "PoangYatzy"}) {
        ScoreCell* cell = Cell(QLatin1String(name));
        EXPECT_EQ(cell->toolTip(), computers) << name;
        EXPECT_EQ(cell->accessibleDescription(), computers) << name;
        EXPECT_TRUE(cell->isEnabled()) << name << " changed its look";
    }
    Click(ThrowButton());
    Key(Qt::Key_Return);
    EXPECT_FALSE(State().Thrown) << "a greyed Throw threw";

    // The booking taken back in the computer's pause: the person's turn and its dice again.
    Key(Qt::Key_Delete);
    ASSERT_EQ(State().CurrentPlayer, 1);
    expectPersonsTurn("after the undo");
    EXPECT_EQ(Cell(QStringLiteral("PoangYatzy"))->toolTip(), QStringLiteral("Yahtzee: 50 points"));
    EXPECT_EQ(Cell(QStringLiteral("PoangYatzy"))->accessibleDescription(), QStringLiteral("Yahtzee: 50 points"));
}

// A demonstration stopped by a menu command takes no throw either, and Throw stays grey until a
// person's turn comes.
TEST_F(ComputerTest, AfterADemonstrationStopsThrowStaysGreyUntilAPersonsTurn) {
    StartWith("[Settings]\nRules=1\nSound=0\n");
    SetUpSeats({{QString(), QStringLiteral("Computer (easy)")}, {QString(), QStringLiteral("Computer (expert)")}});
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    EXPECT_FALSE(ThrowButton()->isEnabled());
    Item(QStringLiteral("Ljud"))->trigger();  // stops the demonstration
    ASSERT_NE(Note(), nullptr);
    EXPECT_TRUE(Note()->isVisible());
    EXPECT_FALSE(ThrowButton()->isEnabled());
    Key(Qt::Key_Return);
    EXPECT_FALSE(State().Thrown);
    EXPECT_EQ(Die(1)->toolTip(), QStringLiteral("The computer's turn"));

    SetUpSeats({{QString(), QStringLiteral("Person")}, {QString(), QStringLiteral("Computer (expert)")}});
    ASSERT_EQ(State().CurrentPlayer, 1);
    EXPECT_TRUE(ThrowButton()->isEnabled());
    EXPECT_EQ(Die(1)->toolTip(), QString());
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    Key(Qt::Key_Return);
    EXPECT_TRUE(State().Thrown);
}

// The game's keys act on the card from the players' window, the coach and the computer's note as
// from the card itself, while the keyboard is theirs.
TEST_F(ComputerTest, TheGamesKeysReachTheCardFromItsOtherWindows) {
    StartWith("[Settings]\nRules=1\nSound=0\nCoach=1\n");
    SetUpSeats({{QStringLiteral("Ed"), QStringLiteral("Person")}, {QString(), QStringLiteral("Computer (good)")}});
    auto* coach = window_->findChild<CoachWindow*>();
    ASSERT_NE(coach, nullptr);
    auto* players = window_->findChild<TPlayers*>();
    ASSERT_NE(players, nullptr);
    ASSERT_TRUE(WaitFor([&] { return players->isVisible() && coach->isVisible(); }));
    for (QWidget* other : {static_cast<QWidget*>(players), static_cast<QWidget*>(coach)}) {
        SCOPED_TRACE(other->objectName().toStdString());
        Key(Qt::Key_F2);  // a new game, with the person to throw
        ASSERT_EQ(State().CurrentPlayer, 1);
        const auto key = [&](Qt::Key k) { KeyTo(other, k); };

        faces_->Push("33456");
        key(Qt::Key_Return);  // Throw
        EXPECT_EQ(State().Dice[5], 6) << "Enter did not throw";
        key(Qt::Key_1);  // die 1
        EXPECT_TRUE(State().Held[1]) << "1 did not hold die 1";
        key(Qt::Key_1);
        EXPECT_FALSE(State().Held[1]) << "1 did not release die 1";
        ClickCell(QStringLiteral("PoangChans"));
        ASSERT_EQ(State().CurrentPlayer, 2);
        key(Qt::Key_Delete);  // Undo
        EXPECT_EQ(State().CurrentPlayer, 1) << "Del did not undo";
        EXPECT_TRUE(State().CategoryFree[1][Category::Chance]);
        EXPECT_FALSE(steps_->Pending());
    }
}

TEST_F(ComputerTest, ANewGameARuleSwitchOrTheSetupStopsTheComputersTurn) {
    StartWith("[Settings]\nRules=1\nSound=0\n");
    SetUpSeats({{QString(), QStringLiteral("Computer (expert)")}, {QString(), QStringLiteral("Person")}});
    PushRandomFaces(11, 200);
    ASSERT_TRUE(PlayUntil([&] { return State().Thrown && State().CurrentPlayer == 1; }));

    Key(Qt::Key_F2);  // New Game
    EXPECT_FALSE(State().Thrown) << "the new game begins with the computer's first throw still to come";
    EXPECT_EQ(BookedCells(1), 0);
    ASSERT_TRUE(PlayUntil([&] { return State().CurrentPlayer == 2; }));
    EXPECT_EQ(BookedCells(1), 1) << "the new game's turn was played once, from its start";

    // Back to the computer; a switch to Swedish while it plays: it plays the new game at once,
    // by the quick estimate, while the Swedish table is prepared.
    testing::UsePreparedTable(RuleSet::Swedish);
    ThrowWith("11111");
    ClickCell(QStringLiteral("PoangYatzy"));
    ASSERT_TRUE(PlayUntil([&] { return State().Thrown && State().CurrentPlayer == 1; }));
    SwitchTo(RuleSet::Swedish);
    EXPECT_FALSE(State().Thrown);
    ASSERT_FALSE(window_->Strategy().TableReady(RuleSet::Swedish));
    ASSERT_TRUE(steps_->Fire());
    EXPECT_TRUE(State().Thrown) << "the computer waited for its table to throw";
    ASSERT_TRUE(PlayUntil([&] { return State().CurrentPlayer == 2; }));
    EXPECT_EQ(BookedCells(1), 1);
    EXPECT_TRUE(WaitFor([&] {
        return window_->Strategy().TableReady(RuleSet::Swedish) && (Note() == nullptr || !Note()->isVisible());
    })) << "the note goes when the table is ready";

    // The setup dialog pauses the computer; Cancel lets it go on.
    ThrowWith("22222");
    ClickCell(QStringLiteral("PoangYatzy"));
    ASSERT_EQ(State().CurrentPlayer, 1);
    const int booked = BookedCells(1);
    OnModal<TPlayerSettings>([&](TPlayerSettings* dialog) {
        EXPECT_TRUE(steps_->Fire()) << "no step was due";
        EXPECT_EQ(BookedCells(1), booked) << "the computer played behind a modal dialog";
        EXPECT_FALSE(State().Thrown);
        EXPECT_TRUE(steps_->Pending()) << "the computer gave up behind the dialog";
        dialog->reject();
    });
    Item(QStringLiteral("PlayerSettings"))->trigger();
    ASSERT_TRUE(PlayUntil([&] { return State().CurrentPlayer == 2; }));
    EXPECT_EQ(BookedCells(1), booked + 1);
}

TEST_F(ComputerTest, ClosingTheWindowDuringAComputersTurnEndsItQuietly) {
    for (bool computing : {false, true}) {
        SCOPED_TRACE(computing ? "while its table is computed" : "between two moves");
        // Maxi's table takes long: its computation is still under way when the window goes.
        StartWith(computing ? "[Settings]\nRules=3\nSound=0\n" : "[Settings]\nRules=1\nSound=0\n");
        SetUpSeats({{QString(), QStringLiteral("Computer (easy)")}, {QString(), QStringLiteral("Computer (good)")}});
        PushRandomFaces(5, 100);
        if (computing) {
            // It plays by the quick estimate, with its note, while the table is computed.
            ASSERT_TRUE(PlayUntil([&] { return Note() != nullptr && Note()->isVisible(); }));
            EXPECT_TRUE(window_->Strategy().Preparing(RuleSet::Maxi));
        } else {
            ASSERT_TRUE(PlayUntil([&] { return State().Thrown; }));
        }
        Item(QStringLiteral("Avsluta1"))->trigger();  // Exit
        const auto dice = State().Dice;
        const int current = State().CurrentPlayer;
        steps_->Fire();  // a step due after the close
        QCoreApplication::processEvents();
        EXPECT_EQ(State().Dice, dice) << "a closed window plays on";
        EXPECT_EQ(State().CurrentPlayer, current);
        window_.reset();
    }
}

// A preparation of the table that waits until the test lets it go on, or give up as the engine
// does for want of memory.
struct HeldPreparation {
    std::mutex mutex;
    std::condition_variable opened;
    bool open = false;
    bool fail = false;

    static StrategyService::Preparer Of(std::shared_ptr<HeldPreparation> held) {
        return [held](strategy::Engine& engine, RuleSet rules, const strategy::ProgressFn& progress,
                      std::stop_token stop) {
            {
                std::unique_lock lock(held->mutex);
                // A stop (the service going) is looked at every few milliseconds.
                while (!held->open) {
                    if (stop.stop_requested()) return false;
                    held->opened.wait_for(lock, std::chrono::milliseconds(10));
                }
                if (held->fail) return false;
            }
            return engine.Prepare(rules, progress, stop);
        };
    }
    void Release(bool failing = false) {
        {
            std::lock_guard lock(mutex);
            open = true;
            fail = failing;
        }
        opened.notify_all();
    }
};

// The first turn of a new card, with five fives showing after the first throw.
strategy::Position FivesOnANewCard(RuleSet rules) {
    strategy::Position position;
    position.rules = rules;
    for (int c = 0; c < kCategoryCount; ++c)
        position.free[0][static_cast<std::size_t>(c)] = OnCard(rules, static_cast<Category>(c));
    position.throwsLeft = 2;
    position.dice[5] = 5;
    return position;
}

// One piece of work, one progress: with the coach on the screen, the coach shows how far the
// table has come, and the computer's note says what happens without a bar of its own.
TEST_F(ComputerTest, WithTheCoachShownTheTablesProgressIsTheCoachsAlone) {
    StartWith("[Settings]\nRules=1\nSound=0\n", /*tableFirst=*/false);
    auto held = std::make_shared<HeldPreparation>();
    window_->Strategy().SetPreparer(HeldPreparation::Of(held));
    Key(Qt::Key_F4);  // the coach, which asks for the table at once
    SetUpSeats({{QStringLiteral("Al"), QStringLiteral("Person")}, {QString(), QStringLiteral("Computer (expert)")}});
    ThrowWith("12346");
    ClickCell(QStringLiteral("PoangChans"));
    faces_->Push("55555");
    ASSERT_TRUE(PlayUntil([&] { return State().CurrentPlayer == 1; })) << "the computer did not play by the estimate";
    auto* coach = window_->findChild<CoachWindow*>();
    ASSERT_NE(coach, nullptr);
    ASSERT_TRUE(coach->isVisible());
    auto* coachProgress = coach->findChild<QProgressBar*>(QStringLiteral("CoachProgress"));
    ASSERT_NE(Note(), nullptr);
    EXPECT_TRUE(Note()->isVisible()) << "the note still says why the computer plays quickly";
    EXPECT_TRUE(coachProgress->isVisible());
    EXPECT_FALSE(Note()->Bar->isVisible()) << "two bars for one table";
    EXPECT_FALSE(Note()->TimeLeft->isVisible());

    // Without the coach the note's bar is back at the next report of the work.
    Key(Qt::Key_F4);
    ASSERT_FALSE(coach->isVisible());
    emit window_->Strategy().Progress(RuleSet::American, 0.5, -1);
    EXPECT_TRUE(Note()->Bar->isVisible());
    held->Release();
    ASSERT_TRUE(WaitFor([&] { return window_->Strategy().TableReady(RuleSet::American); }));
}

TEST_F(ComputerTest, WhileItsTableIsPreparedTheComputerPlaysByTheQuickEstimateThenByTheTable) {
    StartWith("[Settings]\nRules=1\nSound=0\n", /*tableFirst=*/false);
    auto held = std::make_shared<HeldPreparation>();
    window_->Strategy().SetPreparer(HeldPreparation::Of(held));
    SetUpSeats({{QStringLiteral("Al"), QStringLiteral("Person")}, {QString(), QStringLiteral("Computer (expert)")}});
    ThrowWith("12346");
    ClickCell(QStringLiteral("PoangChans"));
    ASSERT_EQ(State().CurrentPlayer, 2);
    // Five fives on the computer's new card: the estimate books the Yahtzee, the table the Fives.
    faces_->Push("55555");
    ASSERT_TRUE(PlayUntil([&] { return State().CurrentPlayer == 1; })) << "the computer did not play by the estimate";
    EXPECT_FALSE(window_->Strategy().TableReady(RuleSet::American));
    EXPECT_TRUE(window_->Strategy().Preparing(RuleSet::American)) << "the table is not being prepared meanwhile";
    ASSERT_EQ(BookedCells(2), 1);
    EXPECT_FALSE(State().CategoryFree[2][Category::Yahtzee]);
    EXPECT_EQ(State().Points[Category::Yahtzee][2], 50);
    const strategy::QuickEstimate* estimate = window_->Strategy().Estimate(RuleSet::American);
    ASSERT_NE(estimate, nullptr);
    EXPECT_EQ(estimate->Advise(FivesOnANewCard(RuleSet::American)).front().cell.category, Category::Yahtzee);
    ASSERT_NE(Note(), nullptr);
    EXPECT_TRUE(Note()->isVisible());
    EXPECT_TRUE(Note()->Text->text().contains(QStringLiteral("playing by a quick estimate until the table is ready")))
        << Note()->Text->text().toStdString();
    EXPECT_TRUE(Note()->Bar->isVisible()) << "the table's progress";
    EXPECT_FALSE(Note()->frameGeometry().intersects(window_->frameGeometry()));
    // The person's turn goes on as ever meanwhile.
    ThrowWith("22222");
    EXPECT_EQ(Die(1)->accessibleName(), "Die 1 shows 2");

    held->Release();
    ASSERT_TRUE(WaitFor([&] { return window_->Strategy().TableReady(RuleSet::American); }));
    EXPECT_TRUE(WaitFor([&] { return !Note()->isVisible(); })) << "the note stays with the table ready";
    const std::vector<strategy::Choice> exact = window_->Strategy().Engine().Advise(FivesOnANewCard(RuleSet::American));
    EXPECT_EQ(exact.front().cell.category, Category::Fives) << "the table would have played as the estimate did";

    // A new game, by the table: the computer's five fives on its new card go to Fives now.
    Key(Qt::Key_F2);
    ASSERT_EQ(State().CurrentPlayer, 1);
    ThrowWith("12346");
    ClickCell(QStringLiteral("PoangChans"));
    ASSERT_EQ(State().CurrentPlayer, 2);
    faces_->Push("55555");
    ASSERT_TRUE(PlayUntil([&] { return State().CurrentPlayer == 1; }));
    ASSERT_EQ(BookedCells(2), 1);
    EXPECT_FALSE(State().CategoryFree[2][Category::Fives]) << "not booked by the table's choice";
    EXPECT_EQ(State().Points[Category::Fives][2], 25);
    EXPECT_FALSE(Note()->isVisible());
}

TEST_F(ComputerTest, ATableThatCannotBeMadeAfterPlayByTheEstimateIsNamedInTheNote) {
    StartWith("[Settings]\nRules=1\nSound=0\n", /*tableFirst=*/false);
    auto held = std::make_shared<HeldPreparation>();
    window_->Strategy().SetPreparer(HeldPreparation::Of(held));
    SetUpSeats({{QStringLiteral("Al"), QStringLiteral("Person")}, {QString(), QStringLiteral("Computer (good)")}});
    ThrowWith("12346");
    ClickCell(QStringLiteral("PoangChans"));
    faces_->Push("55555");
    ASSERT_TRUE(PlayUntil([&] { return State().CurrentPlayer == 1; })) << "the computer did not play by the estimate";
    ASSERT_NE(Note(), nullptr);
    EXPECT_TRUE(Note()->isVisible()) << "the table is still being prepared during the person's turn";

    held->Release(/*failing=*/true);
    EXPECT_TRUE(WaitFor([&] { return !window_->Strategy().Preparing(RuleSet::American); }));
    EXPECT_TRUE(WaitFor([&] { return Note()->Text->text().contains(QStringLiteral("could not work out")); }))
        << Note()->Text->text().toStdString();
    EXPECT_TRUE(Note()->isVisible());
    EXPECT_FALSE(Note()->Bar->isVisible());
    EXPECT_FALSE(window_->Strategy().TableReady(RuleSet::American));
}

TEST_F(ComputerTest, TwoComputersPlayToTheEndWithoutANameDialogAndShowTheStandings) {
    StartWith("[Settings]\nRules=1\nSound=0\n");
    PushRandomFaces(2026, 3000);
    SetUpSeats(
        {{QStringLiteral("Ada"), QStringLiteral("Computer (expert)")}, {QString(), QStringLiteral("Computer (easy)")}});
    // The standings come at the end, however long the game takes, and nothing modal before them.
    const auto standings = [&] { return window_->findChild<StandingsWindow*>(); };
    ASSERT_TRUE(PlayUntil([&] { return State().GameOver && standings() != nullptr && standings()->isVisible(); }));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(BookedCells(1), 13);
    EXPECT_EQ(BookedCells(2), 13);
    EXPECT_GT(State().CardTotal[1], 0) << "a total that beats the empty table";
    EXPECT_EQ(window_->findChild<TNamnInput*>(), nullptr) << "a name dialog was made";
    for (int rank = 1; rank <= kHighScoreRanks; ++rank) EXPECT_EQ(State().HighScorePoints[rank][RuleSet::American], 0);
    const int ada = State().CardTotal[1];
    const int easy = State().CardTotal[2];
    ASSERT_NE(ada, easy) << "this seed gives a winner";
    const auto text = [&](const char* name) { return standings()->findChild<QLabel*>(QLatin1String(name))->text(); };
    const QString winner = ada > easy ? QStringLiteral("Ada (expert)") : QStringLiteral("Computer (easy)");
    EXPECT_EQ(text("StandingsVerdict"), QStringLiteral("%1 wins with %2").arg(winner).arg(std::max(ada, easy)));
    EXPECT_EQ(text("StandingsName1"), winner);
    EXPECT_EQ(text("StandingsTotal1"), QString::number(std::max(ada, easy)));
    EXPECT_EQ(text("StandingsRank2"), QStringLiteral("2."));
    EXPECT_EQ(text("StandingsTotal2"), QString::number(std::min(ada, easy)));
    EXPECT_FALSE(ThrowButton()->isEnabled());
    EXPECT_FALSE(steps_->Pending()) << "a step after the game's end";
}

// What the coach's table says at the end of a game, each seat's choices given away and its luck,
// is what the records keep of that game, for the statistics, the review and the CSV: a good
// computer slips on keeps as on bookings, and played by the quick estimate before the table was
// there.
TEST_F(ComputerTest, TheCoachsTalliesAtTheEndAreTheRecordsFigures) {
    recordsPath_ = dir_.filePath(QStringLiteral("games.sqlite"));
    StartWith("[Settings]\nRules=1\nSound=0\nCoach=1\n", false);
    ASSERT_TRUE(WaitFor([&] { return window_->Records().Opened(); }));
    PushRandomFaces(24, 3000);
    SetUpSeats({{QString(), QStringLiteral("Computer (good)")}, {QString(), QStringLiteral("Computer (good)")}});
    ASSERT_TRUE(PlayUntil([&] { return State().GameOver; }));
    StrategyService& service = window_->Strategy();
    ASSERT_TRUE(
        WaitFor([&] { return service.TableReady(RuleSet::American) && !service.Preparing(RuleSet::American); }));
    auto* coach = window_->findChild<CoachWindow*>();
    ASSERT_NE(coach, nullptr);
    const auto cell = [&](int row, int column) {
        return coach->findChild<QLabel*>(QStringLiteral("CoachSummary%1_%2").arg(row).arg(column));
    };
    ASSERT_TRUE(WaitFor([&] { return cell(1, 2)->isVisible() && !cell(1, 2)->text().isEmpty(); }));

    QSqlQuery query(window_->Records().Store()->Database());
    ASSERT_TRUE(query.exec(QStringLiteral("SELECT id FROM games WHERE finished IS NOT NULL ORDER BY id DESC")));
    ASSERT_TRUE(query.next());
    const std::optional<GameRecord> record = window_->Records().Store()->Load(query.value(0).toLongLong());
    ASSERT_TRUE(record);
    const strategy::Engine& engine = service.Engine();
    const auto given = GivenAwayBySeat(*record, engine);
    ASSERT_TRUE(given) << "the record cannot be replayed";
    const double start = engine.StartValue(RuleSet::American);
    for (const SeatRecord& seat : record->seats) {
        const double recorded = (*given)[static_cast<std::size_t>(seat.seat - 1)];
        ASSERT_TRUE(seat.total);
        EXPECT_EQ(cell(seat.seat, 2)->text().toStdString(), CoachWindow::PointsText(recorded).toStdString())
            << "seat " << seat.seat;
        EXPECT_EQ(cell(seat.seat, 3)->text().toStdString(),
                  CoachWindow::DifferenceText(strategy::Luck(*seat.total, start, recorded)).toStdString())
            << "seat " << seat.seat;
    }
    EXPECT_GT((*given)[0] + (*given)[1], 0.0) << "a good computer slips now and then";
}

TEST_F(ComputerTest, TheCoachShowsTheComputersChoiceButItsApplyDoesNothing) {
    StartWith("[Settings]\nRules=1\nSound=0\nCoach=1\n");
    SetUpSeats({{QStringLiteral("Di"), QStringLiteral("Person")}, {QString(), QStringLiteral("Computer (expert)")}});
    auto* apply = window_->findChild<QPushButton*>(QStringLiteral("CoachApply"));
    ASSERT_NE(apply, nullptr) << "the coach is on";
    // The coach's table is ready before the computer's turn, so that it can advise at once.
    ASSERT_TRUE(WaitFor([&] { return window_->Strategy().TableReady(RuleSet::American); }));
    ThrowWith("66666");
    ClickCell(QStringLiteral("PoangYatzy"));
    faces_->Push("11236");
    PushRandomFaces(9, 20);
    ASSERT_TRUE(PlayUntil([&] { return State().Thrown && State().CurrentPlayer == 2; }));
    // The coach follows the game's changes: it advises on the computer's dice, a keep, but its
    // Apply is not the person's to press then.
    auto* coach = window_->findChild<CoachWindow*>();
    ASSERT_NE(coach, nullptr);
    ASSERT_TRUE(WaitFor([&] { return apply->isVisible() && coach->ApplicableKeep().has_value(); }))
        << "the coach offers no keep for 1 1 2 3 6";
    EXPECT_FALSE(apply->isEnabled());
    EXPECT_EQ(coach->findChild<QLabel*>(QStringLiteral("CoachPlayer"))->text(), "Advice for Computer (expert)")
        << "the seat named as the players' window names it";
    const auto held = State().Held;
    Click(apply);
    EXPECT_EQ(State().Held, held) << "Apply held the computer's dice";
}

// Long names and a computer's strength in the coach's lines: the coach keeps its width (the
// lines wrap, the summary's names are shortened) and so never grows onto the card.
TEST_F(ComputerTest, TheCoachKeepsItsWidthWithLongNamesToTheEnd) {
    StartWith("[Settings]\nRules=1\nSound=0\nCoach=1\n");
    PushRandomFaces(77, 3000);
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); box && box->isVisible())
            box->accept();
    });
    closer.start(10);
    auto* coach = window_->findChild<CoachWindow*>();
    ASSERT_NE(coach, nullptr);
    ASSERT_TRUE(WaitFor([&] { return window_->Strategy().TableReady(RuleSet::American); }));
    QCoreApplication::processEvents();
    const int width = coach->width();
    int widest = width;
    SetUpSeats({{QStringLiteral("Bartholomew Smithers"), QStringLiteral("Computer (good)")},
                {QStringLiteral("Anna-Karin Lindqvist"), QStringLiteral("Computer (expert)")}});
    ASSERT_TRUE(PlayUntil([&] { return State().GameOver; },
                          [&] {
                              QCoreApplication::processEvents();  // the coach's refresh
                              widest = std::max(widest, coach->width());
                          }));
    QCoreApplication::processEvents();
    for (const auto& [name, strength] : {std::pair{"CoachSummary1_0", "(good)"}, {"CoachSummary2_0", "(expert)"}}) {
        auto* label = coach->findChild<QLabel*>(QLatin1String(name));
        EXPECT_TRUE(label->isVisible());
        EXPECT_LE(label->sizeHint().width(), label->width()) << name << " is cut: " << label->text().toStdString();
        EXPECT_TRUE(label->text().endsWith(QLatin1String(strength))) << label->text().toStdString();
    }
    EXPECT_EQ(widest, width) << "the coach grew";
    EXPECT_EQ(coach->width(), width) << "the summary widened the coach";
    // On the screen always; off the card where a side of it has room for the coach.
    const QRect screen = coach->screen()->availableGeometry();
    const QRect card = window_->frameGeometry();
    EXPECT_TRUE(screen.contains(coach->frameGeometry()));
    if (std::max(screen.right() - card.right(), card.left() - screen.left()) - 8 >= coach->frameGeometry().width()) {
        EXPECT_FALSE(coach->frameGeometry().intersects(card));
    }
}

TEST_F(ComputerTest, AMenuCommandStopsADemonstrationAndNewGameStartsAnother) {
    StartWith("[Settings]\nRules=1\nSound=0\n");
    PushRandomFaces(7, 3000);
    SetUpSeats({{QString(), QStringLiteral("Computer (easy)")}, {QString(), QStringLiteral("Computer (expert)")}});
    ASSERT_TRUE(PlayUntil([&] { return BookedCells(1) + BookedCells(2) >= 2; }));
    Item(QStringLiteral("Ljud"))->trigger();  // Sound: any command but New Game, Rules and Players
    EXPECT_FALSE(steps_->Pending()) << "the demonstration plays on";
    ASSERT_NE(Note(), nullptr);
    EXPECT_TRUE(Note()->isVisible());
    EXPECT_TRUE(Note()->Text->text().contains(QStringLiteral("New Game"))) << Note()->Text->text().toStdString();

    Key(Qt::Key_F2);  // New Game, by its shortcut
    EXPECT_EQ(BookedCells(1) + BookedCells(2), 0);
    EXPECT_TRUE(PlayUntil([&] { return BookedCells(1) + BookedCells(2) >= 2; })) << "no new demonstration";
}

TEST_F(ComputerTest, TheHelpWindowPausesTheComputer) {
    StartWith("[Settings]\nRules=1\nSound=0\n");
    PushRandomFaces(8, 400);
    SetUpSeats({{QString(), QStringLiteral("Computer (expert)")}, {QString(), QStringLiteral("Person")}});
    ASSERT_TRUE(PlayUntil([&] { return State().Thrown && State().CurrentPlayer == 1; }));
    Item(QStringLiteral("Hjlp2"))->trigger();  // Help
    auto* help = window_->findChild<HelpViewer*>();
    ASSERT_NE(help, nullptr);
    ASSERT_TRUE(help->isVisible());
    const auto dice = State().Dice;
    const auto held = State().Held;
    for (int step = 0; step < 3; ++step) ASSERT_TRUE(steps_->Fire()) << "the computer gave up behind the help";
    EXPECT_EQ(State().Dice, dice) << "the computer plays behind the help";
    EXPECT_EQ(State().Held, held);
    EXPECT_EQ(State().CurrentPlayer, 1);
    help->close();
    EXPECT_TRUE(PlayUntil([&] { return State().CurrentPlayer == 2; })) << "the computer did not go on";
}

TEST_F(ComputerTest, AChangeOfASeatsKindAloneStartsANewGame) {
    StartWith("[Settings]\nRules=1\nSound=0\n");
    SetUpSeats({{QStringLiteral("Al"), QStringLiteral("Person")}, {QStringLiteral("Bea"), QStringLiteral("Person")}});
    ThrowWith("66666");
    ClickCell(QStringLiteral("PoangYatzy"));
    // Cancel after choosing a computer: nothing changes.
    SetUpSeats(
        {{QStringLiteral("Al"), QStringLiteral("Person")}, {QStringLiteral("Bea"), QStringLiteral("Computer (good)")}},
        /*ok=*/false);
    EXPECT_EQ(State().Seats[2], SeatKind::Person);
    EXPECT_EQ(State().CardTotal[1], 50);
    EXPECT_EQ(State().CurrentPlayer, 2);
    // OK with only the kind changed: a new game, with the computer's seat named so.
    SetUpSeats(
        {{QStringLiteral("Al"), QStringLiteral("Person")}, {QStringLiteral("Bea"), QStringLiteral("Computer (good)")}});
    EXPECT_EQ(State().Seats[2], SeatKind::Good);
    EXPECT_EQ(State().CardTotal[1], 0);
    EXPECT_EQ(State().CurrentPlayer, 1);
    EXPECT_EQ(window_->findChild<TPlayers*>()->Namn2->text(), "Bea (good)");
}

// The speed chosen in the settings dialog sets the pause before each step: a full pause before
// a throw or a booking, half of it after a hold; Instant none. The choice is stored.
TEST_F(ComputerTest, TheSpeedOfTheSettingsSetsTheComputersPause) {
    const struct {
        int index;  // in the dialog's list
        ComputerSpeed speed;
        int pause;  // ms
    } cases[] = {{0, ComputerSpeed::Slow, 1200},
                 {1, ComputerSpeed::Normal, 700},
                 {2, ComputerSpeed::Fast, 250},
                 {3, ComputerSpeed::Instant, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pause);
        StartWith("[Settings]\nRules=1\nSound=0\n");
        OnModal<TSettings>([&](TSettings* dialog) {
            dialog->ComputerSpeed->setFocus();
            while (dialog->ComputerSpeed->currentIndex() < c.index)
                QTest::keyClick(dialog->ComputerSpeed, Qt::Key_Down);
            while (dialog->ComputerSpeed->currentIndex() > c.index) QTest::keyClick(dialog->ComputerSpeed, Qt::Key_Up);
            QTest::mouseClick(dialog->Ok, Qt::LeftButton);
        });
        Item(QStringLiteral("Settings"))->trigger();
        EXPECT_EQ(State().Speed, c.speed);
        QFile file(IniPath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(file.readAll().contains(QByteArray("ComputerSpeed=") + QByteArray::number(c.index)));

        SetUpSeats({{QString(), QStringLiteral("Person")}, {QString(), QStringLiteral("Computer (expert)")}});
        ThrowWith("66666");
        ClickCell(QStringLiteral("PoangYatzy"));
        ASSERT_TRUE(steps_->Pending());
        EXPECT_EQ(steps_->Delay().count(), c.pause) << "before the first throw";
        faces_->Push("11236");  // the expert holds some of these
        ASSERT_TRUE(PlayUntil([&] { return State().Thrown; }));
        ASSERT_TRUE(steps_->Pending());
        EXPECT_EQ(steps_->Delay().count(), c.pause) << "after the throw";
        const auto held = State().Held;
        ASSERT_TRUE(steps_->Fire());
        ASSERT_NE(State().Held, held) << "the expert's step after 1 1 2 3 6 is no hold";
        ASSERT_TRUE(steps_->Pending());
        EXPECT_EQ(steps_->Delay().count(), c.pause / 2) << "after a hold";
        window_.reset();
    }
}

// A table that cannot be prepared: the computer, which played by the quick estimate meanwhile,
// says so in its note and stops; the next new game asks for the table again.
TEST_F(ComputerTest, AComputerWhoseTableCannotBePreparedSaysSoAndTriesAgainLater) {
    StartWith("[Settings]\nRules=1\nSound=0\n", /*tableFirst=*/false);
    auto failing = std::make_shared<bool>(true);
    window_->Strategy().SetPreparer(
        [failing](strategy::Engine& engine, RuleSet rules, const strategy::ProgressFn& progress, std::stop_token stop) {
            if (*failing) throw std::bad_alloc();
            return engine.Prepare(rules, progress, stop);
        });
    SetUpSeats({{QString(), QStringLiteral("Computer (good)")}, {QString(), QStringLiteral("Person")}});
    PushRandomFaces(4, 100);
    const auto failed = [&] { return Note() != nullptr && Note()->Text->text().contains(QStringLiteral("could not")); };
    ASSERT_TRUE(PlayUntil([&] { return failed(); }) || WaitFor(failed));
    EXPECT_FALSE(steps_->Pending()) << "a computer without its table plays on";

    *failing = false;
    Key(Qt::Key_F2);
    EXPECT_TRUE(PlayUntil([&] { return State().CurrentPlayer == 2; })) << "the computer did not try again";
    EXPECT_EQ(BookedCells(1), 1);
}

TEST(StepTimerTest, WithoutAPauseAStepIsStillALaterTurnOfTheEventLoop) {
    QtStepTimer timer;
    int due = 0;
    timer.OnDue([&] { ++due; });
    timer.Start(std::chrono::milliseconds(0));
    EXPECT_TRUE(timer.Pending());
    EXPECT_EQ(due, 0) << "due inside Start";
    ASSERT_TRUE(QTest::qWaitFor([&] { return due == 1; }, kWait));
    EXPECT_FALSE(timer.Pending());

    timer.Start(std::chrono::milliseconds(0));
    timer.Stop();
    QCoreApplication::processEvents();
    EXPECT_EQ(due, 1) << "a stopped step ran";
    EXPECT_FALSE(timer.Pending());
}

}  // namespace
}  // namespace velkaro
