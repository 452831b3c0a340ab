// The whole table in the main window, and booking from the keyboard in the card and the table
// view, through the real menu item, cells, buttons and keys.

#include "window/table_view.h"

#include <QAccessible>
#include <QRadioButton>
#include <QScrollArea>

#include "dialogs/players_set.h"
#include "dialogs/players_window.h"
#include "game/game.h"
#include "tests/dialogs/modal.h"
#include "tests/game/fakes.h"
#include "tests/support/prepared_tables.h"
#include "tests/window/window_fixture.h"
#include "window/cell_cursor.h"
#include "window/coach_window.h"
#include "window/score_sheet_window.h"

namespace velkaro {
namespace {

using testing::OnModal;
using testing::OnNextMessageBox;
using testing::WindowTest;

// The American card from top to bottom.
const char* const kAmericanCells[] = {"Poang1",   "Poang2",      "Poang3",      "Poang4",          "Poang5",
                                      "Poang6",   "PoangTretal", "PoangFyrtal", "PoangLitenStege", "PoangStorStege",
                                      "PoangKok", "PoangChans",  "PoangYatzy"};

// The mark's steps over the free cells, without a window.
TEST(CellCursorTest, StepsOverTheFreeCellsOfThePlayerOnTurn) {
    GameState state = testing::FreshState(RuleSet::Triple, 1);
    QuietDisplay display;
    testing::ScriptedRandom random;
    testing::FixedClock clock;
    Game game(state, display, random, clock);
    game.NewGame();
    using S = CellCursor::Step;
    CellCursor cursor;
    const auto at = [&cursor] { return cursor.Marked().value_or(Cell{Category::Ones, 0}); };

    EXPECT_TRUE(cursor.Move(state, S::Left)) << "Left with no mark marks the last free cell";
    EXPECT_EQ(at(), (Cell{Category::Yahtzee, 3}));
    EXPECT_FALSE(cursor.Move(state, S::Down)) << "nothing below the last row";
    EXPECT_FALSE(cursor.Move(state, S::Right)) << "nothing right of the third column";
    EXPECT_TRUE(cursor.Move(state, S::Next));
    EXPECT_EQ(at(), (Cell{Category::Ones, 1})) << "Tab wraps round";
    EXPECT_TRUE(cursor.Move(state, S::Previous));
    EXPECT_EQ(at(), (Cell{Category::Yahtzee, 3}));

    // Booked cells are stepped over, down a column and along a row.
    for (const Cell& cell : {Cell{Category::Twos, 2}, Cell{Category::Threes, 2}}) {
        random.Push("11111");
        game.ThrowDice();
        ASSERT_TRUE(game.BookCategory(cell.category, cell.column));
    }
    EXPECT_FALSE(cursor.Follow(state)) << "Yahtzee in column 3 is still free";
    cursor.Clear();
    EXPECT_TRUE(cursor.Move(state, S::Down));
    EXPECT_TRUE(cursor.Move(state, S::Right));
    EXPECT_EQ(at(), (Cell{Category::Ones, 2}));
    EXPECT_TRUE(cursor.Move(state, S::Down));
    EXPECT_EQ(at(), (Cell{Category::Fours, 2}));
    EXPECT_TRUE(cursor.Move(state, S::Up));
    EXPECT_TRUE(cursor.Move(state, S::Left));
    EXPECT_TRUE(cursor.Move(state, S::Down));
    EXPECT_TRUE(cursor.Move(state, S::Right));
    EXPECT_EQ(at(), (Cell{Category::Twos, 3})) << "past the booked column 2";

    // The mark goes with its cell's booking.
    random.Push("22222");
    game.ThrowDice();
    ASSERT_TRUE(game.BookCategory(Category::Twos, 3));
    EXPECT_TRUE(cursor.Follow(state));
    EXPECT_FALSE(cursor.Marked());
    EXPECT_EQ(FreeCellsInOrder(state, 1).size(), std::size_t{15 * 3 - 3});
}

// With several players the mark belongs to the turn: it goes when the turn passes.
TEST(CellCursorTest, TheMarkGoesWhenTheTurnPasses) {
    GameState state = testing::FreshState(RuleSet::American, 2);
    QuietDisplay display;
    testing::ScriptedRandom random;
    testing::FixedClock clock;
    Game game(state, display, random, clock);
    game.NewGame();
    CellCursor cursor;
    ASSERT_TRUE(cursor.Move(state, CellCursor::Step::Down));
    random.Push("11111");
    game.ThrowDice();
    ASSERT_TRUE(game.BookCategory(Category::Chance, 1));
    ASSERT_EQ(state.CurrentPlayer, 2);
    EXPECT_TRUE(cursor.Follow(state)) << "Ones is still free, but it was player 1's";
    ASSERT_TRUE(cursor.Move(state, CellCursor::Step::Down));
    EXPECT_EQ(cursor.Marked()->category, Category::Ones) << "player 2's first free cell";
}

class TableViewTest : public WindowTest {
protected:
    TableView* Table() { return window_->findChild<TableView*>(); }
    // The table's cell as it stands once the operation under way has finished.
    QWidget* TableCell(const QString& name) {
        QCoreApplication::processEvents();
        QWidget* cell = Table() != nullptr ? Table()->Cell(name) : nullptr;
        EXPECT_NE(cell, nullptr) << "no table cell " << name.toStdString();
        return cell;
    }
    QString Spoken(QWidget* widget) { return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name); }
    QByteArray Ini() {
        QFile file(IniPath());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }
    void SetUpPlayers(int count, const std::vector<QString>& names) {
        OnModal<TPlayerSettings>([=](TPlayerSettings* dialog) {
            QTest::mouseClick(dialog->findChild<QRadioButton*>(QStringLiteral("RadioButton%1").arg(count)),
                              Qt::LeftButton);
            for (std::size_t i = 0; i < names.size(); ++i) {
                auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("Edit%1").arg(i + 1));
                edit->clear();
                QTest::keyClicks(edit, names[i]);
            }
            QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("OK")), Qt::LeftButton);
        });
        Item(QStringLiteral("PlayerSettings"))->trigger();
    }
    void TableThrowWith(const std::string& dice) {
        faces_->Push(dice);
        Click(Table()->ThrowButton());
        QCoreApplication::processEvents();
    }
    void ClickTableCell(const QString& name) {
        QWidget* cell = TableCell(name);
        if (cell != nullptr) Click(cell);
        QCoreApplication::processEvents();
    }
};

