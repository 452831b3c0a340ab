// Everyone's card in the Score Sheet and the standings at the end of a game, through the real
// main window, its menu and its cells.

#include <QAccessible>
#include <QMenu>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

#include "dialogs/players_set.h"
#include "dialogs/players_window.h"
#include "dialogs/yat_highscore.h"
#include "dialogs/yat_inmat.h"
#include "tests/dialogs/modal.h"
#include "tests/support/prepared_tables.h"
#include "tests/window/window_fixture.h"
#include "window/score_sheet_window.h"
#include "window/standings_window.h"

namespace velkaro {
namespace {

using testing::OnModal;
using testing::WindowTest;

// The Swedish card from top to bottom.
const char* const kSwedishCells[] = {"Poang1",          "Poang2",         "Poang3",    "Poang4",      "Poang5",
                                     "Poang6",          "Poang1par",      "Poang2par", "PoangTretal", "PoangFyrtal",
                                     "PoangLitenStege", "PoangStorStege", "PoangKok",  "PoangChans",  "PoangYatzy"};

// Fixture for the Score Sheet and Standings tests. Its helpers look both windows up afresh under
// the main window on each call, because each is made when first needed and the sheet's labels can
// be rebuilt. A test usually goes Start, SetUpPlayers, then throws and bookings, and reads the
// result back as text.
class ScoreSheetTest : public WindowTest {
protected:
    // Null until the sheet has first been opened. A closed sheet is still found here, so tests
    // check for null and for isVisible() separately.
    ScoreSheetWindow* Sheet() { return window_->findChild<ScoreSheetWindow*>(); }
    // Null until standings have first been shown. After that the window stays findable while
    // hidden, as with the sheet.
    StandingsWindow* Standings() { return window_->findChild<StandingsWindow*>(); }
    // The sheet's cell as it stands once the operation under way has finished.
    QLabel* SheetCell(const QString& name) {
        // Runs pending events first, so that an update the sheet has queued reaches the label
        // before it is read. The sheet must already exist, since the next line calls through
        // Sheet() unchecked.
        QCoreApplication::processEvents();
        QLabel* cell = Sheet()->Cell(name);
        EXPECT_NE(cell, nullptr) << "no sheet cell " << name.toStdString();
        return cell;
    }
    // A missing cell reads as "(none)", which differs from the empty text of a free cell.
    // SheetCell has already recorded the failure by then, and the test goes on without touching a
    // null label.
    QString SheetText(const QString& name) {
        QLabel* cell = SheetCell(name);
        return cell != nullptr ? cell->text() : QStringLiteral("(none)");
    }
    // QtTest's QTRY macros report to QtTest, not to GoogleTest: this waits and lets the caller assert.
    static bool WaitFor(const std::function<bool()>& condition) { return QTest::qWaitFor(condition, 10'000); }
    // The accessible name is what a screen reader announces for the widget, for example "Anna,
    // Full House, 13". It can differ from the text drawn in the label.
    QString Spoken(QWidget* widget) { return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name); }
    // A missing label and an invisible one both give "(hidden)", so a poll can start before the
    // label is shown. A label also counts as invisible while the standings window itself is
    // closed. That window must exist, because Standings() is not checked for null.
    QString StandingsText(const char* name) {
        auto* label = Standings()->findChild<QLabel*>(QLatin1String(name));
        return label != nullptr && label->isVisible() ? label->text() : QStringLiteral("(hidden)");
    }
    // Reads the settings from disk, so a comparison shows what has really been written and not
    // what the window holds in memory.
    QByteArray Ini() {
        QFile file(IniPath());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }
    // Fills in the players dialog through its own controls. An empty string leaves that seat
    // without a name, and seats beyond the end of `names` keep what the dialog offered.
    void SetUpPlayers(int count, const std::vector<QString>& names) {
        // The handler is registered before the menu item is triggered, because a modal dialog
        // keeps the trigger from returning until it is closed. The lambda copies `count` and
        // `names`, so it does not depend on the arguments staying alive.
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
    // Every player throws `faces[p - 1]` five times over in every turn and books the Swedish card
    // from the top, the last booking of the game excepted.
    void PlayAllButTheLastBooking(const std::string& faces) {
        // One character of `faces` is one seat: "32" means two players, the first throwing 33333
        // in every turn and the second 22222.
        const int players = static_cast<int>(faces.size());
        for (std::size_t i = 0; i < std::size(kSwedishCells); ++i) {
            for (int p = 1; p <= players; ++p) {
                ThrowWith(std::string(5, faces[static_cast<std::size_t>(p - 1)]));
                // Returns after the last player's final throw and before its booking. The dice
                // already lie there, so the caller's one ClickCell ends the game. With "32" that
                // is Player 2's Yahtzee, while Player 1's was booked in here.
                if (i + 1 == std::size(kSwedishCells) && p == players) return;
                ClickCell(QLatin1String(kSwedishCells[i]));
            }
        }
    }
    // Answers every name entry with OK, as it is offered or with the next of typed_ typed in, and
    // every Sorry and the high-score dialog.
    void AnswerTheGameEnd() {
        // Polls with a timer because a game's end can open several modal dialogs one after
        // another, each holding up the booking click that caused it. The timer goes on firing
        // inside their event loops. It lives in the fixture, so it answers until the test ends or
        // this method is called again.
        OnEveryModal_ = std::make_unique<QTimer>();
        QObject::connect(OnEveryModal_.get(), &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal == nullptr || !modal->isVisible()) return;
            // The order of the casts matters. QMessageBox is itself a QDialog, so the general
            // branch has to come last. That branch accepts any other modal dialog too, which is
            // why the tests finish SetUpPlayers before starting this timer.
            if (auto* input = qobject_cast<TNamnInput*>(modal)) {
                // Recorded before anything is typed, so prefills_ holds the name the entry offered
                // and not the answer given to it.
                prefills_ << input->Namn->text();
                if (!typed_.isEmpty()) {
                    input->Namn->clear();
                    QTest::keyClicks(input->Namn, typed_.takeFirst());
                }
                input->OK->click();
            } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                box->accept();
            } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
                dialog->accept();
            }
        });
        OnEveryModal_->start(10);
    }
    // While this is set and running, modal dialogs are answered without the test's help.
    std::unique_ptr<QTimer> OnEveryModal_;
    QStringList prefills_;  // what each name entry offered
    // Answers for the coming name entries, used up from the front. Once it is empty, an entry is
    // accepted with the name it offers.
    QStringList typed_;
};

