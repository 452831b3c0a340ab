// The zoom of the card, through the real menu items and keys, on a desktop screen of 1280 × 1024
// and a small one of 800 × 500 (two_screens.json).

#include "config/zoom.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QGroupBox>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QScreen>
#include <QSignalSpy>
#include <QWindow>
#include <map>

#include "dialogs/captions.h"
#include "dialogs/players_set.h"
#include "dialogs/players_window.h"
#include "dialogs/translation.h"
#include "tests/dialogs/modal.h"
#include "tests/window/window_fixture.h"
#include "window/coach_window.h"
#include "window/strategy_service.h"

namespace velkaro {
namespace {

using testing::OnModal;

// The four numbers are scaled and made whole one by one, as a control's place and size are. A
// right or bottom edge, being a sum of two of them, can therefore lie a pixel off from what
// scaling the edge itself would give.
QRect Scaled(const QRect& rect, int percent) {
    return {ScaledLength(rect.x(), percent), ScaledLength(rect.y(), percent), ScaledLength(rect.width(), percent),
            ScaledLength(rect.height(), percent)};
}

// The tests take a picture of the card at 100 % and compare each later zoom with that one, never
// with the step before, so rounding cannot add up unseen. What is shown is read from the window
// and what is stored is read from the file, because the two may differ.
class ZoomTest : public testing::WindowTest {
protected:
    // Reads the file anew on each call, so a test sees what is on disk now. A file that cannot be
    // opened gives an empty array, just as an empty file does.
    QByteArray Ini() {
        QFile file(IniPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The factor is a double such as 1.25. Adding a half before the cast rounds to the nearest
    // percent, so a product that lands a hair below 125 still gives 125 and not 124.
    int Zoom() { return static_cast<int>(window_->ZoomFactor() * 100 + 0.5); }
    // Every control of the card that is shown, by name, with its place.
    std::map<QString, QRect> CardGeometry() {
        // Controls that share an object name, the unnamed ones among them, take one entry, and the
        // last one found wins. Places are relative to each control's parent, so scaling them holds
        // at any depth of nesting.
        std::map<QString, QRect> controls;
        for (QWidget* child : window_->centralWidget()->findChildren<QWidget*>())
            if (child->isVisible()) controls[child->objectName()] = child->geometry();
        return controls;
    }
    // The card at `percent` is the card at 100 with every place and size scaled.
    void ExpectCardAt(int percent, const std::map<QString, QRect>& atActualSize, QSize clientAtActualSize) {
        EXPECT_EQ(window_->centralWidget()->size(), QSize(ScaledLength(clientAtActualSize.width(), percent),
                                                          ScaledLength(clientAtActualSize.height(), percent)));
        const std::map<QString, QRect> now = CardGeometry();
        // With equal sizes and every old name found below, the two sets of names are the same: no
        // control has appeared or vanished. A failed assertion leaves this helper but not the test
        // that called it.
        ASSERT_EQ(now.size(), atActualSize.size());
        for (const auto& [name, rect] : atActualSize) {
            const auto found = now.find(name);
            // Must be fatal, since the next line reads through the iterator.
            ASSERT_NE(found, now.end()) << name.toStdString();
            EXPECT_EQ(found->second, Scaled(rect, percent)) << name.toStdString() << " at " << percent;
        }
    }
    // Every caption fits its box also in bold, at the zoom shown.
    void ExpectCaptionsFit() {
        for (QLabel* label : window_->centralWidget()->findChildren<QLabel*>()) {
            // A copy, so making it bold measures the wider text without touching the label on the
            // card.
            QFont bold = label->font();
            bold.setBold(true);
            const QFontMetrics metrics(bold);
            // Two pixels must stay free beside the bold text. Hidden labels are measured too, as
            // findChildren does not look at visibility.
            EXPECT_LE(metrics.horizontalAdvance(label->text()) + 2, label->width())
                << label->objectName().toStdString() << " \"" << label->text().toStdString() << "\" at " << Zoom();
            EXPECT_LE(metrics.height(), label->height()) << label->objectName().toStdString() << " at " << Zoom();
            // A caption may not be made to fit by shrinking its own font: all labels keep the
            // pixel size of the window.
            EXPECT_EQ(label->font().pixelSize(), window_->font().pixelSize()) << label->objectName().toStdString();
        }
        const QFontMetrics button(ThrowButton()->font());
        EXPECT_LE(button.horizontalAdvance(ThrowButton()->text()) + 8, ThrowButton()->width()) << Zoom();
    }
    void ZoomIn() { Key(Qt::Key_Plus, Qt::ControlModifier); }
    void ZoomOut() { Key(Qt::Key_Minus, Qt::ControlModifier); }
    void ActualSize() { Key(Qt::Key_0, Qt::ControlModifier); }
    // Looks a screen up by its name. If there is none, the test is marked as failed, but the
    // primary screen is returned so that callers can use the pointer at once.
    QScreen* Screen(const char* name) {
        for (QScreen* screen : QGuiApplication::screens())
            if (screen->name() == QLatin1String(name)) return screen;
        ADD_FAILURE() << "no screen " << name;
        return QGuiApplication::primaryScreen();
    }
    // Needs a window that has been shown, since before that there may be no window handle. The
    // events are processed here so that the window has reacted to its new screen when the caller
    // looks at it.
    void MoveTo(const char* screen) {
        window_->windowHandle()->setScreen(Screen(screen));
        QCoreApplication::processEvents();
    }
    // The window's frame lies within the part of its screen that windows may take.
    void ExpectOnScreen() {
        // Position counts as well as size: a window small enough for the screen still fails if it
        // hangs over an edge. The frame includes the title bar, which the client size leaves out.
        EXPECT_TRUE(window_->screen()->availableGeometry().contains(window_->frameGeometry()))
            << "frame " << window_->frameGeometry().width() << " x " << window_->frameGeometry().height() << " at "
            << Zoom();
    }
};

TEST_F(ZoomTest, TheKeysStepThroughTheZoomAndActualSizeGivesBackTheCardExactly) {
    Start("[Settings]\nRules=0\n");
    ThrowWith("33561");
    Click(Die(1));  // a held die must stay held, in its larger picture too
    QApplication::processEvents();
    // The reference for every step below. It is taken after the events are processed, so the throw
    // and the held die are already in the picture.
    const std::map<QString, QRect> card = CardGeometry();
    const QSize client = window_->centralWidget()->size();
    ASSERT_EQ(client, QSize(168, 442));
    const QImage before = window_->grab().toImage();
    const int fontAtActualSize = window_->font().pixelSize();
    // Connected after the start, so the count begins at zero whatever the window signalled while
    // it was set up.
    QSignalSpy changes(window_.get(), &TForm1::ZoomChanged);

    // Each row gives the zoom expected after its key. The two rows at the ends of the range, 200
    // and 100, check that a further step leaves the zoom as it was.
    const struct {
        const char* step;
        std::function<void()> press;
        int zoom;
    } steps[] = {
        {"Ctrl++", [this] { ZoomIn(); }, 125},
        {"Ctrl++", [this] { ZoomIn(); }, 150},
        {"Ctrl++", [this] { ZoomIn(); }, 200},
        {"Ctrl++ at the largest step", [this] { ZoomIn(); }, 200},
        {"Ctrl+-", [this] { ZoomOut(); }, 150},
        {"Ctrl+= as Ctrl++", [this] { Key(Qt::Key_Equal, Qt::ControlModifier); }, 200},
        {"Ctrl+0", [this] { ActualSize(); }, 100},
        {"Ctrl+- at the card's own size", [this] { ZoomOut(); }, 100},
        {"Ctrl++ on the keypad", [this] { Key(Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier); }, 125},
        {"Ctrl+- on the keypad", [this] { Key(Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier); }, 100},
    };
    int previous = 100;
    // Grows only when a row changes the zoom. Of the ten rows two are refused, so the count runs
    // 1, 2, 3, 3, 4, 5, 6, 6, 7, 8.
    int expectedSignals = 0;
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        s.press();
        QApplication::processEvents();
        EXPECT_EQ(Zoom(), s.zoom);
        ExpectCardAt(s.zoom, card, client);
        ExpectCaptionsFit();
        ExpectOnScreen();
        EXPECT_TRUE(Ini().contains("Zoom=" + QByteArray::number(s.zoom))) << Ini().toStdString();
        if (s.zoom > 100) {
            EXPECT_GT(window_->font().pixelSize(), fontAtActualSize);
        }
        // The three items follow the range: at 100 just Zoom In is enabled, at 200 just the other
        // two, and between them all three.
        EXPECT_EQ(Item(QStringLiteral("ZoomIn"))->isEnabled(), s.zoom < 200);
        EXPECT_EQ(Item(QStringLiteral("ZoomOut"))->isEnabled(), s.zoom > 100);
        EXPECT_EQ(Item(QStringLiteral("ActualSize"))->isEnabled(), s.zoom > 100);
        // The plain tooltip is the caption without its mnemonic mark. Any other text here would be
        // a reason for refusing a step, and on this screen every step of this card fits.
        EXPECT_TRUE(Item(QStringLiteral("ZoomIn"))->toolTip() == Item(QStringLiteral("ZoomIn"))->text().remove('&'))
            << "a tooltip while the card fits: " << Item(QStringLiteral("ZoomIn"))->toolTip().toStdString();
        // Past the card's own size a die is drawn from its twice-size picture, of the same face.
        const QPixmap& held = Die(1)->Picture();
        // The pixel ratio tells which of the two pictures is in use, which the size on the card
        // alone would not.
        EXPECT_EQ(held.devicePixelRatio(), s.zoom > 100 ? 2 : 1);
        EXPECT_EQ(held.toImage(), LoadDicePicture(DiceFaceIndex(3, true, RuleSet::Swedish), s.zoom / 100.0).toImage());
        if (s.zoom != previous) ++expectedSignals;
        EXPECT_EQ(changes.count(), expectedSignals);
        // Keeps last() off an empty list when the first signal is missing; the count above has
        // then already failed.
        if (!changes.isEmpty()) {
            // Exact comparison of doubles is fine here: 1, 1.25, 1.5 and 2 all have exact binary
            // forms.
            EXPECT_EQ(changes.last().at(0).toDouble(), s.zoom / 100.0);
        }
        previous = s.zoom;
    }
    // Compares the whole window pixel by pixel, so it also catches what the checks of places and
    // fonts do not cover.
    EXPECT_EQ(window_->grab().toImage(), before) << "the card at its own size looks different after a zoom";
    EXPECT_TRUE(window_->State().Held[1]);
    EXPECT_EQ(window_->State().Dice[1], 3);
}

TEST_F(ZoomTest, TheItemsAreTheLastOfTheOptionsMenuAndWork) {
    Start();
    auto* options = window_->menuBar()->findChild<QMenu*>(QStringLiteral("Regler"));
    ASSERT_NE(options, nullptr);
    // Menu order, separators included, which is why the checks below can count back from the end.
    // The size check must come first, as they reach five places back.
    const QList<QAction*> items = options->actions();
    // Settings, a separator, then the three items.
    ASSERT_GE(items.size(), 5);
    EXPECT_EQ(items[items.size() - 5]->objectName(), QStringLiteral("Settings"));
    EXPECT_TRUE(items[items.size() - 4]->isSeparator());
    const struct {
        const char* name;
        const char* caption;
        QKeySequence shortcut;
    } expected[] = {
        {"ZoomIn", "Zoom &In", QKeySequence(Qt::CTRL | Qt::Key_Plus)},
        {"ZoomOut", "&Zoom Out", QKeySequence(Qt::CTRL | Qt::Key_Minus)},
        {"ActualSize", "&Actual Size", QKeySequence(Qt::CTRL | Qt::Key_0)},
    };
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        // The last three actions are at size - 3 + i for i from 0 to 2. The cast keeps the sum
        // signed, like the size of the list.
        QAction* item = items[items.size() - 3 + static_cast<qsizetype>(i)];
        EXPECT_EQ(item->objectName(), QLatin1String(expected[i].name));
        EXPECT_EQ(item->text(), QLatin1String(expected[i].caption));
        EXPECT_EQ(item->shortcut(), expected[i].shortcut) << expected[i].name;
    }
    // A QMenu shows no tooltips unless told to, and the reason for a greyed Zoom In is given in
    // one.
    EXPECT_TRUE(options->toolTipsVisible());

