// The coach in the main window, driven through the real controls with the American table.

#include "window/coach_window.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalSpy>
#include <QStandardPaths>
#include <memory>
#include <new>
#include <system_error>

#include "dialogs/players_set.h"
#include "dialogs/translation.h"
#include "tests/dialogs/modal.h"
#include "tests/support/prepared_tables.h"
#include "tests/window/window_fixture.h"
#include "window/strategy_service.h"

namespace velkaro {
namespace {

using testing::OnModal;
using testing::OnNextMessageBox;

// An upper bound, not a delay: qWaitFor returns as soon as its condition holds, so the full time
// passes only when something has failed.
constexpr int kTableTimeoutMs = 120'000;

double Number(const QString& text) {
    QString plain = text;
    plain.replace(QChar(0x2212), QLatin1Char('-'));
    bool ok = false;
    const double value = plain.section(QLatin1Char(' '), -1).toDouble(&ok);
    EXPECT_TRUE(ok) << "no number at the end of \"" << text.toStdString() << "\"";
    return value;
}

class CoachTest : public testing::WindowTest {
protected:
    // Null until the coach has been turned on for the first time, after which the same window is
    // hidden and shown again.
    CoachWindow* Coach() { return window_->findChild<CoachWindow*>(); }
    // Needs an existing coach window, since Coach() is dereferenced without a check.
    QLabel* Text(const QString& name) {
        auto* label = Coach()->findChild<QLabel*>(name);
        EXPECT_NE(label, nullptr) << "no coach label " << name.toStdString();
        return label;
    }
    const strategy::Engine& Engine() { return window_->Strategy().Engine(); }
    // The game's changes reach the coach once the operation has finished.
    void Settle() { QCoreApplication::processEvents(); }
    // Until the table of the rule set in force is ready and the coach shows it: the service has
    // taken the worker's end (and the coach its Prepared), not only the engine its table.
    void WaitForTable() {
        // Read once at the start, so the wait stays with the rule set that was in force when it
        // began.
        const RuleSet rules = window_->State().ActiveRules;
        StrategyService& service = window_->Strategy();
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return service.TableReady(rules) && !service.Preparing(rules); }, kTableTimeoutMs))
            << "the table is not ready";
        Settle();
        auto* progress = Coach()->findChild<QProgressBar*>(QStringLiteral("CoachProgress"));
        // The service being done does not mean that the coach has redrawn itself; the hidden
        // progress bar shows that it has.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !progress->isVisible(); }, kTableTimeoutMs)) << "the progress stays";
    }
    // The engine's choices for the position on the table, as the coach lists them.
    std::vector<strategy::Choice> Advice() {
        // Passing the engine's list through OfferedChoices gives it the coach's own order and
        // omissions, so element 0 belongs to CoachBest and element i to the labels CoachChoice and
        // CoachLoss numbered i.
        const strategy::Position position = strategy::PositionOf(window_->State());
        return CoachWindow::OfferedChoices(Engine().Advise(position), position.dice);
    }
    QPushButton* Apply() { return Coach()->findChild<QPushButton*>(QStringLiteral("CoachApply")); }
    // Reads the file afresh at each call, so a comparison sees what is stored on disk and not what
    // the window holds in memory.
    QByteArray Ini() {
        QFile file(IniPath());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }
    // The table is put in place before the window starts, because Coach=1 makes the coach ask for
    // it right away. The extra text follows the [Settings] keys: "ScoreSheet=1" continues that
    // section, while a text that begins with "[Score-American]" opens another.
    void StartCoached(const QByteArray& more = {}) {
        testing::UsePreparedTable(RuleSet::American);
        Start("[Settings]\nSound=0\nCoach=1\n" + more);
        ASSERT_TRUE(QTest::qWaitFor([&] { return Coach() != nullptr && Coach()->isVisible(); }, kTableTimeoutMs));
        WaitForTable();
    }
};

TEST(CoachWordsTest, EachChoiceInWords) {
    using Kind = strategy::Choice::Kind;
    // A choice lists its kind, the dice kept, the cell, the points and the value. Dice are counts
    // by face, so {0, 1, 0, 0, 0, 0, 2} reads "1 6 6". The last case shows the column being named
    // when the card has three; with one column it is left out.
    const struct {
        strategy::Choice choice;
        int columns;
        const char* words;
    } cases[] = {
        {{Kind::Keep, {0, 0, 0, 3, 0, 0, 0}, {}, 0, 0}, 1, "Hold 3 3 3 and throw"},
        {{Kind::Keep, {0, 1, 0, 0, 0, 0, 2}, {}, 0, 0}, 1, "Hold 1 6 6 and throw"},
        {{Kind::Keep, {}, {}, 0, 0}, 1, "Throw all dice"},
        {{Kind::Book, {}, {Category::FullHouse, 1}, 25, 0}, 1, "Book Full House for 25"},
        {{Kind::Book, {}, {Category::Yahtzee, 1}, 0, 0}, 1, "Book Yahtzee for 0"},
        {{Kind::Book, {}, {Category::Chance, 2}, 42, 0}, 3, "Book Chance in column 2 for 42"},
    };
    for (const auto& c : cases) EXPECT_EQ(CoachWindow::ChoiceText(c.choice, c.columns), QString::fromUtf8(c.words));
}

