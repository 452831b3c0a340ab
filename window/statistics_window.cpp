/*
 * Shows the figures of finished games in a table and, for the chosen row, three charts and a list
 * of games. Refresh loads the figures, ShowFigures fills the table, ReadGames loads the chosen
 * row's games into the list model, and ShowCharts draws from that model, so ReadGames must come
 * before ShowCharts when the row changes. StartWork either requests the strategy table from the
 * host or, once it is ready, starts the expert's simulation and the host's skill work, whose
 * results lead to a redraw. Widgets, figures_, expert_ and simulating_ belong to the GUI thread;
 * the simulation thread shares only stop_ and the engine.
 */
#include "window/statistics_window.h"

#include <QAbstractListModel>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCoreApplication>
#include <QDateTimeAxis>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QListView>
#include <QLocale>
#include <QPushButton>
#include <QSaveFile>
#include <QSignalBlocker>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <utility>

#include "dialogs/captions.h"
#include "dialogs/messages.h"
#include "records/record_store.h"
#include "strategy/simulation.h"

namespace velkaro {
namespace {

constexpr int kExpertGames = 400;   // simulated games behind the expert's distribution
constexpr int kAverageWindow = 10;  // games in the moving average
constexpr int kBins = 12;           // columns of the histogram at most

// The order must match the header labels set in the TStatistics constructor. ColumnCount stays
// last, as it sizes the table.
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

// A figure of the table in the player's notation ("222.0", "222,0"); it sorts by its value.
class NumberItem : public QTableWidgetItem {
public:
    // Keeps the unrounded value beside the text, so two figures that look alike after rounding
    // still compare by their real values.
    NumberItem(double value, const QString& text) : QTableWidgetItem(text), value_(value) {
        setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    // As text "1,000" would come before "999", so two figures compare by value. Against a plain
    // cell, such as the "-" under wins, there is no value to use and the text decides.
    bool operator<(const QTableWidgetItem& other) const override {
        const auto* number = dynamic_cast<const NumberItem*>(&other);
        return number != nullptr ? value_ < number->value_ : QTableWidgetItem::operator<(other);
    }

private:
    double value_;
};

// Without decimals the value is rounded half away from zero, so 222.5 reads 223. The item has no
// owner until the caller hands it to the table with setItem.
QTableWidgetItem* Number(double value, int decimals = 0) {
    const QLocale locale;
    return new NumberItem(value, decimals == 0 ? locale.toString(static_cast<qlonglong>(std::llround(value)))
                                               : locale.toString(value, 'f', decimals));
}

// A chart whose numbers and dates follow the player's locale, as the table's do.
QChart* NewChart() {
    // Created without an owner: it must reach ShowChart, whose view takes it over.
    auto* chart = new QChart;
    chart->setLocalizeNumbers(true);
    chart->setLocale(QLocale());
    return chart;
}

// Puts ticks on whole numbers only, from 0 to at least `top`: counts and points have no fractions.
void WholeTicks(QValueAxis* axis, double top) {
    // Tries steps of 1, 2, 5, 10, 20, 50 and so on until at most five cover `top`. For 37, the
    // steps 1, 2 and 5 would need 37, 19 and 8, while 10 needs 4, which gives an axis from 0 to 40
    // with five ticks.
    constexpr int kMostSteps = 5;
    double step = 1;
    for (double base = 1;; base *= 10) {
        const double steps[] = {base, 2 * base, 5 * base};
        const auto fits = std::find_if(std::begin(steps), std::end(steps),
                                       [top](double s) { return std::ceil(top / s) <= kMostSteps; });
        if (fits != std::end(steps)) {
            step = *fits;
            break;
        }
    }
    // At least one step, so that a `top` of 0 gives the range 0 to 1 and not an empty one.
    const double end = std::max(1.0, std::ceil(top / step)) * step;
    // The form that a chart with numbers in the player's notation takes: "%.<precision><kind>".
    axis->setLabelFormat(QStringLiteral("%.0f"));
    axis->setRange(0, end);
    // One more tick than steps, because both ends of the axis carry one.
    axis->setTickCount(static_cast<int>(std::lround(end / step)) + 1);
}

QChartView* NewChartView(QWidget* parent) {
    auto* view = new QChartView(parent);
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumSize(420, 260);
    return view;
}

// Shows `chart` in `view`. The view gives up the chart it showed before without deleting it.
void ShowChart(QChartView* view, QChart* chart) {
    // Fetched before the switch, since chart() returns the new chart afterwards, and deleted only
    // once the view has let go of it.
    QChart* previous = view->chart();
    view->setChart(chart);
    delete previous;
}

}  // namespace

// The games of the row chosen, newest first, as the list shows them: "finished: total" in the
// player's notation. The list asks for the rows it draws only, so thousands of games cost no more
// than the few in view.
class GameListModel final : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    // The games read, oldest first.
    const std::vector<PersonGame>& Games() const { return games_; }
    // The reset makes the attached view drop its current index, so a caller that wants to keep the
    // choice must note it beforehand, as ReadGames does. The locale is read anew with each load.
    void Show(std::vector<PersonGame> games) {
        beginResetModel();
        games_ = std::move(games);
        locale_ = QLocale();
        format_ = locale_.dateTimeFormat(QLocale::ShortFormat);
        endResetModel();
    }

