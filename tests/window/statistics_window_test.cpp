// The statistics window over a records file of four real games (Swedish, Triple, Maxi and an
// unfinished Maxi): its workers run once and the window then keeps still, with bounded memory;
// its figures, axes and dates are written in the player's notation; Export starts in the player's
// documents.

#include <QChart>
#include <QChartView>
#include <QDir>
#include <QFileDialog>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QListView>
#include <QPointer>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QValueAxis>
#include <cmath>
#include <functional>

#include "tests/support/prepared_tables.h"
#include "tests/window/resident_memory.h"
#include "tests/window/window_fixture.h"
#include "window/records_keeper.h"
#include "window/skill_filler.h"
#include "window/statistics_loader.h"
#include "window/strategy_service.h"

namespace velkaro::testing {
namespace {

class StatisticsWindowTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // The first row is a Swedish one: its table is at hand, as after an earlier game.
        UsePreparedTable(RuleSet::Swedish);
        ASSERT_TRUE(QDir().mkpath(dir_.filePath(QStringLiteral("data"))));
        recordsPath_ = dir_.filePath(QStringLiteral("data/games.sqlite"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(VELKARO_WINDOW_TEST_DATA "/statistics-runaway.sqlite"), recordsPath_));
        ASSERT_TRUE(QFile::setPermissions(recordsPath_, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    void StartWithRecords() {
        StartAt(IniPath());
        ASSERT_TRUE(QTest::qWaitFor([&] { return window_->Records().Opened(); }, 60'000));
    }
    QDialog* OpenStatistics() {
        Item(QStringLiteral("Statistics"))->trigger();
        StatisticsView* view = window_->StatisticsWindow().View();
        return view != nullptr ? view->Dialog() : nullptr;
    }
    // The charts' views: the totals, over time, the skill.
    std::vector<QChartView*> Views(QDialog* statistics) {
        auto* tabs = statistics->findChild<QTabWidget*>(QStringLiteral("Charts"));
        std::vector<QChartView*> views;
        for (int i = 0; tabs != nullptr && i < tabs->count(); ++i)
            views.push_back(qobject_cast<QChartView*>(tabs->widget(i)));
        return views;
    }
    // The window has all it works out: the expert's games are in the totals' chart and the skill
    // worker has finished.
    bool Settled(QDialog* statistics) {
        const SkillFiller* skill = window_->StatisticsWindow().Skill();
        const std::vector<QChartView*> views = Views(statistics);
        return skill != nullptr && !skill->Running() && !views.empty() && views[0]->chart()->series().size() == 2;
    }
    // Waits until the window has settled; false at once when the memory passes the bound on the way.
    bool SettleBounded(QDialog* statistics) {
        const bool ended = QTest::qWaitFor([&] { return Settled(statistics) || OverResidentBound(); }, 120'000);
        return ended && !OverResidentBound();
    }
    // The texts the chart of `view` shows (axis labels, titles, legend), once it has laid them out.
    static QStringList Texts(QChartView* view) {
        QStringList texts;
        for (QGraphicsItem* item : view->scene()->items())
            if (auto* text = dynamic_cast<QGraphicsTextItem*>(item); text != nullptr && text->isVisible())
                texts << text->toPlainText();
        return texts;
    }
};

// Opened over the file, the window works out the expert's games and the skill once, then keeps
// still: the workers' reports draw the charts again, and a drawing that started the workers again
// grew the memory by hundreds of megabytes a second.
TEST_F(StatisticsWindowTest, TheWorkersRunOnceAndTheWindowKeepsStill) {
    StartWithRecords();
    QDialog* statistics = OpenStatistics();
    ASSERT_NE(statistics, nullptr);
    ASSERT_TRUE(SettleBounded(statistics)) << "resident " << ResidentBytes() / (1024 * 1024) << " MB";
    const SkillFiller* skill = window_->StatisticsWindow().Skill();
    int reports = 0;
    QObject::connect(skill, &SkillFiller::Finished, statistics, [&reports] { ++reports; });
    QObject::connect(skill, &SkillFiller::Progress, statistics, [&reports] { ++reports; });
    const std::vector<QChartView*> views = Views(statistics);
    ASSERT_EQ(views.size(), 3u);
    std::vector<QPointer<QChart>> drawn;
    for (QChartView* view : views) drawn.emplace_back(view->chart());
    // Whatever is still queued (a report, a drawing) runs now.
    for (int round = 0; round < 20; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    EXPECT_FALSE(skill->Running()) << "the skill worker started again";
    EXPECT_EQ(reports, 0) << "the skill worker started again";
    for (std::size_t i = 0; i < views.size(); ++i)
        EXPECT_EQ(views[i]->chart(), drawn[i].data()) << "chart " << i << " was drawn again";
    EXPECT_FALSE(OverResidentBound());
}

// The window closed, and later another rule set's table comes ready (a computer seat of another
// rule set is set up, as in the host's dialog): the statistics kept for their next opening do at
// most one round of work for it, and start nothing again from its report.
TEST_F(StatisticsWindowTest, ATableReadyAfterTheWindowClosedStartsNoWorkAgain) {
    UsePreparedTable(RuleSet::American);
    StartWithRecords();
    QDialog* statistics = OpenStatistics();
    ASSERT_NE(statistics, nullptr);
    ASSERT_TRUE(SettleBounded(statistics));
    statistics->close();
    const SkillFiller* skill = window_->StatisticsWindow().Skill();
    int reports = 0;
    QObject::connect(skill, &SkillFiller::Finished, window_.get(), [&reports] { ++reports; });
    StrategyService& strategy = window_->Strategy();
    strategy.Request(RuleSet::American);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return strategy.TableReady(RuleSet::American) && !strategy.Preparing(RuleSet::American); }, 60'000));
    for (int round = 0; round < 50 && !OverResidentBound(); ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    EXPECT_LE(reports, 1) << "the skill worker was started again from its own report";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !skill->Running(); }, 60'000));
    EXPECT_FALSE(OverResidentBound());
}

// Each drawing lets the charts it replaces go: the view itself keeps them.
TEST_F(StatisticsWindowTest, ADrawingLetsTheChartsItReplacesGo) {
    StartWithRecords();
    QDialog* statistics = OpenStatistics();
    ASSERT_NE(statistics, nullptr);
    ASSERT_TRUE(SettleBounded(statistics));
    std::vector<QPointer<QChart>> before;
    for (QChartView* view : Views(statistics)) before.emplace_back(view->chart());
    // Statistics... again reads the records again and draws the charts anew.
    OpenStatistics();
    ASSERT_TRUE(SettleBounded(statistics));
    for (std::size_t i = 0; i < before.size(); ++i) EXPECT_TRUE(before[i].isNull()) << "chart " << i << " is kept";
}

// Under German, the table's figures, the list's dates, the axes' numbers and dates are German; the
// count axis of the histogram has whole numbers only.
TEST_F(StatisticsWindowTest, FiguresAxesAndDatesFollowThePlayersLocale) {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    StartWithRecords();
    QDialog* statistics = OpenStatistics();
    ASSERT_NE(statistics, nullptr);
    ASSERT_TRUE(SettleBounded(statistics));
    auto* table = statistics->findChild<QTableWidget*>(QStringLiteral("Figures"));
    ASSERT_EQ(table->rowCount(), 3);
    QStringList means;
    for (int row = 0; row < table->rowCount(); ++row) means << table->item(row, 4)->text();
    EXPECT_TRUE(means.contains(QStringLiteral("222,0"))) << means.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(means.contains(QStringLiteral("2.168,0"))) << means.join(QLatin1Char(' ')).toStdString();
    // The bonus under Triple, where the records keep one sum for the three columns, says what it
    // counts.
    for (int row = 0; row < table->rowCount(); ++row) {
        const QString rules = table->item(row, 1)->text();
        const QString bonus = table->item(row, 8)->text();
        if (rules == QStringLiteral("Triple"))
            EXPECT_EQ(bonus.toStdString(), "100 % (any column)");
        else
            EXPECT_EQ(bonus.toStdString(), "100 %") << rules.toStdString();
    }
    auto* games = statistics->findChild<QListView*>(QStringLiteral("Games"));
    ASSERT_GE(games->model()->rowCount(), 1);
    const QString newest = games->model()->index(0, 0).data().toString();
    EXPECT_TRUE(newest.startsWith(QStringLiteral("03.01.27"))) << newest.toStdString();

    const std::vector<QChartView*> views = Views(statistics);
    ASSERT_EQ(views.size(), 3u);
    // The totals: one game, so the count axis reads 0 and 1, nothing between.
    QStringList texts;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            texts = Texts(views[0]);
            return texts.contains(QStringLiteral("1"));
        },
        60'000))
        << texts.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(texts.count(QStringLiteral("0")), 1) << texts.join(QLatin1Char('|')).toStdString();
    for (QAbstractAxis* axis : views[0]->chart()->axes(Qt::Vertical)) {
        auto* counts = qobject_cast<QValueAxis*>(axis);
        ASSERT_NE(counts, nullptr);
        const double step = (counts->max() - counts->min()) / (counts->tickCount() - 1);
        EXPECT_EQ(step, std::round(step)) << "a tick between whole counts";
    }
    // Over time and the skill: German dates under the charts, a German decimal comma on the skill.
    auto* tabs = statistics->findChild<QTabWidget*>(QStringLiteral("Charts"));
    tabs->setCurrentIndex(1);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            texts = Texts(views[1]);
            return texts.contains(QStringLiteral("03.01.27"));
        },
        60'000))
        << texts.join(QLatin1Char('|')).toStdString();
    tabs->setCurrentIndex(2);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            texts = Texts(views[2]);
            return texts.contains(QStringLiteral("0,50"));
        },
        60'000))
        << texts.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("03.01.27"))) << texts.join(QLatin1Char('|')).toStdString();

