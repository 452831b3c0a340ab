/*
 * Fills a table of figures per name and rule set from the records, and draws three charts and a
 * game list for the row selected. Refresh reads figures_ and goes through ShowFigures to
 * ShowCharts, which reads games_ and redraws; a new selection, a prepared table, finished skill
 * figures and a finished simulation lead back to ShowCharts. Drawing also starts the work still
 * missing: it asks the host for the table or, once that is ready, starts the simulation and the
 * skill worker. The simulation's thread hands its totals over through the event loop, so expert_
 * and simulating_ need no lock.
 */
#include "window/statistics_window.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCoreApplication>
#include <QDateTimeAxis>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QListWidget>
#include <QPushButton>
#include <QSaveFile>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "dialogs/captions.h"
#include "dialogs/messages.h"
#include "records/record_store.h"
#include "strategy/simulation.h"

namespace velkaro {
namespace {

constexpr int kExpertGames = 400;   // simulated games behind the expert's distribution
constexpr int kAverageWindow = 10;  // games in the moving average
constexpr int kBins = 12;           // columns of the histogram at most

// The table's columns from left to right. The header labels in the constructor must keep this
// order, and ColumnCount must stay last to be their number.
enum Column {
    NameColumn,
    RulesColumn,
    GamesColumn,
    WinsColumn,
    MeanColumn,
    MedianColumn,
    BestColumn,
    WorstColumn,
    BonusColumn,
    YahtzeeColumn,
    ColumnCount
};

QTableWidgetItem* Number(double value, int decimals = 0) {
    auto* item = new QTableWidgetItem;
    // Without decimals the value is rounded to an int; with them it is stored as text, which keeps
    // the last digit: 212 with one decimal shows as 212.0.
    item->setData(Qt::DisplayRole, decimals == 0 ? QVariant(static_cast<int>(std::lround(value)))
                                                 : QVariant(QString::number(value, 'f', decimals)));
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

QChartView* NewChartView(QWidget* parent) {
    auto* view = new QChartView(parent);
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumSize(420, 260);
    return view;
}

}  // namespace

// Builds the window empty: the records are first read in showEvent. The widgets are children of
// the window or of tabs_ and are deleted with them.
TStatistics::TStatistics(RecordStore& store, StatisticsHost& host, QWidget* parent)
    : QDialog(parent), store_(store), host_(host) {
    setObjectName(QStringLiteral("Statistics"));
    setWindowTitle(tr("Statistics"));
    table_ = new QTableWidget(0, ColumnCount, this);
    table_->setObjectName(QStringLiteral("Figures"));
    table_->setHorizontalHeaderLabels({tr("Name"), tr("Rules"), tr("Games"), tr("Wins"), tr("Mean"), tr("Median"),
                                       tr("Best"), tr("Worst"), tr("Bonus"), tr("Yahtzees")});
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table_->setMinimumHeight(140);

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("Charts"));
    histogram_ = NewChartView(tabs_);
    overTime_ = NewChartView(tabs_);
    skillChart_ = NewChartView(tabs_);
    tabs_->addTab(histogram_, tr("Totals"));
    tabs_->addTab(overTime_, tr("Over time"));
    tabs_->addTab(skillChart_, tr("Skill"));

    gameList_ = new QListWidget(this);
    gameList_->setObjectName(QStringLiteral("Games"));
    gameList_->setMaximumWidth(200);
    gameList_->setUniformItemSizes(true);
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("StatisticsStatus"));
    status_->setWordWrap(true);
    export_ = new QPushButton(tr("Export..."), this);
    export_->setObjectName(QStringLiteral("ExportButton"));
    review_ = new QPushButton(tr("Review..."), this);
    review_->setObjectName(QStringLiteral("ReviewButton"));
    auto* close = new QPushButton(tr("Close"), this);
    close->setObjectName(QStringLiteral("CloseButton"));