    // The game in list row `row`; null when there is none.
    const PersonGame* At(int row) const {
        // Turns the stored order round: with three games, row 0 is games_[2] and row 2 is
        // games_[0]. Row -1, which an invalid index gives, yields null. The pointer holds only
        // until the next Show.
        return row >= 0 && row < rowCount() ? &games_[games_.size() - 1 - static_cast<std::size_t>(row)] : nullptr;
    }
    // The list row of the seat `seat` of game `game`; -1 when it is not in the list.
    int RowOf(qint64 game, int seat) const {
        // Both the game and the seat must match, since the game's number alone need not name a
        // single row.
        for (int row = 0; row < rowCount(); ++row)
            if (At(row)->game == game && At(row)->seat == seat) return row;
        return -1;
    }

    // A flat list: the rows hang under the invalid root index, and a row itself has no children.
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(games_.size());
    }
    // The text and, as Qt::UserRole, the game's number in the records.
    QVariant data(const QModelIndex& index, int role) const override {
        const PersonGame* game = index.isValid() ? At(index.row()) : nullptr;
        if (game == nullptr) return {};
        if (role == Qt::DisplayRole)
            return TStatistics::tr("%1: %2").arg(locale_.toString(game->finished.toLocalTime(), format_),
                                                 locale_.toString(game->total));
        // ReviewClick reads this role to tell the host which game to open.
        if (role == Qt::UserRole) return game->game;
        return {};
    }

private:
    // Kept oldest first because the time charts run through it from left to right; only At turns
    // the order round for the list.
    std::vector<PersonGame> games_;
    // Kept with the format between loads, so that data() does not look them up for each row it
    // draws.
    QLocale locale_;
    QString format_;
};

// Builds an empty window: no records are read here, as showEvent does that. The signals are
// connected last, after the widgets their handlers use exist.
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

    gameList_ = new QListView(this);
    gameList_->setObjectName(QStringLiteral("Games"));
    gameList_->setMaximumWidth(200);
    // Lets the view take one row's size for all, instead of asking the model for every row to lay
    // out a long list.
    gameList_->setUniformItemSizes(true);
    // The list is the model's parent and deletes it.
    games_ = new GameListModel(gameList_);
    gameList_->setModel(games_);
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

    // ReadGames must run before ShowCharts, which draws whatever games the model holds.
    // ShowFigures runs the same three steps itself.
    connect(table_, &QTableWidget::itemSelectionChanged, this, [this] {
        StartWork();
        ReadGames();
        ShowCharts();
    });
    connect(export_, &QPushButton::clicked, this, &TStatistics::ExportClick);
    connect(review_, &QPushButton::clicked, this, &TStatistics::ReviewClick);
    // The button and the double click share one handler, which goes by the list's current row.
    connect(gameList_, &QListView::doubleClicked, this, &TStatistics::ReviewClick);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
}

// A table for another rule set than the chosen row's needs nothing here: StartWork will find it
// ready when such a row is chosen.
void TStatistics::TablePrepared(RuleSet rules) {
    if (const auto chosen = Chosen(); chosen && chosen->rules == rules) {
        StartWork();
        // Needed even before any result arrives, because the title of an empty skill chart depends
        // on whether the table is ready.
        ShowCharts();
    }
}

