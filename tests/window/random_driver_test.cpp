// The real window driven at random, for the sanitizers to watch: a few thousand clicks and keys
// across the card, the dice, the Throw button, every menu item and every dialog, seeded and bounded
// in time. A timer answers whatever modal dialog or message box comes up, after a few random
// clicks and keys inside it, so that every dialog's own handlers run too.
//
// The window keeps game records, over a copy of a file of four real games, so that Statistics,
// Review and Play Online have something to show; they are opened every so often whatever the
// dice say. The program's resident memory stays under a bound all the way: a window that re-draws,
// re-starts or re-makes something each time a worker reports runs away within seconds.
//
// VELKARO_DRIVER_SEED and VELKARO_DRIVER_STEPS change the seed (default 20261222) and the number
// of steps (default 3000); the run stops early after 60 seconds on a slow machine.

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <set>
#include <vector>

#include "tests/support/prepared_tables.h"
#include "tests/window/resident_memory.h"
#include "tests/window/window_fixture.h"
#include "window/skill_filler.h"
#include "window/statistics_loader.h"

namespace velkaro::testing {
namespace {

int EnvironmentNumber(const char* name, int otherwise) {
    const QByteArray value = qgetenv(name);
    bool ok = false;
    const int number = value.toInt(&ok);
    return ok ? number : otherwise;
}

template <typename T>
std::vector<T*> Visible(const QWidget* parent) {
    std::vector<T*> found;
    for (T* child : parent->findChildren<T*>()) {
        if (child->isVisible() && child->isEnabled()) found.push_back(child);
    }
    return found;
}

class RandomDriverTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // The tables of the rule sets the window starts with and the first row of the statistics:
        // a driver that waited for their computation would step through nothing meanwhile.
        UsePreparedTable(RuleSet::American);
        UsePreparedTable(RuleSet::Swedish);
        ASSERT_TRUE(QDir().mkpath(dir_.filePath(QStringLiteral("data"))));
        recordsPath_ = dir_.filePath(QStringLiteral("data/games.sqlite"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(VELKARO_WINDOW_TEST_DATA "/statistics-runaway.sqlite"), recordsPath_));
        ASSERT_TRUE(QFile::setPermissions(recordsPath_, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    }

    // Opens, in turn, the statistics, a review (of the last game, else of the game chosen in the
    // statistics) and Play Online, as their menu items and buttons do.
    void OpenRecordsOrOnline(int turn) {
        switch (turn % 3) {
            case 0:
                Item(QStringLiteral("Statistics"))->trigger();
                // The skill worker the statistics start runs to its end, and stays ended.
                EXPECT_TRUE(QTest::qWaitFor(
                    [this] {
                        const SkillFiller* skill = window_->StatisticsWindow().Skill();
                        return skill == nullptr || !skill->Running() || OverResidentBound();
                    },
                    60'000))
                    << "the skill worker never ended";
                if (StatisticsView* view = window_->StatisticsWindow().View(); view && view->Dialog()->isVisible())
                    reachedStatistics_ = true;
                break;
            case 1:
                if (QAction* last = Item(QStringLiteral("ReviewLast")); last->isEnabled()) {
                    last->trigger();
                } else if (StatisticsView* view = window_->StatisticsWindow().View();
                           view && view->Dialog()->isVisible()) {
                    auto* review = view->Dialog()->findChild<QPushButton*>(QStringLiteral("ReviewButton"));
                    if (review != nullptr && review->isEnabled()) ClickAt(review);
                }
                if (window_->findChild<QDialog*>(QStringLiteral("Review")) != nullptr) reachedReview_ = true;
                break;
            default:
                if (QAction* online = Item(QStringLiteral("PlayOnline")); online->isEnabled()) {
                    online->trigger();
                    reachedOnline_ = true;
                }
                break;
        }
    }

    bool reachedStatistics_ = false;
    bool reachedReview_ = false;
    bool reachedOnline_ = false;
    std::mt19937 random_{static_cast<std::mt19937::result_type>(EnvironmentNumber("VELKARO_DRIVER_SEED", 20261222))};
    int modalsAnswered_ = 0;
    int stepsInModals_ = 0;
    QWidget* lastModal_ = nullptr;
    bool stepping_ = false;  // a step in a modal widget is posted
    int stepsInThisModal_ = 0;
    std::set<QString> modalsSeen_;  // by object name, or class for Qt's own

    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
    template <typename T>
    T* Pick(const std::vector<T*>& from) {
        return from.empty() ? nullptr : from[static_cast<std::size_t>(Below(static_cast<int>(from.size())))];
    }

    static void ClickAt(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center()); }

    void RandomKey(QWidget* target) {
        static const int keys[] = {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape, Qt::Key_Tab,    Qt::Key_Space,
                                   Qt::Key_F1,     Qt::Key_F2,    Qt::Key_F3,     Qt::Key_Delete, Qt::Key_Backspace,
                                   Qt::Key_Left,   Qt::Key_Right, Qt::Key_Up,     Qt::Key_Down,   Qt::Key_A,
                                   Qt::Key_Z,      Qt::Key_1,     Qt::Key_6,      Qt::Key_Home,   Qt::Key_End};
        const auto key = static_cast<Qt::Key>(keys[Below(static_cast<int>(std::size(keys)))]);
        const Qt::KeyboardModifiers modifiers = Below(8) == 0 ? Qt::ShiftModifier : Qt::NoModifier;
        QTest::keyClick(target, key, modifiers);
    }

    // One random step inside the modal widget, or its answer.
    void StepInModal(QWidget* modal) {
        if (modal != lastModal_) {
            lastModal_ = modal;
            stepsInThisModal_ = 0;
            modalsSeen_.insert(modal->objectName().isEmpty() ? QString::fromLatin1(modal->metaObject()->className())
                                                             : modal->objectName());
        }
        if (Below(4) == 0 || stepsInThisModal_ >= 8) {
            lastModal_ = nullptr;
            ++modalsAnswered_;
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                const auto buttons = box->buttons();
                if (!buttons.isEmpty()) {
                    buttons[Below(static_cast<int>(buttons.size()))]->click();
                    return;
                }
            }
            if (auto* dialog = qobject_cast<QDialog*>(modal)) {
                Below(2) == 0 ? dialog->reject() : dialog->accept();
            } else {
                modal->close();
            }
            return;
        }
        ++stepsInModals_;
        ++stepsInThisModal_;
        switch (Below(5)) {
            case 0:
                if (auto* edit = Pick(Visible<QLineEdit>(modal))) {
                    edit->setFocus();
                    QTest::keyClicks(edit, Below(2) == 0 ? QStringLiteral("Ann") : QStringLiteral("/tmp/x.wav"));
                }
                break;
            case 1:
                if (auto* tabs = Pick(Visible<QTabWidget>(modal))) tabs->setCurrentIndex(Below(tabs->count()));
                break;
            case 2:
                if (auto* button = Pick(Visible<QAbstractButton>(modal))) ClickAt(button);
                break;
            default:
                RandomKey(QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : modal);
                break;
        }
    }

    // Weighted so that games reach their end now and then: throws and bookings most, the menu
    // items (New Game and the rule sets among them) seldom.
    void StepInWindow(const std::vector<QAction*>& actions) {
        if (Below(300) == 0) {
            // The game played out to its end, which the random steps alone seldom reach: the name
            // entry, the high-score dialog and the players' window of the game end.
            for (int i = 0; i < 2000 && !window_->State().GameOver; ++i) {
                ClickAt(ThrowButton());
                if (auto* cell = Pick(Visible<ScoreCell>(window_.get()))) ClickAt(cell);
            }
            return;
        }
        const int roll = Below(40);
        switch (roll < 12 ? 0 : roll < 26 ? 3 : roll < 30 ? 5 : roll < 34 ? 6 : roll < 36 ? 7 : roll < 38 ? 8 : 9) {
            case 0:
                ClickAt(ThrowButton());
                break;
            case 3:
                if (auto* cell = Pick(Visible<ScoreCell>(window_.get()))) ClickAt(cell);
                break;
            case 5:
                if (auto* die = Pick(Visible<DieImage>(window_.get()))) ClickAt(die);
                break;
            case 6:
                RandomKey(QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : window_.get());
                break;
            case 7:
                if (QAction* action = Pick(actions); action != nullptr && action->isEnabled()) action->trigger();
                break;
            case 8:
                // A menu of the menu bar opened with its access key, then a key inside it.
                QTest::keyClick(window_.get(), "GOH"[Below(3)], Qt::AltModifier);
                if (QWidget* popup = QApplication::activePopupWidget()) {
                    QTest::keyClick(popup, Below(2) == 0 ? Qt::Key_Down : Qt::Key_Escape);
                    if (QWidget* still = QApplication::activePopupWidget()) still->close();
                }
                break;
            default:
                // Other windows of the game (help, players' window) closed now and then.
                for (QWidget* top : QApplication::topLevelWidgets()) {
                    if (top != window_.get() && top->isVisible() && !top->isModal() && Below(2) == 0) top->close();
                }
                break;
        }
    }
};

TEST_F(RandomDriverTest, SurvivesThousandsOfRandomClicksAndKeys) {
    Start();
    const int steps = EnvironmentNumber("VELKARO_DRIVER_STEPS", 3000);
    std::vector<QAction*> actions;
    for (QAction* action : window_->findChildren<QAction*>()) {
        if (!action->isSeparator() && action->menu() == nullptr && !action->objectName().isEmpty()) {
            actions.push_back(action);
        }
    }
    ASSERT_GE(actions.size(), 14u);
    // Seeded random faces for the dice, kept ahead of the throws.
    std::mt19937 faces(7);
    QTimer answer;
    answer.setInterval(2);
    QObject::connect(&answer, &QTimer::timeout, [this] {
        if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
        // Posted, so that this slot has returned when the step opens a dialog of its own: a timer
        // does not fire again inside its own slot, and could not answer that one.
        if (QPointer<QWidget> modal = QApplication::activeModalWidget(); modal && !stepping_) {
            stepping_ = true;
            QTimer::singleShot(0, [this, modal] {
                stepping_ = false;
                if (modal && modal == QApplication::activeModalWidget()) StepInModal(modal);
            });
        }
    });
    answer.start();

    QElapsedTimer timer;
    timer.start();
    int done = 0;
    int gamesEnded = 0;
    std::int64_t peak = ResidentBytes();
    ASSERT_GT(peak, 0) << "the resident memory cannot be read";
    for (; done < steps && timer.elapsed() < 60000 && peak <= kResidentBound; ++done) {
        if (faces_->faces.size() < 12) {
            std::string dice;
            for (int i = 0; i < 6; ++i) dice += static_cast<char>('1' + faces() % 6);
            faces_->Push(dice);
        }
        const bool wasOver = window_->State().GameOver;
        StepInWindow(actions);
        if (!wasOver && window_->State().GameOver) ++gamesEnded;
        if (!window_->isVisible()) {
            window_->show();  // after Exit
            window_->activateWindow();
        }
        if (done % 100 == 50) OpenRecordsOrOnline(done / 100);
        if (done % 50 == 0) QTest::qWait(1);
        peak = std::max(peak, ResidentBytes());
    }
    answer.stop();
    QStringList seen;
    for (const QString& name : modalsSeen_) seen += name;
    std::printf("%d games ended; ", gamesEnded);
    std::printf("%d random steps in %lld ms; %d modal dialogs answered after %d steps inside them; seen: %s\n", done,
                static_cast<long long>(timer.elapsed()), modalsAnswered_, stepsInModals_,
                seen.join(QStringLiteral(", ")).toStdString().c_str());
    std::printf("resident memory at most %lld MB\n", static_cast<long long>(peak / (1024 * 1024)));
    EXPECT_LE(peak, kResidentBound) << "the resident memory ran away";
    EXPECT_GT(modalsAnswered_, 0);
    EXPECT_TRUE(window_->isVisible());
    EXPECT_TRUE(reachedStatistics_) << "the statistics never opened";
    EXPECT_TRUE(reachedReview_) << "no review opened";
    EXPECT_TRUE(reachedOnline_) << "Play Online was never chosen";
}

}  // namespace
}  // namespace velkaro::testing
