/*
 * Turns the records of finished games into figures per person, a list of one person's games, a CSV
 * export, and a review of the choices made in a game. The first three read an open database
 * through SQL and keep no state between calls. The review takes a loaded GameRecord instead and
 * plays it again on a private Game, feeding it the recorded dice and comparing the outcome with
 * the record as it goes. GivenAwayBySeat sums the costs of that review by seat, and Costliest
 * picks the dearest decisions from such a list.
 */
#include "records/statistics.h"

#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <deque>
#include <map>
#include <numeric>

#include "game/game.h"
#include "strategy/names.h"

namespace velkaro {
namespace {

// Dice from the record, in the order the game asks for them.
class RecordedDice final : public RandomSource {
public:
    void Seed(std::uint32_t) override {}
    int Face() override {
        if (faces_.empty()) return 0;  // refused by the game as a face out of range... never asked
        const int face = faces_.front();
        faces_.pop_front();
        return face;
    }
    void Push(int face) { faces_.push_back(face); }
    void Clear() { faces_.clear(); }

private:
    std::deque<int> faces_;
};

// Gives the same time and date on each call, so that a replay does not depend on when it is run.
class StillClock final : public Clock {
public:
    std::int32_t MillisecondOfDayUtc() override { return 0; }
    std::string DateStamp() override { return {}; }
};

// Counts the chosen dice by face, with the face itself as the index: faces 3 3 5 1 6 with the
// first three chosen give counts[3] = 2 and counts[5] = 1. A face of 0, a die beyond the dice
// count, is passed over.
strategy::DiceCounts CountsOf(const std::array<int, kMaxDice>& faces, const std::array<bool, kMaxDice>& which) {
    strategy::DiceCounts counts{};
    for (std::size_t i = 0; i < faces.size(); ++i)
        if (which[i] && faces[i] >= 1 && faces[i] <= 6) ++counts[static_cast<std::size_t>(faces[i])];
    return counts;
}

}  // namespace

// Gathers the rows into one Totals per name and rule set, then works out mean, median, best and
// worst from the collected totals. A query that fails gives an empty list, which a caller cannot
// tell from a file without finished games.
std::vector<PersonStatistics> StatisticsOf(const QSqlDatabase& db) {
    // One row a seat, in the order the file keeps them (nothing to sort), with its figures packed in
    // one number: over years of play there are hundreds of thousands of seats, and every column of
    // every row costs more to hand over than SQLite takes to find it.
    //   code = ((total * 8 + rule set) * 4 + shared + 2 * won) * 8 + bonus + 2 * Yahtzees (0..3)
    // No game leaves a total below 0 or more than three Yahtzees (Triple's three columns); a figure
    // never written counts as none.
    QString rules = QStringLiteral("CASE g.rules");
    // The stored rule names become their RuleSet numbers inside the query. They are put into the
    // SQL text rather than bound, so a name with a quote in it would break the statement.
    for (int r = 0; r < kRuleSetCount; ++r) {
        const std::string_view name = strategy::RuleSetName(static_cast<RuleSet>(r));
        rules += QStringLiteral(" WHEN '%1' THEN %2")
                     .arg(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())))
                     .arg(r);
    }
    // A rule name this program does not know gets 7, the largest number the three bits of the code
    // can hold; the loop below skips such rows. This needs kRuleSetCount to stay at 7 or less.
    rules += QStringLiteral(" ELSE 7 END");
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // A win needs at least two seats, so rank 1 in a game played alone does not count. Recorder
    // gives equal totals the same rank, so seats that tie for first place each count a win.
    if (!query.exec(QStringLiteral(
                        "SELECT CAST(s.name AS BLOB), ((s.total * 8 + %1) * 4 + (g.seats >= 2) + 2 * (g.seats >= 2 AND "
                        "coalesce(s.rank, 0) = 1)) * 8 + (coalesce(s.bonus, 0) > 0) + "
                        "2 * max(0, min(coalesce(s.yahtzees, 0), 3)) "
                        "FROM seats s JOIN games g ON g.id = s.game "
                        "WHERE g.finished IS NOT NULL AND s.kind = 'person' AND s.total IS NOT NULL "
                        "AND s.total >= 0")
                        .arg(rules)))
        return {};
    // While rows are read, figures.bonusShare holds the number of games with a bonus; it becomes a
    // share when it is divided by the number of games at the end.
    struct Totals {
        std::vector<int> totals;
        PersonStatistics figures;
    };
    // By name, then rule set; seats of one name come one after the other often enough to be worth
    // remembering the last one.
    std::map<QByteArray, std::array<Totals, kRuleSetCount>> byPerson;
    QByteArray lastName;
    // Points into byPerson. A std::map does not move its elements when others are inserted, so the
    // pointer stays good while new names arrive.
    std::array<Totals, kRuleSetCount>* last = nullptr;
    while (query.next()) {
        // The name's UTF-8 bytes as they are stored: no text to make of each row's name.
        const QByteArray name = query.value(0).toByteArray();
        const qint64 code = query.value(1).toLongLong();
        // For example, total 250, rule set 0, a shared game won, a bonus and one Yahtzee are
        // packed as ((250 * 8 + 0) * 4 + 3) * 8 + 1 + 2 = 64027. Dividing by 256 gives back 250,
        // and the remaining 27 is 16 (won) + 8 (shared) + 2 (one Yahtzee) + 1 (bonus).
        const auto set = static_cast<int>(code / 32 % 8);
        if (set >= kRuleSetCount) continue;
        if (last == nullptr || name != lastName) {
            last = &byPerson[name];
            lastName = name;
        }
        Totals& entry = (*last)[static_cast<std::size_t>(set)];
        PersonStatistics& f = entry.figures;
        entry.totals.push_back(static_cast<int>(code / 256));
        ++f.games;
        if (code & 8) ++f.sharedGames;
        if (code & 16) ++f.wins;
        if (code & 1) f.bonusShare += 1;
        f.yahtzees += static_cast<int>(code / 2 % 4);
    }
    std::vector<PersonStatistics> result;
    for (auto& [name, sets] : byPerson) {
        for (int r = 0; r < kRuleSetCount; ++r) {
            Totals& entry = sets[static_cast<std::size_t>(r)];
            // Rule sets the person never finished a game under are left out, which also keeps the
            // divisions and the first and last total below from meeting an empty list.
            if (entry.figures.games == 0) continue;
            PersonStatistics f = entry.figures;
            f.name = QString::fromUtf8(name);
            f.rules = static_cast<RuleSet>(r);
            std::vector<int>& totals = entry.totals;
            // Median, best and worst all read positions of the sorted list.
            std::sort(totals.begin(), totals.end());
            const auto n = totals.size();
            f.mean = std::accumulate(totals.begin(), totals.end(), 0.0) / static_cast<double>(n);
            // With an even number of games the two middle totals are averaged: 180, 200, 230, 260
            // give (200 + 230) / 2 = 215.
            f.median = n % 2 == 1 ? totals[n / 2] : (totals[n / 2 - 1] + totals[n / 2]) / 2.0;
            f.best = totals.back();
            f.worst = totals.front();
            f.bonusShare /= static_cast<double>(n);
            // One person's entries are added in the order of the rule sets, and the stable sort
            // below keeps them so.
            result.push_back(f);
        }
    }
    // In the order of the names as text (their bytes' order differs for a few characters).
    std::stable_sort(result.begin(), result.end(),
                     [](const PersonStatistics& a, const PersonStatistics& b) { return a.name < b.name; });
    return result;
}

