#pragma once
// The main window under test: started over a configuration file in a temporary directory, with
// dice whose faces the test gives and computer seats that step only when the test fires their
// timer, and found control by control through their names.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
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
#include "tests/dialogs/modal.h"
#include "tests/game/fakes.h"
#include "tests/window/manual_step_timer.h"
#include "window/card_widgets.h"
#include "window/yatzy.h"

namespace velkaro::testing {

class WindowTest : public ::testing::Test {
protected:
    // ms; a bound against a hang, for a window to be shown or activated.
    static constexpr int kWindowWait = 60'000;

    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    // Starts the window, optionally over a configuration file with `ini` as its text.
    void Start(const QByteArray& ini = {}) {
        if (!ini.isEmpty()) {
            QFile file(IniPath());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(ini);
        }
        StartAt(IniPath());
    }

    void StartAt(const QString& iniPath) {
        auto faces = std::make_unique<ScriptedRandom>();
        faces_ = faces.get();
        window_ = std::make_unique<TForm1>(std::move(faces), iniPath, recordsPath_);
        auto steps = std::make_unique<ManualStepTimer>();
        steps_ = steps.get();
        window_->SetComputerTimer(std::move(steps));
        window_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get(), kWindowWait));
        window_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get(), kWindowWait));
    }

    QString IniPath() const { return dir_.filePath(QStringLiteral("Velkaro.ini")); }
    // The window keeps no game records unless a test names a file before it starts.
    QString recordsPath_;

    template <typename T>
    T* Find(const QString& name) {
        T* found = window_->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << "no control " << name.toStdString();
        return found;
    }
    ScoreCell* Cell(const QString& name) { return Find<ScoreCell>(name); }
    QLabel* Caption(const QString& name) { return Find<QLabel>(name); }
    DieImage* Die(int i) { return Find<DieImage>(QStringLiteral("DiceImage%1").arg(i)); }
    QPushButton* ThrowButton() { return Find<QPushButton>(QStringLiteral("Throw")); }
    QAction* Item(const QString& name) { return Find<QAction>(name); }

    void Click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center()); }
    void ClickCell(const QString& name) { Click(Cell(name)); }
    // The faces of the next throw for the dice that are not held, e.g. "22335".
    void ThrowWith(const std::string& dice) {
        faces_->Push(dice);
        Click(ThrowButton());
    }
    void SwitchTo(RuleSet rules) { Item(QString::fromUtf8(InfoOf(rules).menuItem.data()))->trigger(); }
    // A key press as the platform delivers it while the card's window is the active one: to its
    // control with the focus, if any.
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { KeyTo(window_.get(), key, modifiers); }
    // The same while `window` (the card's or another of the game's windows) is the active one.
    void KeyTo(QWidget* window, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        ASSERT_TRUE(Activate(window)) << window->objectName().toStdString() << " never became active";
        QWidget* focus = QApplication::focusWidget();
        QWidget* target = focus != nullptr && focus->window() == window ? focus : window;
        QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
    }
    // Makes `window` the active window and waits until the application says so. An activation
    // still on its way (of a window shown or closed before) arrives first, so it cannot take the
    // keyboard away afterwards.
    bool Activate(QWidget* window) {
        if (QApplication::activeWindow() != window) window->activateWindow();
        QCoreApplication::processEvents();
        if (QApplication::activeWindow() != window) window->activateWindow();
        return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }, kWindowWait);
    }

    QTemporaryDir dir_;
    ScriptedRandom* faces_ = nullptr;
    ManualStepTimer* steps_ = nullptr;  // the window's, while it lives
    std::unique_ptr<TForm1> window_;
};

// Runs `check` on the next modal message box to open and closes it with its default button. It
// waits for the box (OnModal), so that the events a test processes before the box opens (a key
// press waits for its window's activation) do not run it too early.
inline void OnNextMessageBox(std::function<void(QMessageBox*)> check) {
    OnModal<QMessageBox>([check](QMessageBox* box) {
        check(box);
        box->accept();
    });
}

}  // namespace velkaro::testing
