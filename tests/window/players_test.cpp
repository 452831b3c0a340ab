// Players, the end of a game and the high scores, through the real main window and its dialogs.

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QRadioButton>

#include "config/configuration.h"
#include "config/ini_file.h"
#include "dialogs/players_set.h"
#include "dialogs/players_window.h"
#include "dialogs/yat_highscore.h"
#include "dialogs/yat_inmat.h"
#include "scores/high_scores.h"
#include "tests/dialogs/modal.h"
#include "tests/window/window_fixture.h"

namespace velkaro {
namespace {

using testing::OnModal;
using testing::WindowTest;

// The Swedish card from top to bottom.
const char* const kSwedishCells[] = {"Poang1",          "Poang2",         "Poang3",    "Poang4",      "Poang5",
                                     "Poang6",          "Poang1par",      "Poang2par", "PoangTretal", "PoangFyrtal",
                                     "PoangLitenStege", "PoangStorStege", "PoangKok",  "PoangChans",  "PoangYatzy"};

// Drives the real main window as a player would. The dialogs are modal, so a handler for each is
// handed to OnModal before the click or menu item that opens it: that call does not return until
// the dialog has closed, and code after it would come too late to press a button.
class PlayersTest : public WindowTest {
protected:
    // Runs the player setup: the number of players, the names typed into the first boxes, then
    // OK (or Cancel).
    void SetUpPlayers(int count, const std::vector<QString>& names, bool ok = true) {
        // Captures by copy, so the handler holds its own count, names and ok when the dialog
        // opens.
        OnModal<TPlayerSettings>([=](TPlayerSettings* dialog) {
            QTest::mouseClick(dialog->findChild<QRadioButton*>(QStringLiteral("RadioButton%1").arg(count)),
                              Qt::LeftButton);
            // Boxes are numbered from 1, so names[0] goes into Edit1. A list shorter than count
            // leaves the later boxes as the dialog filled them, which lets a test rename the first
            // players alone.
            for (std::size_t i = 0; i < names.size(); ++i) {
                auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("Edit%1").arg(i + 1));
                // The box may already hold the player's earlier name; without the clear, the typed
                // text would be joined to it.
                edit->clear();
                QTest::keyClicks(edit, names[i]);
            }
            QTest::mouseClick(dialog->findChild<QPushButton*>(ok ? QStringLiteral("OK") : QStringLiteral("Cancel")),
                              Qt::LeftButton);
        });
        Item(QStringLiteral("PlayerSettings"))->trigger();
    }

    // Null while the main window has no such child. The label helpers below use the result
    // unchecked, so call them once the players' window exists.
    TPlayers* PlayersWindow() { return window_->findChild<TPlayers*>(); }
    QString PlayerLabel(const char* kind, int row) {
        return PlayersWindow()->findChild<QLabel*>(QStringLiteral("%1%2").arg(QLatin1String(kind)).arg(row))->text();
    }
    bool PlayerBold(int row) {
        return PlayersWindow()->findChild<QLabel*>(QStringLiteral("Namn%1").arg(row))->font().bold();
    }

    // Fills the current player's Swedish card with five `face`s in every turn, the last booking
    // excepted; returns the cell left to book.
    ScoreCell* FillAllButOne(char face) {
        // The bound i + 1 leaves out the last name, PoangYatzy: 14 of the 15 cells are booked
        // here. With more than one player the turns would alternate and the bookings would be
        // spread over several cards, so this suits a game of one.
        for (std::size_t i = 0; i + 1 < std::size(kSwedishCells); ++i) {
            ThrowWith(std::string(5, face));
            ClickCell(QLatin1String(kSwedishCells[i]));
        }
        // The dice for the last cell are thrown but not booked. Booking it ends the game and opens
        // dialogs, so the caller first gets the chance to set its handlers.
        ThrowWith(std::string(5, face));
        return Cell(QLatin1String(kSwedishCells[std::size(kSwedishCells) - 1]));
    }

