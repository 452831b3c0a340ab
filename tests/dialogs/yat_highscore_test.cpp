/*
 * Checks the high score dialog: which table it shows, when it calls the save and clear callbacks,
 * and how its rows are laid out. The fixture fills a table for each rule set and passes callbacks
 * that count their calls. Tests of opening queue an action with OnModal, enter exec(), and let
 * Settle deliver the queued fill and save before they look at the labels. Tests of captions and
 * layout call ShowHighScores directly or just read the geometry. An action may queue another
 * OnModal for a message box that its next click will open.
 */
#include "dialogs/yat_highscore.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <string>

#include "config/ini_file.h"
#include "modal.h"
#include "scores/high_scores.h"

namespace velkaro {
namespace {

using testing::OnModal;

class HighscoreTest : public ::testing::Test {
protected:
    HighscoreTest() {
        for (int r = 0; r < kRuleSetCount; ++r) {
            for (int k = 1; k <= kHighScoreRanks; ++k) {
                // The values differ by rank and by rule set, so a wrong row or column shows up.
                // Rank 1 of the Swedish table is "Rules0 rank1" with 300 - 10 - 0 = 290 points,
                // and the American one has 289. In the dates k % 10 keeps the day at two digits,
                // with rank 10 getting "00".
                state.HighScoreName[k][r] = "Rules" + std::to_string(r) + " rank" + std::to_string(k);
                state.HighScorePoints[k][r] = 300 - 10 * k - r;
                state.HighScoreDate[k][r] = "0" + std::to_string(k % 10) + "-Mar-24";
            }
        }
        state.ActiveRules = RuleSet::Swedish;
    }

