// The game records: the write of a throw and of a booking (median and worst), on a new file and on
// one of 10,000 finished games, and the time the statistics window takes to open over those games.
// Figures are printed; nothing is asserted.
//
//   records_bench [GAMES]    GAMES finished games in the large file (default 10000)

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QVariant>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>

#include "game/game.h"
#include "records/record_store.h"
#include "records/recorder.h"
#include "strategy/names.h"
#include "window/statistics_window.h"
#include "window/strategy_service.h"

namespace {

using Clock = std::chrono::steady_clock;

// Throws from a fixed seed. Seed does nothing, so the game cannot replace the sequence, and both
// files are measured with the same throws.
class Dice final : public velkaro::RandomSource {
public:
    explicit Dice(unsigned seed) : engine_(seed) {}
    void Seed(std::uint32_t) override {}
    int Face() override { return std::uniform_int_distribution<int>(1, 6)(engine_); }

private:
    std::mt19937 engine_;
};

// A clock that stands still, so nothing the game takes from the time or date differs between runs.
class StillClock final : public velkaro::Clock {
public:
    std::int32_t MillisecondOfDayUtc() override { return 0; }
    std::string DateStamp() override { return "25-Dec-26"; }
};

struct Figures {
    std::vector<double> throws, bookings;  // milliseconds
};

// Needs at least one value, since it reads the middle and the last after sorting its own copy. The
// median is the element at size / 2: for five openings index 2, the third; for an even count the
// upper of the two middle ones.
void Print(const char* what, std::vector<double> ms, const char* unit = "writes") {
    std::sort(ms.begin(), ms.end());
    std::printf("  %-34s median %7.3f ms   worst %7.3f ms   (%zu %s)\n", what, ms[ms.size() / 2], ms.back(), ms.size(),
                unit);
}

// Plays `games` two-seat Swedish games at random, timing the recorder's write after each throw and
// each booking.
Figures PlayAndTime(velkaro::RecordStore& store, int games) {
    Figures figures;
    // As the window does: no checkpoint in a write, one after each game instead (untimed; the
    // window runs it on a worker thread).
    store.SetAutoCheckpoint(false);
    // The recorder and the game share one state: the game changes it and Observe stores what is
    // new. The recorder's messages go to stderr, apart from the figures.
    velkaro::Recorder recorder(store,
                               [](const QString& message) { std::fprintf(stderr, "%s\n", qPrintable(message)); });
    velkaro::GameState state;
    state.SoundOn = false;
    state.HintsOn = false;
    state.PlayerCount = 2;
    state.PlayerName[1] = "Anna";
    state.PlayerName[2] = "Bo";
    velkaro::QuietDisplay display;
    Dice dice(7);
    StillClock clock;
    velkaro::Game game(state, display, dice, clock);
    game.SetRules(velkaro::RuleSet::Swedish);
    std::mt19937 choose(11);
    // Times Observe alone; the game's own work is done before the clock starts.
    const auto timed = [&](std::vector<double>& into) {
        const auto start = Clock::now();
        recorder.Observe(state);
        into.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    };
    for (int g = 0; g < games; ++g) {
        // At the top of the loop this follows the previous game, so the log holds at most one
        // game's writes while the next is being timed.
        store.Checkpoint(false);
        game.NewGame();
        // Lets the recorder see the new game before its first throw, so that the cost of starting
        // a game does not fall into the first throw's figure.
        recorder.Observe(state);
        while (!state.GameOver) {
            game.ThrowDice();
            timed(figures.throws);
            // With throws left, an even number from the generator throws again and an odd one
            // books now; with none left the booking always follows. Because choose has a fixed
            // seed, the mix of throws and bookings repeats from run to run.
            if (state.ThrowsLeft[state.CurrentPlayer] > 0 && choose() % 2 == 0) continue;
            // Books the first category, in enum order, that the rules have on the card and that is
            // free in column 1. The loop has no upper bound: it relies on a game that is not over
            // having such a cell for the player on turn.
            for (int c = 0;; ++c) {
                const auto category = static_cast<velkaro::Category>(c);
                if (velkaro::OnCard(state.ActiveRules, category) && state.CellFree(category, 1, state.CurrentPlayer)) {
                    game.BookCategory(category, 1);
                    break;
                }
            }
            timed(figures.bookings);
        }
    }
    return figures;
}

// `games` finished two-seat games of Anna and Bo over the five rule sets, with their turns and
// throws, written straight into the tables in one transaction.
void Generate(velkaro::RecordStore& store, int games) {
    QSqlDatabase db = store.Database();
    // One transaction for all the rows; committing each insert by itself would make the
    // preparation far slower. A game takes 1 + 2 + 30 + 30 = 63 rows, so the default 10,000 games
    // make 630,000.
    db.transaction();
    // Each statement is prepared once and run many times. addBindValue fills the placeholders from
    // left to right and starts again at the first after exec, so the calls below must keep the
    // order of the columns.
    QSqlQuery game(db), seat(db), turn(db), thrown(db);
    game.prepare("INSERT INTO games (id, rules, started, finished, seats) VALUES (?, ?, ?, ?, 2)");
    seat.prepare(
        "INSERT INTO seats (game, seat, name, kind, total, rank, bonus, yahtzees) "
        "VALUES (?, ?, ?, 'person', ?, ?, ?, ?)");
    turn.prepare("INSERT INTO turns (game, turn, seat, category, col, points) VALUES (?, ?, ?, 'Chance', 1, ?)");
    thrown.prepare("INSERT INTO throws (game, turn, throw, held, faces) VALUES (?, ?, 1, '00000', '12345')");
    std::mt19937 rng(3);
    const QDateTime first = QDateTime(QDate(2020, 1, 1), QTime(12, 0), Qt::UTC);
    for (int g = 1; g <= games; ++g) {
        // The games lie one hour apart, counted from noon on 1 January 2020: game 24 is dated noon
        // on 2 January. The same time serves as start and finish.
        const QString when = first.addSecs(static_cast<qint64>(g) * 3600).toString(Qt::ISODate);
        game.addBindValue(g);
        const std::string_view rules = velkaro::strategy::RuleSetName(static_cast<velkaro::RuleSet>(g % 5));
        game.addBindValue(QString::fromUtf8(rules.data(), static_cast<qsizetype>(rules.size())));
        game.addBindValue(when);
        game.addBindValue(when);
        game.exec();
        // Totals from 150 to 299. Both are drawn before the seats are written, because each seat's
        // rank depends on the other's total: 200 against 180 gives ranks 1 and 2, and equal totals
        // give both seats rank 1.
        const int totals[2] = {150 + static_cast<int>(rng() % 150), 150 + static_cast<int>(rng() % 150)};
        for (int s = 0; s < 2; ++s) {
            seat.addBindValue(g);
            seat.addBindValue(s + 1);
            seat.addBindValue(s == 0 ? "Anna" : "Bo");
            seat.addBindValue(totals[s]);
            seat.addBindValue(totals[s] >= totals[1 - s] ? 1 : 2);
            seat.addBindValue(rng() % 2 == 0 ? 50 : 0);
            seat.addBindValue(static_cast<int>(rng() % 2));
            seat.exec();
        }
        // Odd turns belong to seat 1 and even ones to seat 2, 15 each. Every turn has one throw,
        // 12345, booked as Chance for 1 + 2 + 3 + 4 + 5 = 15 points.
        for (int t = 1; t <= 30; ++t) {
            turn.addBindValue(g);
            turn.addBindValue(t);
            turn.addBindValue((t - 1) % 2 + 1);
            turn.addBindValue(15);
            turn.exec();
            thrown.addBindValue(g);
            thrown.addBindValue(t);
            thrown.exec();
        }
    }
    db.commit();
}

// The program's side of the statistics window, over one engine.
class Host final : public velkaro::StatisticsHost {
public:
    explicit Host(const QString& cache) : strategy(cache) {}
    bool TableReady(velkaro::RuleSet rules) override { return strategy.TableReady(rules); }
    void RequestTable(velkaro::RuleSet rules) override { strategy.Request(rules); }
    const velkaro::strategy::Engine& Engine() override { return strategy.Engine(); }
    void FillSkill(velkaro::RuleSet) override {}
    void ReviewGame(qint64) override {}
    velkaro::StrategyService strategy;
};

}  // namespace