    Item(QStringLiteral("ZoomIn"))->trigger();
    EXPECT_EQ(Zoom(), 125);
    Item(QStringLiteral("ZoomIn"))->trigger();
    Item(QStringLiteral("ZoomOut"))->trigger();
    EXPECT_EQ(Zoom(), 125);
    Item(QStringLiteral("ActualSize"))->trigger();
    EXPECT_EQ(Zoom(), 100);
    // This card is 402 high, as with Rules=1 in the tests below; Rules=0 gives 442 and Rules=3
    // gives 542.
    EXPECT_EQ(window_->centralWidget()->size(), QSize(168, 402));
}

TEST_F(ZoomTest, AZoomThatCannotBeStoredIsReportedAndStillShown) {
    // A regular file where the configuration's directory should be: no write can succeed.
    QFile blocker(dir_.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    StartAt(dir_.filePath(QStringLiteral("blocker/Velkaro.ini")));
    QString text;
    // Set before the trigger, because the box comes up while the trigger runs and the text is
    // checked as soon as it returns.
    testing::OnNextMessageBox([&](QMessageBox* box) { text = box->text(); });
    Item(QStringLiteral("ZoomIn"))->trigger();
    EXPECT_TRUE(text.startsWith(QStringLiteral("Unable to write to"))) << text.toStdString();
    EXPECT_EQ(Zoom(), 125);
    // The choice in memory moves on with the zoom shown even though the write failed.
    EXPECT_EQ(window_->Settings().Zoom, 125);
}

TEST_F(ZoomTest, TheStoredZoomIsTakenAtStartUpAndNothingIsWritten) {
    // 137 lies between two steps and becomes 125. A number beyond the last step is not cut down to
    // 200: 250 gives 100, just as text that is no number does.
    const struct {
        const char* stored;
        int shown;
    } cases[] = {{"150", 150}, {"137", 125}, {"200", 200}, {"250", 100}, {"abc", 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        const QByteArray ini = QByteArray("[Settings]\nRules=1\nZoom=") + c.stored + "\n";
        Start(ini);
        EXPECT_EQ(Zoom(), c.shown);
        EXPECT_EQ(window_->centralWidget()->size(), QSize(ScaledLength(168, c.shown), ScaledLength(402, c.shown)));
        ExpectOnScreen();
        ExpectCaptionsFit();
        // Byte for byte, so the 125 shown for a stored 137 must not be written back in its place.
        EXPECT_EQ(Ini(), ini);
        window_.reset();
    }
}

TEST_F(ZoomTest, ACardTooTallForTheChosenZoomIsDrawnAtTheLargestThatFits) {
    // Maxi, the tallest card, needs 1084 pixels for its client area alone at 200 %.
    Start("[Settings]\nRules=3\nZoom=200\n");
    // Maxi is 542 high at 100, so 150 needs 813 of the 1024 pixels and leaves room for the frame.
    EXPECT_EQ(Zoom(), 150);
    ExpectOnScreen();
    QAction* in = Item(QStringLiteral("ZoomIn"));
    EXPECT_FALSE(in->isEnabled());
    // The text names both zooms, since here the chosen one (200) is not the one shown (150).
    EXPECT_EQ(in->toolTip(), QStringLiteral("The card is shown at 150%: at 200% it would not fit the screen."));
    EXPECT_TRUE(Item(QStringLiteral("ZoomOut"))->isEnabled());

    // The choice stays 200: a shorter card takes it, Maxi again steps down.
    QSignalSpy changes(window_.get(), &TForm1::ZoomChanged);
    SwitchTo(RuleSet::American);
    EXPECT_EQ(Zoom(), 200);
    EXPECT_EQ(window_->centralWidget()->size(), QSize(336, 804));
    ExpectOnScreen();
    // Greyed for another reason than before: 200 is the last step. The tooltip is therefore the
    // plain caption again.
    EXPECT_FALSE(in->isEnabled());
    EXPECT_EQ(in->toolTip(), in->text().remove('&'));
    SwitchTo(RuleSet::Maxi);
    EXPECT_EQ(Zoom(), 150);
    // One signal for 150 to 200 and one for 200 back to 150: a change of rules signals when it
    // alters the zoom shown.
    EXPECT_EQ(changes.count(), 2);
    EXPECT_TRUE(Ini().contains("Zoom=200")) << "the choice is kept";

    // Zoom Out goes one step below what is shown.
    Item(QStringLiteral("ZoomOut"))->trigger();
    // Counted from the 150 on the screen. One step down from the stored 200 would be 150, and the
    // user would see nothing happen.
    EXPECT_EQ(Zoom(), 125);
    EXPECT_TRUE(Ini().contains("Zoom=125"));
    EXPECT_TRUE(in->isEnabled());
    EXPECT_EQ(in->toolTip(), in->text().remove('&'));
}

TEST_F(ZoomTest, AStepThatWouldNotFitIsRefusedByItsKeyAndGreyedInTheMenu) {
    Start("[Settings]\nRules=3\n");
    ZoomIn();
    ZoomIn();
    ASSERT_EQ(Zoom(), 150);
    ZoomIn();
    EXPECT_EQ(Zoom(), 150);
    // A refused step does not become the choice, unlike a 200 already in the file, which is kept
    // while 150 is shown.
    EXPECT_TRUE(Ini().contains("Zoom=150"));
    QAction* in = Item(QStringLiteral("ZoomIn"));
    EXPECT_FALSE(in->isEnabled());
    // Choice and shown zoom are both 150 here, so the text speaks of the next step instead of a
    // choice that had to give way.
    EXPECT_EQ(in->toolTip(), QStringLiteral("At 200% the card would not fit the screen."));
    // The first window must be gone before the file is rewritten for the second. The item's
    // pointer is fetched again from the new window before its next use.
    window_.reset();

    // Started at its own size on the small screen, where Maxi does not fit even so: the menu,
    // once opened, says why Zoom In is greyed, and its key does nothing.
    const QByteArray ini = "[Settings]\nRules=3\n";
    QFile file(IniPath());
    // Truncating drops the Zoom=150 left by the first half, so the second window starts with no
    // stored zoom.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(ini);
    file.close();
    // Built by hand and not through Start, so that its screen can be set before it is first shown.
    window_ = std::make_unique<TForm1>(std::make_unique<testing::ScriptedRandom>(), IniPath());
    window_->setScreen(Screen("small"));
    window_->move(Screen("small")->geometry().topLeft());
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    ASSERT_EQ(window_->screen()->name(), QStringLiteral("small"));
    auto* options = window_->menuBar()->findChild<QMenu*>(QStringLiteral("Regler"));
    // popup returns at once, where exec would hold the test until the menu closed; hence the wait
    // for it to be visible.
    options->popup(window_->mapToGlobal(QPoint(0, 0)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return options->isVisible(); }, 60'000));
    in = Item(QStringLiteral("ZoomIn"));
    EXPECT_FALSE(in->isEnabled());
    EXPECT_EQ(in->toolTip(), QStringLiteral("At 125% the card would not fit the screen."));
    // An open menu takes the keyboard, so it has to close before the key below can reach the
    // window.
    options->hide();
    ZoomIn();
    EXPECT_EQ(Zoom(), 100);
    // The refused key writes nothing at all: the file does not even gain a Zoom entry.
    EXPECT_EQ(Ini(), ini);
}

TEST_F(ZoomTest, OnASmallScreenTheWindowsOwnSizeIsTheLeast) {
    Start("[Settings]\nRules=0\nZoom=150\n");
    EXPECT_EQ(Zoom(), 150);
    const QSize large = window_->centralWidget()->size();

    // 800 × 500, as a screen of 1600 × 1000 at twice the scale gives it.
    MoveTo("small");
    ASSERT_EQ(window_->screen()->name(), QStringLiteral("small"));
    // At 125 this card would need over 552 pixels of the 500, so the zoom drops past that step to
    // 100.
    EXPECT_EQ(Zoom(), 100);
    EXPECT_EQ(window_->centralWidget()->size(), QSize(168, 442));
    QAction* in = Item(QStringLiteral("ZoomIn"));
    EXPECT_FALSE(in->isEnabled());
    EXPECT_EQ(in->toolTip(), QStringLiteral("The card is shown at 100%: at 150% it would not fit the screen."));
    ExpectCaptionsFit();

    // Maxi runs off this screen even at its own size, and is drawn at it.
    SwitchTo(RuleSet::Maxi);
    // 542 pixels are more than the screen's 500, yet the zoom does not go below 100.
    EXPECT_EQ(Zoom(), 100);
    EXPECT_EQ(window_->centralWidget()->size(), QSize(168, 542));
    // Actual Size takes back the choice the screen could not show.
    EXPECT_TRUE(Item(QStringLiteral("ActualSize"))->isEnabled());
    // The zoom shown stays 100; what changes is the choice, from 150 to 100. That greys the item
    // and turns the Zoom In tooltip to the next step, 125.
    ActualSize();
    EXPECT_TRUE(Ini().contains("Zoom=100"));
    EXPECT_FALSE(Item(QStringLiteral("ActualSize"))->isEnabled());
    EXPECT_EQ(in->toolTip(), QStringLiteral("At 125% the card would not fit the screen."));

    // Back on the desktop, the stored choice (now 100) applies; a new choice grows the card again.
    SwitchTo(RuleSet::Swedish);
    MoveTo("desktop");
    EXPECT_EQ(Zoom(), 100);
    // Two steps, to 125 and 150, must give the very size the window had before it was moved.
    ZoomIn();
    ZoomIn();
    EXPECT_EQ(window_->centralWidget()->size(), large);
}

TEST_F(ZoomTest, ThePlayersWindowGrowsWithTheCardAndStaysBesideIt) {
    Start("[Settings]\nRules=1\n");
    // Registered before the trigger, since the modal dialog runs inside it and control would not
    // come back to click anything.
    OnModal<TPlayerSettings>([](TPlayerSettings* dialog) {
        dialog->findChild<QRadioButton*>(QStringLiteral("RadioButton3"))->click();
        dialog->findChild<QPushButton*>(QStringLiteral("OK"))->click();
    });
    Item(QStringLiteral("PlayerSettings"))->trigger();
    auto* players = window_->findChild<TPlayers*>();
    ASSERT_NE(players, nullptr);
    ASSERT_TRUE(players->isVisible());
    const QSize size = players->size();
    // Three rows of 18 and 21 more make the box, 75 high; with 5 below it the window is 80.
    EXPECT_EQ(size, QSize(236, 18 * 3 + 21 + 5));
    std::map<QString, QRect> rows;
    for (QLabel* label : players->findChildren<QLabel*>())
        if (label->isVisible()) rows[label->objectName()] = label->geometry();
    const QFont font = players->Namn1->font();

    // Up through the steps, then back to 100 in one go, so the last round compares with the
    // starting size.
    for (int zoom : {125, 150, 200, 100}) {
        SCOPED_TRACE(zoom);
        // By the menu items: the players' window may have the keyboard.
        Item(zoom == 100 ? QStringLiteral("ActualSize") : QStringLiteral("ZoomIn"))->trigger();
        ASSERT_EQ(Zoom(), zoom);
        // Box and margin are scaled apart. At 150 they come to 112.5 and 7.5, each made whole by
        // itself, so their sum need not be the 120 that scaling 80 would give.
        EXPECT_EQ(players->size(),
                  QSize(ScaledLength(236, zoom), ScaledLength(18 * 3 + 21, zoom) + ScaledLength(5, zoom)));
        EXPECT_EQ(players->PlayersBox->geometry(),
                  QRect(ScaledLength(5, zoom), 0, ScaledLength(225, zoom), ScaledLength(18 * 3 + 21, zoom)));
        for (const auto& [name, rect] : rows) {
            auto* label = players->findChild<QLabel*>(name);
            // The rows may stand lower by the box's title, as at the window's own size.
            EXPECT_EQ(label->width(), ScaledLength(rect.width(), zoom)) << name.toStdString();
            EXPECT_LE(QFontMetrics(label->font()).height(), label->height() + 2) << name.toStdString();
        }
        EXPECT_TRUE(players->Namn1->font().bold()) << "the player to throw stays bold";
        EXPECT_FALSE(players->Namn2->font().bold());
        if (zoom > 100) {
            // QFontInfo gives the pixel size really used, even for a font whose size was set in
            // points.
            EXPECT_GT(QFontInfo(players->Namn1->font()).pixelSize(), QFontInfo(font).pixelSize());
        }
        EXPECT_FALSE(players->frameGeometry().intersects(window_->frameGeometry())) << "over the card";
    }
    for (const auto& [name, rect] : rows)
        EXPECT_EQ(players->findChild<QLabel*>(name)->geometry(), rect) << name.toStdString();
    // At 100 again the font must equal the copy taken at the start, not merely have its size.
    EXPECT_EQ(players->Namn1->font(), font);
}

// The coach takes the card's zoom (its font, spacing and dice) where it has room beside the card,
// and steps down where it has not; back at 100 % it is as it was.
TEST_F(ZoomTest, TheCoachGrowsWithTheCardAsFarAsItHasRoomBesideIt) {
    Start("[Settings]\nRules=1\nSound=0\nCoach=1\n");
    // The coach's window may come some time after the start, so the test polls for it. The same
    // goes for the strategy table, which must be ready before the throw.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window_->findChild<CoachWindow*>() != nullptr; }, 60'000));
    CoachWindow* coach = window_->findChild<CoachWindow*>();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window_->Strategy().TableReady(RuleSet::American); }, 120'000));
    ThrowWith("66612");
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return coach->findChild<QLabel*>(QStringLiteral("CoachDie1"))->isVisible(); }, 60'000));
    // Size, picture and font are recorded with the advice for this throw on show, so the
    // comparison at the end has the same content.
    const QSize size = coach->size();
    const QImage before = coach->grab().toImage();
    const int pixels = coach->font().pixelSize();
    const auto die = [coach](int i) { return coach->findChild<QLabel*>(QStringLiteral("CoachDie%1").arg(i)); };

    for (int zoom : {125, 150, 200}) {
        SCOPED_TRACE(zoom);
        ZoomIn();
        QApplication::processEvents();
        ASSERT_EQ(Zoom(), zoom);
        const QRect screen = coach->screen()->availableGeometry();
        EXPECT_TRUE(screen.contains(coach->frameGeometry())) << "the coach runs off the screen";
        EXPECT_FALSE(coach->frameGeometry().intersects(window_->frameGeometry())) << "the coach covers the card";
        EXPECT_GT(coach->font().pixelSize(), pixels);
        // The coach's zoom may stay behind the card's where room is short, but may not pass it.
        EXPECT_LE(coach->font().pixelSize(), window_->font().pixelSize());
        for (QLabel* label : coach->findChildren<QLabel*>())
            EXPECT_EQ(label->font().pixelSize(), coach->font().pixelSize()) << label->objectName().toStdString();
        EXPECT_TRUE(coach->findChild<QLabel*>(QStringLiteral("CoachBest"))->font().bold());
        // Its dice are the twice-size pictures, at the coach's own zoom.
        const int side = die(1)->width();
        EXPECT_GT(side, 26);
        EXPECT_EQ(die(1)->pixmap().devicePixelRatio(), 2);
        // The coach's zoom is read back from a die, 26 wide at 100. At 125 a die is 33 wide, which
        // gives 127 %, and the margin of 8 then comes to 10, as it does at 125.
        const double factor = side / 26.0;
        EXPECT_EQ(coach->layout()->contentsMargins().left(), ScaledLength(8, static_cast<int>(factor * 100 + 0.5)));
        // Only at this step is the coach required to match the card; at the larger ones the bounds
        // above are enough.
        if (zoom == 125) {
            EXPECT_EQ(coach->font(), window_->font()) << "room beside the card, and the coach's zoom is the card's";
            EXPECT_EQ(side, 33);
        }
    }
    // The zoom keys work from the coach's window as F4 does.
    coach->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(coach));
    // Sent to the coach, yet it must bring the card back to 100 too, and the coach with it.
    QTest::keyClick(coach, Qt::Key_0, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(Zoom(), 100);
    EXPECT_EQ(coach->size(), size);
    EXPECT_EQ(die(1)->size(), QSize(26, 26));
    EXPECT_EQ(coach->grab().toImage(), before) << "the coach at 100 % looks different after a zoom";
}

// The card in Swedish and German at every step: the captions and the button still fit.
class TranslatedZoomTest : public ZoomTest, public ::testing::WithParamInterface<const char*> {
protected:
    // The translation is in place before the test starts its window, so the captions are made in
    // the language under test.
    void SetUp() override {
        ZoomTest::SetUp();
        translation_ = std::make_unique<Translation>(QLocale(QLatin1String(GetParam())));
    }
    // The window goes before the translation it was built with. Left to the destructors the order
    // would be reversed, as members of a derived class are destroyed before those of its base.
    void TearDown() override {
        window_.reset();
        translation_.reset();
    }
    std::unique_ptr<Translation> translation_;
};

TEST_P(TranslatedZoomTest, EveryCaptionFitsAtEveryStep) {
    for (RuleSet rules : {RuleSet::Swedish, RuleSet::Triple}) {
        Start(QByteArray("[Settings]\nRules=") + QByteArray::number(static_cast<int>(rules)) + "\n");
        for (int step : kZoomSteps) {
            SCOPED_TRACE(step);
            while (Zoom() < step) ZoomIn();
            // Stops the test if a step was jumped over, since the loop above ends at any zoom not
            // below the one wanted.
            ASSERT_EQ(Zoom(), step);
            ExpectCaptionsFit();
            // The font steps down for long words no further than at the card's own size.
            EXPECT_GE(window_->font().pixelSize(), 10 * step / 100);
        }
        window_.reset();
    }
}

// Each value is the locale name that SetUp reads through GetParam, so the whole test runs once per
// language.
INSTANTIATE_TEST_SUITE_P(Languages, TranslatedZoomTest, ::testing::Values("en", "sv", "de"));

}  // namespace
}  // namespace velkaro
