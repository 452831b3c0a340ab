#pragma once
// What the finished games of the records add up to, per person and rule set; the games as CSV;
// and a finished game replayed decision by decision against the engine's best play.

#include <QDateTime>
#include <QIODevice>
#include <QSqlDatabase>
#include <QString>
#include <optional>
#include <vector>

#include "game/rules.h"
#include "records/record_store.h"
#include "strategy/given_away.h"
#include "strategy/strategy.h"

namespace velkaro {

// The games of one name under one rule set, people's seats only (a computer seat is no person).
struct PersonStatistics {
    QString name;
    RuleSet rules = RuleSet::American;
    int games = 0;
    int wins = 0;         // rank 1 in a game of two or more seats
    int sharedGames = 0;  // games of two or more seats
    double mean = 0;
    double median = 0;
    int best = 0;
    int worst = 0;
    double bonusShare = 0;  // share of the games with an upper bonus, 0..1
    int yahtzees = 0;
};

// One finished game of a person, oldest first.
struct PersonGame {
    qint64 game = 0;
    int seat = 1;
    QDateTime finished;
    int total = 0;
    std::optional<double> givenAway;
};

// Sorted by name, then rule set.
std::vector<PersonStatistics> StatisticsOf(const QSqlDatabase& db);
std::vector<PersonGame> GamesOf(const QSqlDatabase& db, const QString& name, RuleSet rules);

// The mean of the last `window` values up to each value (fewer at the start).
std::vector<double> MovingAverage(const std::vector<double>& values, int window);

// A field for a spreadsheet: quoted when it holds a comma, a quote, a line break or space at
// either end (quotes doubled inside); a text beginning with = + - @ or a tab or carriage return
// is preceded by a single quote, so that no spreadsheet takes it for a formula.
QString CsvField(const QString& text);

// Every seat of every finished game, one line each after a line of column names:
// game,rules,started,finished,seat,name,kind,total,rank,bonus,yahtzees,given_away.
// Lines end in CRLF. False when the device could not be written or the records not read.
bool ExportCsv(const QSqlDatabase& db, QIODevice& out);

// One decision of a finished game: after a throw, the dice kept for the next one or the booking.
struct Decision {
    int turn = 1;  // the row of the seat's card, 1..
    int seat = 1;
    int throwNumber = 1;
    std::array<int, kMaxDice> dice{};
    std::array<bool, kMaxDice> held{};  // before this throw
    strategy::Choice chosen;
    strategy::Choice best;
    double cost = 0;  // what the choice gave away (strategy/given_away.h)
};

// Every decision of `record`'s seat `seat` (all seats when 0), in order of play, replayed through
// the game's own operations: after each throw, the keep for the next throw or the booking. Empty
// when the record cannot be replayed. Needs the table of the record's rule set (Ready).
std::vector<Decision> ReviewOf(const GameRecord& record, const strategy::Valuation& valuation, int seat = 0);
// What each seat gave away, [seat - 1]: the sum of its decisions' costs, as given_away.h defines
// it and the coach shows it. Empty when the record cannot be replayed.
std::optional<std::array<double, kMaxPlayers>> GivenAwayBySeat(const GameRecord& record,
                                                               const strategy::Valuation& valuation);
// The indexes of the `count` costliest decisions, costliest first (earlier first among equals);
// decisions that gave nothing away are never among them.
std::vector<std::size_t> Costliest(const std::vector<Decision>& decisions, std::size_t count = 3);

}  // namespace velkaro