// Measures in four blocks that share one temporary directory. Each block's store is destroyed at
// its end, so the file is closed before the next block opens it again; the large file must be
// generated before the last two.
int main(int argc, char** argv) {
    // Without a display or a chosen platform, Qt draws offscreen. This has to be set before
    // QApplication, which picks its platform plugin when it is constructed.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int large = argc > 1 ? std::atoi(argv[1]) : 10000;
    QTemporaryDir dir;
    if (!dir.isValid()) return 1;

    std::printf("Game records (a throw's and a booking's write, each one transaction)\n");
    {
        velkaro::RecordStore store(dir.filePath("new.sqlite"));
        QElapsedTimer opening;
        opening.start();
        if (store.Open().access != velkaro::RecordStore::Access::Writable) return 1;
        std::printf("  %-34s %7.3f ms\n", "opening a new file", opening.nsecsElapsed() / 1e6);
        const Figures f = PlayAndTime(store, 20);
        Print("throw, new file", f.throws);
        Print("booking, new file", f.bookings);
    }
    {
        velkaro::RecordStore store(dir.filePath("large.sqlite"));
        if (store.Open().access != velkaro::RecordStore::Access::Writable) return 1;
        QElapsedTimer generating;
        generating.start();
        Generate(store, large);
        std::printf("  %-34s %7.0f ms\n", qPrintable(QStringLiteral("generating %1 games").arg(large)),
                    generating.nsecsElapsed() / 1e6);
    }
    {
        // The program checks the file on a worker thread, then opens it on the window's.
        velkaro::RecordStore checked(dir.filePath("large.sqlite"));
        QElapsedTimer checking;
        checking.start();
        // The check runs on this thread here, and its time is printed apart from the plain opening
        // below, which passes false.
        if (checked.Open(true).access != velkaro::RecordStore::Access::Writable) return 1;
        std::printf("  %-34s %7.3f ms\n", qPrintable(QStringLiteral("checking, %1 games (worker)").arg(large)),
                    checking.nsecsElapsed() / 1e6);
    }
    {
        velkaro::RecordStore store(dir.filePath("large.sqlite"));
        QElapsedTimer opening;
        opening.start();
        if (store.Open(false).access != velkaro::RecordStore::Access::Writable) return 1;
        std::printf("  %-34s %7.3f ms\n", qPrintable(QStringLiteral("opening, %1 games (window)").arg(large)),
                    opening.nsecsElapsed() / 1e6);
        // These games are added to the large file, so the statistics window below also reads the
        // 20 just played.
        const Figures f = PlayAndTime(store, 20);
        Print(qPrintable(QStringLiteral("throw, %1 games").arg(large)), f.throws);
        Print(qPrintable(QStringLiteral("booking, %1 games").arg(large)), f.bookings);

        // The statistics window over them, from the menu's click to its first frame.
        Host host(dir.filePath("cache"));
        std::vector<double> opens;
        for (int i = 0; i < 5; ++i) {
            QElapsedTimer timer;
            timer.start();
            // A new window for each opening, over the same store and host, so whatever the host
            // has loaded by then serves the later ones. processEvents handles the events of
            // showing it and repaint draws at once, so the time includes a complete frame. The
            // window is deleted after the clock is read, which keeps its destruction out of the
            // figure.
            auto* window = new velkaro::TStatistics(store, host);
            window->show();
            QApplication::processEvents();
            window->repaint();
            opens.push_back(timer.nsecsElapsed() / 1e6);
            delete window;
        }
        Print(qPrintable(QStringLiteral("statistics window, %1 games").arg(large)), opens, "openings");
    }
    return 0;
}
