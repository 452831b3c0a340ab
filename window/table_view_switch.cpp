/*
 * Swaps the main window's central widget between the card and the whole table. The widget not in
 * use stays a hidden child of the window, so a switch back finds it as it was left. The coach
 * moves along, docked in the table or in its own window.
 */
#include "window/table_view_switch.h"

#include <QAction>
#include <QLayout>
#include <QMainWindow>
#include <QPushButton>

#include "game/game_state.h"
#include "window/card_panel.h"
#include "window/coach_window.h"
#include "window/main_menu.h"
#include "window/score_sheet_window.h"
#include "window/table_view.h"
#include "window/tool_windows.h"

namespace velkaro {

bool TableViewSwitch::Shown() const { return view_ != nullptr && c_.window.centralWidget() == view_; }

void TableViewSwitch::Show(bool table) {
    if (table == Shown()) return;
    QMainWindow& window = c_.window;
    ToolWindows& tools = *c_.tools;
    CoachWindow* const coach = tools.Coach();
    // Read before anything moves, since UndockCoach leaves the coach hidden; true also means
    // `coach` is not null.
    const bool coachShown = tools.CoachShown();
    if (table) {
        if (view_ == nullptr) view_ = new TableView(c_.host, *c_.cellKeys, &window);
        // Taken out first because setCentralWidget deletes the widget it replaces.
        window.takeCentralWidget();
        c_.card->setParent(&window);
        c_.card->hide();
        window.setCentralWidget(view_);
        view_->show();
        // One window for the whole table: the players' window and the Score Sheet are not needed.
        c_.closePlayers();
        if (tools.Sheet() != nullptr) tools.Sheet()->hide();
        if (coachShown) {
            coach->hide();
            view_->DockCoach(coach);
            coach->show();
        }
        view_->Refresh();
        view_->ThrowButton()->setFocus();
        tools.AskChances();
    } else {
        view_->UndockCoach();
        window.takeCentralWidget();
        view_->setParent(&window);
        view_->hide();
        window.setCentralWidget(c_.card);
        c_.card->show();
        c_.card->ThrowButton()->setFocus();
        if (c_.state.PlayerCount > 1 && !c_.state.GameOver) c_.showPlayers();
        // Comes after the card is back in place: ShowScoreSheet returns at once while
        // TableViewShown() holds, and ShowCoach would dock the coach again.
        tools.ShowScoreSheet();
        if (coachShown) tools.ShowCoach();
    }
    // The sheet's switch is kept, and acts again with the card.
    c_.menu->ScoreSheet->setEnabled(!table);
    window.layout()->activate();
}

}  // namespace velkaro