    auto* middle = new QHBoxLayout;
    middle->addWidget(tabs_, 1);
    middle->addWidget(gameList_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(status_, 1);
    buttons->addWidget(review_);
    buttons->addWidget(export_);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(table_);
    layout->addLayout(middle, 1);
    layout->addLayout(buttons);

    connect(table_, &QTableWidget::itemSelectionChanged, this, &TStatistics::ShowCharts);
    connect(export_, &QPushButton::clicked, this, &TStatistics::ExportClick);
    connect(review_, &QPushButton::clicked, this, &TStatistics::ReviewClick);
    // The double click has already made its item the current one, which is what ReviewClick reads,
    // so the signal's argument can be dropped.
    connect(gameList_, &QListWidget::itemDoubleClicked, this, &TStatistics::ReviewClick);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
}

void TStatistics::TablePrepared(RuleSet rules) {
    // Another rule set needs no redraw: ShowCharts asks for its table's state when one of its rows
    // is chosen.
    if (const auto chosen = Chosen(); chosen && chosen->rules == rules) ShowCharts();
}

void TStatistics::SkillProgress(int done, int total) {
    status_->setText(tr("Working out the skill of %1 of %2 games...").arg(done).arg(total));
}

void TStatistics::SkillDone() {
    status_->clear();
    // Reading the games again brings in the givenAway values worked out since the last drawing.
    ShowCharts();
}

TStatistics::~TStatistics() {
    // The worker looks at stop_ between two games, so the join waits for the game in progress at
    // most. It must end before the members it uses go.
    stop_ = true;
    if (simulation_.joinable()) simulation_.join();
}

void TStatistics::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Refresh();
}

void TStatistics::Refresh() {
    figures_ = StatisticsOf(store_.Database());
    ShowFigures();
}

void TStatistics::ShowFigures() {
    const auto previous = Chosen();
    // With sorting on, a setItem could move the row while it is being filled, and its later cells
    // would land in another person's row.
    table_->setSortingEnabled(false);
    table_->setRowCount(static_cast<int>(figures_.size()));
    int select = figures_.empty() ? -1 : 0;
    for (std::size_t i = 0; i < figures_.size(); ++i) {
        const PersonStatistics& f = figures_[i];
        const int row = static_cast<int>(i);
        auto* name = new QTableWidgetItem(f.name.isEmpty() ? tr("(no name)") : f.name);
        // The row carries its index into figures_, by which Chosen finds the person again.
        name->setData(Qt::UserRole, static_cast<int>(i));
        table_->setItem(row, NameColumn, name);
        table_->setItem(row, RulesColumn, new QTableWidgetItem(RulesShortName(f.rules)));
        table_->setItem(row, GamesColumn, Number(f.games));
        // The dash tells someone without shared games from someone who has them and won none,
        // shown as 0.
        table_->setItem(row, WinsColumn,
                        f.sharedGames == 0 ? new QTableWidgetItem(QStringLiteral("-")) : Number(f.wins));
        table_->setItem(row, MeanColumn, Number(f.mean, 1));
        table_->setItem(row, MedianColumn, Number(f.median, 1));
        table_->setItem(row, BestColumn, Number(f.best));
        table_->setItem(row, WorstColumn, Number(f.worst));
        // bonusShare is a fraction: 0.375 becomes 37.5 and shows as 38 %.
        table_->setItem(row, BonusColumn,
                        new QTableWidgetItem(QStringLiteral("%1 %").arg(std::lround(f.bonusShare * 100))));
        table_->setItem(row, YahtzeeColumn, Number(f.yahtzees));
        if (previous && previous->name == f.name && previous->rules == f.rules) select = row;
    }
    status_->setText(figures_.empty() ? tr("No finished game has been recorded yet.") : QString());
    export_->setEnabled(!figures_.empty());
    // One drawing of the charts for the row chosen, not one for the selection's change as well.
    {
        const QSignalBlocker quiet(table_);
        if (select >= 0) table_->selectRow(select);
    }
    ShowCharts();
}