TEST_F(ScoreSheetTest, F5OpensAndClosesTheSheetBesideTheCardAndStoresOnlyItsKey) {
    // The key in [Sounds] comes after [Settings], so the later comparisons also show that a new
    // key goes into its own section and leaves the rest of the file byte for byte as it was.
    const QByteArray ini = "[Settings]\nSound=0\nHints=1\nRules=1\n[Sounds]\nSound1=/x/a.wav\n";
    Start(ini);
    // 6 + 6 + 6 + 1 + 2 = 21, the Chance score that the sheet must show below although it was
    // booked before the sheet existed.
    ThrowWith("66612");
    ClickCell(QStringLiteral("PoangChans"));
    EXPECT_EQ(Sheet(), nullptr) << "a sheet that was never opened is never made";
    EXPECT_EQ(Ini(), ini);

    QAction* item = Item(QStringLiteral("ScoreSheet"));
    const QList<QAction*> game = Find<QMenu>(QStringLiteral("Game"))->actions();
    // At least 1, not 0, because the next line reads the action just before this one. An item
    // missing from the menu would give -1 and stop here as well.
    ASSERT_GE(game.indexOf(item), 1);
    EXPECT_EQ(game[game.indexOf(item) - 1], Item(QStringLiteral("Topplista1")));
    EXPECT_EQ(item->text(), QStringLiteral("Score &Sheet"));
    EXPECT_EQ(item->shortcut(), QKeySequence(Qt::Key_F5));
    EXPECT_TRUE(item->isCheckable());
    EXPECT_FALSE(item->isChecked());

    Key(Qt::Key_F5);
    EXPECT_TRUE(item->isChecked());
    ASSERT_NE(Sheet(), nullptr);
    EXPECT_TRUE(Sheet()->isVisible());
    EXPECT_EQ(Sheet()->windowTitle(), QStringLiteral("Score Sheet"));
    EXPECT_FALSE(Sheet()->frameGeometry().intersects(window_->frameGeometry())) << "the sheet covers the card";
    EXPECT_EQ(SheetText(QStringLiteral("PoangChans_1")), QStringLiteral("21")) << "the booking before it opened";
    // Once the sheet is on the screen, any activation it asked for has been handled.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Sheet()));
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), window_.get()) << "the sheet took the keyboard from the card";
    // Opening the sheet adds one line at the end of [Settings]. Closing it further down changes
    // that line to 0 instead of removing it.
    EXPECT_EQ(Ini(), "[Settings]\nSound=0\nHints=1\nRules=1\nScoreSheet=1\n[Sounds]\nSound1=/x/a.wav\n");
    // The whole sheet is in view: nothing scrolls where the screen has room.
    auto* scroll = Sheet()->findChild<QScrollArea*>();
    EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(scroll->verticalScrollBar()->isVisible());

    Key(Qt::Key_F5);
    EXPECT_FALSE(item->isChecked());
    // Sheet() is used without a null check because closing hides the window and does not destroy
    // it.
    EXPECT_FALSE(Sheet()->isVisible());
    EXPECT_EQ(Ini(), "[Settings]\nSound=0\nHints=1\nRules=1\nScoreSheet=0\n[Sounds]\nSound1=/x/a.wav\n");

    // Remembered: the next start opens it again, after the card's first frame.
    Item(QStringLiteral("ScoreSheet"))->trigger();
    // The old window has to be gone before the next Start, so that the sheet found afterwards
    // belongs to the new window and was opened from the stored ScoreSheet=1.
    window_.reset();
    Start();
    // The sheet opens only after the card has been drawn, so it need not be there when Start
    // returns. The null check comes first for the same reason.
    ASSERT_TRUE(WaitFor([&] { return Sheet() != nullptr && Sheet()->isVisible(); }));
    EXPECT_TRUE(Item(QStringLiteral("ScoreSheet"))->isChecked());
}