void TStatistics::SkillProgress(int done, int total) {
    // Tells SkillDone that there are new figures to read.
    skillWorkedOut_ = true;
    status_->setText(tr("Working out the skill of %1 of %2 games...").arg(done).arg(total));
}

void TStatistics::SkillDone() {
    status_->clear();
    // A run that found every game's skill worked out already changed nothing that is shown.
    if (!std::exchange(skillWorkedOut_, false)) return;
    // What the games gave away has been written since they were read; the game the player chose
    // in the list stays chosen.
    ReadGames(true);
    // Drawing without StartWork matters here: asking for the skill again at the end of each run
    // would start the next one.
    ShowCharts();
}

TStatistics::~TStatistics() {
    // Set before the join, so that the simulation ends after the game in hand instead of playing
    // all its games. The join is needed because the thread uses this object, and destroying a
    // joinable std::thread ends the program.
    stop_ = true;
    if (simulation_.joinable()) simulation_.join();
}

// Reading on each show, not in the constructor, lets a window that was hidden and opened again
// pick up games finished meanwhile.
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
    // With sorting on, setting a cell could move the row while its other cells are still being
    // filled.
    table_->setSortingEnabled(false);
    table_->setRowCount(static_cast<int>(figures_.size()));
    int select = figures_.empty() ? -1 : 0;
    const QLocale locale;
    for (std::size_t i = 0; i < figures_.size(); ++i) {
        const PersonStatistics& f = figures_[i];
        const int row = static_cast<int>(i);
        auto* name = new QTableWidgetItem(f.name.isEmpty() ? tr("(no name)") : f.name);
        // The entry's index in figures_, which Chosen reads back, so the row's position in the
        // table need not equal it.
        name->setData(Qt::UserRole, static_cast<int>(i));
        table_->setItem(row, NameColumn, name);
        table_->setItem(row, RulesColumn, new QTableWidgetItem(RulesShortName(f.rules)));
        table_->setItem(row, GamesColumn, Number(f.games));
        // Without a shared game there was nothing to win, and a 0 would read as games lost.
        table_->setItem(row, WinsColumn,
                        f.sharedGames == 0 ? new QTableWidgetItem(QStringLiteral("-")) : Number(f.wins));
        table_->setItem(row, MeanColumn, Number(f.mean, 1));
        table_->setItem(row, MedianColumn, Number(f.median, 1));
        table_->setItem(row, BestColumn, Number(f.best));
        table_->setItem(row, WorstColumn, Number(f.worst));
        // The records keep one upper bonus a seat, the sum of its columns' under Triple: the share
        // there is of the games with a bonus in any column, and the cell says so.
        const QString share = locale.toString(static_cast<int>(std::lround(f.bonusShare * 100)));
        auto* bonus = new NumberItem(f.bonusShare, InfoOf(f.rules).columns > 1 ? tr("%1 % (any column)").arg(share)
                                                                               : QStringLiteral("%1 %").arg(share));
        if (InfoOf(f.rules).columns > 1)
            bonus->setToolTip(tr("Share of the games with the upper bonus in at least one of the columns"));
        table_->setItem(row, BonusColumn, bonus);
        table_->setItem(row, YahtzeeColumn, Number(f.yahtzees));
        if (previous && previous->name == f.name && previous->rules == f.rules) select = row;
    }
    status_->setText(figures_.empty() ? tr("No finished game has been recorded yet.") : QString());
    export_->setEnabled(!figures_.empty());
    // One drawing of the charts for the row chosen, not one for the selection's change as well.
    {
        // Silences only the table's own signals; its selection model still reports the change to
        // the view, so the row is highlighted as usual.
        const QSignalBlocker quiet(table_);
        if (select >= 0) table_->selectRow(select);
    }
    // Done by hand because the selection handler was silenced above. With no figures nothing is
    // chosen, and these steps leave an empty list and empty charts.
    StartWork();
    ReadGames();
    ShowCharts();
}

// Returns a copy, so the result stays usable after figures_ is replaced. It is empty when no row
// is selected.
std::optional<PersonStatistics> TStatistics::Chosen() const {
    const auto rows = table_->selectionModel() ? table_->selectionModel()->selectedRows() : QModelIndexList();
    if (rows.isEmpty()) return std::nullopt;
    const QTableWidgetItem* name = table_->item(rows.front().row(), NameColumn);
    if (name == nullptr) return std::nullopt;
    // A negative number becomes a huge one in this cast, so the single comparison below rejects it
    // too.
    const auto index = static_cast<std::size_t>(name->data(Qt::UserRole).toInt());
    if (index >= figures_.size()) return std::nullopt;
    return figures_[index];
}