TEST(CoachWordsTest, TheChanceToWinInWords) {
    using Kind = strategy::Choice::Kind;
    // The values stay 0, since the wording depends on the choices and the chances passed beside
    // them.
    const strategy::Choice pair{Kind::Keep, {0, 0, 0, 0, 0, 0, 2}, {}, 0, 0};
    const strategy::Choice three{Kind::Keep, {0, 0, 0, 0, 0, 0, 3}, {}, 0, 0};
    const strategy::Choice chance{Kind::Book, {}, {Category::Chance, 1}, 21, 0};
    EXPECT_EQ(CoachWindow::ChanceText(0.5, nullptr, 0, nullptr, 0, 1), QStringLiteral("Chance to win: 50 %"))
        << "before a throw";
    // When the best choice for points is also the best to win, one figure is enough: 0.614 becomes
    // 61 %.
    EXPECT_EQ(CoachWindow::ChanceText(0.614, &pair, 0.614, &pair, 0.614, 1), QStringLiteral("Chance to win: 61 %"));
    // Here the two differ, so each is named with its own chance, 0.61 and 0.64. The 0.62 passed
    // first does not appear in the text.
    EXPECT_EQ(CoachWindow::ChanceText(0.62, &pair, 0.61, &three, 0.64, 1),
              QStringLiteral("Best for points: Hold 6 6 and throw, 61 %. Best to win: Hold 6 6 6 and throw, 64 %."));
    EXPECT_EQ(CoachWindow::ChanceText(0.3, &chance, 0.3, &three, 0.31, 1),
              QStringLiteral("Best for points: Book Chance for 21, 30 %. Best to win: Hold 6 6 6 and throw, 31 %."));
}

// The coach tells the person on turn the same chance as the Score Sheet's row.
TEST_F(CoachTest, TheChanceToWinOfThePersonOnTurnAgreesWithTheScoreSheet) {
    StartCoached("ScoreSheet=1\n");
    // The handler is set up before the trigger below, because the menu item opens a modal dialog
    // and control comes back here only once that has closed.
    testing::OnModal<TPlayerSettings>([](TPlayerSettings* dialog) {
        QTest::mouseClick(dialog->RadioButton2, Qt::LeftButton);
        QTest::mouseClick(dialog->OK, Qt::LeftButton);
    });
    Item(QStringLiteral("PlayerSettings"))->trigger();
    // Takes the first whole number that stands before " %", or -1 if there is none. The dice in a
    // text such as "Hold 6 6 and throw, 61 %" are passed over, as no percent sign follows them.
    const auto percentOf = [](const QString& text) {
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("(\\d+) %")).match(text);
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    };
    // A missing cell, a hidden one and one without a figure all give -1, so waiting for 0 or more
    // covers all three.
    const auto sheet = [&](int seat) {
        auto* cell = window_->findChild<QLabel*>(QStringLiteral("ChanceToWin_%1").arg(seat));
        return cell != nullptr && cell->isVisible() ? percentOf(cell->text()) : -1;
    };
    QLabel* coach = Text(QStringLiteral("CoachChance"));
    // The figures may arrive some time after the dialog closes, so the test waits for both places
    // before it compares them.
    ASSERT_TRUE(QTest::qWaitFor([&] { return coach->isVisible() && sheet(1) >= 0; }, kTableTimeoutMs));
    EXPECT_TRUE(coach->text().startsWith(QStringLiteral("Chance to win: "))) << coach->text().toStdString();
    EXPECT_EQ(percentOf(coach->text()), sheet(1));

    ThrowWith("66612");
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet(1) > 50; }, kTableTimeoutMs)) << sheet(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return coach->isVisible() && percentOf(coach->text()) >= 0; }, kTableTimeoutMs));
    // After a throw the coach may name one choice or two. Only the single form has one figure to
    // hold against the sheet; for the other form the opening words are checked.
    if (coach->text().startsWith(QStringLiteral("Chance to win: "))) {
        EXPECT_EQ(percentOf(coach->text()), sheet(1));
    } else {
        EXPECT_TRUE(coach->text().startsWith(QStringLiteral("Best for points: "))) << coach->text().toStdString();
    }

    // Hidden with the chance.
    Item(QStringLiteral("ChanceToWin"))->trigger();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !coach->isVisible(); }, kTableTimeoutMs));
}

