// The settings dialog on the offscreen platform, run modally and driven through its own controls,
// with the configuration file in a temporary directory.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <string>

#include "config/ini_file.h"
#include "dialogs/yat_settings.h"

namespace velkaro {
namespace {

// Runs the settings dialog in its own modal event loop and works it with simulated keys and
// clicks. Since exec blocks, a test first sets up a polling timer through WhenModal, and the timer
// carries out the test's steps once the dialog is active; a file dialog or message box opened from
// inside is met the same way, one level deeper. Each test then compares up to three places: the
// texts in the controls, the names in the window's settings, and the values in the configuration
// file. The five sounds keep one order throughout.
const std::string kOldNames[5] = {"/old/rolldice.wav", "/old/select.wav", "/old/unselect.wav", "/old/highscore.wav",
                                  "/old/yahtzee.wav"};
// Entry i names the key for kOldNames[i] in the file's Sounds section, and belongs to SoundFile[i
// + 1], which counts from 1.
const char* const kKeys[5] = {"Sound1", "Sound2", "Sound3", "Sound4", "Sound5"};

// Waits until `widget` is the active modal widget, then runs `action` once.
void WhenModal(QWidget* widget, std::function<void()> action) {
    // Has to be called before the exec it waits for, as exec does not return until the dialog is
    // closed. The action may hold references to the caller's locals as long as the caller is still
    // blocked in that exec when it runs.
    auto* poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, widget, action = std::move(action)] {
        if (QApplication::activeModalWidget() != widget) return;
        // The timer stops before the action runs, because the action may open another modal dialog
        // whose event loop would fire it again. It cannot be deleted outright inside its own
        // signal; deleteLater waits until control is back in the loop that delivered the timeout,
        // so the captured action outlives its own call.
        poll->stop();
        poll->deleteLater();
        action();
    });
    poll->start();
}

// Waits for a modal widget of type W other than `under` and hands it to `action`.
template <typename W>
void WhenModalOfType(QWidget* under, std::function<void(W*)> action) {
    auto* poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, under, action = std::move(action)] {
        auto* widget = qobject_cast<W*>(QApplication::activeModalWidget());
        // The cast gives null while no modal widget is active or the active one is of another
        // type. The check against `under` matters when W is a base class that the dialog
        // underneath also matches.
        if (widget == nullptr || widget == under) return;
        poll->stop();
        poll->deleteLater();
        action(widget);
    });
    poll->start();
}