// Null until the simulation of `rules` has delivered its totals. The pointer leads into expert_,
// which only the GUI thread touches; entries for other rule sets do not move it.
const std::vector<int>* TStatistics::ExpertTotals(RuleSet rules) const {
    const auto found = expert_.find(rules);
    return found == expert_.end() ? nullptr : &found->second;
}

void TStatistics::ReadGames(bool keepChosen) {
    // Holds the numbers and not a pointer, because Show replaces the games that At points into.
    std::optional<std::pair<qint64, int>> kept;
    if (const PersonGame* game = games_->At(gameList_->currentIndex().row()); keepChosen && game != nullptr)
        kept = std::pair(game->game, game->seat);
    const auto chosen = Chosen();
    // With no row chosen the list is emptied, which also disables Review.
    games_->Show(chosen ? GamesOf(store_.Database(), chosen->name, chosen->rules) : std::vector<PersonGame>{});
    review_->setEnabled(!games_->Games().empty());
    // A kept game that is no longer listed gives -1, which becomes row 0, the newest game.
    const int row = kept ? std::max(0, games_->RowOf(kept->first, kept->second)) : 0;
    if (games_->rowCount() > 0) gameList_->setCurrentIndex(games_->index(row));
}

// Builds all three charts anew at each call, so a redraw never has to bring an existing series up
// to date.
void TStatistics::ShowCharts() {
    const auto chosen = Chosen();
    const std::vector<PersonGame>& games = games_->Games();
    const QLocale locale;

    // Histogram of the totals, with the expert's games scaled to as many games laid over it.
    auto* histogram = NewChart();
    histogram->setTitle(chosen ? tr("Totals of %1").arg(chosen->name) : QString());
    if (chosen && !games.empty()) {
        const RuleSet rules = chosen->rules;
        const std::vector<int>* expert = ExpertTotals(rules);
        int low = chosen->worst;
        int high = chosen->best;
        // The expert's totals are sorted into the same columns as the player's, so the range must
        // widen to hold them.
        if (expert != nullptr && !expert->empty()) {
            low = std::min(low, *std::min_element(expert->begin(), expert->end()));
            high = std::max(high, *std::max_element(expert->begin(), expert->end()));
        }
        // The width is a multiple of 5. For totals from 112 to 318, 207 values over 12 columns are
        // 17.25 each, which rounds up to 20.
        const int width =
            std::max(5, static_cast<int>(std::ceil((high - low + 1) / static_cast<double>(kBins) / 5.0)) * 5);
        // Rounded down to a multiple of the width, so that the labels are round numbers. With 112
        // and a width of 20 the first column starts at 100, a top of 318 makes 11 columns, and a
        // total of 235 falls into number 6, labelled 220.
        const int first = low / width * width;
        const int bins = (high - first) / width + 1;
        auto* set = new QBarSet(tr("Games"));
        std::vector<int> counts(static_cast<std::size_t>(bins));
        for (const PersonGame& g : games) ++counts[static_cast<std::size_t>((g.total - first) / width)];
        QStringList labels;
        for (int b = 0; b < bins; ++b) {
            *set << counts[static_cast<std::size_t>(b)];
            labels << locale.toString(first + b * width);
        }
        auto* bars = new QBarSeries;
        bars->append(set);
        // A series and an axis must both be in the chart before attachAxis can join them, hence
        // the order here and in the charts below.
        histogram->addSeries(bars);
        auto* axisX = new QBarCategoryAxis;
        axisX->append(labels);
        axisX->setLabelsAngle(-90);
        histogram->addAxis(axisX, Qt::AlignBottom);
        bars->attachAxis(axisX);
        auto* axisY = new QValueAxis;
        histogram->addAxis(axisY, Qt::AlignLeft);
        bars->attachAxis(axisY);
        double top = *std::max_element(counts.begin(), counts.end());
        if (expert != nullptr && !expert->empty()) {
            std::vector<double> share(static_cast<std::size_t>(bins));
            // Counts at first; the division by the number of the expert's games comes in the loop
            // below.
            for (int total : *expert) share[static_cast<std::size_t>((total - first) / width)] += 1;
            auto* line = new QLineSeries;
            line->setName(tr("Expert"));
            for (int b = 0; b < bins; ++b) {
                // Scales to the player's number of games, so bars and line share one axis: 40 of
                // 400 expert games in a column, against 50 games played, are drawn at 5.
                const double scaled = share[static_cast<std::size_t>(b)] / static_cast<double>(expert->size()) *
                                      static_cast<double>(games.size());
                // A category axis puts its categories at 0, 1, 2 and so on, so the column's number
                // as x sets the point over the middle of its bar.
                line->append(b, scaled);
                top = std::max(top, scaled);
            }
            histogram->addSeries(line);
            line->attachAxis(axisX);
            line->attachAxis(axisY);
        }
        // Comes last, when `top` covers both the tallest bar and the highest point of the line.
        WholeTicks(axisY, top);
    }
    ShowChart(histogram_, histogram);

    // The totals over time, with their moving average.
    auto* overTime = NewChart();
    auto* skill = NewChart();
    // Games are present only if a row was chosen, since ReadGames empties the list otherwise; the
    // use of chosen->rules below rests on that.
    if (!games.empty()) {
        auto* totals = new QLineSeries;
        totals->setName(tr("Total"));
        auto* average = new QLineSeries;
        average->setName(tr("Average of the last %1 games").arg(kAverageWindow));
        auto* given = new QLineSeries;
        given->setName(tr("Given away against the best play"));
        std::vector<double> values;
        values.reserve(games.size());
        for (const PersonGame& g : games) values.push_back(g.total);
        const std::vector<double> averages = MovingAverage(values, kAverageWindow);
        // Handed to each series in one piece, not a point at a time.
        QList<QPointF> totalPoints, averagePoints, givenPoints;
        totalPoints.reserve(static_cast<qsizetype>(games.size()));
        averagePoints.reserve(static_cast<qsizetype>(games.size()));
        // Starts at 1, so that the skill axis keeps some height when nothing was given away or
        // nothing is known yet.
        double most = 1;
        for (std::size_t i = 0; i < games.size(); ++i) {
            // A date axis takes its x values as milliseconds since the epoch.
            const double x = static_cast<double>(games[i].finished.toMSecsSinceEpoch());
            totalPoints.append(QPointF(x, values[i]));
            averagePoints.append(QPointF(x, averages[i]));
            // A game whose skill is not worked out yet gets no point; drawn as 0 it would look
            // like perfect play.
            if (games[i].givenAway) {
                givenPoints.append(QPointF(x, *games[i].givenAway));
                most = std::max(most, *games[i].givenAway);
            }
        }
        totals->replace(totalPoints);
        average->replace(averagePoints);
        given->replace(givenPoints);
        // Called once for each chart, because an axis belongs to a single chart.
        const auto timeAxis = [&games](QChart* chart) {
            auto* axis = new QDateTimeAxis;
            axis->setFormat(QLocale().dateFormat(QLocale::ShortFormat));
            axis->setTickCount(4);
            // The extra minute gives the axis a width when there is just one game and both ends
            // would coincide.
            axis->setRange(games.front().finished.toLocalTime(), games.back().finished.toLocalTime().addSecs(60));
            chart->addAxis(axis, Qt::AlignBottom);
            return axis;
        };
        overTime->addSeries(totals);
        overTime->addSeries(average);
        QDateTimeAxis* x1 = timeAxis(overTime);
        auto* y1 = new QValueAxis;
        overTime->addAxis(y1, Qt::AlignLeft);
        for (QLineSeries* s : {totals, average}) {
            s->attachAxis(x1);
            s->attachAxis(y1);
        }
        // A tenth and one more leave room above the line: a best total of 300 asks for 331, which
        // WholeTicks turns into an axis to 400 in steps of 100.
        WholeTicks(y1, *std::max_element(values.begin(), values.end()) * 1.1 + 1);
        skill->addSeries(given);
        QDateTimeAxis* x2 = timeAxis(skill);
        auto* y2 = new QValueAxis;
        skill->addAxis(y2, Qt::AlignLeft);
        given->attachAxis(x2);
        given->attachAxis(y2);
        y2->setRange(0, std::ceil(most * 1.1));
        if (given->count() == 0)
            skill->setTitle(host_.TableReady(chosen->rules)
                                ? tr("The skill of these games is being worked out.")
                                : tr("The skill is worked out once the coach's table is ready."));
    }
    ShowChart(overTime_, overTime);
    // The charts are replaced even when empty, so that those of the row chosen before do not
    // linger.
    ShowChart(skillChart_, skill);
}