TEST_F(TableViewTest, TheItemPutsTheTableInPlaceOfTheCardAndIsStored) {
    Start("[Settings]\nRules=1\nSound=0\nScoreSheet=1\n");
    SetUpPlayers(2, {QStringLiteral("Anna"), QStringLiteral("Bo")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return window_->findChild<ScoreSheetWindow*>() != nullptr; }, kWindowWait));
    auto* players = window_->findChild<TPlayers*>();
    ASSERT_NE(players, nullptr);
    EXPECT_TRUE(players->isVisible());
    QAction* item = Item(QStringLiteral("WholeTable"));
    EXPECT_FALSE(item->isChecked()) << "off by default";
    EXPECT_EQ(item->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_T));

    Key(Qt::Key_T, Qt::ControlModifier);
    ASSERT_NE(Table(), nullptr);
    EXPECT_TRUE(item->isChecked());
    EXPECT_TRUE(Table()->isVisible());
    EXPECT_FALSE(Find<QWidget>(QStringLiteral("ClientArea"))->isVisible()) << "the card gives way";
    EXPECT_FALSE(players->isVisible()) << "the players' window is not needed";
    EXPECT_FALSE(window_->findChild<ScoreSheetWindow*>()->isVisible()) << "nor the Score Sheet";
    EXPECT_TRUE(Ini().contains("WholeTable=1\n"));
    EXPECT_TRUE(Ini().contains("ScoreSheet=1\n")) << "the sheet's own switch stays";
    EXPECT_FALSE(Item(QStringLiteral("ScoreSheet"))->isEnabled()) << "the sheet's item waits for the card";
    EXPECT_GE(window_->width(), Table()->sizeHint().width());

    // The zoom applies to the view.
    const int before = TableCell(QStringLiteral("Poang1_1"))->height();
    Key(Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_GT(TableCell(QStringLiteral("Poang1_1"))->height(), before);
    Key(Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(TableCell(QStringLiteral("Poang1_1"))->height(), before);

    // A new game in the table view keeps the players' window closed.
    Item(QStringLiteral("Nyttspel"))->trigger();
    EXPECT_FALSE(players->isVisible());

    item->trigger();
    EXPECT_FALSE(Table()->isVisible());
    EXPECT_TRUE(Find<QWidget>(QStringLiteral("ClientArea"))->isVisible());
    EXPECT_TRUE(players->isVisible()) << "back with the card";
    EXPECT_TRUE(window_->findChild<ScoreSheetWindow*>()->isVisible());
    EXPECT_TRUE(Item(QStringLiteral("ScoreSheet"))->isEnabled());
    EXPECT_TRUE(Ini().contains("WholeTable=0\n"));

    // The next start comes up as the switch was left.
    item->trigger();
    window_.reset();
    Start();
    ASSERT_NE(Table(), nullptr);
    EXPECT_TRUE(Table()->isVisible());
    EXPECT_TRUE(Item(QStringLiteral("WholeTable"))->isChecked());
}

// Only the free cells of the player on turn take clicks; a click books as the card's would, and
// the card shows the same game.
TEST_F(TableViewTest, AClickOnTheCellOfThePlayerOnTurnBooksItAndOnlyThoseCellsAreOpen) {
    Start("[Settings]\nRules=1\nSound=0\nWholeTable=1\n");
    SetUpPlayers(3, {QStringLiteral("Anna"), QStringLiteral("Bo"), QStringLiteral("Cy")});
    ASSERT_NE(Table(), nullptr);
    QCoreApplication::processEvents();
    EXPECT_EQ(Table()->Heading(1)->accessibleDescription(), QStringLiteral("whose turn it is"));
    EXPECT_TRUE(Table()->Heading(2)->accessibleDescription().isEmpty());
    EXPECT_EQ(Find<QLabel>(QStringLiteral("TableTurn"))->text(), QStringLiteral("Anna's turn"));
    for (const char* name : kAmericanCells) {
        EXPECT_TRUE(TableCell(QStringLiteral("%1_1").arg(QLatin1String(name)))->isEnabled()) << name;
        for (int p : {2, 3})
            EXPECT_FALSE(TableCell(QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(p))->isEnabled());
    }
    EXPECT_FALSE(TableCell(QStringLiteral("TotalPoang_1"))->isEnabled()) << "a sum takes no click";

    // A click on another player's cell does nothing.
    TableThrowWith("22333");
    ClickTableCell(QStringLiteral("PoangKok_2"));
    EXPECT_EQ(window_->State().CurrentPlayer, 1);
    EXPECT_TRUE(window_->State().CellFree(Category::FullHouse, 1, 2));

    ClickTableCell(QStringLiteral("PoangKok_1"));
    EXPECT_FALSE(window_->State().CellFree(Category::FullHouse, 1, 1));
    EXPECT_EQ(window_->State().CurrentPlayer, 2);
    EXPECT_EQ(Spoken(TableCell(QStringLiteral("PoangKok_1"))), QStringLiteral("Anna, Full House, 25"));
    EXPECT_EQ(Spoken(TableCell(QStringLiteral("PoangKok_2"))), QStringLiteral("Bo, Full House, free"));
    EXPECT_EQ(Spoken(TableCell(QStringLiteral("TotalPoang_1"))), QStringLiteral("Anna, Total, 25"));
    EXPECT_FALSE(TableCell(QStringLiteral("PoangKok_1"))->isEnabled());
    EXPECT_FALSE(TableCell(QStringLiteral("Poang1_1"))->isEnabled()) << "Anna's turn is over";
    EXPECT_TRUE(TableCell(QStringLiteral("PoangKok_2"))->isEnabled());
    EXPECT_EQ(Table()->Heading(2)->accessibleDescription(), QStringLiteral("whose turn it is"));
    EXPECT_EQ(Find<QLabel>(QStringLiteral("TableTurn"))->text(), QStringLiteral("Bo's turn"));

    // The card, behind the view, shows the same game.
    Item(QStringLiteral("WholeTable"))->trigger();
    EXPECT_TRUE(Cell(QStringLiteral("PoangKok"))->text().isEmpty()) << "Bo's card";

    // The dice of the view hold as the card's do.
    Item(QStringLiteral("WholeTable"))->trigger();
    TableThrowWith("12345");
    Click(Find<DieImage>(QStringLiteral("TableDie2")));
    QCoreApplication::processEvents();
    EXPECT_TRUE(window_->State().Held[2]);
    EXPECT_EQ(Spoken(Find<DieImage>(QStringLiteral("TableDie2"))), QStringLiteral("Die 2 shows 2, held"));
}

TEST_F(TableViewTest, TripleGivesEachPlayerThreeColumnsUnderTheirHeadings) {
    Start("[Settings]\nRules=4\nSound=0\nWholeTable=1\n");
    SetUpPlayers(2, {QStringLiteral("Anna"), QStringLiteral("Bo")});
    QCoreApplication::processEvents();
    for (int p = 1; p <= 2; ++p) {
        for (int column = 1; column <= 3; ++column) {
            auto* heading = Find<QLabel>(QStringLiteral("TableColumn%1_%2").arg(p).arg(column));
            ASSERT_NE(heading, nullptr);
            EXPECT_EQ(heading->text(), QStringLiteral("×%1").arg(column));
            EXPECT_TRUE(heading->isVisible());
        }
    }
    const QWidget* first = TableCell(QStringLiteral("PoangChans_1"));
    const QWidget* third = TableCell(QStringLiteral("PoangChansx3_1"));
    const QWidget* next = TableCell(QStringLiteral("PoangChans_2"));
    EXPECT_LT(first->x(), third->x());
    EXPECT_LT(third->x(), next->x());
    EXPECT_NE(TableCell(QStringLiteral("TripleTotal_2")), nullptr);

    TableThrowWith("66655");
    ClickTableCell(QStringLiteral("PoangChansx3_1"));
    EXPECT_EQ(Spoken(TableCell(QStringLiteral("PoangChansx3_1"))), QStringLiteral("Anna, Chance, column 3, 84"));
    EXPECT_EQ(Spoken(TableCell(QStringLiteral("TripleTotal_1"))), QStringLiteral("Anna, Grand Total, 84"));
}

// A whole one-player game from the keyboard alone: Enter throws, 1 holds, the arrows and Tab
// mark a free cell, Enter or Space books it; in the card and in the table view.
class KeyboardGameTest : public TableViewTest, public ::testing::WithParamInterface<bool> {};

TEST_P(KeyboardGameTest, AWholeGameIsPlayedWithoutTheMouse) {
    const bool table = GetParam();
    Start(QByteArray("[Settings]\nRules=1\nSound=0\nWholeTable=") + (table ? "1" : "0") +
          "\n[Score-American]\nScore10=1000\n");
    const GameState& state = window_->State();
    const auto marked = [&](const char* name) {
        QCoreApplication::processEvents();
        if (table) {
            const QWidget* cell = Table()->MarkedCell();
            return cell != nullptr && cell->objectName() == QLatin1String(name) + QStringLiteral("_1");
        }
        return Cell(QLatin1String(name))->Marked();
    };

    // Before the first throw Enter throws, even with a cell marked.
    Key(Qt::Key_Down);
    EXPECT_TRUE(marked("Poang1"));
    faces_->Push("11111");
    Key(Qt::Key_Return);
    EXPECT_TRUE(state.Thrown);
    EXPECT_TRUE(marked("Poang1")) << "the mark stays over a throw";
    // Up from the top stays, Tab goes on, Shift+Tab back, Escape takes the mark away.
    Key(Qt::Key_Up);
    EXPECT_TRUE(marked("Poang1"));
    Key(Qt::Key_Tab);
    EXPECT_TRUE(marked("Poang2"));
    Key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(marked("Poang1"));
    Key(Qt::Key_Escape);
    EXPECT_FALSE(marked("Poang1"));
    // 1 holds die 1 as before.
    Key(Qt::Key_1);
    EXPECT_TRUE(state.Held[1]);
    Key(Qt::Key_1);
    EXPECT_FALSE(state.Held[1]);
    // After the third throw the Throw button is greyed and has no keyboard focus: Tab still marks.
    for (int again = 0; again < 2; ++again) {
        faces_->Push("11111");
        Key(Qt::Key_Return);
    }
    ASSERT_EQ(state.ThrowsLeft[1], 0);
    Key(Qt::Key_Tab);
    EXPECT_TRUE(marked("Poang1"));
    Key(Qt::Key_Escape);
    // Up with nothing marked marks the last free cell; Enter books it.
    Key(Qt::Key_Up);
    EXPECT_TRUE(marked("PoangYatzy"));
    Key(Qt::Key_Return);
    EXPECT_FALSE(state.CellFree(Category::Yahtzee, 1, 1));
    EXPECT_EQ(state.CellPoints(Category::Yahtzee, 1, 1), 50);
    EXPECT_FALSE(marked("PoangYatzy")) << "the mark goes with the booking";

    // The other twelve: Enter throws, Down marks the first free cell, Space or Enter books it.
    OnNextMessageBox([](QMessageBox*) {});  // no high score at the end
    for (int turn = 0; turn < 12; ++turn) {
        ASSERT_FALSE(state.GameOver);
        faces_->Push("66666");
        Key(Qt::Key_Return);
        ASSERT_TRUE(state.Thrown) << turn;
        Key(Qt::Key_Down);
        ASSERT_TRUE(marked(kAmericanCells[turn])) << turn;
        Key(turn % 2 == 0 ? Qt::Key_Space : Qt::Key_Return);
    }
    EXPECT_TRUE(state.GameOver);
    EXPECT_EQ(state.CellPoints(Category::Sixes, 1, 1), 30);
    EXPECT_EQ(state.CellPoints(Category::Chance, 1, 1), 30);
}

INSTANTIATE_TEST_SUITE_P(BothViews, KeyboardGameTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Table" : "Card"; });

// The turn's change is told to a screen reader: the turn line's accessible name changes and an
// alert goes out with it (TurnTold says when; offscreen has no screen reader to hear it).
TEST_F(TableViewTest, TheTurnsChangeIsAnnounced) {
    Start("[Settings]\nRules=1\nSound=0\nWholeTable=1\n");
    SetUpPlayers(2, {QStringLiteral("Anna"), QStringLiteral("Bo")});
    QCoreApplication::processEvents();
    QStringList told;
    QObject::connect(Table(), &TableView::TurnTold, [&told](const QString& text) { told << text; });
    TableThrowWith("66666");
    EXPECT_TRUE(told.isEmpty()) << "a throw passes no turn";
    ClickTableCell(QStringLiteral("PoangYatzy_1"));
    EXPECT_EQ(told, QStringList{QStringLiteral("Bo's turn")});
    EXPECT_EQ(Spoken(Find<QLabel>(QStringLiteral("TableTurn"))), QStringLiteral("Bo's turn"));
}

// During a computer's turn no cell, die or Throw of the view takes a click; the computer's moves
// show in the view as they are made.
TEST_F(TableViewTest, NothingTakesAClickDuringAComputersTurn) {
    testing::UsePreparedTable(RuleSet::American);
    Start(
        "[Settings]\nRules=1\nSound=0\nWholeTable=1\nComputerSpeed=3\n"
        "[LastTable]\nPlayers=2\nName1=Anna\nSeat1=person\nName2=\nSeat2=easy\n");
    OnModal<TPlayerSettings>([](TPlayerSettings* dialog) {
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("LastTable")), Qt::LeftButton);
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("OK")), Qt::LeftButton);
    });
    Item(QStringLiteral("PlayerSettings"))->trigger();
    ASSERT_EQ(window_->State().PlayerCount, 2);
    TableThrowWith("66666");
    ClickTableCell(QStringLiteral("PoangYatzy_1"));
    ASSERT_TRUE(window_->ComputerTurn());
    QCoreApplication::processEvents();
    for (const char* name : kAmericanCells) {
        EXPECT_FALSE(TableCell(QStringLiteral("%1_2").arg(QLatin1String(name)))->isEnabled()) << name;
        EXPECT_FALSE(TableCell(QStringLiteral("%1_1").arg(QLatin1String(name)))->isEnabled()) << name;
    }
    EXPECT_FALSE(Table()->ThrowButton()->isEnabled());
    Key(Qt::Key_Down);
    EXPECT_EQ(Table()->MarkedCell(), nullptr) << "no mark on the computer's card";
    // The computer plays its turn, step by step (waiting for its table where it must); then Anna's
    // cells open again.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            if (steps_->Pending()) steps_->Fire();
            return !window_->ComputerTurn();
        },
        kWindowWait));
    ASSERT_FALSE(window_->ComputerTurn());
    QCoreApplication::processEvents();
    int booked = 0;
    for (const char* name : kAmericanCells)
        booked += TableCell(QStringLiteral("%1_2").arg(QLatin1String(name)))
                          ->accessibleName()
                          .endsWith(QStringLiteral(", free"))
                      ? 0
                      : 1;
    EXPECT_EQ(booked, 1) << "the computer's booking shows in its column";
    EXPECT_TRUE(TableCell(QStringLiteral("Poang1_1"))->isEnabled());
    EXPECT_TRUE(Table()->ThrowButton()->isEnabled());
}

