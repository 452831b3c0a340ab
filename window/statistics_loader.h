#pragma once
// The program's side of the statistics window: it loads the module that holds the window (and
// Qt Charts) when the statistics are first opened, and answers the window's questions from the
// records, the strategy engine and the skill worker.

#include <QObject>
#include <QString>
#include <functional>

#include "window/statistics_module.h"

namespace velkaro {

class RecordsKeeper;
class SkillFiller;
class StrategyService;

class StatisticsLoader : public QObject, public StatisticsHost {
    Q_OBJECT
public:
    // `strategy` gives the window's engine, made at its first call; `strategyMade` says whether
    // it exists already. `moduleDirectory` empty: the program's directory.
    StatisticsLoader(RecordsKeeper& records, std::function<StrategyService&()> strategy,
                     std::function<bool()> strategyMade, QWidget* parent, QString moduleDirectory = {});
    ~StatisticsLoader() override;

    // Shows the statistics window, reading the records again; false when there are no records
    // or the module cannot be loaded.
    bool Show();
    // The window once made; null before.
    StatisticsView* View() const { return view_; }
    // The skill worker, once the window has asked for it; null before.
    const SkillFiller* Skill() const { return skill_; }
    // A game of `rules` has been recorded: its skill is worked out now if the engine has the
    // table, else when the statistics are next opened.
    void GameRecorded(RuleSet rules);

    // StatisticsHost.
    bool TableReady(RuleSet rules) override;
    void RequestTable(RuleSet rules) override;
    const strategy::Engine& Engine() override;
    void FillSkill(RuleSet rules) override;
    void ReviewGame(qint64 game) override;

signals:
    void ReviewRequested(qint64 game);

private:
    RecordsKeeper& records_;
    std::function<StrategyService&()> strategy_;
    std::function<bool()> strategyMade_;
    QWidget* parent_;
    QString moduleDirectory_;
    StatisticsView* view_ = nullptr;
    SkillFiller* skill_ = nullptr;
    bool connected_ = false;
};

}  // namespace velkaro
