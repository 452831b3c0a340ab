#include "window/tool_windows.h"

#include <QFont>
#include <QMainWindow>
#include <vector>

#include "config/zoom.h"
#include "dialogs/players_window.h"
#include "game/game_session.h"
#include "window/card_font.h"
#include "window/chance_watcher.h"
#include "window/coach_tracker.h"
#include "window/coach_window.h"
#include "window/score_sheet_window.h"
#include "window/standings_window.h"
#include "window/strategy_service.h"
#include "window/table_view.h"

namespace velkaro {

ToolWindows::ToolWindows(Window window)
    : QObject(&window.window),
      window_(std::move(window)),
      state_(window_.state),
      settings_(window_.settings),
      coachTracker_(window_.coachTracker),
      players_(window_.players),
      zoom_(window_.zoom),
      sumCaptions_(window_.sumCaptions),
      session_(window_.session),
      tableView_(window_.tableView) {}

ToolWindows::~ToolWindows() {
    // No move is applied from here on.
    if (sheet_ != nullptr) session_.RemoveObserver(*sheet_);
    delete sheet_;
    delete standings_;
    delete coach_;
    delete chances_;  // its worker asks the engine
}

void ToolWindows::Switch(Tool tool, bool on) {
    switch (tool) {
        case Tool::Coach:
            settings_.CoachOn = on;
            if (settings_.CoachOn) {
                ShowCoach();
            } else if (coach_ != nullptr) {
                coach_->hide();
            }
            break;
        case Tool::ScoreSheet:
            settings_.ScoreSheetOn = on;
            if (settings_.ScoreSheetOn) {
                ShowScoreSheet();
            } else if (sheet_ != nullptr) {
                sheet_->hide();
            }
            break;
        case Tool::ChanceRow:
            chanceOn_ = on;
            AskChances();
            break;
    }
}

QFont ToolWindows::font() const { return window_.window.font(); }
QRect ToolWindows::frameGeometry() const { return window_.window.frameGeometry(); }
bool ToolWindows::isActiveWindow() const { return window_.window.isActiveWindow(); }
void ToolWindows::activateWindow() { window_.window.activateWindow(); }

void ToolWindows::ShowCoach() {
    if (!settings_.CoachOn) return;
    if (coach_ == nullptr) {
        coach_ = new CoachWindow(state_, coachTracker_, Strategy(), &window_.window);
        coach_->SetSeatNames([this](int seat) { return ShownSeatName(seat); });
        coach_->SetZoom(zoom_, font());
        ShareGameKeys(coach_);  // F4, Del, Enter, the zoom keys... also from the coach
        connect(coach_, &CoachWindow::ApplyRequested, this, window_.applyKeep);
    }
    if (TableViewShown()) tableView_->DockCoach(coach_);
    const bool placed = coach_->isVisible();
    const bool active = isActiveWindow();
    coach_->SetApplyAllowed(!ComputerTurn());
    coach_->Refresh();
    coach_->show();
    AskChances();
    if (!placed) PlaceCoach();
    // The keyboard stays with the card (Enter throws, Del undoes), where the platform would give
    // it to the new window.
    if (active) activateWindow();
}

bool ToolWindows::CoachShown() const { return coach_ != nullptr && coach_->isVisible(); }

void ToolWindows::PlaceCoach() {
    if (tableView_ != nullptr && tableView_->CoachDocked()) return;  // a panel of the table view
    const bool players = players_ != nullptr && players_->isVisible();
    // At a larger zoom the coach may have no room beside the card: it steps down as far as it
    // must, as the card does on a small screen, and no further than its own size.
    for (int step = zoom_;; step = ZoomOutFrom(step)) {
        coach_->SetZoom(step, step == zoom_ ? font() : CardFont(sumCaptions_, step));
        if (coach_->Place(frameGeometry(), players ? players_->frameGeometry() : QRect()) || step == kActualSize) break;
    }
    if (players) players_->PlaceAgain(frameGeometry());
}

void ToolWindows::ShowScoreSheet() {
    if (!settings_.ScoreSheetOn || TableViewShown()) return;
    if (sheet_ == nullptr) {
        sheet_ = new ScoreSheetWindow(state_, &window_.window);
        session_.AddObserver(*sheet_);
        sheet_->SetSeatNames([this](int seat) { return ShownSeatName(seat); });
        ShareGameKeys(sheet_);  // F5 and the game's other keys also from the sheet's own window
        // A rule switch or another number of players gives the sheet another size.
        connect(sheet_, &ScoreSheetWindow::Rebuilt, this, [this] {
            if (sheet_->isVisible()) PlaceScoreSheet();
        });
    }
    const bool placed = sheet_->isVisible();
    const bool active = isActiveWindow();
    sheet_->show();
    if (!placed) PlaceScoreSheet();
    AskChances();
    sheet_->raise();
    // The keyboard stays with the card, as with the coach.
    if (active) activateWindow();
}

void ToolWindows::AskChances() {
    if (chancesQueued_) return;
    chancesQueued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            chancesQueued_ = false;
            const bool sheet = sheet_ != nullptr && sheet_->isVisible();
            const bool coach = coach_ != nullptr && coach_->isVisible();
            const bool standings = standings_ != nullptr && standings_->isVisible();
            if (!sheet && !coach && !standings && !TableViewShown()) return;
            const RuleSet rules = state_.ActiveRules;
            if (!chanceOn_ || state_.PlayerCount < 2 || state_.GameOver) {
                ShowChances(false);
                return;
            }
            StrategyService& strategy = Strategy();
            if (!strategy.ChanceReady(rules)) {
                // The row waits for the rule set's table and its spreads; their signals ask again.
                if (strategy.TableReady(rules)) {
                    strategy.RequestChance(rules);
                } else {
                    strategy.Request(rules);
                }
                ShowChances(false);
                return;
            }
            if (chances_ == nullptr) {
                chances_ = new ChanceWatcher(strategy, this);
                connect(chances_, &ChanceWatcher::Chances, this, [this] { ShowChances(true); });
                connect(chances_, &ChanceWatcher::Cleared, this, [this] { ShowChances(false); });
            }
            chances_->Ask(state_);
        },
        Qt::QueuedConnection);
}

