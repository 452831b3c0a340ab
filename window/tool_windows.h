#pragma once
// The windows beside the card that the player switches on and off: the coach, the Score Sheet with
// its chance-to-win row, and the standings at a game's end. Each is made at its first use (never
// at start-up), stands where it hides nothing of the card, and leaves the keyboard with the card.

#include <QObject>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>

#include "config/window_settings.h"
#include "game/game_state.h"
#include "strategy/strategy.h"

class QFont;
class QMainWindow;
class QWidget;

namespace velkaro {

class ChanceWatcher;
class CoachTracker;
class CoachWindow;
class ScoreSheetWindow;
class StandingsWindow;
class GameSession;
class StrategyService;
class TableView;
class TPlayers;

class ToolWindows : public QObject {
    Q_OBJECT
public:
    // What the windows follow: the main window (their parent, whose frame they keep clear of), its
    // one game state, its settings (the coach's and the Score Sheet's switches), the coach's record
    // of the game, the players' window (null until it is made), the step the card is drawn at and
    // the sum rows' captions, which its font fits.
    struct Window {
        QMainWindow& window;
        GameState& state;
        WindowSettings& settings;
        CoachTracker& coachTracker;
        TPlayers* const& players;
        const int& zoom;
        const QStringList& sumCaptions;
        std::function<StrategyService&()> strategy;
        std::function<bool()> computerTurn;
        // The game's keys also from a window here.
        std::function<void(QWidget*)> shareGameKeys;
        // The coach's "apply": hold exactly these dice.
        std::function<void(const strategy::DiceCounts&)> applyKeep;
        // The standings' button: the Score Sheet shown, switched on if it is off.
        std::function<void()> scoreSheetRequested;
        // The session the Score Sheet observes; how the windows name a seat (TForm1::ShownSeatName).
        GameSession& session;
        std::function<QString(int)> seatName;
        // The table view (null until it is made), and whether it is shown in place of the card:
        // the coach is its panel then, and the Score Sheet stays closed.
        TableView* const& tableView;
        std::function<bool()> tableViewShown;
        // The standings' Play Again, and whether it is offered: a rematch of the table's game.
        std::function<void()> playAgain;
        std::function<bool()> canRematch;
    };
    explicit ToolWindows(Window window);
    // The sheet, the standings, the coach and the chances' worker go, in that order.
    ~ToolWindows() override;

    enum class Tool { Coach, ScoreSheet, ChanceRow };
    // The switch of `tool` (WindowSettings::CoachOn and ScoreSheetOn, the chance row) set and
    // followed at once: the window shown or hidden, the chances asked for again.
    void Switch(Tool tool, bool on);
    // The chance row's switch as the settings have it at start-up; nothing is asked.
    void SetChanceRow(bool on) { chanceOn_ = on; }

    void ShowCoach();
    void PlaceCoach();
    // Whether the coach is on the screen.
    bool CoachShown() const;
    void ShowScoreSheet();
    void PlaceScoreSheet();
    // The standings: at a game's end, until the next game starts, and during the game when asked
    // for, with the chances.
    void ShowStandings();
    // Each seat's chance to win for the Score Sheet, the coach, the standings and the table view,
    // asked once the operation under way is done.
    void AskChances();

    CoachWindow* const& Coach() const { return coach_; }
    ScoreSheetWindow* const& Sheet() const { return sheet_; }
    StandingsWindow* const& Standings() const { return standings_; }

private:
    // The latest chances (`known`), or none, to the sheet, the table view, the standings and the coach.
    void ShowChances(bool known);
    // The main window's, as the windows here measure and keep the keyboard.
    QFont font() const;
    QRect frameGeometry() const;
    bool isActiveWindow() const;
    void activateWindow();
    StrategyService& Strategy() { return window_.strategy(); }
    bool ComputerTurn() const { return window_.computerTurn(); }
    QString ShownSeatName(int seat) const { return window_.seatName(seat); }
    bool TableViewShown() const { return window_.tableViewShown(); }
    void ShareGameKeys(QWidget* window) { window_.shareGameKeys(window); }

    Window window_;
    GameState& state_;
    WindowSettings& settings_;
    CoachTracker& coachTracker_;
    TPlayers* const& players_;
    const int& zoom_;
    const QStringList& sumCaptions_;
    GameSession& session_;
    TableView* const& tableView_;
    CoachWindow* coach_ = nullptr;
    ScoreSheetWindow* sheet_ = nullptr;
    StandingsWindow* standings_ = nullptr;
    bool chanceOn_ = true;
    bool chancesQueued_ = false;
    ChanceWatcher* chances_ = nullptr;
};

}  // namespace velkaro