// Keeping every die and throwing is worth no more than the best of the other choices (it ties
// the best booking, or a smaller keep does as well), so the coach does not list it.
TEST(CoachWordsTest, TheKeepOfEveryDieShowingIsNotOffered) {
    using Kind = strategy::Choice::Kind;
    // Counts by face for the five dice on the table: one 1, one 5 and three 6s. A keep equal to
    // this array is the one to leave out.
    const strategy::DiceCounts showing{0, 1, 0, 0, 0, 1, 3};  // 1 5 6 6 6
    // Tied with the three sixes at 230.5 and placed first in the list below, so dropping it must
    // move the next choice up to the front.
    const strategy::Choice all{Kind::Keep, showing, {}, 0, 230.5};
    const strategy::Choice sixes{Kind::Keep, {0, 0, 0, 0, 0, 0, 3}, {}, 0, 230.5};
    const strategy::Choice book{Kind::Book, {}, {Category::Sixes, 1}, 18, 229.0};
    const strategy::Choice none{Kind::Keep, {}, {}, 0, 220.0};
    const strategy::Choice fiveSixes{Kind::Keep, {0, 0, 0, 0, 0, 1, 3}, {}, 0, 228.0};
    // Joining the words into one string lets a single comparison check both which choices are left
    // and their order.
    const auto texts = [](const std::vector<strategy::Choice>& choices) {
        QStringList words;
        for (const auto& choice : choices) words << CoachWindow::ChoiceText(choice, 1);
        return words.join(QStringLiteral(" | ")).toStdString();
    };
    // Keeping 5 6 6 6 stays in the list, because the 1 is still thrown; only the keep of all five
    // dice drops out.
    EXPECT_EQ(texts(CoachWindow::OfferedChoices({all, sixes, book, fiveSixes, none}, showing)),
              "Hold 6 6 6 and throw | Book Sixes for 18 | Hold 5 6 6 6 and throw | Throw all dice");
    // The full keep is dropped from the second place too, not just from the front.
    EXPECT_EQ(texts(CoachWindow::OfferedChoices({sixes, all, book}, showing)),
              "Hold 6 6 6 and throw | Book Sixes for 18");
    // Without a full keep in the list nothing is removed.
    EXPECT_EQ(texts(CoachWindow::OfferedChoices({book, none}, showing)), "Book Sixes for 18 | Throw all dice");
}

TEST(CoachWordsTest, ValuesAndDifferencesToATenthInTheLocalesDigits) {
    const struct {
        double value;
        const char *points, *difference;
    } cases[] = {
        {248.64, "248.6", "+248.6"},   {3.25, "3.3", "+3.3"},
        {-1.5, nullptr, "\u22121.5"},  // the minus of the text, not a hyphen
        {-0.04, "0.0", "0.0"},         // gives away nothing the coach can show
        {-1e-9, "0.0", "0.0"},         {0.0, "0.0", "0.0"},
        {-0.05, nullptr, "\u22120.1"},
    };
    for (const auto& c : cases) {
        if (c.points != nullptr) {
            EXPECT_EQ(CoachWindow::PointsText(c.value), QString::fromUtf8(c.points)) << c.value;
        }
        EXPECT_EQ(CoachWindow::DifferenceText(c.value), QString::fromUtf8(c.difference)) << c.value;
    }
    // The default locale belongs to the whole process. All four texts are therefore made first and
    // the C locale is put back before the checks, so that later tests read numbers with a decimal
    // point.
    QLocale::setDefault(QLocale(QLocale::Swedish, QLocale::Sweden));
    const QString swedish = CoachWindow::PointsText(248.64), swedishLoss = CoachWindow::DifferenceText(-1.52);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QString german = CoachWindow::PointsText(248.64), germanTie = CoachWindow::DifferenceText(-0.01);
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(swedish, QStringLiteral("248,6"));
    EXPECT_EQ(swedishLoss, QStringLiteral("\u22121,5"));
    EXPECT_EQ(german, QStringLiteral("248,6"));
    EXPECT_EQ(germanTie, QStringLiteral("0,0"));
}

