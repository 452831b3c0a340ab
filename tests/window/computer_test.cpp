// Computer seats in the real window: their moves through the window's own handlers, the pause
// in which a person may still undo, and a computer's turn cut short by a new game, a rule-set
// switch, a dialog or the window's end.

#include <QComboBox>
#include <QProgressBar>
#include <QRadioButton>
#include <condition_variable>
#include <mutex>
#include <random>

#include "dialogs/computer_note.h"
#include "dialogs/help_viewer.h"
#include "dialogs/players_set.h"
#include "dialogs/players_window.h"
#include "dialogs/yat_inmat.h"
#include "strategy/quick_estimate.h"
#include "strategy/strategy.h"
#include "tests/dialogs/modal.h"
#include "tests/window/window_fixture.h"
#include "window/coach_window.h"
#include "window/standings_window.h"
#include "window/strategy_service.h"

namespace velkaro {
namespace {

using testing::OnModal;
using testing::WindowTest;

constexpr int kWait = 30'000;  // ms; a table is computed on the test machine's cores

struct SeatSetup {
    QString name;
    QString kind;  // as the setup dialog offers it
};

class ComputerTest : public WindowTest {
protected:
    void StartWith(const QByteArray& ini, std::chrono::milliseconds pause) {
        Start(ini);
        window_->SetComputerPause(pause);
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
};

TEST_F(ComputerTest, AnExpertBooksTheEnginesBestChoiceForTheDiceItThrew) {
    StartWith("[Settings]\nRules=1\nSound=0\n", std::chrono::milliseconds(5));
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
    ASSERT_TRUE(WaitFor([&] { return State().CurrentPlayer == 1; })) << "the computer does not finish its turn";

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

TEST_F(ComputerTest, UndoInTheComputersPauseLeavesTheTurnWithThePerson) {
    StartWith("[Settings]\nRules=1\nSound=0\n", std::chrono::milliseconds(400));
    SetUpSeats(
        {{QStringLiteral("Bo"), QStringLiteral("Person")}, {QStringLiteral("Cy"), QStringLiteral("Computer (good)")}});
    window_->activateWindow();  // the players' window may have taken the focus
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    ThrowWith("55555");
    ClickCell(QStringLiteral("PoangYatzy"));
    ASSERT_EQ(State().CurrentPlayer, 2);
    ASSERT_TRUE(Item(QStringLiteral("Undo"))->isEnabled());
    Key(Qt::Key_Delete);
    EXPECT_EQ(State().CurrentPlayer, 1) << "the turn is the person's again";
    EXPECT_TRUE(State().CategoryFree[1][Category::Yahtzee]);
    EXPECT_TRUE(State().Thrown);
    QTest::qWait(1000);
    EXPECT_EQ(State().CurrentPlayer, 1) << "the computer has not played";
    EXPECT_EQ(Die(1)->accessibleName(), "Die 1 shows 5");

    // Booked again, the turn passes; the computer waits for the pause, then plays.
    ClickCell(QStringLiteral("Poang5"));
    PushRandomFaces(3, 20);
    ASSERT_TRUE(WaitFor([&] { return State().Thrown && State().CurrentPlayer == 2; }));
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
    ASSERT_TRUE(WaitFor([&] { return State().CurrentPlayer == 1; }));
    EXPECT_EQ(BookedCells(2), 1);
}

// During a computer's turn Throw is greyed, as it takes no click, and the dice and cells, which
// keep their look, say whose turn it is. The computer's pause is longer than any test, so it never
// moves here.
TEST_F(ComputerTest, ThrowIsGreyedDuringAComputersTurnAndTheCardSaysWhoseTurnItIs) {
    StartWith("[Settings]\nRules=1\nSound=0\n", std::chrono::hours(1));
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
    StartWith("[Settings]\nRules=1\nSound=0\n", std::chrono::hours(1));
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

TEST_F(ComputerTest, ANewGameARuleSwitchOrTheSetupStopsTheComputersTurn) {
    StartWith("[Settings]\nRules=1\nSound=0\n", std::chrono::milliseconds(20));
    SetUpSeats({{QString(), QStringLiteral("Computer (expert)")}, {QString(), QStringLiteral("Person")}});
    PushRandomFaces(11, 200);
    ASSERT_TRUE(WaitFor([&] { return State().Thrown && State().CurrentPlayer == 1; }));

    Key(Qt::Key_F2);  // New Game
    EXPECT_FALSE(State().Thrown) << "the new game begins with the computer's first throw still to come";
    EXPECT_EQ(BookedCells(1), 0);
    ASSERT_TRUE(WaitFor([&] { return State().CurrentPlayer == 2; }));
    EXPECT_EQ(BookedCells(1), 1) << "the new game's turn was played once, from its start";

    // Back to the computer; a switch to Swedish while it plays: it plays the new game at once,
    // by the quick estimate with a note until the Swedish table is ready.
    ThrowWith("11111");
    ClickCell(QStringLiteral("PoangYatzy"));
    ASSERT_TRUE(WaitFor([&] { return State().Thrown && State().CurrentPlayer == 1; }));
    SwitchTo(RuleSet::Swedish);
    EXPECT_FALSE(State().Thrown);
    ASSERT_TRUE(WaitFor([&] { return Note() != nullptr && Note()->isVisible(); }, 5000) ||
                window_->Strategy().TableReady(RuleSet::Swedish));
    ASSERT_TRUE(WaitFor([&] { return State().CurrentPlayer == 2; }));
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
        QTest::qWait(300);
        EXPECT_EQ(BookedCells(1), booked) << "the computer played behind a modal dialog";
        EXPECT_FALSE(State().Thrown);
        dialog->reject();
    });
    Item(QStringLiteral("PlayerSettings"))->trigger();
    ASSERT_TRUE(WaitFor([&] { return State().CurrentPlayer == 2; }));
    EXPECT_EQ(BookedCells(1), booked + 1);
}

TEST_F(ComputerTest, ClosingTheWindowDuringAComputersTurnEndsItQuietly) {
    for (bool computing : {false, true}) {
        SCOPED_TRACE(computing ? "while its table is computed" : "between two moves");
        // Maxi's table takes long: its computation is still under way when the window goes.
        StartWith(computing ? "[Settings]\nRules=3\nSound=0\n" : "[Settings]\nRules=1\nSound=0\n",
                  std::chrono::milliseconds(20));
        SetUpSeats({{QString(), QStringLiteral("Computer (easy)")}, {QString(), QStringLiteral("Computer (good)")}});
        PushRandomFaces(5, 100);
        if (computing) {
            ASSERT_TRUE(WaitFor([&] { return Note() != nullptr && Note()->isVisible(); }, 5000));
            EXPECT_TRUE(window_->Strategy().Preparing(RuleSet::Maxi));
        } else {
            ASSERT_TRUE(WaitFor([&] { return State().Thrown; }));
        }
        Item(QStringLiteral("Avsluta1"))->trigger();  // Exit
        const auto dice = State().Dice;
        const int current = State().CurrentPlayer;
        QTest::qWait(200);
        EXPECT_EQ(State().Dice, dice) << "a closed window plays on";
        EXPECT_EQ(State().CurrentPlayer, current);
        window_.reset();
    }
}

// A preparation of the table that waits until the test lets it go on, or give up as the engine
// does for want of memory.
struct HeldPreparation {
    std::mutex mutex;
    std::condition_variable_any opened;
    bool open = false;
    bool fail = false;

