#pragma once
// ScoreSheetWindow: every player's card side by side for the rule set in force, the player
// whose turn it is marked. A tool window beside the main window, not modal and read-only; the
// main window shows it while the Score Sheet item is checked and tells it of every change of
// the game. What each cell shows is SheetContents (game/sheet_view.h).

#include <QRect>
#include <QWidget>
#include <span>
#include <vector>

#include "dialogs/placement.h"
#include "game/game_session.h"
#include "game/game_state.h"
#include "window/seat_names.h"

class QLabel;
class QScrollArea;

namespace velkaro {

class ScoreSheetWindow : public QWidget, public GameObserver {
    Q_OBJECT
public:
    // Hidden until shown. `parent` is the main window: the sheet takes its font and stays above
    // it. The state outlives the sheet.
    ScoreSheetWindow(const GameState& state, QWidget* parent);
    ~ScoreSheetWindow() override;

    struct SheetRow;

    // Shows the state now: the rows of the rule set in force, a column (three under Triple) for
    // each player in the game, their cells, sums and totals.
    void Refresh();
    // After a change of the game: a sheet that is shown refreshes once the operation under way
    // has finished (one refresh for the several displays of one booking).
    void GameChanged();
    // GameObserver: every move and new game of the window's session is such a change.
    void MoveApplied(const Move& move, int player, const GameState& state) override;
    void GameStarted(const GameState& state) override;

    // Each seat's chance to win, by seat - 1, in a row under the totals ("Chance to win",
    // "63 %"); empty hides the row.
    void ShowChances(const std::vector<double>& chances);

    // Sizes the window to the whole sheet and keeps it beside the main window (BesideCard), clear
    // of `others` where the screen has room; where it has not, the sheet is narrowed and scrolls
    // rather than covering the card.
    void Place(const std::vector<QWidget*>& others);

    // The heading of player 1..6, and the cell named as the card's control, with the column
    // suffix under Triple and the player after an underscore ("PoangKokx2_3"); for tests.
    QLabel* Heading(int player) const;

    // How the headings name the seats; TPlayerSettings::SeatName of the state until given.
    void SetSeatNames(SeatNames names);
    QLabel* Cell(const QString& name) const;

signals:
    // The sheet was built anew (another rule set, number of players or font): it has another size.
    void Rebuilt();

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Every size of the sheet comes from the font here, and from nowhere else.
    struct Metrics {
        int pad;  // inside a cell, left and right
        int rowHeight;
        int cellWidth;  // one column of numbers
        int captionWidth;
        int headingWidth;  // a player's heading over their column or columns
    };
    Metrics FontMetrics() const;
    void Rebuild();

    const GameState& state_;
    SeatNames names_;
    QScrollArea* scroll_;
    QWidget* sheet_ = nullptr;
    RuleSet builtRules_ = RuleSet::American;
    int builtPlayers_ = 0;
    int builtHeadingWidth_ = 0;
    bool refreshQueued_ = false;
    BesideCard* beside_;
    std::vector<QLabel*> headings_;  // by player - 1
    std::vector<SheetRow> rows_;     // top to bottom
    QLabel* chanceCaption_ = nullptr;
    std::vector<QLabel*> chanceCells_;  // by player - 1
    std::vector<double> chances_;       // by seat - 1; empty: the row is hidden
    void ShowChanceRow();
};

}  // namespace velkaro