TEST_F(CoachTest, F4TurnsTheCoachOnAndOffAndStoresOnlyItsKey) {
    // Has no Coach key, and keeps a second section after [Settings], so that the comparisons below
    // show where the new key goes and that the rest is left alone.
    const QByteArray ini = "[Settings]\nSound=0\nHints=1\nRules=1\n[Sounds]\nSound1=/x/a.wav\n";
    Start(ini);
    ThrowWith("66612");
    ClickCell(QStringLiteral("PoangChans"));
    Settle();
    const QString cache = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation))
                              .filePath(QStringLiteral("velkaro"));
    EXPECT_EQ(Coach(), nullptr) << "a coach that was never turned on is never made";
    EXPECT_EQ(window_->findChild<StrategyService*>(), nullptr);
    EXPECT_FALSE(QDir(cache).exists());
    // Throwing and booking must leave the file byte for byte as it was.
    EXPECT_EQ(Ini(), ini);

    QAction* item = Item(QStringLiteral("Coach"));
    const QList<QAction*> options = Find<QMenu>(QStringLiteral("Regler"))->actions();
    // indexOf gives -1 for a missing action, and 0 would leave nothing before it. At least 1 is
    // needed for the index on the next line to be in range.
    ASSERT_GE(options.indexOf(item), 1);
    EXPECT_EQ(options[options.indexOf(item) - 1], Item(QStringLiteral("Ljud")));
    EXPECT_EQ(item->text(), QStringLiteral("&Coach"));
    EXPECT_EQ(item->shortcut(), QKeySequence(Qt::Key_F4));
    EXPECT_TRUE(item->isCheckable());
    EXPECT_FALSE(item->isChecked());

    Key(Qt::Key_F4);
    EXPECT_TRUE(item->isChecked());
    ASSERT_NE(Coach(), nullptr);
    EXPECT_TRUE(Coach()->isVisible());
    // On the screen always; off the card where a side of it has room for the coach.
    const QRect screen = Coach()->screen()->availableGeometry();
    const QRect card = window_->frameGeometry();
    EXPECT_TRUE(screen.contains(Coach()->frameGeometry())) << "the coach runs off the screen";
    // Takes the wider of the free strips right and left of the card. With a screen ending at 1919
    // and a card from 200 to 1199 these are 720 and 200; 720 less 8 leaves 712, so a coach 400
    // wide must not touch the card. Where neither strip is wide enough, an overlap is accepted.
    if (std::max(screen.right() - card.right(), card.left() - screen.left()) - 8 >= Coach()->frameGeometry().width()) {
        EXPECT_FALSE(Coach()->frameGeometry().intersects(card)) << "the coach covers the card";
    }
    QCoreApplication::processEvents();  // an activation of the coach, had it asked for one
    EXPECT_EQ(QApplication::activeWindow(), window_.get()) << "the coach took the keyboard from the card";
    // The key joins the end of its own section, ahead of [Sounds], and every other line keeps its
    // place and text.
    EXPECT_EQ(Ini(), "[Settings]\nSound=0\nHints=1\nRules=1\nCoach=1\n[Sounds]\nSound1=/x/a.wav\n");

    Key(Qt::Key_F4);
    EXPECT_FALSE(item->isChecked());
    // Turning the coach off hides the window and does not delete it, which is why Coach() can
    // still be dereferenced here.
    EXPECT_FALSE(Coach()->isVisible());
    // Off is stored as Coach=0 in the line already there; the key is not removed.
    EXPECT_EQ(Ini(), "[Settings]\nSound=0\nHints=1\nRules=1\nCoach=0\n[Sounds]\nSound1=/x/a.wav\n");
}

