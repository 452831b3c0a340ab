#pragma once
// The main window's menu: its items on the window's menu bar, each running one of the window's
// commands, and which of them take a click now. What the items show is one State, which the
// window changes and hands back to Refresh; the check marks of the switches are the items' own.

#include <QObject>
#include <QString>
#include <array>
#include <functional>
#include <optional>

#include "game/rules.h"

class QAction;
class QActionGroup;
class QMainWindow;

namespace velkaro {

class MainMenu : public QObject {
    Q_OBJECT
public:
    // What the items run. `before` runs ahead of every command, from the menu or by its shortcut.
    struct Commands {
        std::function<void(const QAction*)> before;
        std::function<void()> newGame, highScores, scoreSheet, standings, statistics, reviewLast, playOnline;
        std::function<void(QObject*)> rules;  // the item of the rule set chosen
        std::function<void()> undo, leaveTable, exit, sound, turnSound, coach, chanceToWin, wholeTable, players, settings;
        std::function<void()> zoomIn, zoomOut, actualSize, help, about;
        // The Options menu is about to open: the zoom items are measured then.
        std::function<void()> optionsOpening;
    };
    // Which items take a click now. Each part is as it was last set; an item nobody has set yet
    // stays as it was built.
    struct State {
        bool atTable = false;       // Leave the Table shown
        bool tablePlaying = false;  // New Game, the rules and the player setup off
        bool undo = true;
        bool review = false;  // a game of this run can be reviewed
        // As last measured: Zoom In and why not, Zoom Out, Actual Size.
        bool zoomIn = true;
        QString zoomInTip;
        bool zoomOut = true;
        bool actualSize = true;
    };

    MainMenu(QMainWindow& window, Commands commands);
    const State& Shown() const { return shown_; }
    void Refresh(const State& state);
    // The check mark on the item of `rules` (the exclusive group takes it off the others).
    void CheckRules(RuleSet rules);
    // Whether `action` starts a game anew: New Game, a rule set, the player setup.
    bool Restarts(const QAction* action) const;
    // Whether `sender` is the item of a rule set, and which.
    std::optional<RuleSet> RulesOf(const QObject* sender) const;

    // The switches, whose check marks the window reads and sets.
    QAction* ScoreSheet = nullptr;
    QAction* StandingsItem = nullptr;
    QAction* Ljud = nullptr;
    QAction* Coach = nullptr;
    QAction* TurnSound = nullptr;
    QAction* ChanceToWin = nullptr;
    QAction* WholeTable = nullptr;

private:
    State shown_;
    QAction* Nyttspel = nullptr;
    QAction* Topplista1 = nullptr;
    QAction* Statistics = nullptr;
    QAction* ReviewLast = nullptr;
    QAction* OnlineItem = nullptr;  // "Play Online..."
    QActionGroup* ruleItems_ = nullptr;
    std::array<QAction*, kRuleSetCount> ruleItem_{};  // by RuleSet value
    QAction* Undo = nullptr;
    QAction* LeaveTable = nullptr;
    QAction* Avsluta1 = nullptr;
    QAction* PlayerSettings = nullptr;
    QAction* Settings = nullptr;
    QAction* Hjlp2 = nullptr;
    QAction* Om1 = nullptr;
    QAction* ZoomIn = nullptr;
    QAction* ZoomOut = nullptr;
    QAction* ActualSize = nullptr;
};

}  // namespace velkaro
