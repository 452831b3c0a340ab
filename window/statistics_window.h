#pragma once
// TStatistics, the statistics window ("Statistics..." in the Game menu): for each person's name
// and rule set the figures of the finished games, and for the row chosen three charts: the
// totals as a histogram with the expert's distribution from simulated games laid over it, the
// totals over time with a moving average, and what the choices gave away game by game. Export
// writes every finished game as CSV; Review replays the game chosen in the list.
//
// Everything comes from the records on opening; the expert's games and the missing skill figures
// are computed on worker threads once the engine's table of the rule set is ready, and fill in
// the charts when they arrive.

#include <QDialog>
#include <atomic>
#include <map>
#include <optional>
#include <thread>
#include <vector>

#include "game/rules.h"
#include "records/statistics.h"
#include "window/statistics_module.h"

class QChartView;
class QLabel;
class QListView;
class QPushButton;
class QTableWidget;
class QTabWidget;

namespace velkaro {

class GameListModel;
class RecordStore;

class TStatistics : public QDialog, public StatisticsView {
    Q_OBJECT
public:
    TStatistics(RecordStore& store, StatisticsHost& host, QWidget* parent = nullptr);
    ~TStatistics() override;  // stops and joins the simulation

    // StatisticsView.
    QDialog* Dialog() override { return this; }
    void Refresh() override;
    bool ExportTo(const QString& file) override;
    void TablePrepared(RuleSet rules) override;
    void SkillProgress(int done, int total) override;
    void SkillDone() override;

    // Where Export's file chooser starts: velkaro-games.csv in the player's documents folder, else
    // in the home folder.
    static QString ExportStart();

    // The expert's simulated totals of `rules`, once computed (for tests).
    const std::vector<int>* ExpertTotals(RuleSet rules) const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ShowFigures();
    // Reads the games of the row chosen into the list, the newest one chosen; with `keepChosen`,
    // the game chosen in the list before, while it is among them.
    void ReadGames(bool keepChosen = false);
    // Draws the charts of the games read from what is known now. It starts no work: the workers'
    // reports draw the charts again, and a drawing that started them again would never end.
    void ShowCharts();
    // Starts what the row chosen still needs: the engine's table, then the expert's games and the
    // missing skill figures. On opening, on choosing a row and once the table is ready.
    void StartWork();
    void ExportClick();
    void ReviewClick();
    void StartExpert(RuleSet rules);
    void StartSkill(RuleSet rules);
    std::optional<PersonStatistics> Chosen() const;

    RecordStore& store_;
    StatisticsHost& host_;
    std::vector<PersonStatistics> figures_;
    std::map<RuleSet, std::vector<int>> expert_;
    std::thread simulation_;
    std::atomic<bool> stop_{false};
    std::optional<RuleSet> simulating_;
    bool skillWorkedOut_ = false;  // the skill worker has reported a game since it last finished

    QTableWidget* table_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    QChartView* histogram_ = nullptr;
    QChartView* overTime_ = nullptr;
    QChartView* skillChart_ = nullptr;
    QListView* gameList_ = nullptr;
    GameListModel* games_ = nullptr;  // the games of the row chosen, which the list shows
    QLabel* status_ = nullptr;
    QPushButton* export_ = nullptr;
    QPushButton* review_ = nullptr;
};

}  // namespace velkaro