    // Every row against the table of `rules`.
    void ExpectTable(RuleSet rules) const {
        for (int k = 1; k <= kHighScoreRanks; ++k) {
            // Ranks start at 1 in the state and the labels at 0, so rank 10 is read from label 9.
            const int i = k - 1;
            EXPECT_EQ(dialog.Nr[i]->text().toStdString(), std::to_string(k) + ".");
            EXPECT_EQ(dialog.Namn[i]->text().toStdString(), state.HighScoreName[k][rules]) << "rank " << k;
            EXPECT_EQ(dialog.HiScore[i]->text().toStdString(), std::to_string(state.HighScorePoints[k][rules]))
                << "rank " << k;
            EXPECT_EQ(dialog.Date[i]->text().toStdString(), state.HighScoreDate[k][rules]) << "rank " << k;
        }
    }
    // Delivers what the dialog's opening has queued (its fill and save, and the offscreen
    // platform's activation, which may queue another round), without waiting for any time to pass.
    static void Settle() {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    GameState state;
    int saves = 0;
    int clears = 0;
    bool saveFails = false;
    // Declared last because its callbacks use the members above, which are therefore ready before
    // the dialog exists and outlive it.
    THighscore dialog{state,
                      [this] {
                          // Counted before the throw, so `saves` is the number of attempts, failed
                          // ones included.
                          ++saves;
                          if (saveFails) throw ConfigWriteError(QStringLiteral("/ro/Velkaro.ini"), "Permission denied");
                      },
                      [this] {
                          // Clears only the table of the rules in force, with a fixed date that
                          // the test can compare.
                          ++clears;
                          ClearHighScores(state, state.ActiveRules, "09-Apr-24");
                      }};
};

TEST_F(HighscoreTest, OpeningShowsTheTableOfTheRulesInForceAndSavesOnce) {
    EXPECT_EQ(dialog.windowTitle(), "Highscores");
    EXPECT_EQ(dialog.size(), QSize(285, 316));
    OnModal<THighscore>([this](THighscore* d) {
        Settle();
        EXPECT_EQ(saves, 1);
        EXPECT_EQ(d->HiscoreBox->title(), "HighScores (Swedish Yahtzee)");
        ExpectTable(RuleSet::Swedish);
        QTest::mouseClick(d->OK, Qt::LeftButton);
    });
    dialog.exec();
    // Still one: closing the dialog with OK must not save again.
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(clears, 0);

    // The same dialog is opened again under other rules. It must read the rules at each opening,
    // not keep those it was built with.
    state.ActiveRules = RuleSet::Kismet;
    OnModal<THighscore>([this](THighscore* d) {
        Settle();
        ExpectTable(RuleSet::Kismet);
        d->close();
    });
    dialog.exec();
    EXPECT_EQ(saves, 2);
}

// A window system that never activates the dialog.
class NoActivation : public QObject {
protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // Returning true ends the event here, before the dialog can handle it. If the fill and
        // save depended on activation, the test below would see an empty table and no save.
        return event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate;
    }
};

TEST_F(HighscoreTest, OpeningFillsAndSavesEvenWithoutActivation) {
    NoActivation filter;
    dialog.installEventFilter(&filter);
    OnModal<THighscore>([this](THighscore* d) {
        Settle();
        ExpectTable(RuleSet::Swedish);
        d->close();
    });
    dialog.exec();
    EXPECT_EQ(saves, 1);
}

TEST_F(HighscoreTest, CaptionNamesTheRuleSet) {
    const struct {
        RuleSet rules;
        const char* caption;
    } cases[] = {
        {RuleSet::Swedish, "HighScores (Swedish Yahtzee)"}, {RuleSet::American, "HighScores (American Yahtzee)"},
        {RuleSet::Kismet, "HighScores (Kismet)"},           {RuleSet::Maxi, "HighScores (Maxi Yahtzee)"},
        {RuleSet::Triple, "HighScores (Triple Yahtzee)"},
    };
    for (const auto& c : cases) {
        state.ActiveRules = c.rules;
        dialog.ShowHighScores();
        EXPECT_EQ(dialog.HiscoreBox->title().toStdString(), c.caption);
        // Measured in the box's own font: the caption must stay below the box width less 16, which
        // is 273 - 16 = 257 pixels.
        const QFontMetrics metrics(dialog.HiscoreBox->font());
        EXPECT_LT(metrics.horizontalAdvance(dialog.HiscoreBox->title()), dialog.HiscoreBox->width() - 16) << c.caption;
        ExpectTable(c.rules);
    }
}

TEST_F(HighscoreTest, AFailedSaveIsReportedOnceAndTheDialogStaysOpenWithTheTable) {
    saveFails = true;
    QString error;
    int furtherBoxes = 0;
    // Runs in the error box's event loop. The inner OnModal keeps polling while that box is the
    // active modal widget, and finds the dialog only after the click on Ok at the end has closed
    // the box.
    OnModal<QMessageBox>([&](QMessageBox* box) {
        error = box->text();
        OnModal<THighscore>([&](THighscore* d) {
            // The window system activates the dialog again once the error box has gone; that must
            // not save, fail and report again. A further box is closed and counted.
            QTimer closer;
            // A second error box would block inside its own exec() and the checks below would
            // never be reached. This timer also fires in that nested loop, closes the box and
            // leaves a count behind.
            QObject::connect(&closer, &QTimer::timeout, [&] {
                if (auto* again = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                    ++furtherBoxes;
                    again->done(QMessageBox::Ok);
                }
            });
            closer.start(20);
            // Sent by hand, since the platform under test may not reactivate the dialog itself.
            // The pair imitates focus going to the error box and coming back.
            QEvent deactivate(QEvent::WindowDeactivate), activate(QEvent::WindowActivate);
            QApplication::sendEvent(d, &deactivate);
            QApplication::sendEvent(d, &activate);
            Settle();
            EXPECT_EQ(saves, 1);
            EXPECT_EQ(furtherBoxes, 0);
            EXPECT_TRUE(d->isVisible());
            ExpectTable(RuleSet::Swedish);
            QTest::mouseClick(d->OK, Qt::LeftButton);
        });
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    });
    dialog.exec();
    // Tested after exec() because the text was captured inside the box's loop. The path comes from
    // the ConfigWriteError thrown by the save callback, so the error's own message must reach the
    // user.
    EXPECT_TRUE(error.startsWith("Unable to write to /ro/Velkaro.ini")) << error.toStdString();
    EXPECT_EQ(saves, 1);

    // The next opening tries again.
    saveFails = false;
    OnModal<THighscore>([](THighscore* d) {
        Settle();
        d->close();
    });
    dialog.exec();
    EXPECT_EQ(saves, 2);
}

TEST_F(HighscoreTest, ClearAsksFirst) {
    // No: nothing cleared.
    OnModal<THighscore>([this](THighscore* d) {
        Settle();
        // Queued before the click on Clear, because that click opens the question and does not
        // return until it is answered. The same order is needed for the Yes round.
        OnModal<QMessageBox>([](QMessageBox* box) {
            EXPECT_EQ(box->text(), "Are you sure?");
            EXPECT_EQ(box->windowTitle(), "Velkaro");
            QTest::mouseClick(box->button(QMessageBox::No), Qt::LeftButton);
        });
        QTest::mouseClick(d->Clear, Qt::LeftButton);
        Settle();
        EXPECT_EQ(clears, 0);
        ExpectTable(RuleSet::Swedish);
        EXPECT_EQ(d->Namn[0]->text(), "Rules0 rank1");

        // Yes: the table of the rules in force is cleared, shown and saved.
        const int savesBefore = saves;
        OnModal<QMessageBox>(
            [](QMessageBox* box) { QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton); });
        QTest::mouseClick(d->Clear, Qt::LeftButton);
        Settle();
        EXPECT_EQ(clears, 1);
        EXPECT_GT(saves, savesBefore);
        for (int i = 0; i < kHighScoreRanks; ++i) {
            EXPECT_EQ(d->Namn[i]->text(), "Morvane Design") << "rank " << i + 1;
            EXPECT_EQ(d->HiScore[i]->text(), "0") << "rank " << i + 1;
            EXPECT_EQ(d->Date[i]->text(), "09-Apr-24") << "rank " << i + 1;
        }
        QTest::mouseClick(d->OK, Qt::LeftButton);
    });
    dialog.exec();
    // Only the Swedish table was in force; the American one must still hold the fixture's text.
    EXPECT_EQ(state.HighScoreName[1][RuleSet::American], "Rules1 rank1") << "other tables stay";
}

TEST_F(HighscoreTest, LongNamesAreCutNotElided) {
    state.HighScoreName[1][RuleSet::Swedish] = std::string(35, 'W');
    // A negative total in the last row must be shown with its sign.
    state.HighScorePoints[10][RuleSet::Swedish] = -5;
    dialog.ShowHighScores();
    dialog.show();
    QLabel* name = dialog.Namn[0];
    EXPECT_EQ(name->width(), 135);
    EXPECT_EQ(name->text().toStdString(), std::string(35, 'W')) << "cut by the label's edge, not elided";
    // Makes sure that the name really is too wide for the label; otherwise an unchanged text would
    // prove nothing about cutting.
    EXPECT_GT(name->fontMetrics().horizontalAdvance(name->text()), 135);
    EXPECT_FALSE(name->wordWrap());

    EXPECT_EQ(dialog.HiScore[9]->text(), "-5");
    dialog.hide();
}

TEST_F(HighscoreTest, RowsStandInTheirDesignedColumns) {
    EXPECT_EQ(dialog.HiscoreBox->geometry(), QRect(8, 8, 273, 273));
    EXPECT_EQ(dialog.OK->geometry(), QRect(34, 287, 97, 25));
    EXPECT_EQ(dialog.Clear->geometry(), QRect(154, 287, 97, 25));
    const int tops[kHighScoreRanks] = {22, 47, 71, 96, 120, 145, 169, 194, 218, 243};
    // The totals' label is 21 wide at 245 where four digits fit in that; else it grows leftwards
    // by what four digits need, and stops short of the dates.
    const QFontMetrics rows(dialog.HiScore[0]->font());
    // The label's right edge stays at 266. At the minimum of 21 it starts at 245; if four digits
    // need 28, it starts at 238. The dates end at pixel 167 + 70 - 1 = 236, so 29 is the widest
    // that still clears them.
    const int scoreWidth = std::max(21, rows.horizontalAdvance(QStringLiteral("2244")));
    for (int i = 0; i < kHighScoreRanks; ++i) {
        SCOPED_TRACE("rank " + std::to_string(i + 1));
        const int top = tops[i];
        // The height is taken from the row's number label and not fixed, and the other labels of
        // the row must share it.
        const int height = dialog.Nr[i]->height();
        // Both forms end at the same edge, 14 + 10 = 24 and 7 + 17 = 24, so "10." grows to the
        // left and the dots line up.
        EXPECT_EQ(dialog.Nr[i]->geometry(), i < 9 ? QRect(14, top, 10, height) : QRect(7, top, 17, height));
        EXPECT_EQ(dialog.Namn[i]->geometry(), QRect(28, top, 135, height));
        EXPECT_EQ(dialog.Date[i]->geometry(), QRect(167, top, 70, height));
        EXPECT_EQ(dialog.HiScore[i]->geometry(), QRect(266 - scoreWidth, top, scoreWidth, height));
        EXPECT_LT(dialog.Date[i]->geometry().right(), dialog.HiScore[i]->x());
        EXPECT_LE(rows.horizontalAdvance(dialog.Nr[i]->text()), dialog.Nr[i]->width());
    }
    EXPECT_LE(rows.horizontalAdvance(QStringLiteral("28-May-24")), 70);
}

TEST(HighscoreLayoutTest, DatesAndFourDigitTotalsFitAtTheUsualFontSizes) {
    // The application font is shared by the whole test program and has to be put back at the end.
    // The checks are EXPECT, which do not leave the function, so a failure still reaches that last
    // line.
    const QFont original = QApplication::font();
    for (int pixels : {11, 12, 13, 14}) {
        QFont font = original;
        font.setPixelSize(pixels);
        // Set before the dialog is built, so that its labels are created and measured with this
        // size.
        QApplication::setFont(font);
        GameState state;
        state.HighScoreDate[1][state.ActiveRules] = "28-May-24";
        state.HighScorePoints[1][state.ActiveRules] = 2100;
        THighscore dialog(
            state, [] {}, [] {});
        dialog.ShowHighScores();
        // Takes the widest text of each column: "10." for the ranks, a full date, and a total of
        // four digits.
        for (QLabel* label : {dialog.Nr[9], dialog.Date[0], dialog.HiScore[0]}) {
            EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width())
                << label->objectName().toStdString() << " at " << pixels << " px";
        }
        EXPECT_LE(dialog.Date[0]->geometry().right(), dialog.HiScore[0]->geometry().left()) << pixels << " px";
        EXPECT_EQ(dialog.HiScore[0]->geometry().right() + 1, 266) << pixels << " px";
        EXPECT_EQ(dialog.Nr[0]->geometry().right(), dialog.Nr[9]->geometry().right()) << pixels << " px";
        EXPECT_LT(QFontMetrics(dialog.HiscoreBox->font()).horizontalAdvance("HighScores (American Yahtzee)"),
                  dialog.HiscoreBox->width() - 16)
            << pixels << " px";
    }
    QApplication::setFont(original);
}

}  // namespace
}  // namespace velkaro