    static StrategyService::Preparation Of(std::shared_ptr<HeldPreparation> held) {
        return [held](strategy::Engine& engine, RuleSet rules, const strategy::ProgressFn& progress,
                      std::stop_token stop) {
            {
                std::unique_lock lock(held->mutex);
                if (!held->opened.wait(lock, stop, [&] { return held->open; }) || held->fail) return false;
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

TEST_F(ComputerTest, WhileItsTableIsPreparedTheComputerPlaysByTheQuickEstimateThenByTheTable) {
    StartWith("[Settings]\nRules=1\nSound=0\n", std::chrono::milliseconds(5));
    auto held = std::make_shared<HeldPreparation>();
    window_->Strategy().SetPreparation(HeldPreparation::Of(held));
    SetUpSeats({{QStringLiteral("Al"), QStringLiteral("Person")}, {QString(), QStringLiteral("Computer (expert)")}});
    ThrowWith("12346");
    ClickCell(QStringLiteral("PoangChans"));
    ASSERT_EQ(State().CurrentPlayer, 2);
    // Five fives on the computer's new card: the estimate books the Yahtzee, the table the Fives.
    faces_->Push("55555");
    ASSERT_TRUE(WaitFor([&] { return State().CurrentPlayer == 1; })) << "the computer did not play by the estimate";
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
    ASSERT_TRUE(WaitFor([&] { return State().CurrentPlayer == 1; }));
    ASSERT_EQ(BookedCells(2), 1);
    EXPECT_FALSE(State().CategoryFree[2][Category::Fives]) << "not booked by the table's choice";
    EXPECT_EQ(State().Points[Category::Fives][2], 25);
    EXPECT_FALSE(Note()->isVisible());
}

TEST_F(ComputerTest, ATableThatCannotBeMadeAfterPlayByTheEstimateIsNamedInTheNote) {
    StartWith("[Settings]\nRules=1\nSound=0\n", std::chrono::milliseconds(5));
    auto held = std::make_shared<HeldPreparation>();
    window_->Strategy().SetPreparation(HeldPreparation::Of(held));
    SetUpSeats({{QStringLiteral("Al"), QStringLiteral("Person")}, {QString(), QStringLiteral("Computer (good)")}});
    ThrowWith("12346");
    ClickCell(QStringLiteral("PoangChans"));
    faces_->Push("55555");
    ASSERT_TRUE(WaitFor([&] { return State().CurrentPlayer == 1; })) << "the computer did not play by the estimate";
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
    StartWith("[Settings]\nRules=1\nSound=0\n", std::chrono::milliseconds(1));
    PushRandomFaces(2026, 3000);
    SetUpSeats(
        {{QStringLiteral("Ada"), QStringLiteral("Computer (expert)")}, {QString(), QStringLiteral("Computer (easy)")}});
    // The standings come at the end, however long the game takes, and nothing modal before them.
    const auto standings = [&] { return window_->findChild<StandingsWindow*>(); };
    ASSERT_TRUE(
        WaitFor([&] { return State().GameOver && standings() != nullptr && standings()->isVisible(); }, 120'000));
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
}

TEST_F(ComputerTest, TheCoachShowsTheComputersChoiceButItsApplyDoesNothing) {
    StartWith("[Settings]\nRules=1\nSound=0\nCoach=1\n", std::chrono::milliseconds(1000));
    SetUpSeats({{QStringLiteral("Di"), QStringLiteral("Person")}, {QString(), QStringLiteral("Computer (expert)")}});
    auto* apply = window_->findChild<QPushButton*>(QStringLiteral("CoachApply"));
    ASSERT_NE(apply, nullptr) << "the coach is on";
    // The coach's table is ready before the computer's turn, so that it can advise at once.
    ASSERT_TRUE(WaitFor([&] { return window_->Strategy().TableReady(RuleSet::American); }));
    ThrowWith("66666");
    ClickCell(QStringLiteral("PoangYatzy"));
    faces_->Push("11236");
    PushRandomFaces(9, 20);
    ASSERT_TRUE(WaitFor([&] { return State().Thrown && State().CurrentPlayer == 2; }));
    // The coach follows the game's changes: it advises on the computer's dice, a keep, but its
    // Apply is not the person's to press then.
    auto* coach = window_->findChild<CoachWindow*>();
    ASSERT_NE(coach, nullptr);
    ASSERT_TRUE(WaitFor([&] { return apply->isVisible() && coach->ApplicableKeep().has_value(); }, 900))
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
    StartWith("[Settings]\nRules=1\nSound=0\nCoach=1\n", std::chrono::milliseconds(1));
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
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] { widest = std::max(widest, coach->width()); });
    watch.start(1);
    SetUpSeats({{QStringLiteral("Bartholomew Smithers"), QStringLiteral("Computer (good)")},
                {QStringLiteral("Anna-Karin Lindqvist"), QStringLiteral("Computer (expert)")}});
    ASSERT_TRUE(WaitFor([&] { return State().GameOver; }, 120'000));
    // The summary is laid out once the coach has refreshed for the end.
    ASSERT_TRUE(WaitFor([&] {
        auto* label = coach->findChild<QLabel*>(QStringLiteral("CoachSummary2_0"));
        return label->isVisible() && label->sizeHint().width() <= label->width();
    }));
    for (const auto& [name, strength] : {std::pair{"CoachSummary1_0", "(good)"}, {"CoachSummary2_0", "(expert)"}}) {
        auto* label = coach->findChild<QLabel*>(QLatin1String(name));
        EXPECT_TRUE(label->isVisible());
        EXPECT_LE(label->sizeHint().width(), label->width()) << name << " is cut: " << label->text().toStdString();
        EXPECT_TRUE(label->text().endsWith(QLatin1String(strength))) << label->text().toStdString();
    }
    EXPECT_EQ(widest, width) << "the coach grew";
    EXPECT_EQ(coach->width(), width) << "the summary widened the coach";
    EXPECT_FALSE(coach->frameGeometry().intersects(window_->frameGeometry()));
}

TEST_F(ComputerTest, AMenuCommandStopsADemonstrationAndNewGameStartsAnother) {
    StartWith("[Settings]\nRules=1\nSound=0\n", std::chrono::milliseconds(5));
    PushRandomFaces(7, 3000);
    SetUpSeats({{QString(), QStringLiteral("Computer (easy)")}, {QString(), QStringLiteral("Computer (expert)")}});
    ASSERT_TRUE(WaitFor([&] { return BookedCells(1) + BookedCells(2) >= 2; }));
    Item(QStringLiteral("Ljud"))->trigger();  // Sound: any command but New Game, Rules and Players
    const auto dice = State().Dice;
    const int booked = BookedCells(1) + BookedCells(2);
    QTest::qWait(300);
    EXPECT_EQ(State().Dice, dice) << "the demonstration plays on";
    EXPECT_EQ(BookedCells(1) + BookedCells(2), booked);
    ASSERT_NE(Note(), nullptr);
    EXPECT_TRUE(Note()->isVisible());
    EXPECT_TRUE(Note()->Text->text().contains(QStringLiteral("New Game"))) << Note()->Text->text().toStdString();

    Key(Qt::Key_F2);  // New Game, by its shortcut
    EXPECT_EQ(BookedCells(1) + BookedCells(2), 0);
    EXPECT_TRUE(WaitFor([&] { return BookedCells(1) + BookedCells(2) >= 2; })) << "no new demonstration";
}

TEST_F(ComputerTest, TheHelpWindowPausesTheComputer) {
    StartWith("[Settings]\nRules=1\nSound=0\n", std::chrono::milliseconds(20));
    PushRandomFaces(8, 400);
    SetUpSeats({{QString(), QStringLiteral("Computer (expert)")}, {QString(), QStringLiteral("Person")}});
    ASSERT_TRUE(WaitFor([&] { return State().Thrown && State().CurrentPlayer == 1; }));
    Item(QStringLiteral("Hjlp2"))->trigger();  // Help
    auto* help = window_->findChild<HelpViewer*>();
    ASSERT_NE(help, nullptr);
    ASSERT_TRUE(help->isVisible());
    const auto dice = State().Dice;
    const auto held = State().Held;
    QTest::qWait(300);
    EXPECT_EQ(State().Dice, dice) << "the computer plays behind the help";
    EXPECT_EQ(State().Held, held);
    EXPECT_EQ(State().CurrentPlayer, 1);
    help->close();
    EXPECT_TRUE(WaitFor([&] { return State().CurrentPlayer == 2; })) << "the computer did not go on";
}

TEST_F(ComputerTest, AChangeOfASeatsKindAloneStartsANewGame) {
    StartWith("[Settings]\nRules=1\nSound=0\n", std::chrono::milliseconds(5));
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

}  // namespace
}  // namespace velkaro