    // The review of the game chosen: what each choice gave away, with a German decimal comma.
    Click(statistics->findChild<QPushButton*>(QStringLiteral("ReviewButton")));
    auto* review = window_->findChild<QDialog*>(QStringLiteral("Review"));
    ASSERT_NE(review, nullptr);
    auto* decisions = review->findChild<QTableWidget*>(QStringLiteral("Decisions"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return decisions->rowCount() > 0; }, 60'000));
    int costs = 0;
    for (int row = 0; row < decisions->rowCount(); ++row) {
        const QString cost = decisions->item(row, 6)->text();
        if (cost.isEmpty()) continue;
        ++costs;
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^\u2212\\d+,\\d$")).match(cost).hasMatch())
            << cost.toStdString();
    }
    EXPECT_GT(costs, 0) << "the computer seat gave something away";
}

// The workers' reports draw the charts anew, and the skill's reads the games again; the game the
// player chose in the list stays chosen, and Review reviews it, not the newest one.
TEST_F(StatisticsWindowTest, TheGameChosenInTheListStaysChosenWhenAWorkerReports) {
    // The Swedish game played again a day later: two games in the first row.
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fixture"));
        db.setDatabaseName(recordsPath_);
        ASSERT_TRUE(db.open());
        for (const char* sql : {
                 "INSERT INTO games (id, rules, started, finished, seats) SELECT 5, rules, started, "
                 "'2027-01-04T08:29:53Z', seats FROM games WHERE id = 1",
                 "INSERT INTO seats (game, seat, name, kind, total, rank, bonus, yahtzees, given_away) "
                 "SELECT 5, seat, name, kind, total, rank, bonus, yahtzees, given_away FROM seats WHERE game = 1",
                 "INSERT INTO turns (game, turn, seat, holds, category, col, points) "
                 "SELECT 5, turn, seat, holds, category, col, points FROM turns WHERE game = 1",
                 "INSERT INTO throws (game, turn, throw, held, faces) "
                 "SELECT 5, turn, throw, held, faces FROM throws WHERE game = 1",
             }) {
            QSqlQuery query(db);
            ASSERT_TRUE(query.exec(QString::fromLatin1(sql))) << sql << ": " << query.lastError().text().toStdString();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fixture"));
    StartWithRecords();
    QDialog* statistics = OpenStatistics();
    ASSERT_NE(statistics, nullptr);
    ASSERT_TRUE(SettleBounded(statistics));
    auto* games = statistics->findChild<QListView*>(QStringLiteral("Games"));
    ASSERT_EQ(games->model()->rowCount(), 2);
    EXPECT_EQ(games->currentIndex().data(Qt::UserRole).toLongLong(), 5) << "the newest game is chosen first";
    StatisticsView* view = window_->StatisticsWindow().View();
    const std::vector<std::pair<const char*, std::function<void()>>> reports{
        {"the skill worked out",
         [view] {
             view->SkillProgress(1, 1);
             view->SkillDone();
         }},
        {"the engine's table ready", [view] { view->TablePrepared(RuleSet::Swedish); }},
    };
    for (const auto& [what, report] : reports) {
        // The older game chosen, then the report.
        const QModelIndex older = games->model()->index(1, 0);
        QTest::mouseClick(games->viewport(), Qt::LeftButton, {}, games->visualRect(older).center());
        ASSERT_EQ(games->currentIndex().row(), 1) << what;
        report();
        EXPECT_EQ(games->currentIndex().row(), 1) << what;
        EXPECT_EQ(games->currentIndex().data(Qt::UserRole).toLongLong(), 1) << what;
    }
    qint64 reviewed = 0;
    QObject::connect(&window_->StatisticsWindow(), &StatisticsLoader::ReviewRequested, statistics,
                     [&reviewed](qint64 game) { reviewed = game; });
    Click(statistics->findChild<QPushButton*>(QStringLiteral("ReviewButton")));
    EXPECT_EQ(reviewed, 1);
}

// Export's file chooser opens in the player's documents folder (else the home folder), never in
// the folder the program was started from.
TEST_F(StatisticsWindowTest, ExportStartsInThePlayersDocuments) {
    StartWithRecords();
    QDialog* statistics = OpenStatistics();
    ASSERT_NE(statistics, nullptr);
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty() || !QDir(documents).exists()) documents = QDir::homePath();
    QString opened;
    OnModal<QFileDialog>([&opened](QFileDialog* chooser) {
        opened = chooser->directory().absolutePath();
        chooser->reject();
    });
    Click(statistics->findChild<QPushButton*>(QStringLiteral("ExportButton")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !opened.isEmpty(); }, 60'000));
    EXPECT_EQ(opened.toStdString(), QDir(documents).absolutePath().toStdString());
}

}  // namespace
}  // namespace velkaro::testing