void ToolWindows::ShowChances(bool known) {
    const std::vector<double> none;
    const std::vector<double>& chances = known ? chances_->Latest() : none;
    if (sheet_ != nullptr) sheet_->ShowChances(chances);
    if (tableView_ != nullptr) tableView_->ShowChances(chances);
    if (standings_ != nullptr) standings_->ShowChances(chances);
    if (coach_ == nullptr) return;
    // The coach speaks to the person on turn, not to a computer's turn.
    const int seat = state_.CurrentPlayer;
    if (chances.empty() || ComputerTurn() || seat < 1 || seat > static_cast<int>(chances.size())) {
        coach_->ShowChance({});
        return;
    }
    const auto& plays = chances_->LatestPlays();
    coach_->ShowChance(CoachWindow::ChanceText(chances[static_cast<std::size_t>(seat - 1)],
                                               plays ? &plays->forPoints : nullptr, plays ? plays->forPointsChance : 0,
                                               plays ? &plays->toWin : nullptr, plays ? plays->toWinChance : 0,
                                               InfoOf(state_.ActiveRules).columns));
}

void ToolWindows::PlaceScoreSheet() {
    sheet_->Place({players_, coach_, standings_});
    if (players_ != nullptr) players_->PlaceAgain(frameGeometry());
}

void ToolWindows::ShowStandings() {
    if (standings_ == nullptr) {
        standings_ = new StandingsWindow(&window_.window);
        standings_->SetSeatNames([this](int seat) { return ShownSeatName(seat); });
        ShareGameKeys(standings_);  // F2, F5 and the other keys also from the standings
        connect(standings_, &StandingsWindow::ScoreSheetRequested, this, window_.scoreSheetRequested);
        connect(standings_, &StandingsWindow::PlayAgainRequested, this, window_.playAgain);
    }
    standings_->OfferPlayAgain(window_.canRematch());
    standings_->ShowStandings(state_, {sheet_, TableViewShown() ? nullptr : coach_});
    if (!state_.GameOver) AskChances();
}

}  // namespace velkaro
