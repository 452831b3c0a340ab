#include "window/game_flow.h"

#include <QAction>
#include <QCoreApplication>
#include <QMainWindow>

#include "config/configuration.h"
#include "dialogs/messages.h"
#include "game/saved_game.h"
#include "online/online_table.h"
#include "window/cell_keys.h"
#include "window/coach_window.h"
#include "window/computer_seats.h"
#include "window/high_score_steps.h"
#include "window/main_menu.h"
#include "window/menu_dialogs.h"
#include "window/records_keeper.h"
#include "window/score_sheet_window.h"
#include "window/standings_window.h"
#include "window/table_play.h"
#include "window/table_view.h"
#include "window/table_view_switch.h"
#include "window/tool_windows.h"
#include "window/turn_cue.h"

namespace velkaro {

void GameFlow::MoveApplied(const Move& move, int, const GameState&) {
    // The coach shows the record as the move left it, also when a dialog of the move (the game
    // end's) had the coach refreshed in the middle of it.
    NoteGameChange();
    switch (move.kind) {
        case Move::Kind::Throw:
            // With every die held no die is shown anew, and the throws left change all the same.
            w_.nameThrow();
            break;
        case Move::Kind::Hold:
        case Move::Kind::Free:
            break;
        case Move::Kind::Book:
        case Move::Kind::Undo:
            TurnFollowed();
            break;
    }
}

void GameFlow::GameStarted(const GameState&) { NoteGameChange(); }

void GameFlow::NoteGameChange() {
    ToolWindows& tools = c_.tools;
    c_.cellKeys.Follow();
    TableView* const view = c_.wholeTable.View();
    if (view != nullptr) view->GameChanged();
    if (tools.Sheet() != nullptr || tools.Coach() != nullptr || tools.Standings() != nullptr || view != nullptr)
        tools.AskChances();
    if (tools.Coach() == nullptr || !tools.Coach()->isVisible() || coachRefreshQueued_) return;
    coachRefreshQueued_ = true;
    QMetaObject::invokeMethod(
        &c_.window,
        [this] {
            coachRefreshQueued_ = false;
            CoachWindow* const coach = c_.tools.Coach();
            if (coach == nullptr || !coach->isVisible()) return;
            coach->SetApplyAllowed(!c_.table.ComputerTurn());
            coach->Refresh();
            // A new card size, or the players' window shown where the coach stands.
            const QRect frame = coach->frameGeometry();
            const QWidget* players = w_.playersWindow();
            const bool playersShown = players != nullptr && players->isVisible();
            if (frame.intersects(c_.window.frameGeometry()) ||
                (playersShown && frame.intersects(players->frameGeometry())))
                c_.tools.PlaceCoach();
        },
        Qt::QueuedConnection);
}

void GameFlow::TurnFollowed() {
    const GameState& state = c_.state;
    // At a table the table's own computer plays (OnlineGame).
    c_.computers.Follow();
    w_.showWhoseTurn();
    c_.turnCue.Follow();
    const bool ended = state.GameOver && !overSeen_;
    overSeen_ = state.GameOver;
    // The standings stay until the next game starts, and all through it when asked for.
    if (!state.GameOver && c_.menu.StandingsItem->isChecked() && !c_.table.Active()) {
        c_.tools.ShowStandings();
    } else if (!state.GameOver && c_.tools.Standings() != nullptr) {
        c_.tools.Standings()->hide();
    }
    if (ended && state.PlayerCount >= 2) {
        c_.tools.ShowStandings();
    } else if (ended && c_.computers.AnyInPlay()) {
        ShowFinalTotals();
    }
    if (ended && c_.table.Active()) c_.highScores.TableEntries();
}

void GameFlow::GameMoved() {
    c_.records.SeatsChanged();
    if (c_.tools.Sheet() != nullptr) c_.tools.Sheet()->GameChanged();
    c_.computers.FollowSeats();
    TurnFollowed();
}

void GameFlow::ShowFinalTotals() {
    const PlayersView players = c_.session.PlayersContents();
    QString text = QCoreApplication::translate("velkaro::TForm1", "The game is over.") + QLatin1Char('\n');
    for (int p = 1; p <= c_.state.PlayerCount; ++p) {
        const auto k = static_cast<std::size_t>(p - 1);
        text += QLatin1Char('\n') + QCoreApplication::translate("velkaro::TForm1", "%1: %2")
                                        .arg(c_.table.SeatName(p), QString::fromStdString(players.totals[k]));
    }
    ShowMessage(&c_.window, text);
}

void GameFlow::NewGame() {
    using Start = TablePlay::LocalStart;
    const Start start = c_.table.BeforeLocalGame();
    if (start == Start::Refused) return;
    if (start == Start::EndTable) {
        EndTable();  // which begins the local game
        return;
    }
    c_.session.NewGame();
    TurnFollowed();
}

void GameFlow::ChooseRules(QObject* item) {
    using Start = TablePlay::LocalStart;
    const std::optional<RuleSet> chosen = c_.menu.RulesOf(item);
    if (!chosen) return;
    const Start start = c_.table.BeforeLocalGame();
    if (start == Start::Refused) {
        c_.menu.CheckRules(c_.state.ActiveRules);
        return;
    }
    if (start == Start::EndTable) EndTable();
    // The exclusive group takes the check mark off the other four items.
    c_.menu.CheckRules(*chosen);
    c_.session.SetRules(*chosen);
    w_.applyLayout();
    // The layout already belongs to the new rule set, so the game must follow it, also when the
    // rule set could not be stored. The error box runs an event loop of its own, in which the
    // coach and the computer may look at the game: they see the new rule set's game whole.
    std::optional<ConfigWriteError> failed;
    try {
        c_.config.StoreRules(*chosen);
    } catch (const ConfigWriteError& error) {
        failed = error;
    }
    c_.session.NewGame();
    TurnFollowed();
    if (failed) w_.reportWriteError(*failed);
}

void GameFlow::PlayerSetup() {
    using Start = TablePlay::LocalStart;
    const Start start = c_.table.BeforeLocalGame();
    if (start == Start::Refused) return;
    if (start == Start::EndTable) EndTable();
    GameState& state = c_.state;
    const int old = state.PlayerCount;
    const auto oldSeats = state.Seats;
    w_.closePlayers();
    c_.dialogs.PlayerSetup();
    if (state.PlayerCount > 1) w_.showPlayers();
    bool seatsChanged = false;
    for (int p = 1; p <= state.PlayerCount; ++p) seatsChanged = seatsChanged || state.Seats[p] != oldSeats[p];
    if (state.PlayerCount != old || seatsChanged) c_.session.NewGame();
    GameMoved();
}

void GameFlow::StandingsSwitched() {
    if (c_.menu.StandingsItem->isChecked()) {
        c_.tools.ShowStandings();
    } else if (c_.tools.Standings() != nullptr && !c_.state.GameOver) {
        c_.tools.Standings()->hide();
    }
}

bool GameFlow::Resume(const SavedGame& game) {
    GameState& state = c_.state;
    if (!ValidateSavedGame(game).empty()) return false;
    const RuleSet before = state.ActiveRules;
    w_.closePlayers();
    state.ActiveRules = game.rules;
    w_.applyLayout();
    // The computer seats follow the restored game as they follow a new one.
    const bool stopped = c_.computers.Stopped();
    c_.computers.SetStopped(false);
    if (!c_.session.Restore(game)) {
        c_.computers.SetStopped(stopped);
        state.ActiveRules = before;
        w_.applyLayout();
        return false;
    }
    c_.menu.CheckRules(game.rules);
    if (game.rules != before) {
        try {
            c_.config.StoreRules(game.rules);
        } catch (const ConfigWriteError& error) {
            w_.reportWriteError(error);
        }
    }
    overSeen_ = state.GameOver;
    TurnFollowed();
    return true;
}

void GameFlow::BeginTable(std::unique_ptr<online::OnlineTable> table) {
    if (!table) return;
    EndTable();
    c_.computers.Settle();  // no step of a local computer seat is left pending
    if (c_.tools.Standings() != nullptr) c_.tools.Standings()->hide();
    c_.table.Begin(std::move(table));
    UpdateTableItems();
}

void GameFlow::LeaveTable() {
    if (!c_.table.Active()) return;
    if (c_.table.Playing()) {
        if (!AskYesNo(&c_.window,
                      QCoreApplication::translate("velkaro::TForm1",
                                                  "Leave the table? The computer plays your seats for the others.")))
            return;
        c_.table.Leave();
    }
    EndTable();
}

void GameFlow::EndTable() {
    if (!c_.table.Stop()) return;
    w_.closePlayers();
    c_.table.RestoreOwnSetup();
    w_.applyLayout();
    c_.menu.CheckRules(c_.state.ActiveRules);
    overSeen_ = false;
    c_.computers.SetStopped(false);
    c_.session.NewGame();
    UpdateTableItems();
    TurnFollowed();
}

void GameFlow::NewTableGame() {
    c_.session.NewGame();
    overSeen_ = false;
}

void GameFlow::RestoreTableGame(const SavedGame& game) {
    c_.session.Restore(game);
    overSeen_ = c_.state.GameOver;
}

void GameFlow::UpdateTableItems() {
    MainMenu::State items = c_.menu.Shown();
    items.atTable = c_.table.Active();
    items.tablePlaying = c_.table.Playing();
    c_.menu.Refresh(items);
    if (c_.table.Active()) c_.menu.CheckRules(c_.state.ActiveRules);
}

}  // namespace velkaro