// One entry for each finished game in which a person of exactly this name had a seat, oldest
// first; a query that fails gives an empty list.
std::vector<PersonGame> GamesOf(const QSqlDatabase& db, const QString& name, RuleSet rules) {
    std::vector<PersonGame> games;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    query.prepare(
        // Through the games in the order they finished (games_unfinished), each one's seat of the name
        // looked up (seats_by_name): nothing to sort. CROSS JOIN keeps SQLite to that order; from the
        // seats of the name it would look up every game of theirs under any rules, then sort.
        QStringLiteral("SELECT g.id, s.seat, g.finished, s.total, s.given_away "
                       "FROM games g CROSS JOIN seats s ON s.game = g.id "
                       "WHERE g.finished IS NOT NULL AND s.kind = 'person' AND s.total IS NOT NULL "
                       "AND s.name = ? AND g.rules = ? ORDER BY g.finished, g.id"));
    // The values are bound by position: the name first, then the rules, as the two question marks
    // stand in the query.
    query.addBindValue(name);
    const std::string_view rulesName = strategy::RuleSetName(rules);
    query.addBindValue(QString::fromUtf8(rulesName.data(), static_cast<qsizetype>(rulesName.size())));
    if (!query.exec()) return games;
    while (query.next()) {
        PersonGame game;
        game.game = query.value(0).toLongLong();
        game.seat = query.value(1).toInt();
        game.finished = QDateTime::fromString(query.value(2).toString(), Qt::ISODate);
        game.total = query.value(3).toInt();
        // A null would read as 0.0, which means perfect play, so a figure not yet computed is left
        // unset.
        if (!query.value(4).isNull()) game.givenAway = query.value(4).toDouble();
        games.push_back(game);
    }
    return games;
}

