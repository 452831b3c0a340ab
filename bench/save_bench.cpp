// The high-score save (Configuration::SaveHighScores, all 150 keys) on a configuration file as the
// game leaves it, and on one of 10 MB that a player has added text to by hand. Each figure is the
// median of a run of saves, each on a fresh copy of the file.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "config/configuration.h"
#include "game/game_state.h"
#include "game/rules.h"

namespace {

constexpr velkaro::RuleSet kAllRules[] = {velkaro::RuleSet::Swedish, velkaro::RuleSet::American,
                                          velkaro::RuleSet::Kismet, velkaro::RuleSet::Maxi, velkaro::RuleSet::Triple};

velkaro::GameState Tables(int round) {
    velkaro::GameState state;
    for (int rank = 1; rank <= velkaro::kHighScoreRanks; ++rank) {
        for (velkaro::RuleSet rules : kAllRules) {
            state.HighScoreName[rank][rules] = "Player " + std::to_string(rank) + "." + std::to_string(round);
            state.HighScorePoints[rank][rules] = 400 - 10 * rank;
            state.HighScoreDate[rank][rules] = "24-Nov-97";
        }
    }
    return state;
}

void Put(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(bytes);
}

QByteArray Get(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The median time of `runs` saves of the file that `content` makes, in milliseconds.
double MedianSave(const QByteArray& content, int runs) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Velkaro.ini"));
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        Put(path, content);
        velkaro::GameState state = Tables(run);
        velkaro::Configuration configuration(path);
        const auto start = std::chrono::steady_clock::now();
        configuration.SaveHighScores(state);
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    // The file as the game leaves it: its settings, sounds and five saved tables.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Velkaro.ini"));
    Put(path, "[Settings]\nSound=1\nHints=1\nRules=1\n[Sounds]\nSound1=/usr/share/velkaro/rolldice.wav\n");
    velkaro::GameState state = Tables(-1);
    velkaro::Configuration(path).SaveHighScores(state);
    const QByteArray normal = Get(path);

    // The same with 10 MB of hand-written notes between the settings and the tables.
    QByteArray notes = "[Notes]\n";
    for (int i = 0; notes.size() < 10 * 1000 * 1000; ++i) {
        notes += "Note" + QByteArray::number(i) + "=a line the player added to the file by hand\n";
    }
    const qsizetype tables = normal.indexOf("[Score-");
    const QByteArray large = normal.left(tables) + notes + normal.mid(tables);

    std::printf("SaveHighScores, 150 keys, median of %d:\n", runs);
    std::printf("  a file as the game leaves it (%lld bytes): %.2f ms\n", static_cast<long long>(normal.size()),
                MedianSave(normal, runs));
    std::printf("  the same with 10 MB added by hand (%lld bytes): %.2f ms\n", static_cast<long long>(large.size()),
                MedianSave(large, std::max(1, runs / 5)));
    return 0;
}
