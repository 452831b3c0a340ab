// Where the game's windows stand with six players of every rule set, the coach, the Score Sheet
// and the standings shown, on screens of 800 × 600, 1024 × 768 and 1920 × 1080
// (three_screens.json): each one inside the screen's available area, and off the card and the
// others where there is room.

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

#include "dialogs/players_set.h"
#include "dialogs/players_window.h"
#include "tests/dialogs/modal.h"
#include "tests/game/fakes.h"
#include "tests/window/manual_step_timer.h"
#include "window/coach_window.h"
#include "window/score_sheet_window.h"
#include "window/strategy_service.h"
#include "window/yatzy.h"

namespace velkaro {
namespace {

constexpr int kWait = 60'000;

std::string Show(const QRect& r) {
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
           std::to_string(r.height());
}

QScreen* ScreenNamed(const std::string& name) {
    for (QScreen* screen : QGuiApplication::screens())
        if (screen->name() == QString::fromStdString(name)) return screen;
    return nullptr;
}

struct Case {
    const char* screen;
    RuleSet rules;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.screen << ", " << InfoOf(c.rules).menuItem; }

class PlacementOnScreens : public ::testing::TestWithParam<Case> {
protected:
    void TearDown() override { window_.reset(); }

    // The window on the case's screen with six players, the Score Sheet, the coach and the
    // standings shown; the coach's table is held back (it shows its progress), as no test here
    // plays.
    void Start() {
        ASSERT_TRUE(dir_.isValid());
        QScreen* screen = ScreenNamed(GetParam().screen);
        ASSERT_NE(screen, nullptr) << GetParam().screen;
        const QString ini = dir_.filePath(QStringLiteral("Velkaro.ini"));
        QFile file(ini);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("[Settings]\nRules=%1\nSound=0\nScoreSheet=1\nCoach=0\n")
                       .arg(static_cast<int>(GetParam().rules))
                       .toLatin1());
        file.close();
        window_ = std::make_unique<TForm1>(std::make_unique<testing::ScriptedRandom>(), ini);
        window_->SetComputerTimer(std::make_unique<testing::ManualStepTimer>());
        window_->Strategy().SetPreparer(
            [](strategy::Engine&, RuleSet, const strategy::ProgressFn&, std::stop_token stop) {
                std::mutex mutex;
                std::condition_variable_any held;
                std::unique_lock lock(mutex);
                held.wait(lock, stop, [] { return false; });
                return false;
            });
        window_->setScreen(screen);
        window_->move(screen->geometry().topLeft());
        window_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get(), kWait));
        ASSERT_EQ(window_->screen(), screen);
        testing::OnModal<TPlayerSettings>([](TPlayerSettings* dialog) {
            dialog->findChild<QRadioButton*>(QStringLiteral("RadioButton6"))->click();
            dialog->findChild<QPushButton*>(QStringLiteral("OK"))->click();
        });
        window_->findChild<QAction*>(QStringLiteral("PlayerSettings"))->trigger();
        window_->findChild<QAction*>(QStringLiteral("Coach"))->trigger();
        window_->findChild<QAction*>(QStringLiteral("Standings"))->trigger();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                auto* sheet = window_->findChild<ScoreSheetWindow*>();
                auto* coach = window_->findChild<CoachWindow*>();
                return sheet != nullptr && sheet->isVisible() && coach != nullptr && coach->isVisible();
            },
            kWait));
        // The windows settle: each one is placed again (queued) as the others appear.
        for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
    }

    std::unique_ptr<TForm1> window_;
    QTemporaryDir dir_;
};