    // Opens the file anew on each call, so the answer is what has been written to disk, not what
    // the window holds in memory. The text "(missing)" tells an absent key from an empty value.
    std::string Stored(const char* section, const char* key) {
        return IniFile(IniPath()).ReadText(section, key, "(missing)");
    }
};

TEST_F(PlayersTest, ThreeNamedPlayersStartANewGameWithTheirWindow) {
    Start("[Settings]\nRules=0\n");
    // Books 50 before the players are set up, so that the empty cell checked afterwards proves the
    // card was wiped.
    ThrowWith("66666");
    ClickCell(QStringLiteral("PoangYatzy"));
    SetUpPlayers(3, {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    EXPECT_EQ(window_->State().PlayerCount, 3);
    EXPECT_EQ(window_->State().CurrentPlayer, 1);
    EXPECT_EQ(Cell(QStringLiteral("PoangYatzy"))->text(), "") << "a new game starts";
    ASSERT_NE(PlayersWindow(), nullptr);
    EXPECT_TRUE(PlayersWindow()->isVisible());
    EXPECT_EQ(PlayersWindow()->windowTitle(), "Players Score");
    EXPECT_EQ(PlayersWindow()->height(), 80) << "18 x 3 + 21 for the box, 5 below it";
    EXPECT_FALSE(PlayersWindow()->frameGeometry().intersects(window_->frameGeometry()))
        << "the players' window covers the card";
    EXPECT_EQ(PlayerLabel("Namn", 3), "C");
    EXPECT_TRUE(PlayersWindow()->findChild<QLabel*>(QStringLiteral("Namn3"))->isVisible());
    // The label for a fourth player exists but is hidden: with three players, rows are shown or
    // hidden rather than created to fit.
    EXPECT_FALSE(PlayersWindow()->findChild<QLabel*>(QStringLiteral("Namn4"))->isVisible());
    EXPECT_TRUE(PlayerBold(1));

    // The bold name and the totals follow the turns.
    ThrowWith("66666");
    ClickCell(QStringLiteral("PoangYatzy"));
    EXPECT_EQ(PlayerLabel("Score", 1), "50");
    EXPECT_TRUE(PlayerBold(2));
    EXPECT_FALSE(PlayerBold(1));

    // Names alone: no new game, the window shows the new names with the totals it had.
    SetUpPlayers(3, {QStringLiteral("Anna"), QStringLiteral("Bo")});
    EXPECT_EQ(window_->State().CardTotal[1], 50);
    EXPECT_EQ(PlayerLabel("Namn", 1), "Anna");
    EXPECT_EQ(PlayerLabel("Score", 1), "50");
    EXPECT_TRUE(PlayersWindow()->isVisible());

    // Back to one player: the window goes and a new game starts.
    SetUpPlayers(1, {});
    // The window is hidden, not destroyed, so it can still be found and asked.
    EXPECT_FALSE(PlayersWindow()->isVisible());
    EXPECT_EQ(window_->State().CardTotal[1], 0);
}

// The seats of the last table come back with one button after a restart; the program itself still
// starts with one player.
TEST_F(PlayersTest, TheLastTableIsOfferedAgainAfterARestart) {
    Start("[Settings]\nRules=0\n");
    OnModal<TPlayerSettings>([](TPlayerSettings* dialog) {
        EXPECT_FALSE(dialog->LastTableButton->isEnabled()) << "no table was ever set up";
        QTest::mouseClick(dialog->RadioButton3, Qt::LeftButton);
        QTest::keyClicks(dialog->Edit1, QStringLiteral("Anna"));
        QTest::keyClicks(dialog->Edit3, QStringLiteral("Bo"));
        // Picks the entry by the SeatKind stored as its data, so the test depends neither on the
        // order of the list nor on its wording.
        dialog->Kind2->setCurrentIndex(dialog->Kind2->findData(static_cast<int>(SeatKind::Expert)));
        QTest::mouseClick(dialog->OK, Qt::LeftButton);
    });
    Item(QStringLiteral("PlayerSettings"))->trigger();
    ASSERT_EQ(window_->State().PlayerCount, 3);
    EXPECT_EQ(Stored("LastTable", "Players"), "3");
    EXPECT_EQ(Stored("LastTable", "Seat2"), "expert");

    // The old window must be gone before the next one starts. Start without a text goes on with
    // the file as the first run left it, which makes this a restart.
    window_.reset();
    Start();
    EXPECT_EQ(window_->State().PlayerCount, 1) << "the program starts with one player";
    OnModal<TPlayerSettings>([](TPlayerSettings* dialog) {
        ASSERT_TRUE(dialog->LastTableButton->isEnabled());
        EXPECT_FALSE(dialog->Edit2->isVisible()) << "the controls change only with the button";
        QTest::mouseClick(dialog->LastTableButton, Qt::LeftButton);
        EXPECT_TRUE(dialog->RadioButton3->isChecked());
        EXPECT_TRUE(dialog->Edit3->isVisible());
        EXPECT_FALSE(dialog->Edit4->isVisible());
        EXPECT_EQ(dialog->Edit1->text(), "Anna");
        EXPECT_EQ(dialog->Kind2->currentData().toInt(), static_cast<int>(SeatKind::Expert));
        QTest::mouseClick(dialog->OK, Qt::LeftButton);
    });
    Item(QStringLiteral("PlayerSettings"))->trigger();
    EXPECT_EQ(window_->State().PlayerCount, 3);
    EXPECT_EQ(window_->State().PlayerName[3], "Bo");
    EXPECT_EQ(window_->State().Seats[2], SeatKind::Expert);
    // Seat 3 was given a name but no kind, so it must come back as a person; a kind shifted by one
    // seat would show here.
    EXPECT_EQ(window_->State().Seats[3], SeatKind::Person);
}

TEST_F(PlayersTest, CancelChangesNothingInTheGame) {
    Start();
    ThrowWith("66666");
    ClickCell(QStringLiteral("PoangYatzy"));
    // The handler still picks four players and types a name before pressing Cancel, so there are
    // changes in the dialog that must not reach the game.
    SetUpPlayers(4, {QStringLiteral("W")}, /*ok=*/false);
    EXPECT_EQ(window_->State().PlayerCount, 1);
    EXPECT_EQ(window_->State().PlayerName[1], "");
    EXPECT_EQ(Cell(QStringLiteral("PoangYatzy"))->text(), "50");
    // Both outcomes are right: the players' window may not have been created at all, or it may
    // exist hidden.
    EXPECT_TRUE(PlayersWindow() == nullptr || !PlayersWindow()->isVisible());
}

TEST_F(PlayersTest, RankTenDecidesBetweenSorryAndANewEntry) {
    // Five threes a turn make 15 + 6 + 12 + 9 + 12 + 15 + 50 = 119 on the Swedish card.
    for (int rankTen : {119, 118}) {
        SCOPED_TRACE(rankTen);
        // Rank ten alone is given a score. The nine ranks above it have none in the file, so a new
        // entry lands at rank 1, yet it is still rank ten that decides whether there is an entry.
        Start(QStringLiteral("[Settings]\nRules=0\nSound=0\n[Score-Swedish]\nScore10=%1\n").arg(rankTen).toUtf8());
        // The card stands at 69 here; the last cell adds 50 and makes it 119.
        ScoreCell* last = FillAllButOne('3');
        if (rankTen == 119) {
            bool sorry = false;
            OnModal<QMessageBox>([&](QMessageBox* box) {
                sorry = box->text() == "Sorry, no high score... Better luck next time!";
                EXPECT_EQ(box->windowTitle(), "Velkaro");
                box->accept();
            });
            Click(last);
            EXPECT_TRUE(sorry);
            EXPECT_EQ(window_->findChild<THighscore*>(), nullptr) << "no high-score dialog";
        } else {
            bool asked = false, shown = false;
            OnModal<TNamnInput>([&](TNamnInput* dialog) {
                asked = true;
                EXPECT_EQ(dialog->windowTitle(), "Congratulations");
                auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("Namn"));
                EXPECT_EQ(name->text(), "");
                QTest::keyClicks(name, QStringLiteral("Tove"));
                QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("OK")), Qt::LeftButton);
            });
            // Set together with the name handler because one click opens both dialogs, one after
            // the other: first the name is asked for, then the table is shown with the entry in
            // it.
            OnModal<THighscore>([&](THighscore* dialog) {
                shown = true;
                EXPECT_EQ(dialog->findChild<QGroupBox*>(QStringLiteral("HiscoreBox"))->title(),
                          "HighScores (Swedish Yahtzee)");
                EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("Namn1"))->text(), "Tove");
                EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("HiScore1"))->text(), "119");
                dialog->accept();
            });
            Click(last);
            EXPECT_TRUE(asked);
            EXPECT_TRUE(shown);
            EXPECT_EQ(Stored("Score-Swedish", "Namn1"), "Tove");
        }
        EXPECT_FALSE(ThrowButton()->isEnabled());
        window_.reset();
    }
}

