#pragma once
// The windows of the game records beside the main window: the records kept (RecordsKeeper, with
// its note that offers an unfinished game back), the statistics (loaded at their first opening),
// the review of a game, and the way to the review of the game that ended last in this run.

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

#include "game/game_state.h"
#include "game/saved_game.h"

class QWidget;

namespace velkaro {

class BelowCard;
class RecordsKeeper;
class StatisticsLoader;
class StrategyService;

class RecordsWindows : public QObject {
    Q_OBJECT
public:
    // `window` is the main window, the parent of every window here; `state` its one game state.
    // `path` is the records file (empty: none at all); `resume` puts a saved game in place of the
    // game on the table and says whether it could. `strategy` gives the window's engine, made at
    // its first call, `strategyMade` whether it exists. `reviewable` is told once a game of this
    // run can be reviewed.
    struct Window {
        QWidget* window;
        BelowCard& belowCard;
        const GameState& state;
        std::function<bool(const SavedGame&)> resume;
        std::function<StrategyService&()> strategy;
        std::function<bool()> strategyMade;
        std::function<void()> reviewable;
    };
    RecordsWindows(Window window, QString path);
    // The statistics go with it, before the engine they ask.
    ~RecordsWindows() override;

    RecordsKeeper& Records() { return *records_; }
    StatisticsLoader& Statistics() { return *statistics_; }
    // The statistics window of the game records, made at its first use and kept.
    void ShowStatistics();
    // The review of the game that ended last in this run.
    void ReviewLast();
    void ShowReview(qint64 game);

private:
    void GameRecorded(qint64 game);

    Window window_;
    RecordsKeeper* records_ = nullptr;
    StatisticsLoader* statistics_ = nullptr;
    std::optional<qint64> lastRecorded_;  // the game that ended last in this run
};

}  // namespace velkaro