TEST_P(PlacementOnScreens, EveryWindowOnTheScreenAndOffTheCardAndTheOthersWhereThereIsRoom) {
    Start();
    const QRect available = window_->screen()->availableGeometry();
    const QRect card = window_->frameGeometry();
    EXPECT_TRUE(available.contains(card)) << "the card at " << Show(card);
    std::vector<std::pair<QString, QRect>> windows;
    for (QWidget* child : window_->findChildren<QWidget*>())
        if (child->isWindow() && child->isVisible()) windows.emplace_back(child->objectName(), child->frameGeometry());
    ASSERT_GE(windows.size(), 4u) << "the players' window, the Score Sheet, the coach and the standings";
    const bool large = available.width() >= 1920;
    for (std::size_t i = 0; i < windows.size(); ++i) {
        const auto& [name, frame] = windows[i];
        SCOPED_TRACE(name.toStdString() + " at " + Show(frame) + ", the card at " + Show(card));
        EXPECT_TRUE(available.contains(frame)) << "off the screen " << Show(available);
        // Where a side of the card, or the room below or above it, holds the window, it is off the card.
        const bool room =
            std::max(available.right() - card.right(), card.left() - available.left()) - 8 >= frame.width() ||
            std::max(available.bottom() - card.bottom(), card.top() - available.top()) - 8 >= frame.height();
        if (room) {
            EXPECT_FALSE(frame.intersects(card)) << "over the card";
        }
        if (large) {
            for (std::size_t j = i + 1; j < windows.size(); ++j)
                EXPECT_FALSE(frame.intersects(windows[j].second))
                    << "over " << windows[j].first.toStdString() << " at " << Show(windows[j].second);
        }
    }
}

// A window the player has moved stays there: hidden and shown again, and when the card changes
// size under it; a window the program placed comes back to the same place.
class MovedByThePlayer : public PlacementOnScreens {};

TEST_P(MovedByThePlayer, StaysWhereThePlayerPutItFromOneOpeningToTheNext) {
    Start();
    auto* sheet = window_->findChild<ScoreSheetWindow*>();
    auto* coach = window_->findChild<CoachWindow*>();
    QAction* sheetItem = window_->findChild<QAction*>(QStringLiteral("ScoreSheet"));
    QAction* coachItem = window_->findChild<QAction*>(QStringLiteral("Coach"));
    const QPoint coachPlaced = coach->frameGeometry().topLeft();
    const QRect available = window_->screen()->availableGeometry();
    // Low on the screen's left, clear of where the others stand.
    const QPoint put(available.left() + 10, available.bottom() - sheet->frameGeometry().height() - 10);
    sheet->move(put);  // as the window manager moves it for the player
    for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(sheet->frameGeometry().topLeft(), put) << "moved back at once";

    sheetItem->trigger();
    coachItem->trigger();
    ASSERT_FALSE(sheet->isVisible());
    ASSERT_FALSE(coach->isVisible());
    sheetItem->trigger();
    coachItem->trigger();
    for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(sheet->frameGeometry().topLeft(), put) << "the sheet forgot where the player put it";
    EXPECT_EQ(coach->frameGeometry().topLeft(), coachPlaced) << "the coach opened elsewhere";

    // Another rule set: the card and the sheet change size, and the sheet stays where it was put,
    // raised only as far as its new height needs to stay on the screen.
    window_->findChild<QAction*>(QString::fromUtf8(InfoOf(RuleSet::Triple).menuItem.data()))->trigger();
    for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
    const QRect frame = sheet->frameGeometry();
    EXPECT_EQ(frame.topLeft(), QPoint(put.x(), std::min(put.y(), available.bottom() + 1 - frame.height())));
    EXPECT_TRUE(available.contains(frame));
}

INSTANTIATE_TEST_SUITE_P(Desktop, MovedByThePlayer, ::testing::Values(Case{"1920x1080", RuleSet::American}),
                         [](const ::testing::TestParamInfo<Case>&) { return std::string("American"); });

std::vector<Case> AllCases() {
    std::vector<Case> cases;
    for (const char* screen : {"800x600", "1024x768", "1920x1080"})
        for (RuleSet rules : {RuleSet::Swedish, RuleSet::American, RuleSet::Kismet, RuleSet::Maxi, RuleSet::Triple})
            cases.push_back({screen, rules});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(SixPlayers, PlacementOnScreens, ::testing::ValuesIn(AllCases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             std::string name = std::string("Screen") + info.param.screen + "_" +
                                                std::string(InfoOf(info.param.rules).menuItem);
                             for (char& c : name)
                                 if (c == 'x') c = '_';
                             return name;
                         });

}  // namespace
}  // namespace velkaro