// Goes through key events as a user would. Ctrl+A selects the old text so that the first character
// replaces it; an empty text has no such character, so the selection is deleted instead.
void Retype(QLineEdit* edit, const QString& text) {
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty()) {
        QTest::keyClick(edit, Qt::Key_Delete);
    } else {
        // keyClicks takes ASCII only; a key event carrying the text types any character.
        for (const QChar ch : text)
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

// Holds one dialog with the state, settings and file it works on. Tests open the same dialog
// several times, which is how they see whether an opening shows the values in force or leftovers
// from the last one.
class SettingsTest : public ::testing::Test {
protected:
    SettingsTest() {
        // The members are built before this body runs, the dialog among them, so the dialog can
        // show these names only by reading them when it is opened.
        for (int i = 1; i <= 5; ++i) window_.SoundFile[i] = kOldNames[i - 1];
    }

    // Opens the dialog modally, runs `whileOpen` inside it and returns the dialog's result.
    // `whileOpen` has to close the dialog; if it does not, the dialog is rejected and the test fails.
    int Run(const std::function<void()>& whileOpen) {
        // The wait is set up first and exec called after it; the lambda's references stay good
        // because this function cannot return before exec does.
        WhenModal(&dialog_, [&] {
            whileOpen();
            // Accepting or rejecting hides the dialog, so one still visible was not closed.
            // Without the rejection exec would never return and the test would hang.
            if (dialog_.isVisible()) {
                ADD_FAILURE() << "the dialog was left open";
                dialog_.reject();
            }
        });
        return dialog_.exec();
    }

    // The order here is that of kOldNames and kKeys, and Buttons follows it too, so one row number
    // serves them all.
    std::array<QLineEdit*, 5> Edits() const {
        return {dialog_.ThrowEdit, dialog_.SelectEdit, dialog_.UnselectEdit, dialog_.HighscoreEdit,
                dialog_.YahtzeeEdit};
    }
    std::array<QPushButton*, 5> Buttons() const {
        return {dialog_.ThrowButton, dialog_.SelectButton, dialog_.UnselectButton, dialog_.HighscoreButton,
                dialog_.YahtzeeButton};
    }
    std::array<std::string, 5> Shown() const {
        std::array<std::string, 5> texts;
        for (int i = 0; i < 5; ++i) texts[i] = Edits()[i]->text().toStdString();
        return texts;
    }
    std::array<std::string, 5> InState() const {
        std::array<std::string, 5> names;
        for (int i = 0; i < 5; ++i) names[i] = window_.SoundFile[i + 1];
        return names;
    }
    std::array<std::string, 5> Stored() const {
        std::array<std::string, 5> names;
        // A new IniFile on each call reads what is in the file now. The default text tells a key
        // that is absent from a name stored empty.
        IniFile file(path_);
        for (int i = 0; i < 5; ++i) names[i] = file.ReadText("Sounds", kKeys[i], "<missing>");
        return names;
    }
    static std::array<std::string, 5> Old() {
        return {kOldNames[0], kOldNames[1], kOldNames[2], kOldNames[3], kOldNames[4]};
    }

    // Each member is built from those above it: the path from the directory, the configuration
    // from the path, the dialog from the state, settings and configuration. Reordering them would
    // hand the dialog or the path something not yet built.
    QTemporaryDir dir_;
    QString path_ = dir_.filePath("Velkaro.ini");
    GameState state_;
    WindowSettings window_;
    Configuration config_{path_};
    TSettings dialog_{state_, window_, config_};
};

TEST_F(SettingsTest, OkStoresTheTextsAsTypedAndTheHintSwitch) {
    // Texts are taken unvalidated: blanks at the ends, non-ASCII and an empty name all survive.
    const std::array<std::string, 5> typed = {"/new/throw.wav", "", "  /new/un select.wav ", "/nouveau/été.wav",
                                              "yahtzee.wav"};
    struct Case {
        const char* name;
        bool hintsBefore;
        bool byEnter;  // Enter in an edit box presses the default button
    };
    for (const Case& c : {Case{"untick, Ok button", true, false}, Case{"tick, Enter", false, true}}) {
        SCOPED_TRACE(c.name);
        // The case before left its typed names in the settings and its file on disk, so both are
        // put back; otherwise the second case could pass on the first one's results.
        for (int i = 1; i <= 5; ++i) window_.SoundFile[i] = kOldNames[i - 1];
        state_.HintsOn = c.hintsBefore;
        QFile::remove(path_);
        std::array<std::string, 5> shownAtOpening;
        // Starts as the wrong answer, so the check below passes only if the box was really read
        // while the dialog was open.
        bool hintsShown = !c.hintsBefore;
        const int result = Run([&] {
            shownAtOpening = Shown();
            hintsShown = dialog_.Hints->isChecked();
            for (int i = 0; i < 5; ++i) Retype(Edits()[i], QString::fromStdString(typed[i]));
            // The hint box is on the Game page, which has to be in front before it can be clicked.
            dialog_.SettingTabs->setCurrentWidget(dialog_.GameSettings);
            QTest::mouseClick(dialog_.Hints, Qt::LeftButton);
            if (c.byEnter) {
                QTest::keyClick(dialog_.YahtzeeEdit, Qt::Key_Return);
            } else {
                QTest::mouseClick(dialog_.Ok, Qt::LeftButton);
            }
        });
        EXPECT_EQ(result, QDialog::Accepted);
        EXPECT_EQ(shownAtOpening, Old());
        EXPECT_EQ(hintsShown, c.hintsBefore);
        EXPECT_EQ(InState(), typed);
        EXPECT_EQ(state_.HintsOn, !c.hintsBefore);
        EXPECT_EQ(Stored(), typed);
        // The click reverses the switch: ticked before means 0 is stored, unticked means 1. The
        // default of -1 would show a missing key.
        EXPECT_EQ(IniFile(path_).ReadInteger("Settings", "Hints", -1), c.hintsBefore ? 0 : 1);
    }
}

// The computer's speed: the list shows the speed in force at each opening; OK stores the choice
// in the state and the file, Cancel neither.
TEST_F(SettingsTest, TheComputerSpeedIsShownChosenAndStoredOnOkOnly) {
    // Each case starts at the speed the one before ended with, and between them the four OK cases
    // choose every entry of the list once.
    const struct {
        ComputerSpeed before;
        int chosen;  // index in the list
        bool ok;
        ComputerSpeed after;
    } cases[] = {
        {ComputerSpeed::Normal, 0, true, ComputerSpeed::Slow},
        {ComputerSpeed::Slow, 3, true, ComputerSpeed::Instant},
        {ComputerSpeed::Instant, 2, true, ComputerSpeed::Fast},
        {ComputerSpeed::Fast, 1, true, ComputerSpeed::Normal},
        {ComputerSpeed::Normal, 3, false, ComputerSpeed::Normal},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.chosen << (c.ok ? " ok" : " cancel"));
        // Removed so that the cancelled case, the last one, must find no value and read -1, not a
        // number left by an earlier OK.
        QFile::remove(path_);
        state_.Speed = c.before;
        int shown = -1;
        Run([&] {
            dialog_.SettingTabs->setCurrentWidget(dialog_.GameSettings);
            shown = dialog_.ComputerSpeed->currentIndex();
            dialog_.ComputerSpeed->setFocus();
            // One key press moves one entry, and at most one of the two loops runs: from Normal,
            // index 1, to index 3 takes two presses of Down, to index 0 one of Up.
            while (dialog_.ComputerSpeed->currentIndex() < c.chosen)
                QTest::keyClick(dialog_.ComputerSpeed, Qt::Key_Down);
            while (dialog_.ComputerSpeed->currentIndex() > c.chosen) QTest::keyClick(dialog_.ComputerSpeed, Qt::Key_Up);
            QTest::mouseClick(c.ok ? dialog_.Ok : dialog_.Cancel, Qt::LeftButton);
        });
        // The number of a speed is also its index in the list and the value in the file, so
        // reordering either the enumeration or the list breaks this.
        EXPECT_EQ(shown, static_cast<int>(c.before));
        EXPECT_EQ(state_.Speed, c.after);
        EXPECT_EQ(IniFile(path_).ReadInteger("Settings", "ComputerSpeed", -1), c.ok ? c.chosen : -1);
    }
    EXPECT_EQ(dialog_.ComputerSpeed->count(), 4);
    const char* const names[] = {"Slow", "Normal", "Fast", "Instant"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(dialog_.ComputerSpeed->itemText(i).toStdString(), names[i]);
}

TEST_F(SettingsTest, EveryWayOfCancellingChangesNothingAndTheNextOpeningShowsTheOldNames) {
    struct Case {
        const char* name;
        std::function<void(TSettings&)> cancel;
    };
    // Three routes to the same rejection: the button, the Escape key sent to an edit box, and
    // closing the window.
    const Case cases[] = {
        {"Cancel button", [](TSettings& d) { QTest::mouseClick(d.Cancel, Qt::LeftButton); }},
        {"Escape", [](TSettings& d) { QTest::keyClick(d.ThrowEdit, Qt::Key_Escape); }},
        {"close box", [](TSettings& d) { d.close(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int result = Run([&] {
            Retype(dialog_.ThrowEdit, "/typed/but/cancelled.wav");
            dialog_.SettingTabs->setCurrentWidget(dialog_.GameSettings);
            QTest::mouseClick(dialog_.Hints, Qt::LeftButton);
            c.cancel(dialog_);
        });
        EXPECT_EQ(result, QDialog::Rejected);
        EXPECT_EQ(InState(), Old());
        // The switch was never set here, so this rests on a new GameState starting with hints on.
        EXPECT_TRUE(state_.HintsOn);
        EXPECT_FALSE(QFileInfo::exists(path_)) << "nothing may be written";

        std::array<std::string, 5> shown;
        bool hints = false;
        // The edit box held the cancelled text when the dialog closed, so this second opening
        // shows that the controls are filled again from the values in force.
        Run([&] {
            shown = Shown();
            hints = dialog_.Hints->isChecked();
            QTest::mouseClick(dialog_.Cancel, Qt::LeftButton);
        });
        EXPECT_EQ(shown, Old());
        EXPECT_TRUE(hints);
    }
}

TEST_F(SettingsTest, EachDotsButtonFillsItsOwnRowAndACancelledChoiceChangesNothing) {
    for (int row = 0; row < 5; ++row) {
        // An empty name is what the chooser gives when the user cancels it.
        for (const QString& chosen : {QStringLiteral("/chosen/file.wav"), QString()}) {
            SCOPED_TRACE("row " + std::to_string(row + 1) + ", chooser gives \"" + chosen.toStdString() + "\"");
            int asked = 0;
            // The chooser refers to this pass's variables; each pass sets a new one before any
            // button is clicked, so an old one is not called again.
            dialog_.SetSoundFileChooser([&] {
                ++asked;
                return chosen;
            });
            std::array<std::string, 5> shown;
            Run([&] {
                dialog_.SettingTabs->setCurrentWidget(dialog_.SoundSettings);
                QTest::mouseClick(Buttons()[row], Qt::LeftButton);
                shown = Shown();
                QTest::mouseClick(dialog_.Cancel, Qt::LeftButton);
            });
            std::array<std::string, 5> expected = Old();
            // Only the clicked row may change, which also catches a button wired to another row's
            // box.
            if (!chosen.isEmpty()) expected[row] = chosen.toStdString();
            EXPECT_EQ(asked, 1);
            EXPECT_EQ(shown, expected);
        }
    }
}

TEST_F(SettingsTest, AFileChosenAndThenCancelledLeavesTheOldFileInForce) {
    // The chooser stands in for the file dialog, so no second modal window opens in this test.
    dialog_.SetSoundFileChooser([] { return QStringLiteral("/chosen/other.wav"); });
    Run([&] {
        QTest::mouseClick(dialog_.SelectButton, Qt::LeftButton);
        QTest::mouseClick(dialog_.Cancel, Qt::LeftButton);
    });
    // The choice goes into the edit box only; the settings take it on OK. The Select sound is
    // number 2 in SoundFile and index 1 in the list of old names.
    EXPECT_EQ(window_.SoundFile[2], kOldNames[1]);
    EXPECT_FALSE(QFileInfo::exists(path_));

    QString shown;
    Run([&] {
        shown = dialog_.SelectEdit->text();
        QTest::mouseClick(dialog_.Cancel, Qt::LeftButton);
    });
    EXPECT_EQ(shown.toStdString(), kOldNames[1]);
}

TEST_F(SettingsTest, OpenSoundOffersExistingWaveFilesAndItsChoiceFillsTheRow) {
    QTemporaryDir sounds;
    ASSERT_TRUE(sounds.isValid());
    // The dialog accepts existing files only, so the file must be there; an empty one will do. The
    // block closes it before the dialog looks.
    const QString wave = sounds.filePath("bell.wav");
    {
        QFile file(wave);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QString objectName;
    QStringList filters;
    int fileMode = -1;
    QString preset;
    std::array<std::string, 5> shown;
    Run([&] {
        // Set up before the click, because the click does not return until the file dialog has
        // closed. Its properties are copied out and checked after both dialogs are gone.
        WhenModalOfType<QFileDialog>(&dialog_, [&](QFileDialog* open) {
            objectName = open->objectName();
            filters = open->nameFilters();
            fileMode = open->fileMode();
            preset = open->selectedFiles().value(0);
            open->setDirectory(sounds.path());
            open->selectFile(wave);
            static_cast<QDialog*>(open)->accept();  // QFileDialog::accept, which checks the file
        });
        QTest::mouseClick(dialog_.HighscoreButton, Qt::LeftButton);
        shown = Shown();
        QTest::mouseClick(dialog_.Cancel, Qt::LeftButton);
    });
    EXPECT_EQ(objectName, QStringLiteral("OpenSound"));
    EXPECT_EQ(filters, QStringList{QStringLiteral("Wave files (*.wav)")});
    EXPECT_EQ(fileMode, QFileDialog::ExistingFile);
    EXPECT_FALSE(preset.endsWith(QStringLiteral("highscore.wav")))
        << "not preset from the edit box: " << preset.toStdString();
    // The High score sound is the fourth row, index 3; the other four must keep their old names.
    std::array<std::string, 5> expected = Old();
    expected[3] = QFileInfo(wave).absoluteFilePath().toStdString();
    EXPECT_EQ(shown, expected);
}

// The file dialog opens where the row's file is, whatever folder the game was started from; with
// an empty box, or a file whose folder is gone, in the program's folder.
TEST_F(SettingsTest, OpenSoundStartsInTheFolderOfTheFileInItsBox) {
    QTemporaryDir sounds, program, started;
    ASSERT_TRUE(sounds.isValid() && program.isValid() && started.isValid());
    ASSERT_TRUE(QDir().mkpath(sounds.filePath("bells")));
    // The program's folder is given with its closing slash; the comparison below goes through
    // QDir, which drops it.
    window_.ProgramDir = (program.path() + QLatin1Char('/')).toStdString();
    const QString oldFolder = QDir::currentPath();
    // The working directory is a third folder that no case expects, so a dialog that simply opened
    // there would fail every case.
    ASSERT_TRUE(QDir::setCurrent(started.path()));
    const struct {
        QString box;
        QString folder;
    } cases[] = {
        {sounds.filePath("bells/ding.wav"), sounds.filePath("bells")},  // need not exist itself
        {sounds.filePath("throw.wav"), sounds.path()},
        {QString(), program.path()},
        {sounds.filePath("gone/ding.wav"), program.path()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("box \"" + c.box.toStdString() + "\"");
        QString opened;
        Run([&] {
            dialog_.SettingTabs->setCurrentWidget(dialog_.SoundSettings);
            Retype(dialog_.UnselectEdit, c.box);
            WhenModalOfType<QFileDialog>(&dialog_, [&](QFileDialog* open) {
                opened = open->directory().absolutePath();
                // Rejecting the file dialog leaves the edit box alone; only the folder it opened
                // in matters here.
                open->reject();
            });
            QTest::mouseClick(dialog_.UnselectButton, Qt::LeftButton);
            QTest::mouseClick(dialog_.Cancel, Qt::LeftButton);
        });
        EXPECT_EQ(opened, QDir(c.folder).absolutePath());
    }
    // The working directory belongs to the whole process, so it is put back for the tests that
    // follow, and before the temporary folder it points to is removed.
    QDir::setCurrent(oldFolder);
}

TEST_F(SettingsTest, TheNextOpeningShowsThePageLastActive) {
    EXPECT_EQ(dialog_.SettingTabs->currentWidget(), dialog_.GameSettings) << "a new dialog starts on Game";
    // The Sound page comes first, as the dialog starts on Game: each pass then really changes the
    // page, and the second shows that the way back is remembered too.
    for (QWidget* page : {dialog_.SoundSettings, dialog_.GameSettings}) {
        SCOPED_TRACE(page->objectName().toStdString());
        Run([&] {
            QTabBar* bar = dialog_.SettingTabs->tabBar();
            // Clicks the middle of the tab itself, where other tests switch the page by a call, so
            // the page changes the way a user changes it.
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(dialog_.SettingTabs->indexOf(page)).center());
            QTest::mouseClick(dialog_.Ok, Qt::LeftButton);
        });
        QWidget* shown = nullptr;
        Run([&] {
            shown = dialog_.SettingTabs->currentWidget();
            QTest::mouseClick(dialog_.Cancel, Qt::LeftButton);
        });
        EXPECT_EQ(shown, page);
    }
}

TEST_F(SettingsTest, AFailedWriteIsReportedAndTheNewSettingsStayInForce) {
    // A configuration path below a regular file can never be created.
    const QString blocker = dir_.filePath("blocker");
    {
        QFile file(blocker);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    Configuration unwritable(blocker + "/Velkaro.ini");
    // A second dialog over the same state and settings, with a configuration that cannot be
    // written. Run opens only the fixture's own dialog, so the wait and the exec are written out
    // here.
    TSettings dialog(state_, window_, unwritable);

    QString error;
    WhenModal(&dialog, [&] {
        Retype(dialog.YahtzeeEdit, "/new/yahtzee.wav");
        dialog.SettingTabs->setCurrentWidget(dialog.GameSettings);
        QTest::mouseClick(dialog.Hints, Qt::LeftButton);
        // The message box appears while OK is being handled, so its wait must be set up before the
        // click. Closing the box lets the click return and the dialog finish.
        WhenModalOfType<QMessageBox>(&dialog, [&](QMessageBox* box) {
            error = box->text();
            box->close();
        });
        QTest::mouseClick(dialog.Ok, Qt::LeftButton);
    });
    // A failed write does not turn OK into a cancel: the result is Accepted, and the new name and
    // switch are in force for this run.
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_TRUE(error.startsWith(QStringLiteral("Unable to write to"))) << error.toStdString();
    EXPECT_TRUE(error.contains(blocker)) << error.toStdString();
    EXPECT_EQ(window_.SoundFile[5], "/new/yahtzee.wav");
    EXPECT_FALSE(state_.HintsOn);
}

TEST_F(SettingsTest, ControlsStandInTheirDesignedBoxes) {
    dialog_.show();
    EXPECT_EQ(dialog_.size(), QSize(368, 238));
    EXPECT_EQ(dialog_.SettingTabs->geometry(), QRect(8, 4, 353, 201));
    EXPECT_EQ(dialog_.Ok->geometry(), QRect(200, 210, 75, 25));
    EXPECT_EQ(dialog_.Cancel->geometry(), QRect(286, 210, 75, 25));
    const int tops[5] = {4, 33, 63, 92, 121};
    const std::array<QLabel*, 5> labels{dialog_.ThrowLabel, dialog_.SelectLabel, dialog_.UnselectLabel,
                                        dialog_.HighscoreLabel, dialog_.YahtzeeLabel};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Edits()[i]->geometry(), QRect(72, tops[i], 249, 24)) << i;
        // The box ends at 72 + 249 = 321, which leaves a gap of 3 pixels before its button at 324.
        EXPECT_EQ(Buttons()[i]->geometry(), QRect(324, tops[i], 20, 24)) << i;
        // QRect::right() is the last pixel inside, so one is added to get the edge. The captions
        // end at 69, lined up on the right, 3 pixels before their boxes.
        EXPECT_EQ(labels[i]->geometry().right() + 1, 69) << i;
        EXPECT_EQ(labels[i]->y(), tops[i] + 4) << i;
    }
    // The check box is its whole designed box: to a screen reader, and to a click beside its caption.
    dialog_.SettingTabs->setCurrentWidget(dialog_.GameSettings);
    EXPECT_EQ(dialog_.Hints->geometry(), QRect(8, 8, 65, 17));
    // Accessibility reports the box in screen coordinates, so its corner is mapped back to the
    // page before comparing.
    const QRect reported = QAccessible::queryAccessibleInterface(dialog_.Hints)->rect();
    EXPECT_EQ(QRect(dialog_.GameSettings->mapFromGlobal(reported.topLeft()), reported.size()), QRect(8, 8, 65, 17));
    const bool before = dialog_.Hints->isChecked();
    // The point is 62 pixels into a box 65 wide, near its right end, so the whole width must take
    // the click and not just the mark and caption.
    QTest::mouseClick(dialog_.Hints, Qt::LeftButton, {}, QPoint(62, 8));
    EXPECT_NE(dialog_.Hints->isChecked(), before) << "a click at the box's far end missed";
    // The speed's row stands as the second row of the sound page does, below the check box,
    // inside the page: the dialog keeps its size.
    EXPECT_EQ(dialog_.ComputerSpeed->y(), tops[1]);
    EXPECT_EQ(dialog_.ComputerSpeed->height(), 24);
    EXPECT_EQ(dialog_.SpeedLabel->y(), tops[1] + 4);
    EXPECT_EQ(dialog_.SpeedLabel->x(), dialog_.Hints->x());
    EXPECT_LT(dialog_.SpeedLabel->geometry().right(), dialog_.ComputerSpeed->x());
    EXPECT_GT(dialog_.ComputerSpeed->y(), dialog_.Hints->geometry().bottom());
    // The row must fit the page as it is, since the dialog's size is fixed by the check above; the
    // next check makes sure the longest entry fits the list's width.
    EXPECT_TRUE(dialog_.GameSettings->rect().contains(dialog_.ComputerSpeed->geometry()));
    EXPECT_LE(dialog_.ComputerSpeed->sizeHint().width(), dialog_.ComputerSpeed->width());
    dialog_.hide();
}

TEST_F(SettingsTest, CaptionsFitTheirControls) {
    dialog_.show();
    for (QWidget* page : {dialog_.GameSettings, dialog_.SoundSettings}) {
        // Each page is brought to the front before it is measured, so its labels are checked as
        // they are shown.
        dialog_.SettingTabs->setCurrentWidget(page);
        for (QLabel* label : page->findChildren<QLabel*>()) {
            EXPECT_LE(label->sizeHint().width(), label->width()) << label->objectName().toStdString();
        }
    }
    EXPECT_LE(dialog_.Hints->sizeHint().width(), dialog_.Hints->width());
    for (QPushButton* button : {dialog_.Ok, dialog_.Cancel}) {
        // The caption may take all but 8 pixels of the button, so at most 67 of the 75 that OK and
        // Cancel are wide.
        EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()), button->width() - 8)
            << button->objectName().toStdString();
    }
    dialog_.hide();
}

// A file name is one line of the file: the boxes take no line break or NUL, typed or pasted, so a
// name cannot be stored altered and found unplayable after the next start.
TEST_F(SettingsTest, TheFileBoxesTakeNoLineBreak) {
    for (int i = 1; i <= 5; ++i) window_.SoundFile[i] = kOldNames[i - 1];
    std::array<std::string, 5> after;
    const int result = Run([&] {
        dialog_.SettingTabs->setCurrentWidget(dialog_.SoundSettings);
        for (QLineEdit* edit : Edits()) {
            edit->setFocus();
            // Moves the cursor to the end without selecting, so the letter typed next is added to
            // the old name and does not replace it.
            edit->end(false);
            QTest::keyClicks(edit, "a");
            // Each text is tried through the clipboard and through insert. It has to be refused
            // whole: if only the break were dropped, x and y would stay behind and the name would
            // end in more than ab.
            for (const QString& pasted :
                 {QStringLiteral("x\ny"), QStringLiteral("x\ry"), QStringLiteral("\r\n"), QString(QChar(0))}) {
                QApplication::clipboard()->setText(pasted);
                edit->paste();
                edit->insert(pasted);
            }
            // A plain paste must still work, so the b shows that the box refused the earlier texts
            // and not pasting as such.
            QApplication::clipboard()->setText(QStringLiteral("b"));
            edit->paste();
        }
        for (int i = 0; i < 5; ++i) after[i] = Edits()[i]->text().toStdString();
        QTest::mouseClick(dialog_.Ok, Qt::LeftButton);
    });
    EXPECT_EQ(result, QDialog::Accepted);
    for (int i = 0; i < 5; ++i) {
        // The a typed before and the b pasted after are all that was added, in the box and in the
        // settings alike.
        EXPECT_EQ(after[i], kOldNames[i] + "ab");
        EXPECT_EQ(window_.SoundFile[i + 1], kOldNames[i] + "ab");
    }
    EXPECT_EQ(Stored()[0], kOldNames[0] + "ab");
}

}  // namespace
}  // namespace velkaro