TEST_F(PlayersTest, AnEarlierPlayersEntryIsStoredAtOnceAndSurvivesARestart) {
    Start("[Settings]\nRules=0\nSound=0\n");
    SetUpPlayers(2, {QStringLiteral("Ann"), QStringLiteral("B")});
    // Both players fill the card but the Yahtzee in turn; then player 1 completes it.
    for (std::size_t i = 0; i + 1 < std::size(kSwedishCells); ++i) {
        for (char face : {'3', '2'}) {
            ThrowWith(std::string(5, face));
            ClickCell(QLatin1String(kSwedishCells[i]));
        }
    }
    // After 14 full rounds it is player 1's turn again. Player 2 still has a cell to book, so the
    // game is not over when player 1's card is full.
    ThrowWith("33333");
    OnModal<TNamnInput>([](TNamnInput* dialog) {
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("Namn"));
        EXPECT_EQ(name->text(), "Ann") << "a name of two or more characters is filled in";
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("OK")), Qt::LeftButton);
    });
    ClickCell(QStringLiteral("PoangYatzy"));
    EXPECT_EQ(window_->State().CurrentPlayer, 2);
    EXPECT_EQ(Stored("Score-Swedish", "Namn1"), "Ann") << "player 1's entry is in the file before the game ends";
    EXPECT_EQ(Stored("Score-Swedish", "Score1"), "119");

    window_.reset();  // the program ends before the high-score dialog is ever shown
    Start();
    EXPECT_EQ(window_->State().HighScoreName[1][RuleSet::Swedish], "Ann");
}