TEST_F(CoachTest, TheCoachShowsTheEnginesChoicesForTheThrowOnTheTable) {
    StartCoached();
    EXPECT_TRUE(Item(QStringLiteral("Coach"))->isChecked());
    EXPECT_EQ(Text(QStringLiteral("CoachSituation"))->text(), QStringLiteral("Before the first throw"));
    // The label shows one decimal, so it may differ from the engine's exact value by half a tenth.
    EXPECT_NEAR(Number(Text(QStringLiteral("CoachExpected"))->text()), Engine().StartValue(RuleSet::American), 0.05);
    EXPECT_FALSE(Apply()->isVisible());

    ThrowWith("66612");
    Settle();
    const std::vector<strategy::Choice> choices = Advice();
    // The best choice and the four alternatives checked below need five entries.
    ASSERT_GE(choices.size(), 5u);
    const strategy::Choice& best = choices.front();
    ASSERT_EQ(best.kind, strategy::Choice::Kind::Keep);
    EXPECT_EQ(best.keep, (strategy::DiceCounts{0, 0, 0, 0, 0, 0, 3})) << "three sixes on the first throw";
    EXPECT_EQ(Text(QStringLiteral("CoachBest"))->text(), QStringLiteral("Hold 6 6 6 and throw"));
    EXPECT_EQ(Text(QStringLiteral("CoachBest"))->accessibleName(), QStringLiteral("Hold 6 6 6 and throw"));
    EXPECT_NEAR(Number(Text(QStringLiteral("CoachExpected"))->text()), best.value, 0.05);
    // Loaded at the coach's own pixel ratio, since a picture made for another ratio would have a
    // different size and fail the comparison.
    const QImage held =
        LoadDicePicture(DiceFaceIndex(6, true, RuleSet::American), Coach()->devicePixelRatioF()).toImage();
    for (int i = 1; i <= kMaxDice; ++i) {
        QLabel* die = Text(QStringLiteral("CoachDie%1").arg(i));
        // The coach has labels for the largest number of dice, and the best choice keeps three
        // sixes, so the first three are visible and the rest hidden.
        EXPECT_EQ(die->isVisible(), i <= 3) << "die " << i;
        if (i <= 3) {
            EXPECT_EQ(die->pixmap().toImage(), held) << "die " << i;
        }
    }
    for (int i = 1; i <= 4; ++i) {
        const strategy::Choice& other = choices[static_cast<std::size_t>(i)];
        EXPECT_EQ(Text(QStringLiteral("CoachChoice%1").arg(i))->text(), CoachWindow::ChoiceText(other, 1));
        // The loss is a difference rounded to a tenth, so it may be off by 0.05; the extra 0.001
        // allows for floating-point error at exactly that limit. It is zero or below, as no choice
        // beats the best.
        EXPECT_NEAR(Number(Text(QStringLiteral("CoachLoss%1").arg(i))->text()), other.value - best.value, 0.051)
            << CoachWindow::ChoiceText(other, 1).toStdString();
    }

    // With no throws left, the best choice is a booking, and Apply has nothing to do.
    ThrowWith("11111");
    // Nothing was held, so each throw replaces all five dice. This is the third throw of the turn
    // and ends on the same faces as the first, now without a throw to follow.
    ThrowWith("66612");
    Settle();
    const strategy::Choice last = Advice().front();
    ASSERT_EQ(last.kind, strategy::Choice::Kind::Book);
    EXPECT_EQ(Text(QStringLiteral("CoachBest"))->text(), CoachWindow::ChoiceText(last, 1));
    EXPECT_TRUE(Text(QStringLiteral("CoachBest"))->text().startsWith(QStringLiteral("Book ")));
    EXPECT_FALSE(Apply()->isEnabled());
}

// On a Swedish desktop: the coach's words from the translation, its numbers with the decimal
// comma, and a keep of every die never among the choices.
TEST_F(CoachTest, OnASwedishDesktopTheNumbersHaveADecimalComma) {
    // The destructor puts the C locale back even when an ASSERT leaves the test early. The
    // Translation member gets its locale explicitly, because members are built before the
    // constructor's body sets the default.
    struct SwedishDesktop {
        SwedishDesktop() { QLocale::setDefault(QLocale(QLocale::Swedish, QLocale::Sweden)); }
        ~SwedishDesktop() { QLocale::setDefault(QLocale::c()); }
        Translation translation{QLocale(QLocale::Swedish, QLocale::Sweden)};
    } desktop;
    // Stops here if the Swedish texts were not found; the checks below would otherwise fail one by
    // one on English words.
    ASSERT_EQ(desktop.translation.Language(), QStringLiteral("sv"));
    StartCoached();
    const QRegularExpression total(QStringLiteral("^V\u00e4ntad slutsumma.*: \\d+,\\d$"));
    EXPECT_TRUE(total.match(Text(QStringLiteral("CoachExpected"))->text()).hasMatch())
        << Text(QStringLiteral("CoachExpected"))->text().toStdString();

    ThrowWith("66612");
    Settle();
    const std::vector<strategy::Choice> choices = Advice();
    EXPECT_EQ(Text(QStringLiteral("CoachBest"))->text(), QStringLiteral("Spara 6 6 6 och kasta"));
    // QLocale() is the default set by the desktop object, so the expected number is written with a
    // comma as well.
    EXPECT_EQ(Text(QStringLiteral("CoachExpected"))->text(),
              QStringLiteral("V\u00e4ntad slutsumma: ") + QLocale().toString(choices.front().value, 'f', 1));
    // Accepts a signed number with a decimal comma, or exactly 0,0 for a tie, which carries no
    // sign.
    const QRegularExpression difference(QStringLiteral("^([+\u2212]\\d+,\\d|0,0)$"));
    for (int i = 1; i <= 4; ++i) {
        QLabel* choice = Text(QStringLiteral("CoachChoice%1").arg(i));
        QLabel* loss = Text(QStringLiteral("CoachLoss%1").arg(i));
        EXPECT_NE(choice->text(), QStringLiteral("Spara 1 2 6 6 6 och kasta")) << "a throw that changes nothing";
        EXPECT_TRUE(difference.match(loss->text()).hasMatch()) << loss->text().toStdString();
        EXPECT_TRUE(loss->accessibleName().contains(QStringLiteral(" ger bort ")))
            << loss->accessibleName().toStdString();
        // The name read out by a screen reader holds a number too, and a point in it would mean
        // that the number was formatted without the locale.
        EXPECT_FALSE(loss->accessibleName().contains(QLatin1Char('.'))) << loss->accessibleName().toStdString();
    }
    // window_ belongs to the fixture and would otherwise outlive the local desktop object with its
    // translation.
    window_.reset();  // before the translation goes
}