// May be called repeatedly: StartExpert returns at once when its result exists or a simulation is
// running. If the table is missing, the request ends in TablePrepared, which calls this again.
void TStatistics::StartWork() {
    const auto chosen = Chosen();
    if (!chosen || chosen->games == 0) return;
    const RuleSet rules = chosen->rules;
    if (host_.TableReady(rules)) {
        StartExpert(rules);
        StartSkill(rules);
    } else {
        host_.RequestTable(rules);
    }
}

// One simulation runs at a time, and its totals are kept per rule set for the life of the window,
// so choosing the row again costs nothing.
void TStatistics::StartExpert(RuleSet rules) {
    if (expert_.contains(rules) || simulating_) return;
    simulating_ = rules;
    // The last worker has already posted its result, as simulating_ is empty, so this hardly
    // waits. It cannot be left out: assigning to a std::thread that is still joinable ends the
    // program.
    if (simulation_.joinable()) simulation_.join();
    // The thread keeps this reference, so the engine must live until the destructor has joined it.
    const strategy::Engine& engine = host_.Engine();
    stop_ = false;
    simulation_ = std::thread([this, rules, &engine] {
        std::vector<int> totals;
        // The first entry of the engine's advice is taken as the expert's move.
        const strategy::Policy expert = [&engine](const strategy::Position& p) { return engine.Advise(p).front(); };
        // The seeds are 1 to kExpertGames rather than random ones. stop_ is looked at between
        // games, so a closing window waits for one game at most.
        for (int seed = 1; seed <= kExpertGames && !stop_; ++seed)
            totals.push_back(strategy::PlayCard(rules, expert, static_cast<std::uint64_t>(seed)));
        // A stopped run posts nothing, so a partial set of totals never reaches expert_.
        if (stop_) return;
        // Hands the totals to the GUI thread, which owns expert_, simulating_ and the charts. With
        // the window as context, Qt drops the call if the window is destroyed first.
        QMetaObject::invokeMethod(
            this,
            [this, rules, totals = std::move(totals)] {
                expert_[rules] = totals;
                simulating_.reset();
                // Draws the row chosen by now, which may be of another rule set than the one
                // simulated.
                ShowCharts();
            },
            Qt::QueuedConnection);
    });
}