TEST_F(PlayersTest, ClearAsksAndClearsOnlyTheTableInForce) {
    Start("[Settings]\nRules=4\n[Score-Triple]\nNamn1=Kim\nScore1=900\n[Score-Maxi]\nNamn1=Max\nScore1=700\n");
    // No comes first, while the table still holds Kim; after a Yes there would be nothing left to
    // show that No keeps it.
    for (bool yes : {false, true}) {
        OnModal<THighscore>([yes](THighscore* dialog) {
            // Set from inside the outer handler, before Clear is pressed, because the question
            // opens on top of the high-score dialog and must be answered before that click
            // returns.
            OnModal<QMessageBox>([yes](QMessageBox* box) {
                EXPECT_EQ(box->text(), "Are you sure?");
                box->button(yes ? QMessageBox::Yes : QMessageBox::No)->click();
            });
            QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("Clear")), Qt::LeftButton);
            dialog->accept();
        });
        Item(QStringLiteral("Topplista1"))->trigger();
        EXPECT_EQ(Stored("Score-Triple", "Namn1"), yes ? "Morvane Design" : "Kim");
    }
    EXPECT_EQ(Stored("Score-Triple", "Score1"), "0");
    EXPECT_EQ(Stored("Score-Maxi", "Namn1"), "Max");
    // The file started without a Swedish section, so this name can only come from the save. It
    // also differs from the name a clear writes, which shows that the Swedish table was stored but
    // not cleared.
    EXPECT_EQ(Stored("Score-Swedish", "Namn10"), "Morvane Software") << "showing the dialog stores all tables";
}

// Another game over the same file saved a high score while this one ran: the dialog shows it in
// its place, the file keeps it, and a clear afterwards still clears the table.
TEST_F(PlayersTest, TheDialogShowsAndKeepsAnEntryAnotherGameSaved) {
    Start("[Score-American]\nNamn1=Old\nScore1=200\nDate1=01-Jan-26\n");
    {
        // Plays the other game: it loads the same file into a state of its own, puts 250 above the
        // stored 200 and saves. The running window knows nothing of this and still has 200 at the
        // top in memory.
        Configuration other(IniPath());
        GameState state;
        WindowSettings window;
        testing::FixedClock clock;
        other.LoadConfiguration(state, window, clock);
        InsertHighScore(state, RuleSet::American, 250, "Other", "02-Jan-26");
        other.SaveHighScores(state);
    }
    QStringList shown;
    OnModal<THighscore>([&shown](THighscore* dialog) {
        // The dialog's arrays count from 0, whereas the ranks in the state and in the file count
        // from 1.
        for (int k = 1; k <= 3; ++k) shown += dialog->Namn[k - 1]->text() + ' ' + dialog->HiScore[k - 1]->text();
        dialog->accept();
    });
    Item(QStringLiteral("Topplista1"))->trigger();
    EXPECT_EQ(shown, QStringList({"Other 250", "Old 200", "Morvane Software 0"}));
    EXPECT_EQ(window_->State().HighScoreName[1][RuleSet::American], "Other");
    EXPECT_EQ(Stored("Score-American", "Namn1"), "Other");
    EXPECT_EQ(Stored("Score-American", "Namn2"), "Old");

    // The entries taken in from the file must not come back when the cleared table is saved. Ranks
    // 1 and 2 are both checked, since that is where Other and Old stood.
    OnModal<THighscore>([](THighscore* dialog) {
        OnModal<QMessageBox>([](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); });
        QTest::mouseClick(dialog->Clear, Qt::LeftButton);
        dialog->accept();
    });
    Item(QStringLiteral("Topplista1"))->trigger();
    EXPECT_EQ(Stored("Score-American", "Namn1"), "Morvane Design");
    EXPECT_EQ(Stored("Score-American", "Namn2"), "Morvane Design");
}