// The chosen person as a copy, or nullopt when no row is selected or the row's stored index lies
// outside figures_.
std::optional<PersonStatistics> TStatistics::Chosen() const {
    const auto rows = table_->selectionModel() ? table_->selectionModel()->selectedRows() : QModelIndexList();
    if (rows.isEmpty()) return std::nullopt;
    const QTableWidgetItem* name = table_->item(rows.front().row(), NameColumn);
    if (name == nullptr) return std::nullopt;
    const auto index = static_cast<std::size_t>(name->data(Qt::UserRole).toInt());
    if (index >= figures_.size()) return std::nullopt;
    return figures_[index];
}

// Null until the simulation of `rules` has delivered. The pointer stays valid when other rule sets
// are added, since a std::map does not move its elements.
const std::vector<int>* TStatistics::ExpertTotals(RuleSet rules) const {
    const auto found = expert_.find(rules);
    return found == expert_.end() ? nullptr : &found->second;
}

void TStatistics::ShowCharts() {
    const auto chosen = Chosen();
    games_ = chosen ? GamesOf(store_.Database(), chosen->name, chosen->rules) : std::vector<PersonGame>{};
    review_->setEnabled(!games_.empty());
    gameList_->clear();
    const QLocale locale;
    const QString format = locale.dateTimeFormat(QLocale::ShortFormat);
    // The charts below take games_ as running from oldest to newest; the list walks it backwards,
    // so that the latest game is on top and becomes the current one.
    for (auto it = games_.rbegin(); it != games_.rend(); ++it) {
        auto* item =
            new QListWidgetItem(tr("%1: %2").arg(locale.toString(it->finished.toLocalTime(), format)).arg(it->total));
        // The game's number travels with the item, for ReviewClick to hand to the host.
        item->setData(Qt::UserRole, it->game);
        gameList_->addItem(item);
    }
    if (gameList_->count() > 0) gameList_->setCurrentRow(0);

    // Histogram of the totals, with the expert's games scaled to as many games laid over it.
    auto* histogram = new QChart;
    histogram->setTitle(chosen ? tr("Totals of %1").arg(chosen->name) : QString());
    if (chosen && !games_.empty()) {
        const RuleSet rules = chosen->rules;
        // A table asked for here comes back through TablePrepared, which draws again and then
        // takes the first branch. Until the simulated totals arrive, the histogram is drawn
        // without the expert's line.
        if (host_.TableReady(rules)) {
            StartExpert(rules);
            StartSkill(rules);
        } else {
            host_.RequestTable(rules);
        }
        const std::vector<int>* expert = ExpertTotals(rules);
        int low = chosen->worst;
        int high = chosen->best;
        // The range takes in the expert's extremes, so that each simulated total falls into a
        // column below.
        if (expert != nullptr && !expert->empty()) {
            low = std::min(low, *std::min_element(expert->begin(), expert->end()));
            high = std::max(high, *std::max_element(expert->begin(), expert->end()));
        }
        // Columns are a multiple of 5 wide, at least 5, and start at a multiple of their width.
        // For totals from 153 to 300, 148 / 12 / 5 is about 2.47, rounded up to 3, so the width is
        // 15; first is 150 and bins is 150 / 15 + 1 = 11.
        const int width =
            std::max(5, static_cast<int>(std::ceil((high - low + 1) / static_cast<double>(kBins) / 5.0)) * 5);
        const int first = low / width * width;
        const int bins = (high - first) / width + 1;
        auto* set = new QBarSet(tr("Games"));
        std::vector<int> counts(static_cast<std::size_t>(bins));
        for (const PersonGame& g : games_) ++counts[static_cast<std::size_t>((g.total - first) / width)];
        QStringList labels;
        for (int b = 0; b < bins; ++b) {
            *set << counts[static_cast<std::size_t>(b)];
            // A column is labelled with its lowest total: at width 15, the label 150 stands for
            // 150 to 164.
            labels << QString::number(first + b * width);
        }
        auto* bars = new QBarSeries;
        bars->append(set);
        histogram->addSeries(bars);
        auto* axisX = new QBarCategoryAxis;
        axisX->append(labels);
        axisX->setLabelsAngle(-90);
        histogram->addAxis(axisX, Qt::AlignBottom);
        // A series can be attached to an axis only once both are in the chart, so addSeries and
        // addAxis come first, here and in the charts below.
        bars->attachAxis(axisX);
        auto* axisY = new QValueAxis;
        axisY->setLabelFormat(QStringLiteral("%d"));
        histogram->addAxis(axisY, Qt::AlignLeft);
        bars->attachAxis(axisY);
        double top = *std::max_element(counts.begin(), counts.end());
        if (expert != nullptr && !expert->empty()) {
            std::vector<double> share(static_cast<std::size_t>(bins));
            for (int total : *expert) share[static_cast<std::size_t>((total - first) / width)] += 1;
            auto* line = new QLineSeries;
            line->setName(tr("Expert"));
            for (int b = 0; b < bins; ++b) {
                // The expert's share of the column, scaled to the person's number of games so that
                // line and bars compare: 20 of 400 simulated games against 50 played give 20 / 400
                // * 50 = 2.5.
                const double scaled = share[static_cast<std::size_t>(b)] / static_cast<double>(expert->size()) *
                                      static_cast<double>(games_.size());
                // The category axis centres column b on x = b, so the point takes the column's
                // number and not its total.
                line->append(b, scaled);
                // The line can rise above the tallest bar, and the axis has to hold both.
                top = std::max(top, scaled);
            }
            histogram->addSeries(line);
            line->attachAxis(axisX);
            line->attachAxis(axisY);
        }
        axisY->setRange(0, std::max(1.0, std::ceil(top)));
    }
    histogram_->setChart(histogram);  // the view deletes the chart it showed before

    // The totals over time, with their moving average.
    auto* overTime = new QChart;
    auto* skill = new QChart;
    if (!games_.empty()) {
        auto* totals = new QLineSeries;
        totals->setName(tr("Total"));
        auto* average = new QLineSeries;
        average->setName(tr("Average of the last %1 games").arg(kAverageWindow));
        auto* given = new QLineSeries;
        given->setName(tr("Given away against the best play"));
        std::vector<double> values;
        for (const PersonGame& g : games_) values.push_back(g.total);
        // One average per game is expected: the loop reads averages at each index of games_.
        const std::vector<double> averages = MovingAverage(values, kAverageWindow);
        for (std::size_t i = 0; i < games_.size(); ++i) {
            // QDateTimeAxis places points by milliseconds since the epoch.
            const double x = static_cast<double>(games_[i].finished.toMSecsSinceEpoch());
            totals->append(x, values[i]);
            average->append(x, averages[i]);
            // A game whose skill is not known yet gets no point; a zero would read as perfect
            // play.
            if (games_[i].givenAway) given->append(x, *games_[i].givenAway);
        }
        // Called once per chart, because a chart owns the axes added to it and cannot share one
        // with another chart.
        const auto timeAxis = [this](QChart* chart) {
            auto* axis = new QDateTimeAxis;
            axis->setFormat(QStringLiteral("yyyy-MM-dd"));
            axis->setTickCount(4);
            // The extra minute keeps the range from being empty when there is a single game, whose
            // time is both front and back.
            axis->setRange(games_.front().finished.toLocalTime(), games_.back().finished.toLocalTime().addSecs(60));
            chart->addAxis(axis, Qt::AlignBottom);
            return axis;
        };
        overTime->addSeries(totals);
        overTime->addSeries(average);
        QDateTimeAxis* x1 = timeAxis(overTime);
        auto* y1 = new QValueAxis;
        y1->setLabelFormat(QStringLiteral("%d"));
        overTime->addAxis(y1, Qt::AlignLeft);
        for (QLineSeries* s : {totals, average}) {
            s->attachAxis(x1);
            s->attachAxis(y1);
        }
        // A tenth of headroom, plus 1 so that the range is not empty when the totals are all 0: a
        // highest total of 300 gives 331.
        y1->setRange(0, *std::max_element(values.begin(), values.end()) * 1.1 + 1);
        skill->addSeries(given);
        QDateTimeAxis* x2 = timeAxis(skill);
        auto* y2 = new QValueAxis;
        skill->addAxis(y2, Qt::AlignLeft);
        given->attachAxis(x2);
        given->attachAxis(y2);
        // Starting from 1 gives the axis a height even with no points or with nothing given away:
        // 1 * 1.1 rounds up to 2.
        double most = 1;
        for (const QPointF& p : given->points()) most = std::max(most, p.y());
        y2->setRange(0, std::ceil(most * 1.1));
        // chosen holds a value here, since games_ is filled only for a chosen row.
        if (given->count() == 0)
            skill->setTitle(host_.TableReady(chosen->rules)
                                ? tr("The skill of these games is being worked out.")
                                : tr("The skill is worked out once the coach's table is ready."));
    }
    overTime_->setChart(overTime);
    skillChart_->setChart(skill);
}