// The coach is a panel beside the columns in the view, and a window of its own again with the
// card; in the view its buttons leave the keyboard to the game.
TEST_F(TableViewTest, TheCoachIsAPanelOfTheViewAndAWindowWithTheCard) {
    testing::UsePreparedTable(RuleSet::American);
    Start("[Settings]\nRules=1\nSound=0\nCoach=1\nWholeTable=1\n");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            auto* coach = window_->findChild<CoachWindow*>();
            return coach != nullptr && coach->isVisible();
        },
        kWindowWait));
    auto* coach = window_->findChild<CoachWindow*>();
    EXPECT_FALSE(coach->isWindow());
    EXPECT_EQ(coach->parentWidget(), Table());
    EXPECT_TRUE(Table()->geometry().contains(coach->geometry().translated(Table()->pos())));
    for (auto* button : coach->findChildren<QPushButton*>()) EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);

    Item(QStringLiteral("WholeTable"))->trigger();
    EXPECT_TRUE(coach->isWindow());
    EXPECT_TRUE(coach->isVisible());
    for (auto* button : coach->findChildren<QPushButton*>()) EXPECT_NE(button->focusPolicy(), Qt::NoFocus);
    EXPECT_FALSE(coach->frameGeometry().intersects(window_->frameGeometry())) << "placed beside the card";

    Item(QStringLiteral("WholeTable"))->trigger();
    EXPECT_FALSE(coach->isWindow());
    Item(QStringLiteral("Coach"))->trigger();
    EXPECT_FALSE(coach->isVisible());
}

// The chance to win stands under the totals as in the Score Sheet, and goes with its item.
TEST_F(TableViewTest, TheChanceToWinStandsUnderTheTotals) {
    testing::UsePreparedTable(RuleSet::American);
    Start("[Settings]\nRules=1\nSound=0\nWholeTable=1\n");
    SetUpPlayers(2, {QStringLiteral("Anna"), QStringLiteral("Bo")});
    const auto percent = [&](int seat) {
        QWidget* cell = Table()->Cell(QStringLiteral("TableChanceToWin_%1").arg(seat));
        auto* label = qobject_cast<QLabel*>(cell);
        if (label == nullptr || !label->isVisible()) return -1;
        return label->text().section(QLatin1Char(' '), 0, 0).toInt();
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return percent(1) >= 0; }, 120'000)) << "no chance row";
    EXPECT_NEAR(percent(1) + percent(2), 100, 1);
    EXPECT_EQ(Spoken(Table()->Cell(QStringLiteral("TableChanceToWin_2"))),
              QStringLiteral("Bo, Chance to win, %1 %").arg(percent(2)));
    Item(QStringLiteral("ChanceToWin"))->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return percent(1) < 0; }, 10'000));
}

}  // namespace
}  // namespace velkaro