TEST_F(CoachTest, ApplyHoldsTheSuggestedDiceAsClicksOnThemWould) {
    StartCoached();
    ThrowWith("66612");
    // Die 1 (a six) and die 4 (the one) held by hand: the six stays, the one goes.
    Click(Die(1));
    Click(Die(4));
    Settle();
    ASSERT_EQ(Advice().front().keep, (strategy::DiceCounts{0, 0, 0, 0, 0, 0, 3}));
    // The undo item and the bold caption are noted before the click, to show afterwards that
    // applying the advice changed the held dice and neither of these.
    const bool undo = Item(QStringLiteral("Undo"))->isEnabled();
    const bool hinted = Caption(QStringLiteral("LabelTretal"))->font().bold();
    ASSERT_TRUE(Apply()->isEnabled());
    Click(Apply());
    Settle();

    // A reference to the live state, so the checks after the next throw read the new dice through
    // the same name.
    const GameState& state = window_->State();
    // Dice 2 and 3 have been added, die 4 released and die 1 left as it was, so exactly the three
    // sixes are held.
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(state.Held[i], i <= 3) << "die " << i;
    const int heldSix = DiceFaceIndex(6, true, RuleSet::American);
    EXPECT_EQ(Die(2)->Picture().toImage(), LoadDicePicture(heldSix, Die(2)->devicePixelRatioF()).toImage());
    EXPECT_EQ(Item(QStringLiteral("Undo"))->isEnabled(), undo);
    EXPECT_EQ(Caption(QStringLiteral("LabelTretal"))->font().bold(), hinted);
    EXPECT_FALSE(Apply()->isEnabled()) << "nothing is left to apply";

    // The next throw keeps the held dice, as after clicks.
    ThrowWith("45");
    // Puts three dice into one number, so a single comparison shows that all of them are still
    // sixes: 600 + 60 + 6.
    EXPECT_EQ(state.Dice[1] * 100 + state.Dice[2] * 10 + state.Dice[3], 666);
    EXPECT_EQ(state.Dice[4], 4);
    EXPECT_EQ(state.Dice[5], 5);
}

TEST_F(CoachTest, EachBookingShowsItsCostAndTheGameEndsWithTheTallies) {
    // Rank ten out of reach, so the game ends with the "no high score" message only.
    StartCoached("[Score-American]\nScore10=999\n");
    ThrowWith("66612");
    Settle();
    std::vector<strategy::Choice> choices = Advice();
    // The value is looked up in the list taken before the click, because the booking ends the
    // position it belongs to. If Chance were missing, 0.0 would make the cost far too large and
    // the comparison below would fail.
    const double chanceCost = choices.front().value - [&] {
        for (const auto& c : choices)
            if (c.kind == strategy::Choice::Kind::Book && c.cell.category == Category::Chance) return c.value;
        return 0.0;
    }();
    ClickCell(QStringLiteral("PoangChans"));
    Settle();
    EXPECT_EQ(Text(QStringLiteral("CoachLastBooking"))->text(), QStringLiteral("Last booking: Chance for 21"));
    EXPECT_NEAR(Number(Text(QStringLiteral("CoachLastCost"))->text()), chanceCost, 0.051);
    EXPECT_EQ(Text(QStringLiteral("CoachLastBest"))->text(), QStringLiteral("The best was: Hold 6 6 6 and throw"));

    // Taken back, the booking and its cost are gone.
    Key(Qt::Key_Delete);
    Settle();
    EXPECT_FALSE(Text(QStringLiteral("CoachLastBooking"))->isVisible());

    // One throw a turn, every cell in card order; the cost of each from the engine.
    const char* cells[] = {"Poang1",   "Poang2",      "Poang3",      "Poang4",          "Poang5",
                           "Poang6",   "PoangTretal", "PoangFyrtal", "PoangLitenStege", "PoangStorStege",
                           "PoangKok", "PoangChans",  "PoangYatzy"};
    // Runs parallel to the cell names above: entry i is the category that a click on cell i books,
    // so both lists must keep the same order and length.
    const Category categories[] = {Category::Ones,          Category::Twos,        Category::Threes,
                                   Category::Fours,         Category::Fives,       Category::Sixes,
                                   Category::ThreeOfAKind,  Category::FourOfAKind, Category::SmallStraight,
                                   Category::LargeStraight, Category::FullHouse,   Category::Chance,
                                   Category::Yahtzee};
    double givenAway = 0;
    bool sorry = false;
    for (std::size_t i = 0; i < std::size(cells); ++i) {
        // The first round books the 66612 that the undo put back. Each later turn has a single
        // throw, so no keep is recorded and the bookings alone make up what was given away.
        if (i > 0) ThrowWith("12346");  // the turn after the undo has its throw on the table
        choices = Advice();
        // Adds the best value less that of the cell about to be booked. The choices are fetched
        // anew in each round, since the free cells and the dice have changed.
        for (const auto& c : choices)
            if (c.kind == strategy::Choice::Kind::Book && c.cell.category == categories[i])
                givenAway += choices.front().value - c.value;
        // The message box opens inside the last click, which returns once the box is closed, so
        // its handler has to be in place beforehand.
        if (i + 1 == std::size(cells))
            OnModal<QMessageBox>([&](QMessageBox* box) {
                sorry = true;
                box->accept();
            });
        ClickCell(QLatin1String(cells[i]));
    }
    EXPECT_TRUE(sorry);
    Settle();
    ASSERT_TRUE(window_->State().GameOver);
    const double start = Engine().StartValue(RuleSet::American);
    const int total = window_->State().CardTotal[1];
    EXPECT_EQ(Text(QStringLiteral("CoachSummaryHeading"))->text(), QStringLiteral("The game is over"));
    EXPECT_NEAR(Number(Text(QStringLiteral("CoachSummary1_1"))->text()), start, 0.05);
    EXPECT_NEAR(Number(Text(QStringLiteral("CoachSummary1_2"))->text()), givenAway, 0.05);
    // Luck is the total less the start value plus what was given away. With a start of 245, 30
    // given away and a total of 225 it would be 225 - 245 + 30 = 10.
    EXPECT_NEAR(Number(Text(QStringLiteral("CoachSummary1_3"))->text()), total - start + givenAway, 0.05);
    EXPECT_EQ(Text(QStringLiteral("CoachSummary1_4"))->text(), QString::number(total));
    // One person played, so the row for a second seat stays hidden.
    EXPECT_FALSE(Text(QStringLiteral("CoachSummary2_0"))->isVisible());
}