void TStatistics::StartSkill(RuleSet rules) {
    // The skill figures are written into the records, so without write access there is no point in
    // working them out.
    if (store_.CurrentAccess() != RecordStore::Access::Writable) return;
    host_.FillSkill(rules);
}

void TStatistics::ExportClick() {
    const QString file = QFileDialog::getSaveFileName(this, tr("Export"), ExportStart(), tr("CSV files (*.csv)"));
    // An empty name means that the player cancelled the chooser.
    if (!file.isEmpty()) ExportTo(file);
}

QString TStatistics::ExportStart() {
    // The player's documents, else the home folder: never the folder the program happened to be
    // started in.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The system may name a documents folder that does not exist, so both cases fall back to the
    // home folder.
    if (folder.isEmpty() || !QDir(folder).exists()) folder = QDir::homePath();
    return QDir(folder).filePath(QStringLiteral("velkaro-games.csv"));
}

bool TStatistics::ExportTo(const QString& file) {
    // QSaveFile writes to a temporary file and puts it in place only at commit. The conditions run
    // in order, so a failure to open or to write skips the commit and leaves an existing file as
    // it was.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly) || !ExportCsv(store_.Database(), out) || !out.commit()) {
        ShowError(this, QCoreApplication::translate("ConfigWriteError", "Unable to write to %1").arg(file) +
                            QLatin1Char('\n') + out.errorString());
        return false;
    }
    return true;
}

void TStatistics::ReviewClick() {
    const QModelIndex current = gameList_->currentIndex();
    // Without a current row, as in an empty list, nothing is opened.
    if (current.isValid()) host_.ReviewGame(current.data(Qt::UserRole).toLongLong());
}

}  // namespace velkaro