TEST_F(ScoreSheetTest, EveryBookingAndUndoReachesTheSheetAndTheTurnIsMarked) {
    Start("[Settings]\nRules=0\nSound=0\nScoreSheet=1\n");
    SetUpPlayers(2, {QStringLiteral("Anna"), QStringLiteral("")});
    ASSERT_TRUE(WaitFor([&] { return Sheet() != nullptr && Sheet()->isVisible(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(Sheet()->Heading(1)->text(), QStringLiteral("Anna"));
    EXPECT_EQ(Sheet()->Heading(2)->text(), QStringLiteral("Player 2")) << "a seat without a name";
    // Asking for a seat beyond the number of players gives null, not an empty heading.
    EXPECT_EQ(Sheet()->Heading(3), nullptr);
    // The turn is marked in two ways that must move together: a highlighted background for the eye
    // and a description for screen readers. The later checks follow both from Anna to Player 2.
    EXPECT_EQ(Sheet()->Heading(1)->accessibleDescription(), QStringLiteral("whose turn it is"));
    EXPECT_EQ(Sheet()->Heading(1)->backgroundRole(), QPalette::Highlight);
    EXPECT_EQ(Sheet()->Heading(2)->backgroundRole(), QPalette::Window);
    EXPECT_EQ(Spoken(SheetCell(QStringLiteral("PoangKok_1"))), QStringLiteral("Anna, Full House, free"));

    // A full house scores the sum of its dice here: 2 + 2 + 3 + 3 + 3 = 13. As the first booking
    // it is also the whole total.
    ThrowWith("22333");
    ClickCell(QStringLiteral("PoangKok"));
    EXPECT_EQ(SheetText(QStringLiteral("PoangKok_1")), QStringLiteral("13"));
    EXPECT_EQ(Spoken(SheetCell(QStringLiteral("PoangKok_1"))), QStringLiteral("Anna, Full House, 13"));
    EXPECT_EQ(SheetText(QStringLiteral("TotalPoang_1")), QStringLiteral("13"));
    EXPECT_EQ(Spoken(SheetCell(QStringLiteral("TotalPoang_1"))), QStringLiteral("Anna, Total, 13"));
    EXPECT_EQ(Sheet()->Heading(2)->accessibleDescription(), QStringLiteral("whose turn it is"));
    EXPECT_EQ(Sheet()->Heading(1)->accessibleDescription(), QString());
    EXPECT_EQ(Sheet()->Heading(2)->backgroundRole(), QPalette::Highlight);

    // Player 2 scratches the Yahtzee: 0, as on the card.
    ThrowWith("12346");
    ClickCell(QStringLiteral("PoangYatzy"));
    // A scratched cell shows 0 and a free one shows nothing. The two must stay apart, or a used
    // row would look open. After the undo below, the same cell is empty again and is spoken as
    // "free".
    EXPECT_EQ(SheetText(QStringLiteral("PoangYatzy_2")), QStringLiteral("0"));
    EXPECT_EQ(Spoken(SheetCell(QStringLiteral("PoangYatzy_2"))), QStringLiteral("Player 2, Yahtzee, 0"));
    EXPECT_EQ(SheetText(QStringLiteral("PoangKok_1")), QStringLiteral("13")) << "player 1's column stays";

    // Undo takes it back on the sheet too, and the turn with it.
    Item(QStringLiteral("Undo"))->trigger();
    EXPECT_EQ(SheetText(QStringLiteral("PoangYatzy_2")), QString());
    EXPECT_EQ(Spoken(SheetCell(QStringLiteral("PoangYatzy_2"))), QStringLiteral("Player 2, Yahtzee, free"));
    EXPECT_EQ(Sheet()->Heading(2)->accessibleDescription(), QStringLiteral("whose turn it is"));

    // A new game empties every column.
    Item(QStringLiteral("Nyttspel"))->trigger();
    EXPECT_EQ(SheetText(QStringLiteral("PoangKok_1")), QString());
    // Only the cells that can be booked become blank in a new game. The total goes back to a
    // visible 0.
    EXPECT_EQ(SheetText(QStringLiteral("TotalPoang_1")), QStringLiteral("0"));
    EXPECT_EQ(Sheet()->Heading(1)->accessibleDescription(), QStringLiteral("whose turn it is"));
}

TEST_F(ScoreSheetTest, TripleGivesEachPlayerThreeColumnsUnderOneHeadingAndARuleSwitchRebuildsIt) {
    Start("[Settings]\nRules=4\nSound=0\nScoreSheet=1\n");
    SetUpPlayers(3, {QStringLiteral("Anna"), QStringLiteral("Bo"), QStringLiteral("Cy")});
    ASSERT_TRUE(WaitFor([&] { return Sheet() != nullptr && Sheet()->isVisible(); }));
    // The sum is 15, so Chance in the second column gives 15 x 2 = 30. In cell names x2 and x3
    // stand for the column, with nothing added for the first, and the number after the underscore
    // is the seat: PoangChansx2_1 is Anna's second column.
    ThrowWith("12345");
    ClickCell(QStringLiteral("PoangChansx2"));  // Anna: 15 x 2
    ThrowWith("66666");
    ClickCell(QStringLiteral("PoangYatzyx3"));  // Bo: 50 x 3
    EXPECT_EQ(SheetText(QStringLiteral("PoangChansx2_1")), QStringLiteral("30"));
    EXPECT_EQ(SheetText(QStringLiteral("PoangChans_1")), QString());
    EXPECT_EQ(Spoken(SheetCell(QStringLiteral("PoangChansx2_1"))), QStringLiteral("Anna, Chance, column 2, 30"));
    EXPECT_EQ(SheetText(QStringLiteral("PoangYatzyx3_2")), QStringLiteral("150"));
    EXPECT_EQ(SheetText(QStringLiteral("TotalPoangx3_2")), QStringLiteral("150"));
    // Bo's grand total adds up his three columns. Only the third holds a booking, 50 x 3, so both
    // totals show 150.
    EXPECT_EQ(SheetText(QStringLiteral("TripleTotal_2")), QStringLiteral("150"));
    EXPECT_EQ(Spoken(SheetCell(QStringLiteral("TripleTotal_2"))), QStringLiteral("Bo, Grand Total, 150"));
    EXPECT_EQ(SheetText(QStringLiteral("TripleTotal_3")), QStringLiteral("0"));
    EXPECT_EQ(Sheet()->Cell(QStringLiteral("TripleTotalx2_1")), nullptr) << "one grand total per player";
    // One heading over a player's three columns.
    const QLabel* heading = Sheet()->Heading(1);
    // QRect::right() is left + width - 1, hence the + 1. For cells running from x = 100 to a right
    // edge of 219, the heading must be 219 - 100 + 1 = 120 wide.
    EXPECT_EQ(heading->width(), SheetCell(QStringLiteral("Poang1x3_1"))->geometry().right() -
                                    SheetCell(QStringLiteral("Poang1_1"))->geometry().left() + 1);
    EXPECT_FALSE(Sheet()->frameGeometry().intersects(window_->frameGeometry()));
    auto* players = window_->findChild<TPlayers*>();
    ASSERT_NE(players, nullptr);
    EXPECT_FALSE(Sheet()->frameGeometry().intersects(players->frameGeometry())) << "the sheet covers the scores";

    // The switch happens with the sheet open, so the sheet has to rebuild its rows and columns in
    // place. Cells that American lacks must be gone, not merely hidden, which is why the checks
    // below expect null.
    SwitchTo(RuleSet::American);
    QCoreApplication::processEvents();
    EXPECT_EQ(Sheet()->Cell(QStringLiteral("PoangChansx2_1")), nullptr);
    EXPECT_EQ(Sheet()->Cell(QStringLiteral("Poang1par_1")), nullptr) << "American has no pairs";
    EXPECT_EQ(Sheet()->Cell(QStringLiteral("TripleTotal_1")), nullptr);
    // The third seat's cell is still found, so the number of players survives the switch, and it
    // is blank because the cards are new.
    EXPECT_EQ(SheetText(QStringLiteral("PoangChans_3")), QString());
    EXPECT_FALSE(Sheet()->frameGeometry().intersects(window_->frameGeometry()));
    // The rows stand in the card's order, each caption as the card reads it.
    for (const char* name : {"Label6", "SifferSumma", "BonusLabel", "LabelTretal", "LabelYatzy", "TotalSumma"}) {
        auto* label = Sheet()->findChild<QLabel*>(QLatin1String(name));
        ASSERT_NE(label, nullptr) << name;
        // Compared with the card's own caption instead of a fixed text, so the two windows cannot
        // drift apart in their wording.
        EXPECT_EQ(label->text(), Caption(QLatin1String(name))->text()) << name;
        // `name` is a plain char pointer, and comparing it directly with a literal would compare
        // addresses. The std::string makes it a comparison of the text. Label6 is skipped because
        // it is the top row the others are measured against.
        if (name != std::string("Label6")) {
            EXPECT_GT(label->y(), Sheet()->findChild<QLabel*>(QStringLiteral("Label6"))->y()) << name;
        }
    }
    EXPECT_LT(Sheet()->findChild<QLabel*>(QStringLiteral("LabelYatzy"))->y(),
              Sheet()->findChild<QLabel*>(QStringLiteral("TotalSumma"))->y());
}

// A name somewhat longer than a column, a computer's with its strength among them, is shown
// whole where the screen has room for the wider heading.
TEST_F(ScoreSheetTest, ANameALittleLongerThanAColumnIsShownWholeWhereThereIsRoom) {
    Start("[Settings]\nRules=1\nSound=0\nScoreSheet=1\n");
    const QString name = QStringLiteral("Marianne Lindqvist");
    SetUpPlayers(2, {name, QStringLiteral("Bo")});
    ASSERT_TRUE(WaitFor([&] { return Sheet() != nullptr && Sheet()->isVisible(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(Sheet()->Heading(1)->text(), name);
    // An empty tooltip shows that the name was not shortened, since a shortened heading carries
    // the full name there. The size check after it makes sure that the full text is not cut off
    // either.
    EXPECT_EQ(Sheet()->Heading(1)->toolTip(), QString());
    EXPECT_LE(Sheet()->Heading(1)->sizeHint().width(), Sheet()->Heading(1)->width());
    // The wider heading makes the whole sheet wider, and that must not push any of it off the
    // screen.
    EXPECT_TRUE(Sheet()->screen()->availableGeometry().contains(Sheet()->frameGeometry()));
}

TEST_F(ScoreSheetTest, ALongNameEndsInAnEllipsisWithTheWholeNameInItsTooltip) {
    Start("[Settings]\nRules=1\nSound=0\nScoreSheet=1\n");
    const QString longName = QStringLiteral("Bartholomew Smithers-Lindqvist");
    SetUpPlayers(2, {longName, QStringLiteral("Bo")});
    ASSERT_TRUE(WaitFor([&] { return Sheet() != nullptr && Sheet()->isVisible(); }));
    QCoreApplication::processEvents();
    const QLabel* heading = Sheet()->Heading(1);
    // U+2026 is the single ellipsis character, not three dots.
    EXPECT_TRUE(heading->text().endsWith(QChar(0x2026))) << heading->text().toStdString();
    EXPECT_LE(heading->sizeHint().width(), heading->width()) << "the shortened name still does not fit";
    EXPECT_EQ(heading->toolTip(), longName);
    // A screen reader must still get the full name, although the text drawn in the heading has
    // been shortened.
    EXPECT_EQ(heading->accessibleName(), longName);
    EXPECT_EQ(Sheet()->Heading(2)->toolTip(), QString()) << "a name that fits needs no tooltip";

    // The players' window shortens it the same way instead of cutting it off.
    auto* players = window_->findChild<TPlayers*>();
    ASSERT_NE(players, nullptr);
    EXPECT_TRUE(players->Namn1->text().endsWith(QChar(0x2026))) << players->Namn1->text().toStdString();
    EXPECT_LE(players->Namn1->sizeHint().width(), players->Namn1->width());
    EXPECT_EQ(players->Namn1->toolTip(), longName);
    EXPECT_EQ(Spoken(players->Namn1), longName);
}

TEST_F(ScoreSheetTest, TheSheetFollowsTheWindowsFont) {
    Start("[Settings]\nRules=1\nSound=0\nScoreSheet=1\n");
    ASSERT_TRUE(WaitFor([&] { return Sheet() != nullptr && Sheet()->isVisible(); }));
    ThrowWith("66666");
    ClickCell(QStringLiteral("PoangYatzy"));
    // Sizes are copied and no label pointer is kept, because the change of font rebuilds the cells
    // and an old pointer could then dangle.
    const QSize cell = SheetCell(QStringLiteral("PoangYatzy_1"))->size();
    const QSize sheet = Sheet()->size();
    QFont larger = window_->font();
    // QFont::pixelSize() is -1 for a font given in points, and doubling that would be no valid
    // size. In that case 24 is used. A font of 13 pixels becomes 26.
    larger.setPixelSize(larger.pixelSize() > 0 ? 2 * larger.pixelSize() : 24);
    window_->setFont(larger);
    // Looks the cell up again on each poll, so it sees the rebuilt label as soon as there is one.
    ASSERT_TRUE(WaitFor([&] { return SheetCell(QStringLiteral("PoangYatzy_1"))->height() > cell.height(); }));
    QLabel* yahtzee = SheetCell(QStringLiteral("PoangYatzy_1"));
    EXPECT_GT(yahtzee->width(), cell.width());
    EXPECT_EQ(yahtzee->font().pixelSize(), larger.pixelSize());
    EXPECT_EQ(yahtzee->text(), QStringLiteral("50")) << "built again with the same contents";
    EXPECT_LE(yahtzee->sizeHint().width(), yahtzee->width());
    EXPECT_GT(Sheet()->width(), sheet.width());
    EXPECT_FALSE(Sheet()->frameGeometry().intersects(window_->frameGeometry()));
}

// Each seat's chance to win, in a row under the totals once the rule set's table is ready:
// after every throw and booking, hidden by its menu item, for one player and after the game.
TEST_F(ScoreSheetTest, TheChanceToWinOfEverySeatStandsUnderTheTotals) {
    testing::UsePreparedTable(RuleSet::American);
    Start("[Settings]\nRules=1\nSound=0\nScoreSheet=1\n");
    ASSERT_TRUE(WaitFor([&] { return Sheet() != nullptr && Sheet()->isVisible(); }));
    EXPECT_FALSE(SheetCell(QStringLiteral("ChanceToWin_1"))->isVisible()) << "one player has no chance row";
    SetUpPlayers(2, {QStringLiteral("Anna"), QStringLiteral("Bo")});
    // Gives the number in front of the first space, so "50 %" becomes 50, and -1 for a cell that
    // is missing or hidden. A real chance of 0 therefore still counts as shown. It calls Cell
    // directly because SheetCell would record a failure each time a poll came too early.
    const auto percent = [&](int seat) {
        QLabel* cell = Sheet()->Cell(QStringLiteral("ChanceToWin_%1").arg(seat));
        if (cell == nullptr || !cell->isVisible()) return -1;
        return cell->text().section(QLatin1Char(' '), 0, 0).toInt();
    };
    // Waits up to two minutes instead of WaitFor's ten seconds, because the row appears only when
    // the table for the rule set is ready.
    ASSERT_TRUE(QTest::qWaitFor([&] { return percent(1) >= 0; }, 120'000)) << "no chance row";
    // Whole percentages need not add up to exactly 100: shares of 50.5 and 49.5 could be shown as
    // 51 and 50. One point either way is allowed for that.
    EXPECT_NEAR(percent(1) + percent(2), 100, 1);
    EXPECT_NEAR(percent(1), 50, 5) << "two new cards";
    EXPECT_EQ(Sheet()->Cell(QStringLiteral("LabelChanceToWin"))->text(), QStringLiteral("Chance to win"));
    EXPECT_EQ(Spoken(Sheet()->Cell(QStringLiteral("ChanceToWin_2"))),
              QStringLiteral("Bo, Chance to win, %1 %").arg(percent(2)));

    // A throw of five sixes gives Anna the better chance before she books, and the Yahtzee more.
    ThrowWith("66666");
    // New cards were accepted at 45 to 55 above, so a value over 55 cannot be left over from
    // before the throw.
    ASSERT_TRUE(WaitFor([&] { return percent(1) > 55; })) << percent(1);
    const int thrown = percent(1);
    ClickCell(QStringLiteral("PoangYatzy"));
    // Waiting for a different number keeps the checks below from reading the chance that was
    // worked out for the throw.
    ASSERT_TRUE(WaitFor([&] { return percent(1) != thrown; })) << thrown;
    EXPECT_GT(percent(1), 55);
    EXPECT_NEAR(percent(1) + percent(2), 100, 1);

    // Hidden by its item, which is stored; shown again.
    QAction* item = Item(QStringLiteral("ChanceToWin"));
    // The settings at the start did not mention this item, so it is on by default.
    ASSERT_TRUE(item->isChecked());
    item->trigger();
    ASSERT_TRUE(WaitFor([&] { return percent(1) < 0; }));
    EXPECT_TRUE(Ini().contains("ChanceToWin=0\n"));
    item->trigger();
    ASSERT_TRUE(WaitFor([&] { return percent(1) >= 0; }));
    EXPECT_TRUE(Ini().contains("ChanceToWin=1\n"));
}

// Game > Standings during the game: who leads, the totals so far and each seat's chance to win,
// the same as the Score Sheet's; after each booking again; hidden by the item, and the end of a
// game shows its standings without the chances as before.
TEST_F(ScoreSheetTest, TheStandingsDuringTheGameShowEachSeatsChanceToWin) {
    testing::UsePreparedTable(RuleSet::American);
    Start("[Settings]\nRules=1\nSound=0\nScoreSheet=1\n");
    SetUpPlayers(2, {QStringLiteral("Anna"), QStringLiteral("Bo")});
    EXPECT_EQ(Standings(), nullptr) << "no standings during the game unless asked for";
    QAction* item = Item(QStringLiteral("Standings"));
    EXPECT_EQ(item->text(), QStringLiteral("St&andings"));
    ASSERT_FALSE(item->isChecked());
    item->trigger();
    ASSERT_NE(Standings(), nullptr);
    ASSERT_TRUE(Standings()->isVisible());
    // Returns the cell's whole text, so that the standings are compared with exactly what the
    // sheet shows, and an empty string while the cell is hidden.
    const auto sheetPercent = [&](int seat) {
        QLabel* cell = Sheet()->Cell(QStringLiteral("ChanceToWin_%1").arg(seat));
        return cell != nullptr && cell->isVisible() ? cell->text() : QString();
    };
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return StandingsText("StandingsChance1") != QStringLiteral("(hidden)"); }, 120'000))
        << "no chances in the standings";
    EXPECT_EQ(StandingsText("StandingsVerdict"), QStringLiteral("Anna and Bo share the lead with 0"));
    // The numbers in these label names count rows of the standings, not seats. With both totals at
    // 0 the players stand in seat order, so row 1 happens to be seat 1. After Bo's Yahtzee row 1
    // is his.
    EXPECT_EQ(StandingsText("StandingsName1"), QStringLiteral("Anna"));
    EXPECT_EQ(StandingsText("StandingsChance1"), sheetPercent(1));
    EXPECT_EQ(StandingsText("StandingsChance2"), sheetPercent(2));

    // Bo leads after Anna's 0 and his Yahtzee; his row first, with his chance.
    ThrowWith("12346");
    ClickCell(QStringLiteral("PoangYatzy"));
    ThrowWith("66666");
    ClickCell(QStringLiteral("PoangYatzy"));
    ASSERT_TRUE(WaitFor([&] { return StandingsText("StandingsName1") == QStringLiteral("Bo"); }));
    EXPECT_EQ(StandingsText("StandingsVerdict"), QStringLiteral("Bo leads with 50"));
    EXPECT_EQ(StandingsText("StandingsTotal1"), QStringLiteral("50"));
    ASSERT_TRUE(WaitFor([&] { return sheetPercent(2).section(QLatin1Char(' '), 0, 0).toInt() > 50; }))
        << sheetPercent(2).toStdString();
    // Row 1 is compared with seat 2 and row 2 with seat 1, since Bo now leads. Both are read
    // afresh on each poll, because the two windows need not show a new chance at the same moment.
    ASSERT_TRUE(WaitFor([&] {
        return StandingsText("StandingsChance1") == sheetPercent(2) &&
               StandingsText("StandingsChance2") == sheetPercent(1);
    })) << StandingsText("StandingsChance1").toStdString()
        << " " << sheetPercent(2).toStdString();

    // The Chance to Win item hides them here too.
    Item(QStringLiteral("ChanceToWin"))->trigger();
    ASSERT_TRUE(WaitFor([&] { return StandingsText("StandingsChance1") == QStringLiteral("(hidden)"); }));
    // `item` is the Standings item, not the Chance to Win item triggered just above. Triggering it
    // a second time closes the window.
    item->trigger();
    EXPECT_FALSE(Standings()->isVisible());
}

// Needs no window, because Lead is static and builds its sentence from the leaders' names, their
// total and the number of players. Leaders are named while there are one or two of them, even if
// those two are the whole game. Three out of three become "All 3 players".
TEST(StandingsLeadTest, WhoLeadsDuringTheGame) {
    const QString anna = QStringLiteral("Anna"), bo = QStringLiteral("Bo"), cy = QStringLiteral("Cy");
    EXPECT_EQ(StandingsWindow::Lead({anna}, 120, 3), QStringLiteral("Anna leads with 120"));
    EXPECT_EQ(StandingsWindow::Lead({anna, bo}, 0, 2), QStringLiteral("Anna and Bo share the lead with 0"));
    EXPECT_EQ(StandingsWindow::Lead({anna, bo}, 40, 3), QStringLiteral("Anna and Bo share the lead with 40"));
    EXPECT_EQ(StandingsWindow::Lead({anna, bo, cy}, 0, 3), QStringLiteral("All 3 players share the lead with 0"));
}

TEST_F(ScoreSheetTest, TwoPlayersEndWithTheStandingsWhoseButtonOpensTheSheet) {
    Start("[Settings]\nRules=0\nSound=0\n");
    SetUpPlayers(2, {QStringLiteral("Anna"), QStringLiteral("")});
    // Has to run before the bookings start. Anna completes her card inside
    // PlayAllButTheLastBooking, and her name entry would otherwise stay open and block that call.
    AnswerTheGameEnd();
    PlayAllButTheLastBooking("32");  // Anna 119 before Player 2's last booking
    EXPECT_EQ(Standings(), nullptr) << "no standings before the end";
    ClickCell(QStringLiteral("PoangYatzy"));
    ASSERT_TRUE(window_->State().GameOver);
    // After the name entries and the high-score dialog, without a modal loop of their own.
    ASSERT_TRUE(WaitFor([&] { return Standings() != nullptr && Standings()->isVisible(); }));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // One entry for each completed card, in the order the cards were completed.
    EXPECT_EQ(prefills_, QStringList({QStringLiteral("Anna"), QStringLiteral("Player 2")}))
        << "a seat without a name is offered as it is shown";
    EXPECT_EQ(window_->State().HighScoreName[2][RuleSet::Swedish], "Player 2");
    EXPECT_EQ(StandingsText("StandingsVerdict"), QStringLiteral("Anna wins with 119"));
    EXPECT_EQ(StandingsText("StandingsRank1"), QStringLiteral("1."));
    EXPECT_EQ(StandingsText("StandingsName1"), QStringLiteral("Anna"));
    EXPECT_EQ(StandingsText("StandingsTotal1"), QStringLiteral("119"));
    EXPECT_EQ(StandingsText("StandingsRank2"), QStringLiteral("2."));
    EXPECT_EQ(StandingsText("StandingsName2"), QStringLiteral("Player 2"));
    // Taken from the game state, so the standings and the sheet are both checked against the same
    // source.
    const QString second = QString::number(window_->State().CardTotal[2]);
    EXPECT_EQ(StandingsText("StandingsTotal2"), second);
    EXPECT_EQ(StandingsText("StandingsRank3"), QStringLiteral("(hidden)"));
    EXPECT_FALSE(Standings()->frameGeometry().intersects(window_->frameGeometry()));

    // The button opens the sheet, with every card.
    auto* button = Standings()->findChild<QPushButton*>(QStringLiteral("StandingsSheet"));
    ASSERT_NE(button, nullptr);
    Click(button);
    ASSERT_NE(Sheet(), nullptr);
    EXPECT_TRUE(Sheet()->isVisible());
    // Opening the sheet by the button must tick the menu item too, or the next F5 would try to
    // open a sheet that is already there.
    EXPECT_TRUE(Item(QStringLiteral("ScoreSheet"))->isChecked());
    EXPECT_EQ(SheetText(QStringLiteral("TotalPoang_1")), QStringLiteral("119"));
    EXPECT_EQ(SheetText(QStringLiteral("TotalPoang_2")), second);
    EXPECT_EQ(Sheet()->Heading(1)->accessibleDescription(), QString()) << "nobody's turn after the end";
    EXPECT_FALSE(Sheet()->frameGeometry().intersects(Standings()->frameGeometry()));
    EXPECT_TRUE(Standings()->isVisible()) << "the standings stay";

    // Until the next game starts.
    Item(QStringLiteral("Nyttspel"))->trigger();
    EXPECT_FALSE(Standings()->isVisible());
}

TEST_F(ScoreSheetTest, EqualTotalsShareFirstPlace) {
    Start("[Settings]\nRules=0\nSound=0\n");
    SetUpPlayers(3, {QStringLiteral("Anna"), QStringLiteral("Bo"), QStringLiteral("Cy")});
    AnswerTheGameEnd();
    // Anna and Cy throw 4s and Bo throws 3s, which puts the tie between seats 1 and 3 with the
    // lower total in between.
    PlayAllButTheLastBooking("434");
    ClickCell(QStringLiteral("PoangYatzy"));
    ASSERT_TRUE(WaitFor([&] { return Standings() != nullptr && Standings()->isVisible(); }));
    EXPECT_EQ(StandingsText("StandingsVerdict"), QStringLiteral("Anna and Cy share first place"));
    EXPECT_EQ(StandingsText("StandingsRank1"), QStringLiteral("1."));
    EXPECT_EQ(StandingsText("StandingsName1"), QStringLiteral("Anna"));
    EXPECT_EQ(StandingsText("StandingsRank2"), QStringLiteral("1."));
    EXPECT_EQ(StandingsText("StandingsName2"), QStringLiteral("Cy"));
    // Two players share rank 1, so the next rank is 3 and not 2. Tied players keep their seat
    // order.
    EXPECT_EQ(StandingsText("StandingsRank3"), QStringLiteral("3."));
    EXPECT_EQ(StandingsText("StandingsName3"), QStringLiteral("Bo"));
    EXPECT_EQ(StandingsText("StandingsTotal3"), QStringLiteral("119"));

    // The heading follows the zoom like the rows beneath it, and stays bold.
    const auto* verdict = Standings()->findChild<QLabel*>(QStringLiteral("StandingsVerdict"));
    const auto* name = Standings()->findChild<QLabel*>(QStringLiteral("StandingsName1"));
    // QFontInfo gives the size really used on the screen, also for a font set in points, where
    // QFont::pixelSize() would be -1.
    const int pixels = QFontInfo(verdict->font()).pixelSize();
    Item(QStringLiteral("ZoomIn"))->trigger();
    EXPECT_GT(QFontInfo(verdict->font()).pixelSize(), pixels);
    EXPECT_EQ(QFontInfo(verdict->font()).pixelSize(), QFontInfo(name->font()).pixelSize());
    EXPECT_TRUE(verdict->font().bold());
    EXPECT_LE(verdict->sizeHint().width(), verdict->width());
}

TEST_F(ScoreSheetTest, ASolitaireGameEndsAsItAlwaysHas) {
    // With 500 points in tenth place, the 119 of a game of 3s does not reach the list, so the
    // Sorry box comes instead of the name entry.
    Start("[Settings]\nRules=0\nSound=0\n[Score-Swedish]\nScore10=500\n");
    PlayAllButTheLastBooking("3");
    // Stays false if no box opens at all, so the check below covers both that the box came and
    // what it said.
    bool sorry = false;
    OnModal<QMessageBox>([&](QMessageBox* box) {
        sorry = box->text() == "Sorry, no high score... Better luck next time!";
        box->accept();
    });
    ClickCell(QStringLiteral("PoangYatzy"));
    EXPECT_TRUE(sorry);
    // Gives standings that would open late the chance to do so. Without this, the null check below
    // could pass too early.
    QCoreApplication::processEvents();
    EXPECT_TRUE(window_->State().GameOver);
    EXPECT_EQ(Standings(), nullptr) << "no standings for one player";
    EXPECT_EQ(Sheet(), nullptr);

    // And a lone player's name entry keeps the name typed at the previous entry.
    window_.reset();
    // This start has no stored scores in its settings, so the same 119 points now reach the list
    // and the name is asked for.
    Start("[Settings]\nRules=0\nSound=0\n");
    AnswerTheGameEnd();
    // A single answer for two games. The second entry finds typed_ empty and is accepted as
    // offered, which is how the remembered name shows up in prefills_.
    typed_ << QStringLiteral("Tove");
    PlayAllButTheLastBooking("3");
    ClickCell(QStringLiteral("PoangYatzy"));
    EXPECT_EQ(prefills_, QStringList({QString()})) << "the first entry of the run";
    EXPECT_EQ(window_->State().HighScoreName[1][RuleSet::Swedish], "Tove");
    Item(QStringLiteral("Nyttspel"))->trigger();
    PlayAllButTheLastBooking("4");
    ClickCell(QStringLiteral("PoangYatzy"));
    EXPECT_EQ(prefills_.last(), QStringLiteral("Tove"));
    EXPECT_EQ(Standings(), nullptr);
}

TEST_F(ScoreSheetTest, ACompletedCardsTotalIsInThePlayersWindowWhileTheNameIsAsked) {
    Start("[Settings]\nRules=0\nSound=0\n");
    SetUpPlayers(2, {QStringLiteral("Anna"), QStringLiteral("Bo")});
    auto* players = window_->findChild<TPlayers*>();
    ASSERT_NE(players, nullptr);
    QStringList shownWhileAsked;
    // A starting text that no name entry would give. If `cleared` is empty afterwards, the dialog
    // really was shown and its field emptied.
    QString cleared = QStringLiteral("(not asked)");
    // Captures by reference, which works because the dialog is answered during the ClickCell
    // below, while these locals are still alive.
    const auto answer = [&](TNamnInput* dialog) {
        shownWhileAsked << players->Score1->text() + QLatin1Char(' ') + players->Score2->text();
        dialog->Namn->clear();  // cleared on purpose: the empty name is saved
        cleared = dialog->Namn->text();
        dialog->OK->click();
    };
    // Both fill all but the Yahtzee; Anna then completes her card with five 3s (119).
    for (std::size_t i = 0; i + 1 < std::size(kSwedishCells); ++i) {
        // The faces follow the seat order, Anna's 3 and then Bo's 2, because the turn passes on
        // after each booking.
        for (char face : {'3', '2'}) {
            ThrowWith(std::string(5, face));
            ClickCell(QLatin1String(kSwedishCells[i]));
        }
    }
    // Anna's fourteen booked rows come to 69, and the Yahtzee's 50 makes the 119 expected while
    // the name is asked.
    ASSERT_EQ(players->Score1->text(), QStringLiteral("69"));
    OnModal<TNamnInput>(answer);
    ThrowWith("33333");
    ClickCell(QStringLiteral("PoangYatzy"));
    // Exactly one element: the entry opened once, with Anna's finished total and Bo's unfinished
    // one already in the players' window.
    EXPECT_EQ(shownWhileAsked, QStringList({QStringLiteral("119 %1").arg(window_->State().CardTotal[2])}));
    EXPECT_EQ(cleared, QString());
    // The emptied name is stored as it is, without falling back to "Anna", and the points beside
    // it are kept.
    EXPECT_EQ(window_->State().HighScoreName[1][RuleSet::Swedish], "");
    EXPECT_EQ(window_->State().HighScorePoints[1][RuleSet::Swedish], 119);
}

}  // namespace
}  // namespace velkaro