void TStatistics::StartExpert(RuleSet rules) {
    // One simulation runs at a time. A request made during another rule set's run is dropped; when
    // that run ends, ShowCharts asks again for the row then chosen.
    if (expert_.contains(rules) || simulating_) return;
    simulating_ = rules;
    // A thread that has ended still counts as joinable, and assigning over it would end the
    // program. With simulating_ empty the old worker has already posted its result, so the wait is
    // short.
    if (simulation_.joinable()) simulation_.join();
    const strategy::Engine& engine = host_.Engine();
    stop_ = false;
    simulation_ = std::thread([this, rules, &engine] {
        std::vector<int> totals;
        // The expert plays the first entry of the engine's advice, which therefore must not be
        // empty.
        const strategy::Policy expert = [&engine](const strategy::Position& p) { return engine.Advise(p).front(); };
        for (int seed = 1; seed <= kExpertGames && !stop_; ++seed)
            totals.push_back(strategy::PlayCard(rules, expert, static_cast<std::uint64_t>(seed)));
        // A stopped run is dropped whole, so expert_ does not receive a partial set of totals.
        if (stop_) return;
        // Queued to the window's thread, since the charts may be touched only there. Qt discards
        // the call if the window is destroyed before it runs.
        QMetaObject::invokeMethod(
            this,
            [this, rules, totals = std::move(totals)] {
                expert_[rules] = totals;
                // Cleared before ShowCharts, which may want to start the simulation of another
                // rule set and would be turned away by StartExpert.
                simulating_.reset();
                ShowCharts();
            },
            Qt::QueuedConnection);
    });
}

