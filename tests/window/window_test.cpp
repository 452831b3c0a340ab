// The main window, driven through its real controls on the offscreen platform.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/rules.h"
#include "game/services.h"
#include "resources/dice_pictures.h"
#include "tests/window/window_fixture.h"
#include "window/card_widgets.h"
#include "window/sound_player.h"
#include "window/yatzy.h"

namespace velkaro {
namespace {

using testing::OnNextMessageBox;
using testing::WindowTest;

// --- Layout per rule set ---

struct LayoutCase {
    RuleSet rules;
    // Rows below the bonus, top to bottom, and the card total's top.
    std::vector<const char*> lowerRows;
    // The rows under the bonus start at y 172 and are 20 apart, so the total's top is 172 + 20 ×
    // the number of lower rows: nine Swedish rows give 352, fourteen Maxi rows give 452. A row
    // added to the list moves this and everything below it.
    int totalTop;
    // With one column the frame starts 24 below the total's top (352 gives 376). Under Triple it
    // starts 48 below (352 gives 400), because the grand total takes another row of 20 in between.
    int frameLeft, frameTop, frameWidth;
    // Five below the frame's top, so that a die of 26 sits in the middle of the frame's height of
    // 36: 5 + 26 + 5.
    int diceTop;
    // One entry per die in play. The length of this list is also the number of dice the test
    // expects of the rule set, so a position too many or too few fails the checks of visibility
    // and DiceCount as well.
    std::vector<int> diceLefts;
    // The button's top is 34 below the dice, e.g. 381 gives 415 for Swedish.
    int throwLeft, throwTop;
    int clientWidth, clientHeight;
};

// Built once and shared by both passes of the test. Neighbours in the list differ in client size,
// and so do the last and the first, so going round the list again still resizes the window at each
// step; keep that true when adding or moving a case.
const std::vector<LayoutCase>& LayoutCases() {
    static const std::vector<LayoutCase> cases{
        {RuleSet::Swedish,
         {"Poang1par", "Poang2par", "PoangTretal", "PoangFyrtal", "PoangLitenStege", "PoangStorStege", "PoangKok",
          "PoangChans", "PoangYatzy"},
         352,
         2,
         376,
         164,
         381,
         {7, 39, 71, 103, 135},
         7,
         415,
         168,
         442},
        {RuleSet::American,
         {"PoangTretal", "PoangFyrtal", "PoangLitenStege", "PoangStorStege", "PoangKok", "PoangChans", "PoangYatzy"},
         312,
         2,
         336,
         164,
         341,
         {7, 39, 71, 103, 135},
         7,
         375,
         168,
         402},
        {RuleSet::Kismet,
         {"Poang2ColorPair", "PoangTretal", "PoangFyrtal", "PoangLitenStege", "PoangStorStege", "PoangFlush",
          "PoangKok", "PoangColorHouse", "PoangChans", "PoangYatzy"},
         372,
         2,
         396,
         164,
         401,
         {7, 39, 71, 103, 135},
         7,
         435,
         168,
         462},
        {RuleSet::Maxi,
         {"Poang1par", "Poang2par", "Poang3par", "PoangTretal", "PoangFyrtal", "PoangFemtal", "PoangLitenStege",
          "PoangStorStege", "PoangFullStraight", "PoangKok", "PoangVilla", "PoangTower", "PoangChans", "PoangYatzy"},
         452,
         1,
         476,
         168,
         481,
         {4, 31, 58, 85, 112, 139},
         7,
         515,
         168,
         542},
        {RuleSet::Triple,
         {"Poang1par", "Poang2par", "PoangTretal", "PoangFyrtal", "PoangLitenStege", "PoangStorStege", "PoangKok",
          "PoangChans", "PoangYatzy"},
         352,
         34,
         400,
         164,
         405,
         {39, 71, 103, 135, 167},
         39,
         439,
         232,
         467},
    };
    return cases;
}

// Caption of a column 1 cell: "Poang" becomes "Label".
QString CaptionOf(const QString& cell) { return QStringLiteral("Label") + cell.mid(5); }

// Compares the whole card with the table above: what is visible, where it stands and how large the
// window is. Positions are exact pixels, so a change to the layout has to be made in the table and
// in the fixed numbers below together.
TEST_F(WindowTest, EachRuleSetPlacesItsRowsDiceAndButton) {
    Start();
    // Taken once, before the first switch. Each later layout is compared with this same point, so
    // a small drift per switch would add up and show.
    const QPoint place = window_->pos();
    // Visit every layout twice, in an order that changes the window size each time.
    for (int pass = 0; pass < 2; ++pass) {
        // The second pass starts from what Triple, the last case, left behind. Rows, columns or
        // the sixth die that a switch forgets to hide or to move back are found here, though they
        // may look right the first time.
        for (const LayoutCase& expected : LayoutCases()) {
            SwitchTo(expected.rules);
            // Lets the events posted by the switch, such as those of the resize, be handled before
            // sizes and positions are read.
            QApplication::processEvents();
            const std::string name(InfoOf(expected.rules).menuItem);
            SCOPED_TRACE(name);

            EXPECT_EQ(window_->centralWidget()->size(), QSize(expected.clientWidth, expected.clientHeight));
            EXPECT_EQ(window_->minimumSize(), window_->maximumSize()) << "the window must not be resizable";
            EXPECT_EQ(window_->pos(), place) << "the window moved";
            EXPECT_TRUE(Item(QString::fromStdString(name))->isChecked());

            // Holds the top of each category row that belongs on this card. A category that is
            // missing from the map is expected to be hidden, so the map decides visibility as well
            // as position.
            std::map<QString, int> expectedTops;
            // Faces 1 to 6 take the tops 8, 28, 48, 68, 88 and 108. The subtotal at 128 and the
            // bonus at 148 follow, which is why the lower rows start at 172, with a gap of 4 more
            // than a row.
            for (int face = 1; face <= 6; ++face)
                expectedTops[QStringLiteral("Poang%1").arg(face)] = 8 + 20 * (face - 1);
            for (std::size_t row = 0; row < expected.lowerRows.size(); ++row)
                expectedTops[QString::fromLatin1(expected.lowerRows[row])] = 172 + 20 * static_cast<int>(row);
            // Goes through the categories of all rule sets, not just those of the current one, so
            // that rows left over from another card are noticed.
            for (int c = 0; c < kCategoryCount; ++c) {
                const QString cell = QString::fromUtf8(InfoOf(static_cast<Category>(c)).cell.data());
                const auto top = expectedTops.find(cell);
                const bool shown = top != expectedTops.end();
                EXPECT_EQ(Cell(cell)->isVisible(), shown) << cell.toStdString();
                EXPECT_EQ(Caption(CaptionOf(cell))->isVisible(), shown) << cell.toStdString();
                if (!shown) continue;
                EXPECT_EQ(Cell(cell)->geometry(), QRect(104, top->second, 40, 20)) << cell.toStdString();
                // The caption stands 2 lower than its cell; the card total and its caption keep
                // the same distance below.
                EXPECT_EQ(Caption(CaptionOf(cell))->y(), top->second + 2) << cell.toStdString();
            }
            EXPECT_EQ(Cell(QStringLiteral("TotalSifferPoang"))->pos(), QPoint(104, 128));
            EXPECT_EQ(Cell(QStringLiteral("Bonus"))->pos(), QPoint(104, 148));
            EXPECT_EQ(Cell(QStringLiteral("TotalPoang"))->pos(), QPoint(104, expected.totalTop));
            EXPECT_EQ(Caption(QStringLiteral("TotalSumma"))->pos(), QPoint(8, expected.totalTop + 2));

            const bool triple = expected.rules == RuleSet::Triple;
            // A sample of the second and third columns from the top, the bottom and the sums of
            // the card, plus the grand total. They may be visible under Triple alone.
            for (const char* cell : {"Poang1x2", "Poang6x3", "PoangChansx2", "PoangYatzyx3", "TotalSifferPoangx2",
                                     "Bonusx3", "TotalPoangx3", "TripleTotal"})
                EXPECT_EQ(Cell(QString::fromLatin1(cell))->isVisible(), triple) << cell;
            EXPECT_EQ(Caption(QStringLiteral("TripleTotalLabel"))->isVisible(), triple);
            if (triple) {
                // Columns are 40 wide from x 104, so column 3 starts at 104 + 2 × 40 = 184.
                // Yahtzee is the ninth lower row: 172 + 8 × 20 = 332.
                EXPECT_EQ(Cell(QStringLiteral("PoangYatzyx3"))->pos(), QPoint(184, 332));
                EXPECT_EQ(Cell(QStringLiteral("TotalPoangx2"))->pos(), QPoint(144, 352));
                // As wide as the three columns together, 3 × 40 = 120, in the row right below the
                // column totals at 352.
                EXPECT_EQ(Cell(QStringLiteral("TripleTotal"))->geometry(), QRect(104, 372, 120, 20));
            }

            EXPECT_EQ(Find<QFrame>(QStringLiteral("Bevel1"))->geometry(),
                      QRect(expected.frameLeft, expected.frameTop, expected.frameWidth, 36));
            EXPECT_EQ(Find<QFrame>(QStringLiteral("MenuBevel"))->width(), expected.clientWidth);
            // Runs to six under each rule set, so that the sixth die is also checked to be hidden
            // where five are in play.
            for (int die = 1; die <= 6; ++die) {
                const bool inPlay = die <= static_cast<int>(expected.diceLefts.size());
                EXPECT_EQ(Die(die)->isVisible(), inPlay) << "die " << die;
                if (inPlay) {
                    EXPECT_EQ(Die(die)->geometry(),
                              QRect(expected.diceLefts[static_cast<std::size_t>(die - 1)], expected.diceTop, 26, 26))
                        << "die " << die;
                }
            }
            EXPECT_EQ(ThrowButton()->geometry(), QRect(expected.throwLeft, expected.throwTop, 153, 24));
            EXPECT_EQ(window_->State().DiceCount, static_cast<int>(expected.diceLefts.size()));
        }
    }
}

// The hints set captions in bold, which is wider than the normal weight, so a caption that fits at
// the start could be cut off after a throw. findChildren also returns hidden labels, so captions
// of the other rule sets are measured too, without switching to them.
TEST_F(WindowTest, EveryCaptionFitsItsBoxAlsoInBold) {
    Start();
    for (QLabel* label : window_->centralWidget()->findChildren<QLabel*>()) {
        QFont bold = label->font();
        bold.setBold(true);
        const QFontMetrics metrics(bold);
        EXPECT_LE(metrics.horizontalAdvance(label->text()), label->width())
            << label->objectName().toStdString() << " \"" << label->text().toStdString() << "\" in "
            << bold.family().toStdString() << " " << bold.pixelSize() << " px";
        EXPECT_LE(metrics.height(), label->height()) << label->objectName().toStdString();
    }
}

// --- Start-up and settings ---

TEST_F(WindowTest, FirstStartWithoutConfigurationPlaysAmericanWithSound) {
    // With no text given, Start writes no file, so the window opens over a path where nothing
    // exists yet and has to use its defaults.
    Start();
    EXPECT_TRUE(Item(QStringLiteral("AmeRegler"))->isChecked());
    EXPECT_TRUE(Item(QStringLiteral("Ljud"))->isChecked());
    // The same client size as in the American case of the layout table.
    EXPECT_EQ(window_->centralWidget()->size(), QSize(168, 402));
    EXPECT_EQ(window_->windowTitle(), QStringLiteral("Velkaro 2.2"));
    EXPECT_EQ(window_->HelpFile(), QStringLiteral("Velkaro.hlp"));
    EXPECT_TRUE(ThrowButton()->isEnabled());
    EXPECT_FALSE(Item(QStringLiteral("Undo"))->isEnabled());
    EXPECT_EQ(Cell(QStringLiteral("TotalPoang"))->text(), QStringLiteral("0"));
    // A free cell is blank, while a total without points shows 0. A booked scratch can thus be
    // told from a cell that is still free.
    EXPECT_EQ(Cell(QStringLiteral("PoangChans"))->text(), QString());
}

TEST_F(WindowTest, StoredRulesAndSoundAreTakenAtStartUp) {
    // Both values differ from the defaults of the test above, American rules and sound on, so
    // ignoring the file could not pass unnoticed. Rules=3 stands for Maxi, which also brings the
    // sixth die.
    Start("[Settings]\nRules=3\nSound=0\n");
    EXPECT_TRUE(Item(QStringLiteral("Maxi"))->isChecked());
    EXPECT_FALSE(Item(QStringLiteral("AmeRegler"))->isChecked());
    EXPECT_FALSE(Item(QStringLiteral("Ljud"))->isChecked());
    EXPECT_TRUE(Die(6)->isVisible());
    EXPECT_EQ(window_->State().DiceCount, 6);
}

TEST_F(WindowTest, RuleSwitchAndSoundSwitchAreStoredAtOnce) {
    Start();
    SwitchTo(RuleSet::Kismet);
    Item(QStringLiteral("Ljud"))->trigger();
    EXPECT_FALSE(window_->State().SoundOn);
    QFile file(IniPath());
    // Read while the window is still open: settings written only when the window closes would be
    // missing here.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.contains("Rules=2")) << text.toStdString();
    EXPECT_TRUE(text.contains("Sound=0")) << text.toStdString();
}

// Each sound event of the game plays the file the [Sounds] section names for it; a key that is
// missing names the default file beside the program.
TEST_F(WindowTest, EachSoundEventPlaysItsOwnFile) {
    // Sound1 is left out on purpose for the first step, the throw, which must then fall back to
    // the default file. Sound4 has a path that no step expects, so playing it by mistake would
    // fail the comparison.
    Start("[Sounds]\nSound2=/s/select.wav\nSound3=/s/unselect.wav\nSound4=/s/high.wav\nSound5=/s/yahtzee.wav\n");
    auto* sound = window_->findChild<SoundPlayer*>();
    ASSERT_NE(sound, nullptr);
    // The steps build on each other and must keep their order: a die can be held only after the
    // throw, the second click frees the die that the first one held, and the throw of 66666 is
    // what gets booked as a Yahtzee at the end.
    const struct {
        const char* what;
        std::function<void()> act;
        QString file;
    } steps[] = {
        {"a throw", [&] { ThrowWith("66666"); },
         QCoreApplication::applicationDirPath() + QStringLiteral("/rolldice.wav")},
        {"a die held", [&] { Click(Die(1)); }, QStringLiteral("/s/select.wav")},
        {"a die freed", [&] { Click(Die(1)); }, QStringLiteral("/s/unselect.wav")},
        {"a Yahtzee booked", [&] { ClickCell(QStringLiteral("PoangYatzy")); }, QStringLiteral("/s/yahtzee.wav")},
    };
    for (const auto& step : steps) {
        step.act();
        EXPECT_EQ(sound->LastRequested(), step.file) << step.what;
    }
}

TEST_F(WindowTest, RuleSwitchThatCannotBeStoredReportsAndStillStartsTheNewGame) {
    // A regular file where the configuration's directory should be: no write can succeed.
    QFile blocker(dir_.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The path leads through the regular file as if it were a directory. That makes writing fail
    // whatever rights the user running the test has, which a read-only file would not do for root.
    StartAt(dir_.filePath(QStringLiteral("blocker/Velkaro.ini")));
    // A booked 50 makes the new game visible: the same cell has to be blank after the switch. On a
    // card without bookings the check at the end would pass even if no new game had started.
    ThrowWith("11111");
    ClickCell(QStringLiteral("PoangYatzy"));
    ASSERT_EQ(Cell(QStringLiteral("PoangYatzy"))->text(), QStringLiteral("50"));

    QString title, text;
    // Has to be set up before the switch, since the modal box opens inside SwitchTo and holds it
    // until the box is closed. The strings are captured by reference and are filled by the time
    // SwitchTo returns.
    OnNextMessageBox([&](QMessageBox* box) {
        title = box->windowTitle();
        text = box->text();
    });
    SwitchTo(RuleSet::Maxi);
    EXPECT_EQ(title, QStringLiteral("Velkaro"));
    EXPECT_TRUE(text.startsWith(QStringLiteral("Unable to write to"))) << text.toStdString();
    EXPECT_TRUE(Item(QStringLiteral("Maxi"))->isChecked());
    EXPECT_EQ(window_->State().DiceCount, 6);
    EXPECT_EQ(Cell(QStringLiteral("PoangYatzy"))->text(), QString()) << "the new game did not start";
    EXPECT_TRUE(Cell(QStringLiteral("PoangVilla"))->isVisible());
}

// --- Booking, throwing and the keys ---

TEST_F(WindowTest, ACellBooksOnlyAfterAThrowAndThenTheTurnPasses) {
    Start();
    // Written straight into the game's state; F2 then starts a game for two players, so the test
    // needs no dialog for it.
    window_->State().PlayerCount = 2;
    Key(Qt::Key_F2);

    ClickCell(QStringLiteral("PoangChans"));
    EXPECT_EQ(Cell(QStringLiteral("PoangChans"))->text(), QString()) << "booked before the first throw";
    EXPECT_TRUE(Caption(QStringLiteral("LabelChans"))->isEnabled());
    EXPECT_EQ(window_->State().CurrentPlayer, 1);

    // The dice add up to 15, the value expected in the Chance cell and in the total once player
    // 1's card comes back.
    ThrowWith("12345");
    EXPECT_TRUE(Die(1)->isEnabled());
    ClickCell(QStringLiteral("PoangChans"));
    // Player 2's card is shown now, blank, with player 1's booking still to come back.
    EXPECT_EQ(window_->State().CurrentPlayer, 2);
    EXPECT_EQ(Cell(QStringLiteral("PoangChans"))->text(), QString());
    EXPECT_TRUE(Caption(QStringLiteral("LabelChans"))->isEnabled());
    EXPECT_FALSE(Die(1)->isEnabled());
    EXPECT_TRUE(ThrowButton()->isEnabled());

    ThrowWith("66666");
    // Player 2 books another cell than player 1 did. If the two cards shared their cells, this
    // booking would appear on player 1's card, where Poang6 is checked to be blank.
    ClickCell(QStringLiteral("Poang6"));
    EXPECT_EQ(window_->State().CurrentPlayer, 1);
    EXPECT_EQ(Cell(QStringLiteral("PoangChans"))->text(), QStringLiteral("15"));
    EXPECT_FALSE(Caption(QStringLiteral("LabelChans"))->isEnabled());
    EXPECT_EQ(Cell(QStringLiteral("Poang6"))->text(), QString());
    EXPECT_EQ(Cell(QStringLiteral("TotalPoang"))->text(), QStringLiteral("15"));

    // A booked cell takes no second booking.
    ThrowWith("66666");
    ClickCell(QStringLiteral("PoangChans"));
    EXPECT_EQ(Cell(QStringLiteral("PoangChans"))->text(), QStringLiteral("15"));
    // The refused click must not end the turn either: player 1 still has the throw to book.
    EXPECT_EQ(window_->State().CurrentPlayer, 1);
}

// Clicks each cell by its name and checks that exactly this category and column got booked, so a
// cell wired to its neighbour's category is found.
TEST_F(WindowTest, EveryCellOfEveryRuleSetBooksItsOwnCategory) {
    Start();
    for (RuleSet rules : RulesMenuOrder()) {
        SwitchTo(rules);
        const int columns = InfoOf(rules).columns;
        for (int c = 0; c < kCategoryCount; ++c) {
            const auto category = static_cast<Category>(c);
            if (!OnCard(rules, category)) continue;
            for (int column = 1; column <= columns; ++column) {
                // Cells of column 1 have the plain name, those of the other columns a suffix:
                // PoangKok, PoangKokx2, PoangKokx3.
                const QString name = QString::fromUtf8(InfoOf(category).cell.data()) +
                                     (column == 1 ? QString() : QStringLiteral("x%1").arg(column));
                SCOPED_TRACE(InfoOf(rules).menuItem.data() + std::string(" ") + name.toStdString());
                // A fresh game for every cell, so that no card is ever complete.
                Key(Qt::Key_F2);
                // Cut to the number of dice in play: 12345 for five dice, 123456 for Maxi. The
                // fixture's script of faces is thus used up by each throw, and none are left over
                // for the next cell.
                ThrowWith(std::string("123456").substr(0, static_cast<std::size_t>(InfoOf(rules).diceCount)));
                ClickCell(name);
                EXPECT_FALSE(window_->State().CellFree(category, column, 1));
                // Most categories do not fit these dice, yet a scratch must leave a text in the
                // cell too, since a blank means free.
                EXPECT_FALSE(Cell(name)->text().isEmpty());
                // The code of a booking depends on the number of columns: under Triple even column
                // 1 uses TripleBookingCode, not the plain code of the category.
                EXPECT_EQ(window_->State().LastBooked, columns == 1
                                                           ? InfoOf(category).bookingCode
                                                           : TripleBookingCode(column, InfoOf(category).tripleRow));
            }
        }
    }
}

TEST_F(WindowTest, EnterThrowsWhileThrowIsEnabled) {
    Start();
    // Fifteen faces are three throws of five. They are queued in one go because the throws are
    // made by key here and not through ThrowWith, and each throw shows its own face, so Dice[1]
    // tells which one was made.
    faces_->Push("111112222233333");
    Key(Qt::Key_Return);
    EXPECT_EQ(window_->State().Dice[1], 1);
    // Qt reports Enter on the keypad as Key_Enter and the main key as Key_Return, so both have to
    // be tried.
    Key(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(window_->State().Dice[1], 2);
    Key(Qt::Key_Return);
    EXPECT_EQ(window_->State().Dice[1], 3);
    EXPECT_FALSE(ThrowButton()->isEnabled());

    faces_->Push("44444");
    Key(Qt::Key_Return);
    EXPECT_EQ(window_->State().Dice[1], 3) << "a fourth throw was made";
    // All five faces are still in the queue, which shows that the key drew no faces at all. They
    // serve the throw after F2 below.
    EXPECT_EQ(faces_->faces.size(), 5u);

    // With the focus on the button itself, Enter still throws once, not twice.
    Key(Qt::Key_F2);
    ThrowButton()->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), ThrowButton());
    Key(Qt::Key_Return);
    EXPECT_EQ(window_->State().Dice[1], 4);
    // One throw of the three is gone. Had both the window and the focused button acted on the key,
    // the count would be 1.
    EXPECT_EQ(window_->State().ThrowsLeft[1], 2);
}

TEST_F(WindowTest, Keys1To6HoldTheirDieOnlyWhereAClickWould) {
    const char* const swedish = "[Settings]\nRules=0\n";
    const char* const maxi = "[Settings]\nRules=3\n";
    const struct {
        const char* what;
        const char* ini;
        bool thrown;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int die;
        bool held;
    } cases[] = {
        {"1 after a throw", swedish, true, Qt::Key_1, Qt::NoModifier, 1, true},
        {"5 after a throw", swedish, true, Qt::Key_5, Qt::NoModifier, 5, true},
        {"3 on the keypad", swedish, true, Qt::Key_3, Qt::KeypadModifier, 3, true},
        {"1 before the turn's first throw", swedish, false, Qt::Key_1, Qt::NoModifier, 1, false},
        {"6 with five dice in play", swedish, true, Qt::Key_6, Qt::NoModifier, 6, false},
        {"6 under Maxi", maxi, true, Qt::Key_6, Qt::NoModifier, 6, true},
        {"6 on the keypad under Maxi", maxi, true, Qt::Key_6, Qt::KeypadModifier, 6, true},
        {"Ctrl+2", swedish, true, Qt::Key_2, Qt::ControlModifier, 2, false},
    };
    // Each case gets a window and a configuration of its own, so no held die, throw or unused face
    // of one case reaches the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Start(c.ini);
        // Die n shows face n. With five dice in play the sixth face stays in the queue, which does
        // no harm as the next case starts with a new one.
        if (c.thrown) ThrowWith("123456");
        Key(c.key, c.modifiers);
        // Looks at all six dice, not just the one named by the key, so holding the wrong die fails
        // as well.
        for (int die = 1; die <= kMaxDice; ++die) EXPECT_EQ(window_->State().Held[die], die == c.die && c.held) << die;
        if (c.held) {
            // The number appears twice in the text, and arg replaces both places: with these dice,
            // the die's number and its face are the same.
            EXPECT_EQ(Die(c.die)->accessibleName(), QStringLiteral("Die %1 shows %1, held").arg(c.die));
        }
    }
}

TEST_F(WindowTest, ADieKeyIsOneClickPerPressAndNothingUnderADialog) {
    Start("[Settings]\nRules=0\n");
    for (int die = 1; die <= kMaxDice; ++die)
        EXPECT_EQ(Die(die)->accessibleDescription(), QStringLiteral("Key %1 holds or releases it").arg(die));
    ThrowWith("12345");
    const auto held = [this](int die) { return window_->State().Held[die]; };
    Key(Qt::Key_2);
    EXPECT_TRUE(held(2));
    Key(Qt::Key_2, Qt::KeypadModifier);
    EXPECT_FALSE(held(2)) << "a second press releases, as a second click does";
    // The click holds the die and the key then releases it, so mouse and keyboard must work on one
    // and the same state.
    Click(Die(2));
    Key(Qt::Key_2);
    EXPECT_FALSE(held(2)) << "a key after a click";

    // A key held down repeats its press; only the press itself acts.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_4, Qt::NoModifier, QStringLiteral("4"), /*autorep=*/true);
    QApplication::sendEvent(window_.get(), &repeat);
    EXPECT_FALSE(held(4));

    // The key is sent directly to the card's window. Key would first try to make that window the
    // active one, which does not go together with the open modal box.
    OnNextMessageBox([this](QMessageBox*) { QTest::keyClick(window_.get(), Qt::Key_3); });
    Item(QStringLiteral("Om1"))->trigger();
    EXPECT_FALSE(held(3)) << "a key reached the dice under a modal dialog";

    // A turn from the keyboard: every die held, then Enter throws none of them.
    for (Qt::Key key : {Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4, Qt::Key_5}) Key(key);
    faces_->Push("66666");
    Key(Qt::Key_Return);
    // A throw with all dice held still counts, so the first throw and this one leave 1 of 3, while
    // the dice keep the faces 1 to 5 in spite of the sixes waiting in the queue.
    EXPECT_EQ(window_->State().ThrowsLeft[1], 1);
    for (int die = 1; die <= 5; ++die) EXPECT_EQ(window_->State().Dice[die], die);
}

TEST_F(WindowTest, F2StartsANewGameUnderTheSameRules) {
    Start();
    SwitchTo(RuleSet::Swedish);
    ThrowWith("55555");
    ClickCell(QStringLiteral("Poang5"));
    // Leaves the next turn under way with dice on the table, so that F2 has to reset the dice and
    // the throw as well as the booked cells.
    ThrowWith("12345");
    ASSERT_EQ(Cell(QStringLiteral("Poang5"))->text(), QStringLiteral("25"));

    Key(Qt::Key_F2);
    EXPECT_EQ(Cell(QStringLiteral("Poang5"))->text(), QString());
    EXPECT_EQ(Cell(QStringLiteral("TotalSifferPoang"))->text(), QStringLiteral("0"));
    EXPECT_TRUE(Caption(QStringLiteral("Label5"))->isEnabled());
    EXPECT_TRUE(Item(QStringLiteral("SveRegler"))->isChecked());
    EXPECT_EQ(window_->State().ActiveRules, RuleSet::Swedish);
    // The pair row is not on the American card that the window starts with, so its being visible
    // shows that the new game kept the Swedish layout.
    EXPECT_TRUE(Cell(QStringLiteral("Poang1par"))->isVisible());
    EXPECT_FALSE(Die(1)->isEnabled());
    EXPECT_TRUE(ThrowButton()->isEnabled());
}

TEST_F(WindowTest, DelUndoesOnlyWhileUndoIsEnabled) {
    Start();
    ThrowWith("33333");
    ClickCell(QStringLiteral("Poang3"));
    ASSERT_EQ(Cell(QStringLiteral("Poang3"))->text(), QStringLiteral("15"));
    ASSERT_TRUE(Item(QStringLiteral("Undo"))->isEnabled());

    Key(Qt::Key_Delete);
    EXPECT_EQ(Cell(QStringLiteral("Poang3"))->text(), QString());
    EXPECT_TRUE(Caption(QStringLiteral("Label3"))->isEnabled());
    EXPECT_FALSE(Item(QStringLiteral("Undo"))->isEnabled());
    EXPECT_TRUE(Die(1)->isEnabled()) << "the dice of the last throw are back";

    // Books the restored dice without another throw: 33333 gives the 50 of a Yahtzee, which proves
    // that their faces came back and not only their enabled look.
    ClickCell(QStringLiteral("PoangYatzy"));
    ASSERT_EQ(Cell(QStringLiteral("PoangYatzy"))->text(), QStringLiteral("50"));
    // The throw after a booking ends the chance to undo it. The key must keep to the same rule as
    // the disabled menu item, which the Delete below checks.
    ThrowWith("12346");
    EXPECT_FALSE(Item(QStringLiteral("Undo"))->isEnabled());
    Key(Qt::Key_Delete);
    EXPECT_EQ(Cell(QStringLiteral("PoangYatzy"))->text(), QStringLiteral("50")) << "undone after a throw";
}

// --- Hints and dice ---

TEST_F(WindowTest, SwedishPairsAndThreeOfAKindMarkTheCaptionsThatFit) {
    Start();
    SwitchTo(RuleSet::Swedish);
    for (QLabel* label : window_->centralWidget()->findChildren<QLabel*>()) {
        // The captions of the categories share this prefix; those of the totals, such as
        // TotalSumma, do not and are left out here.
        if (label->objectName().startsWith(QStringLiteral("Label"))) {
            EXPECT_FALSE(label->font().bold()) << label->objectName().toStdString() << " bold before a throw";
        }
    }
    // Two pairs and a five: the faces 2, 3 and 5 occur, 22 or 33 makes one pair, both make two
    // pairs, and Chance takes any dice. No face occurs three times, so nothing above a pair may be
    // marked.
    ThrowWith("22335");
    const std::set<QString> bold{"Label2", "Label3", "Label5", "Label1par", "Label2par", "LabelChans"};
    for (int c = 0; c < kCategoryCount; ++c) {
        const QString name = QString::fromUtf8(InfoOf(static_cast<Category>(c)).label.data());
        EXPECT_EQ(Caption(name)->font().bold(), bold.count(name) == 1) << name.toStdString();
    }
    // Booking ends the turn; the next one starts without marks.
    ClickCell(QStringLiteral("Poang2"));
    EXPECT_FALSE(Caption(QStringLiteral("Label3"))->font().bold());
}

// --- Points before booking ---

// What every bookable cell of the card in force says when pointed at, and to a screen reader:
// the two are the same text, checked here for each cell.
std::map<QString, QString> CellTips(QWidget* card) {
    std::map<QString, QString> tips;
    for (ScoreCell* cell : card->findChildren<ScoreCell*>()) {
        // Cells that are not on the card in force are hidden and skipped. Those without a tip are
        // left out of the map too, so an empty map means that no visible cell says anything.
        if (!cell->isVisible()) continue;
        EXPECT_EQ(cell->accessibleDescription(), cell->toolTip()) << cell->objectName().toStdString();
        if (!cell->toolTip().isEmpty()) tips[cell->objectName()] = cell->toolTip();
    }
    return tips;
}

TEST_F(WindowTest, WithHintsAFreeCellSaysWhatBookingItNowWouldScore) {
    Start("[Settings]\nRules=1\nSound=0\n");
    QWidget* card = window_->centralWidget();
    EXPECT_TRUE(CellTips(card).empty()) << "before the first throw";

    ThrowWith("22333");
    const std::map<QString, QString> expected{
        {"Poang1", "Ones: scratch, 0 points"},
        {"Poang2", "Twos: 4 points"},
        {"Poang3", "Threes: 9 points"},
        {"Poang4", "Fours: scratch, 0 points"},
        {"Poang5", "Fives: scratch, 0 points"},
        {"Poang6", "Sixes: scratch, 0 points"},
        {"PoangTretal", "3 of a Kind: 13 points"},
        {"PoangFyrtal", "4 of a Kind: scratch, 0 points"},
        {"PoangLitenStege", "Small Straight: scratch, 0 points"},
        {"PoangStorStege", "Large Straight: scratch, 0 points"},
        {"PoangKok", "Full House: 25 points"},
        {"PoangChans", "Chance: 13 points"},
        {"PoangYatzy", "Yahtzee: scratch, 0 points"},
    };
    // Compares the whole map, so a tip on a cell that is not listed, such as a total or the bonus,
    // fails too.
    EXPECT_EQ(CellTips(card), expected);
    EXPECT_TRUE(Caption(QStringLiteral("LabelKok"))->font().bold()) << "the hint itself stays";
    EXPECT_FALSE(Caption(QStringLiteral("Label1"))->font().bold());

    // A booked cell says nothing; the next turn nothing before its throw.
    ClickCell(QStringLiteral("PoangKok"));
    EXPECT_TRUE(CellTips(card).empty()) << "before the next turn's first throw";
    ThrowWith("12346");
    std::map<QString, QString> tips = CellTips(card);
    // Asked with count, because the [] of a map would insert an empty entry and so could not tell
    // a missing tip.
    EXPECT_EQ(tips.count(QStringLiteral("PoangKok")), 0u);
    EXPECT_EQ(tips[QStringLiteral("Poang1")], QStringLiteral("Ones: 1 point"));
    EXPECT_EQ(tips[QStringLiteral("PoangLitenStege")], QStringLiteral("Small Straight: 30 points"));

    // Held dice and a new throw: the points follow the dice on the table.
    Click(Die(1));
    // Four faces for the four free dice; with the held 1 the table shows 13333. Threes give 4 × 3
    // = 12, 4 of a Kind adds all dice to 13, and the straight of 12346 is gone.
    ThrowWith("3333");
    tips = CellTips(card);
    EXPECT_EQ(tips[QStringLiteral("Poang3")], QStringLiteral("Threes: 12 points"));
    EXPECT_EQ(tips[QStringLiteral("PoangFyrtal")], QStringLiteral("4 of a Kind: 13 points"));
    EXPECT_EQ(tips[QStringLiteral("PoangLitenStege")], QStringLiteral("Small Straight: scratch, 0 points"));

    // Booked and taken back: the cell is free again and says so for the restored dice.
    ClickCell(QStringLiteral("Poang3"));
    Key(Qt::Key_Delete);
    EXPECT_EQ(CellTips(card)[QStringLiteral("Poang3")], QStringLiteral("Threes: 12 points"));
}

TEST_F(WindowTest, WithoutHintsNoCellTellsItsPoints) {
    Start("[Settings]\nRules=1\nSound=0\nHints=0\n");
    ThrowWith("22333");
    EXPECT_TRUE(CellTips(window_->centralWidget()).empty());
    // The same dice make this caption bold in the test above, so Hints=0 turns off the marks as
    // well as the tips.
    EXPECT_FALSE(Caption(QStringLiteral("LabelKok"))->font().bold());
}

TEST_F(WindowTest, UnderTripleEachColumnSaysItsPointsWithItsMultiplier) {
    Start("[Settings]\nSound=0\n");
    SwitchTo(RuleSet::Triple);
    ThrowWith("22333");
    std::map<QString, QString> tips = CellTips(window_->centralWidget());
    EXPECT_EQ(tips[QStringLiteral("PoangKok")], QStringLiteral("Full House, column 1: 25 points"));
    EXPECT_EQ(tips[QStringLiteral("PoangKokx2")], QStringLiteral("Full House, column 2: 50 points"));
    EXPECT_EQ(tips[QStringLiteral("PoangKokx3")], QStringLiteral("Full House, column 3: 75 points"));
    // The pair is 3 + 3 = 6, tripled to 18. The higher of the two pairs in 22333 counts; the twos
    // would give 12.
    EXPECT_EQ(tips[QStringLiteral("Poang1parx3")], QStringLiteral("1 Pair, column 3: 18 points"));
    EXPECT_EQ(tips[QStringLiteral("Poang1x2")], QStringLiteral("Ones, column 2: scratch, 0 points"));
    // Fifteen rows, six faces and nine lower ones, times three columns.
    EXPECT_EQ(tips.size(), 45u) << "every cell of the three columns is free";

    ClickCell(QStringLiteral("PoangKokx2"));
    // The same dice again, so the only difference from the tips before is the booked cell: column
    // 2 falls silent, column 3 keeps its 75.
    ThrowWith("22333");
    tips = CellTips(window_->centralWidget());
    EXPECT_EQ(tips.count(QStringLiteral("PoangKokx2")), 0u);
    EXPECT_EQ(tips[QStringLiteral("PoangKokx3")], QStringLiteral("Full House, column 3: 75 points"));
}

TEST_F(WindowTest, DiceShowTheirPicturesHeldOrFreeAndLookTheSameDisabled) {
    Start();
    SwitchTo(RuleSet::Kismet);
    // Loaded for the window's own pixel ratio, since the comparison is made pixel by pixel and
    // pictures of another scale would differ.
    const auto pictures = LoadDicePictures(window_->devicePixelRatioF());
    const auto same = [](const QPixmap& a, const QPixmap& b) { return a.toImage() == b.toImage(); };
    EXPECT_TRUE(same(Die(1)->Picture(), pictures[0]));

    Click(Die(1));
    EXPECT_FALSE(window_->State().Held[1]) << "held before the first throw";

    ThrowWith("31111");
    EXPECT_TRUE(same(Die(1)->Picture(), pictures[15]));
    Click(Die(1));
    EXPECT_TRUE(window_->State().Held[1]);
    // The picture alone tells that a die is held: under Kismet the three is number 15 while free
    // and number 21 while held.
    EXPECT_TRUE(same(Die(1)->Picture(), pictures[21]));
    // Four faces only, as die 1 is held and draws none.
    ThrowWith("2222");
    EXPECT_EQ(window_->State().Dice[1], 3) << "a held die was thrown";
    EXPECT_TRUE(same(Die(1)->Picture(), pictures[21]));

    // Taken while the die is enabled and kept as an image, then compared with a fresh drawing of
    // the same die once disabled. Widgets are often greyed when disabled, and the dice must stay
    // readable between turns.
    const QImage enabled = Die(2)->grab().toImage();
    Die(2)->setEnabled(false);
    EXPECT_EQ(Die(2)->grab().toImage(), enabled) << "a disabled die is drawn differently";
}

// --- Triple ---

TEST_F(WindowTest, TripleShowsColumnTotalsAndTheGrandTotal) {
    Start();
    SwitchTo(RuleSet::Triple);
    ThrowWith("66666");
    ClickCell(QStringLiteral("PoangYatzyx3"));
    EXPECT_EQ(Cell(QStringLiteral("PoangYatzyx3"))->text(), QStringLiteral("150"));
    EXPECT_EQ(Cell(QStringLiteral("PoangYatzy"))->text(), QString());
    EXPECT_TRUE(Caption(QStringLiteral("LabelYatzy"))->isEnabled()) << "two Yahtzee cells are still free";
    // The booking in column 3 must not count towards column 1, whose total this cell shows.
    EXPECT_EQ(Cell(QStringLiteral("TotalPoang"))->text(), QStringLiteral("0"));
    EXPECT_EQ(Cell(QStringLiteral("TotalPoangx3"))->text(), QStringLiteral("150"));
    EXPECT_EQ(Cell(QStringLiteral("TripleTotal"))->text(), QStringLiteral("150"));

    ThrowWith("44412");
    ClickCell(QStringLiteral("Poang4x2"));
    // Three fours are 12, doubled by column 2 to 24. The grand total then becomes 150 + 24 = 174.
    EXPECT_EQ(Cell(QStringLiteral("Poang4x2"))->text(), QStringLiteral("24"));
    EXPECT_EQ(Cell(QStringLiteral("TotalSifferPoangx2"))->text(), QStringLiteral("24"));
    EXPECT_EQ(Cell(QStringLiteral("TotalPoangx2"))->text(), QStringLiteral("24"));
    EXPECT_EQ(Cell(QStringLiteral("TripleTotal"))->text(), QStringLiteral("174"));

    // The other two columns of Fours stay bookable, the booked one does not.
    ThrowWith("44444");
    ClickCell(QStringLiteral("Poang4x2"));
    EXPECT_EQ(Cell(QStringLiteral("Poang4x2"))->text(), QStringLiteral("24"));
    // The refused click before this one has not used up the throw, so the same 44444 can still be
    // booked in column 1: 20 points, and a grand total of 174 + 20 = 194.
    ClickCell(QStringLiteral("Poang4"));
    EXPECT_EQ(Cell(QStringLiteral("Poang4"))->text(), QStringLiteral("20"));
    EXPECT_EQ(Cell(QStringLiteral("TotalPoang"))->text(), QStringLiteral("20"));
    EXPECT_EQ(Cell(QStringLiteral("TripleTotal"))->text(), QStringLiteral("194"));
}

// --- Messages ---

TEST_F(WindowTest, AboutShowsTheTwoLinesAndChangesNothing) {
    Start();
    // Puts a turn under way, so that the last two checks can tell whether showing the box
    // disturbed the throw or the dice.
    ThrowWith("12345");
    QString title, text;
    OnNextMessageBox([&](QMessageBox* box) {
        title = box->windowTitle();
        text = box->text();
    });
    Item(QStringLiteral("Om1"))->trigger();
    EXPECT_EQ(title, QStringLiteral("Velkaro"));
    EXPECT_EQ(text, QStringLiteral("Velkaro 2.2\nReleased: 24th November 97"));
    EXPECT_TRUE(window_->State().Thrown);
    EXPECT_EQ(window_->State().Dice[5], 5);
}

}  // namespace
}  // namespace velkaro