// Keeps a running sum instead of adding up each window afresh, and returns one average per value.
// Until the window is full, the average is over the values so far: 10, 20, 30, 40 with a window of
// 2 give 10, 15, 25, 35. A window of 0 or less averages everything from the start.
std::vector<double> MovingAverage(const std::vector<double>& values, int window) {
    std::vector<double> averages;
    averages.reserve(values.size());
    double sum = 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        sum += values[i];
        // The value that has just left the window is taken off: at the third value above, 60 - 10
        // = 50, divided by 2.
        if (window > 0 && i >= static_cast<std::size_t>(window)) sum -= values[i - static_cast<std::size_t>(window)];
        const auto count = std::min<std::size_t>(i + 1, window > 0 ? static_cast<std::size_t>(window) : i + 1);
        averages.push_back(sum / static_cast<double>(count));
    }
    return averages;
}

QString CsvField(const QString& text) {
    QString field = text;
    if (!field.isEmpty()) {
        const QChar first = field.front();
        // Spreadsheets take a cell that begins with one of these signs for a formula; the
        // apostrophe makes it text. A name such as -Jo is therefore exported as '-Jo.
        if (first == QLatin1Char('=') || first == QLatin1Char('+') || first == QLatin1Char('-') ||
            first == QLatin1Char('@') || first == QLatin1Char('\t') || first == QLatin1Char('\r'))
            field.prepend(QLatin1Char('\''));
    }
    // Decided after the apostrophe is in place, since the test for outer spaces looks at the field
    // as it will be written.
    const bool quote = field.contains(QLatin1Char(',')) || field.contains(QLatin1Char('"')) ||
                       field.contains(QLatin1Char('\n')) || field.contains(QLatin1Char('\r')) ||
                       (!field.isEmpty() && (field.front().isSpace() || field.back().isSpace()));
    if (!quote) return field;
    // Inner quotes are doubled before the outer ones are added, or the outer ones would be doubled
    // too.
    field.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + field + QLatin1Char('"');
}

// Writes one line per seat of the finished games to a device that must already be open for
// writing. When it returns false after a failed write, the lines written before it remain in the
// device.
bool ExportCsv(const QSqlDatabase& db, QIODevice& out) {
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT g.id, g.rules, g.started, g.finished, s.seat, s.name, s.kind, s.total, "
                                   "s.rank, s.bonus, s.yahtzees, s.given_away "
                                   "FROM games g JOIN seats s ON s.game = g.id "
                                   "WHERE g.finished IS NOT NULL ORDER BY g.id, s.seat")))
        return false;
    // A write that takes fewer bytes than it was given counts as a failure.
    const auto line = [&out](const QStringList& fields) {
        const QByteArray bytes = (fields.join(QLatin1Char(',')) + QStringLiteral("\r\n")).toUtf8();
        return out.write(bytes) == bytes.size();
    };
    // The byte order mark tells spreadsheets that the text is UTF-8.
    if (out.write("\xEF\xBB\xBF") != 3) return false;
    // The headings stand in the order of the SELECT above; a column added there needs one here,
    // and the 12 and 11 in the loop below must follow.
    if (!line({"game", "rules", "started", "finished", "seat", "name", "kind", "total", "rank", "bonus", "yahtzees",
               "given_away"}))
        return false;
    while (query.next()) {
        QStringList fields;
        for (int column = 0; column < 12; ++column) {
            const QVariant value = query.value(column);
            // A figure that was never written becomes an empty field, so it stays distinct from 0.
            if (value.isNull()) {
                fields << QString();
            } else if (column == 11) {
                // QString::number uses a decimal point whatever the locale, so the number cannot
                // bring in a comma that would split the field.
                fields << QString::number(value.toDouble(), 'f', 2);
            } else {
                fields << CsvField(value.toString());
            }
        }
        if (!line(fields)) return false;
    }
    return true;
}