TEST_F(CoachTest, WhileATableIsComputedTheGamePlaysOnAndARuleSwitchCancelsIt) {
    Start("[Settings]\nSound=0\nCoach=1\nRules=0\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return Coach() != nullptr && Coach()->isVisible(); }, kTableTimeoutMs));
    auto* progress = Coach()->findChild<QProgressBar*>(QStringLiteral("CoachProgress"));
    StrategyService& service = window_->Strategy();
    // Shown at once, before the worker has said anything.
    EXPECT_TRUE(progress->isVisible());
    EXPECT_TRUE(Text(QStringLiteral("CoachProgressText"))->text().contains(QStringLiteral("Yathzee (Swedish)")));
    // Either answer will do, because a computation that is already finished is no longer being
    // prepared.
    EXPECT_TRUE(service.Preparing(RuleSet::Swedish) || service.TableReady(RuleSet::Swedish));

    // The game does not wait for it.
    ThrowWith("22335");
    EXPECT_EQ(window_->State().Dice[5], 5);
    ClickCell(QStringLiteral("Poang2"));
    // The two twos of 22335 make 4, booked while the table may still be on its way.
    EXPECT_EQ(Cell(QStringLiteral("Poang2"))->text(), QStringLiteral("4"));

    SwitchTo(RuleSet::American);
    Settle();
    // Checked before waiting for the American table, so the old computation must have been given
    // up at the switch and not merely have ended in the meantime.
    EXPECT_FALSE(service.Preparing(RuleSet::Swedish)) << "the Swedish computation goes on";
    WaitForTable();
    EXPECT_EQ(Text(QStringLiteral("CoachSituation"))->text(), QStringLiteral("Before the first throw"));
    // The window goes with a computation under way: its destructor cancels and joins.
    service.Request(RuleSet::Kismet);
    // Makes sure that work is really under way when the window is destroyed; otherwise the reset
    // below would test nothing.
    EXPECT_TRUE(service.Preparing(RuleSet::Kismet));
    window_.reset();
}

// A rule switch whose write fails opens the error box, whose event loop lets the coach refresh
// (a table that finishes, the game's changes): the coach sees only the new rule set's new game,
// never the old game's position under the new rules.
TEST_F(CoachTest, ARuleSwitchThatCannotBeStoredShowsTheCoachTheNewGameOnly) {
    // Both tables are prepared in advance, so the test spends its time on the order of events and
    // not on computing.
    testing::UsePreparedTable(RuleSet::American);
    testing::UsePreparedTable(RuleSet::Swedish);
    // A regular file where the configuration's directory should be: no write can succeed.
    QFile blocker(dir_.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    StartAt(dir_.filePath(QStringLiteral("blocker/Velkaro.ini")));
    // Turning the coach on writes its key, which fails as well and opens a box of its own. This
    // handler must be ready before the key press.
    OnNextMessageBox([](QMessageBox*) {});  // the Coach switch is not stored either
    Key(Qt::Key_F4);
    ASSERT_NE(Coach(), nullptr);
    ASSERT_TRUE(Coach()->isVisible());
    WaitForTable();
    ThrowWith("66612");
    Settle();
    ASSERT_EQ(Text(QStringLiteral("CoachSituation"))->text(), QStringLiteral("2 throws left"));

    StrategyService& service = window_->Strategy();
    service.Request(RuleSet::Swedish);  // under way when the switch comes
    bool boxed = false;
    // Starts as true, the wrong answer, so the check after the switch cannot pass unless the
    // handler has set it.
    bool thrown = true;
    QString situation;
    double expected = 0;
    // The handler gathers what the coach shows while the box is still open. After SwitchTo has
    // returned it would be too late to catch a coach that had briefly shown the old throw under
    // the new rules.
    OnNextMessageBox([&](QMessageBox* box) {
        boxed = true;
        EXPECT_TRUE(box->text().startsWith(QStringLiteral("Unable to write to"))) << box->text().toStdString();
        // The box's own event loop: the Swedish table is ready, and the coach refreshes as its
        // handler of a finished table does.
        EXPECT_TRUE(QTest::qWaitFor([&] { return service.TableReady(RuleSet::Swedish); }, kTableTimeoutMs));
        Settle();
        // Called directly, so the coach is sure to redraw while the box is open, whatever events
        // have been delivered by then.
        Coach()->Refresh();
        thrown = window_->State().Thrown;
        situation = Text(QStringLiteral("CoachSituation"))->text();
        expected = Number(Text(QStringLiteral("CoachExpected"))->text());
    });
    SwitchTo(RuleSet::Swedish);
    ASSERT_TRUE(boxed);
    EXPECT_FALSE(thrown) << "the error box opened before the new game";
    EXPECT_EQ(situation.toStdString(), "Before the first throw");
    // The start value must be the Swedish one; the American value, or that of the old throw, would
    // mean that old and new game were mixed.
    EXPECT_NEAR(expected, Engine().StartValue(RuleSet::Swedish), 0.05);
}

// A table that cannot be prepared (no memory for it, no thread for the engine) is a failure
// that the coach names, instead of a worker's exception ending the program.
TEST_F(CoachTest, ATableThatCannotBePreparedIsNamedAndAskedForAgain) {
    // Two kinds of exception, std::bad_alloc and std::system_error, so that handling just one of
    // them is not enough to pass.
    const struct {
        const char* name;
        std::function<void()> fail;
    } cases[] = {
        {"no memory", [] { throw std::bad_alloc(); }},
        {"no thread", [] { throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::UsePreparedTable(RuleSet::American);
        // Shared with the preparer, which holds its own copy of the pointer, so the flag lives as
        // long as the preparer can read it and the test can still change it.
        auto failing = std::make_shared<bool>(true);
        auto fail = c.fail;
        // The coach starts turned off, so that no table is requested before the failing preparer
        // and the spy are in place.
        Start("[Settings]\nSound=0\nCoach=0\nRules=1\n");
        window_->Strategy().SetPreparer([failing, fail](strategy::Engine& engine, RuleSet rules,
                                                        const strategy::ProgressFn& progress, std::stop_token stop) {
            if (*failing) fail();
            // Progress and stop token are passed on, so the second attempt reports and can be
            // cancelled like an ordinary one.
            return engine.Prepare(rules, progress, stop);
        });
        QSignalSpy failed(&window_->Strategy(), &StrategyService::Failed);
        Key(Qt::Key_F4);
        ASSERT_NE(Coach(), nullptr);
        // The failure happens in the worker and is reported by a signal, so the event loop has to
        // run until it arrives.
        ASSERT_TRUE(QTest::qWaitFor([&] { return failed.count() == 1; }, kTableTimeoutMs));
        Settle();
        EXPECT_EQ(Text(QStringLiteral("CoachProgressText"))->text(),
                  QStringLiteral("The coach has no advice for Yathzee (American)."));
        EXPECT_FALSE(Coach()->findChild<QProgressBar*>(QStringLiteral("CoachProgress"))->isVisible());
        // Once the failure is reported the service must count the work as ended; a rule set still
        // marked as being prepared would not be requested again.
        EXPECT_FALSE(window_->Strategy().Preparing(RuleSet::American));

        // The next refresh asks again.
        *failing = false;
        // The throw changes the game, which makes the coach refresh and ask for the table once
        // more, now with the flag cleared.
        ThrowWith("66612");
        Settle();
        WaitForTable();
        EXPECT_EQ(Text(QStringLiteral("CoachBest"))->text(), QStringLiteral("Hold 6 6 6 and throw"));
        // The next round starts a new window with its own service, so this one is destroyed first.
        window_.reset();
    }
}

}  // namespace
}  // namespace velkaro