TEST_F(PlayersTest, HintsSwitchedOffInTheSettingsGoAtOnceAndOnAgainWaitForTheThrow) {
    Start();
    ThrowWith("22335");
    ASSERT_TRUE(Caption(QStringLiteral("LabelChans"))->font().bold());
    // The caption must be plain after both rounds, for different reasons: switching off removes
    // the hint at once, while switching on does not bring it back for dice already on the table.
    for (bool on : {false, true}) {
        OnModal<QDialog>([on](QDialog* dialog) {
            auto* hints = dialog->findChild<QCheckBox*>(QStringLiteral("Hints"));
            ASSERT_NE(hints, nullptr);
            hints->setChecked(on);
            QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("Ok")), Qt::LeftButton);
        });
        Item(QStringLiteral("Settings"))->trigger();
        EXPECT_FALSE(Caption(QStringLiteral("LabelChans"))->font().bold()) << "hints " << on;
        EXPECT_EQ(Stored("Settings", "Hints"), on ? "1" : "0");
    }
    // The second throw of the same turn, with the same dice: what brings the bold caption back is
    // the throw, not a change in what the dice are worth.
    ThrowWith("22335");
    EXPECT_TRUE(Caption(QStringLiteral("LabelChans"))->font().bold());
}

TEST_F(PlayersTest, AccessibleNamesFollowTheGame) {
    Start("[Settings]\nRules=4\n");
    EXPECT_EQ(Cell(QStringLiteral("Poang1"))->accessibleName(), "Ones, column 1: free");
    EXPECT_EQ(Die(3)->accessibleName(), "Die 3, not thrown yet");
    EXPECT_EQ(ThrowButton()->accessibleName(), "Throw, 3 throws left");
    // The digits are dice 1 to 5 in order, so die 4 shows a 6. Three threes and two sixes fit the
    // full house but not five of a kind, hence the two descriptions checked below.
    ThrowWith("33366");
    EXPECT_EQ(Die(4)->accessibleName(), "Die 4 shows 6");
    EXPECT_EQ(ThrowButton()->accessibleName(), "Throw, 2 throws left");
    EXPECT_EQ(Caption(QStringLiteral("LabelKok"))->accessibleDescription(), "the dice fit");
    EXPECT_EQ(Caption(QStringLiteral("LabelYatzy"))->accessibleDescription(), "");
    Click(Die(4));
    EXPECT_EQ(Die(4)->accessibleName(), "Die 4 shows 6, held");
    // A full house counts 25 and column 2 doubles it, so the cell reads 50. As the sole booking,
    // it is also the column's total and the grand total.
    ClickCell(QStringLiteral("PoangKokx2"));
    EXPECT_EQ(Cell(QStringLiteral("PoangKokx2"))->accessibleName(), "Full House, column 2: 50");
    EXPECT_EQ(Cell(QStringLiteral("TotalPoangx2"))->accessibleName(), "Total, column 2: 50");
    EXPECT_EQ(Cell(QStringLiteral("TripleTotal"))->accessibleName(), "Grand Total: 50");
    // Booking ends the turn: the count goes from 2 back to 3, and the description of what fitted
    // the old dice is emptied.
    EXPECT_EQ(ThrowButton()->accessibleName(), "Throw, 3 throws left");
    EXPECT_EQ(Caption(QStringLiteral("LabelKok"))->accessibleDescription(), "");
}

TEST_F(PlayersTest, ThrowSaysItsThrowsLeftAfterAThrowWithEveryDieHeld) {
    Start("[Settings]\nRules=0\n");
    ThrowWith("12345");
    // With all five dice held, the next throw changes no die. The throw is used up all the same,
    // so the button's text has to follow the count of throws and not the dice: 2, then 1, then
    // none.
    for (int die = 1; die <= 5; ++die) Click(Die(die));
    ASSERT_EQ(ThrowButton()->accessibleName(), "Throw, 2 throws left");
    Click(ThrowButton());
    EXPECT_EQ(window_->State().ThrowsLeft[1], 1);
    EXPECT_EQ(ThrowButton()->accessibleName(), "Throw, 1 throw left");
    Click(ThrowButton());
    EXPECT_EQ(ThrowButton()->accessibleName(), "Throw, no throws left");
}

}  // namespace
}  // namespace velkaro
