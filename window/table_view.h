#pragma once
// TableView: the whole table in the main window, in place of the card (the "Whole Table" item
// of the Options menu). Every player's column side by side (three per player under Triple, with
// their ×1, ×2 and ×3 headings), the seat on turn marked, the dice and Throw under the columns,
// the coach as a panel beside them while it is on. It shows the main window's game and makes
// its moves through CardHost::ApplyMove, as the card's clicks do: only the free cells of the
// player on turn take clicks, and only on a person's turn. What each cell shows is
// SheetContents (game/sheet_view.h), as in the Score Sheet.

#include <QPointer>
#include <QScrollArea>
#include <QWidget>
#include <array>
#include <optional>
#include <vector>

#include "game/game_state.h"
#include "game/move.h"

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace velkaro {

class CardHost;
class CellKeys;
class DieImage;
class TableCell;

class TableView : public QWidget {
    Q_OBJECT
public:
    // `window` and `keys` outlive the view; the view takes the window's font and follows its zoom.
    TableView(CardHost& window, CellKeys& keys, QWidget* parent = nullptr);
    ~TableView() override;

    struct TableRow;

    // Shows the game as it stands now; rebuilt for another rule set, number of players or font.
    void Refresh();
    // After a change of the game: refreshes once the operation under way has finished.
    void GameChanged();
    // Each seat's chance to win, by seat - 1, in a row under the totals; empty hides the row.
    void ShowChances(const std::vector<double>& chances);

    // The coach as a panel beside the columns, while the view is shown; Undock gives it back to
    // the main window as the tool window it was, hidden.
    void DockCoach(QWidget* coach);
    void UndockCoach();
    bool CoachDocked() const { return coach_ != nullptr; }

    // For tests and the window: a cell as the card names its control, with the column suffix
    // and the player after an underscore ("PoangKokx2_3"), as the Score Sheet names its cells;
    // the heading of player 1..6; the Throw button.
    QWidget* Cell(const QString& name) const;
    QLabel* Heading(int player) const;
    QPushButton* ThrowButton() const { return throw_; }
    // The cell drawn with the keyboard's mark, if any.
    QWidget* MarkedCell() const;

signals:
    // The turn passed, or the game ended: `text` is what the turn line now says, and what a
    // screen reader was told (the offscreen platform has no screen reader to hear it).
    void TurnTold(const QString& text);

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    struct Metrics {
        int pad;
        int rowHeight;
        int cellWidth;
        int captionWidth;
        int headingWidth;
    };
    Metrics FontMetrics() const;
    void Rebuild();
    void ShowDice();
    void ShowMark();
    void ShowChanceRow();
    void FitScreen();
    void AnnounceTurn(const QString& text);

    CardHost& window_;
    CellKeys& keys_;
    QLabel* turn_ = nullptr;
    class Scroll;
    Scroll* scroll_ = nullptr;
    QWidget* grid_ = nullptr;
    QVBoxLayout* coachSlot_ = nullptr;
    QWidget* coach_ = nullptr;
    Qt::WindowFlags coachFlags_;
    std::vector<std::pair<QPointer<QWidget>, Qt::FocusPolicy>> coachFocus_;  // as the coach had them
    std::array<DieImage*, kMaxDice> dice_{};
    std::array<int, kMaxDice> diePicture_{};
    QPushButton* throw_ = nullptr;
    RuleSet builtRules_ = RuleSet::American;
    int builtPlayers_ = 0;
    bool refreshQueued_ = false;
    int shownTurn_ = -1;             // the seat the turn line last told of; 0 once the game is over
    std::vector<QLabel*> headings_;  // by player - 1
    std::vector<TableRow> rows_;     // top to bottom
    TableCell* markedCell_ = nullptr;
    QLabel* chanceCaption_ = nullptr;
    std::vector<QLabel*> chanceCells_;  // by player - 1
    std::vector<double> chances_;
};

}  // namespace velkaro