// Returns one Decision for each throw of `seat`, or of all seats when it is 0. The result is all
// or nothing: the first point where the record and the replayed game disagree, or a turn without a
// booking, gives an empty list rather than the decisions found so far.
std::vector<Decision> ReviewOf(const GameRecord& record, const strategy::Valuation& valuation, int seat) {
    std::vector<Decision> decisions;
    if (record.seats.empty() || record.seats.size() > static_cast<std::size_t>(kMaxPlayers)) return {};
    if (!valuation.Ready(record.rules)) return {};
    GameState state;
    state.SoundOn = false;
    state.HintsOn = false;
    state.PlayerCount = static_cast<int>(record.seats.size());
    QuietDisplay display;
    RecordedDice dice;
    StillClock clock;
    Game game(state, display, dice, clock);
    game.SetRules(record.rules);
    game.NewGame();
    // Each seat's own turns are counted here, because TurnRecord::turn runs over the whole game:
    // with two seats, turn 5 is the third turn of seat 1.
    std::array<int, kMaxPlayers> rows{};
    for (const TurnRecord& turn : record.turns) {
        if (state.GameOver || turn.seat != state.CurrentPlayer || !turn.booked || turn.throws.empty() ||
            turn.throws.size() > static_cast<std::size_t>(kThrowsPerTurn))
            return {};
        const int row = ++rows[static_cast<std::size_t>(turn.seat - 1)];
        for (std::size_t t = 0; t < turn.throws.size(); ++t) {
            const ThrowRecord& thrown = turn.throws[t];
            for (int die = 1; die <= state.DiceCount; ++die) {
                const bool held = thrown.held[static_cast<std::size_t>(die - 1)];
                // Nothing can be kept at the first throw of a turn, so a record that says
                // otherwise is refused.
                if (held && t == 0) return {};
                // ToggleHold flips a die, so it is called just where the game's holds differ from
                // the recorded ones.
                if (state.Held[die] != held) game.ToggleHold(die);
            }
            // Faces left over from an earlier throw would shift the ones queued now onto the wrong
            // dice.
            dice.Clear();
            for (int die = 1; die <= state.DiceCount; ++die) {
                const int face = thrown.faces[static_cast<std::size_t>(die - 1)];
                if (face < 1 || face > 6) return {};
                // Queued for the free dice alone, in die order: with dice 2 and 4 of five held,
                // the faces of dice 1, 3 and 5 are pushed.
                if (!state.Held[die]) dice.Push(face);
            }
            game.ThrowDice();
            // A held die was not queued, so a record in which its face changes between two throws
            // is caught here.
            for (int die = 1; die <= state.DiceCount; ++die)
                if (state.Dice[die] != thrown.faces[static_cast<std::size_t>(die - 1)]) return {};

            strategy::Choice chosen;
            // What was chosen after a throw shows in what came next: the dice held for the
            // following throw or, after the last one, the cell booked. A turn of three throws thus
            // gives two Keep decisions and one Book.
            if (t + 1 < turn.throws.size()) {
                chosen.kind = strategy::Choice::Kind::Keep;
                chosen.keep = CountsOf(thrown.faces, turn.throws[t + 1].held);
            } else {
                chosen.kind = strategy::Choice::Kind::Book;
                chosen.cell = *turn.booked;
            }
            // The turns of other seats are still replayed, since the game must reach the right
            // position; just the valuation is skipped for them.
            if (seat != 0 && seat != turn.seat) continue;
            const strategy::Position position = strategy::PositionOf(state);
            if (!strategy::Validate(position).empty()) return {};
            const std::vector<strategy::Choice> advice = valuation.Advise(position);
            const strategy::Choice* match = strategy::FindChoice(advice, chosen);
            if (match == nullptr) return {};
            Decision decision;
            decision.turn = row;
            decision.seat = turn.seat;
            decision.throwNumber = static_cast<int>(t) + 1;
            decision.dice = thrown.faces;
            decision.held = thrown.held;
            decision.chosen = *match;
            decision.best = advice.front();
            // The choice was found in this same advice just above, and the unchecked dereference
            // relies on that.
            decision.cost = *strategy::GivenAway(advice, chosen);
            decisions.push_back(decision);
        }
        const int points = turn.points;
        if (!game.BookCategory(turn.booked->category, turn.booked->column)) return {};
        // The points the game gives for the booking must equal the recorded ones, or the rest of
        // the replay would be judged on a different score card.
        if (state.CellPoints(turn.booked->category, turn.booked->column, turn.seat) != points) return {};
    }
    return decisions;
}

// Adds up the costs by seat, seat 1 at index 0; places beyond the game's seats stay 0. A record
// that cannot be replayed gives nullopt, so that it is not taken for a game in which nothing was
// given away.
std::optional<std::array<double, kMaxPlayers>> GivenAwayBySeat(const GameRecord& record,
                                                               const strategy::Valuation& valuation) {
    const std::vector<Decision> decisions = ReviewOf(record, valuation);
    if (decisions.empty()) return std::nullopt;
    std::array<double, kMaxPlayers> given{};
    for (const Decision& d : decisions) given[static_cast<std::size_t>(d.seat - 1)] += d.cost;
    return given;
}

// Returns indexes into `decisions`, the highest cost first and at most `count` of them. Costs up
// to 1e-9 are taken for rounding and left out, and equal costs keep their order of play: costs 0,
// 2.5, 0.4, 2.5 with a count of 2 give 1, 3.
std::vector<std::size_t> Costliest(const std::vector<Decision>& decisions, std::size_t count) {
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < decisions.size(); ++i)
        if (decisions[i].cost > 1e-9) order.push_back(i);
    std::stable_sort(order.begin(), order.end(),
                     [&decisions](std::size_t a, std::size_t b) { return decisions[a].cost > decisions[b].cost; });
    if (order.size() > count) order.resize(count);
    return order;
}

}  // namespace velkaro