void TStatistics::StartSkill(RuleSet rules) {
    // The skill figures are written into the records, so without write access the worker is not
    // started.
    if (store_.CurrentAccess() != RecordStore::Access::Writable) return;
    host_.FillSkill(rules);
}

void TStatistics::ExportClick() {
    const QString file =
        QFileDialog::getSaveFileName(this, tr("Export"), QStringLiteral("velkaro-games.csv"), tr("CSV files (*.csv)"));
    // The name is empty when the dialog was cancelled. The result can be ignored, as ExportTo
    // reports a failure itself.
    if (!file.isEmpty()) ExportTo(file);
}

bool TStatistics::ExportTo(const QString& file) {
    QSaveFile out(file);
    // QSaveFile writes to a temporary file and replaces the target at commit, which is reached
    // only after the export has succeeded. On any failure an older file of that name keeps its
    // content.
    if (!out.open(QIODevice::WriteOnly) || !ExportCsv(store_.Database(), out) || !out.commit()) {
        ShowError(this, QCoreApplication::translate("ConfigWriteError", "Unable to write to %1").arg(file) +
                            QLatin1Char('\n') + out.errorString());
        return false;
    }
    return true;
}

void TStatistics::ReviewClick() {
    const QListWidgetItem* item = gameList_->currentItem();
    // There is no current item when the list is empty; the click then does nothing.
    if (item != nullptr) host_.ReviewGame(item->data(Qt::UserRole).toLongLong());
}

}  // namespace velkaro
