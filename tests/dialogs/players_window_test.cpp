/*
 * Checks the small window that lists each player's name and total and marks one player in bold.
 * The tests build a PlayersView with View, hand it to ShowPlayers or Refresh, and read the labels
 * back. ShowPlayers opens the window and sizes it to the number of players, Refresh changes the
 * contents of the open window, and ClosePlayers hides it so that it can be shown again.
 */
#include "dialogs/players_window.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QGroupBox>
#include <QLabel>
#include <array>

namespace velkaro {
namespace {

// Six names are filled in whatever the count is, so a row shown beyond the count would display a
// real name and not pass for an empty one. `bold` counts players from 1.
PlayersView View(int count, std::array<std::string, kMaxPlayers> totals, int bold) {
    PlayersView view;
    view.playerCount = count;
    view.names = {"Anna", "Bo", "Cid", "Dag", "Eva", "Fia"};
    view.totals = std::move(totals);
    view.boldPlayer = bold;
    return view;
}

class PlayersWindowTest : public ::testing::Test {
protected:
    std::array<QLabel*, kMaxPlayers> Names() const {
        return {window.Namn1, window.Namn2, window.Namn3, window.Namn4, window.Namn5, window.Namn6};
    }
    std::array<QLabel*, kMaxPlayers> Scores() const {
        return {window.Score1, window.Score2, window.Score3, window.Score4, window.Score5, window.Score6};
    }
    // Row k's name and total shown, and only `bold` in bold.
    void ExpectRows(int visible, int bold) const {
        // Hidden rows are examined too: a name left bold below the last visible row fails here,
        // before a larger game could show it.
        for (int i = 0; i < kMaxPlayers; ++i) {
            EXPECT_EQ(Names()[i]->isVisible(), i < visible) << "Namn" << i + 1;
            EXPECT_EQ(Scores()[i]->isVisible(), i < visible) << "Score" << i + 1;
            EXPECT_EQ(Names()[i]->font().bold(), i + 1 == bold) << "Namn" << i + 1;
        }
    }

    TPlayers window;
};

TEST_F(PlayersWindowTest, ShowPlayersSizesToThePlayers) {
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.windowTitle(), "Players Score");
    // The title bar must offer no close, minimise or maximise button.
    EXPECT_FALSE(window.windowFlags() & (Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint));
    for (int n = 1; n <= kMaxPlayers; ++n) {
        window.ShowPlayers(View(n, {"0", "0", "0", "0", "0", "0"}, 1));
        ASSERT_TRUE(window.isVisible());
        // Each player adds 18 pixels. With three players the box is 18 * 3 + 21 = 75 high and the
        // window 80, which leaves 80 - 74 - 1 = 5 below the box's last pixel.
        EXPECT_EQ(window.PlayersBox->geometry(), QRect(5, 0, 225, 18 * n + 21)) << n << " players";
        // The client area ends 5 pixels below the box, as far as the box stands from the left.
        EXPECT_EQ(window.size(), QSize(236, 18 * n + 26)) << n << " players";
        EXPECT_EQ(window.height() - window.PlayersBox->geometry().bottom() - 1, window.PlayersBox->x());
        EXPECT_LE(Names()[n - 1]->geometry().bottom(), window.PlayersBox->height() - 1)
            << "row " << n << " leaves the box";
        ExpectRows(n, 1);
        // Closing before the next count makes each size come from a fresh opening.
        window.ClosePlayers();
        EXPECT_FALSE(window.isVisible());
    }
    window.ShowPlayers(View(3, {"0", "0", "0", "0", "0", "0"}, 1));
    EXPECT_EQ(window.height(), 80);
    EXPECT_EQ(window.Namn3->text(), "Cid");
    EXPECT_EQ(window.Score1->geometry().right() + 1, 219);
    EXPECT_TRUE(window.Score1->alignment() & Qt::AlignRight);
}

TEST_F(PlayersWindowTest, RefreshMovesTheBoldNameAndShowsTotals) {
    window.ShowPlayers(View(3, {"0", "0", "0", "0", "0", "0"}, 1));
    window.Refresh(View(3, {"21", "0", "0", "0", "0", "0"}, 2));
    ExpectRows(3, 2);
    EXPECT_EQ(window.Score1->text(), "21");
    window.Refresh(View(3, {"21", "14", "1350", "0", "0", "0"}, 1));
    ExpectRows(3, 1);
    EXPECT_EQ(window.Score3->text(), "1350");
}

TEST_F(PlayersWindowTest, ANewGameDoesNotShowThePreviousGamesTotals) {
    window.ShowPlayers(View(2, {"0", "0", "0", "0", "0", "0"}, 1));
    window.Refresh(View(2, {"120", "95", "0", "0", "0", "0"}, 2));
    window.ClosePlayers();
    // The labels still exist after ClosePlayers, with 120 and 95 in them and player 2 in bold, so
    // ShowPlayers has to fill in texts and bold type again.
    window.ShowPlayers(View(2, {"0", "0", "0", "0", "0", "0"}, 1));
    EXPECT_EQ(window.Score1->text(), "0");
    EXPECT_EQ(window.Score2->text(), "0");
    ExpectRows(2, 1);
}

TEST_F(PlayersWindowTest, AnEmptyNameIsPlayerNOnTheScreenAndToAScreenReader) {
    // Asks the accessibility interface for the label's name, which is what a screen reader is
    // given.
    const auto spoken = [](QLabel* label) {
        return QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name).toStdString();
    };
    PlayersView view = View(3, {"0", "0", "0", "0", "0", "0"}, 1);
    view.names[1] = "";
    window.ShowPlayers(view);
    EXPECT_EQ(window.Namn2->text(), "Player 2");
    EXPECT_EQ(spoken(window.Namn1), "Anna");
    EXPECT_EQ(spoken(window.Namn2), "Player 2");
    view.names[1] = "Bo";
    view.names[0] = "";
    window.Refresh(view);
    EXPECT_EQ(spoken(window.Namn1), "Player 1");
    EXPECT_EQ(spoken(window.Namn2), "Bo");
}

}  // namespace
}  // namespace velkaro
