// A second program that writes the configuration file, for the fault tests: they kill it at
// random moments and run two of it at once.
//
//   ini_writer write FILE SECTION TAG COUNT KEY...
//       Prints "ready", waits for a line on standard input, then makes COUNT writes through
//       IniFile (0: until killed): write i, from 1, gives KEY[(i - 1) % number of keys] the
//       value WriterValue(TAG, i). A failed write is printed on standard error and ends the
//       program with status 1.
//   ini_writer hold FILE
//       Takes the lock that writers of FILE take, prints "locked" and waits to be killed.
//   ini_writer highscore FILE NAME POINTS
//       Loads the configuration from FILE as the game does at start-up, prints "ready", waits for
//       a line on standard input, then enters NAME with POINTS in the American table (when they
//       beat its rank 10) and saves the tables as the high-score dialog does. A failed save is
//       printed on standard error and ends the program with status 1.

#include "tests/config/ini_writer.h"

#include <unistd.h>

#include <QLockFile>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "config/configuration.h"
#include "config/ini_file.h"
#include "config/system_clock.h"
#include "scores/high_scores.h"

namespace {

int Usage() {
    std::cerr << "usage: ini_writer write FILE SECTION TAG COUNT KEY... | ini_writer hold FILE | "
                 "ini_writer highscore FILE NAME POINTS\n";
    return 2;
}

int Write(const QString& path, const std::string& section, const std::string& tag, long count,
          const std::vector<std::string>& keys) {
    std::cout << "ready" << std::endl;
    std::string go;
    if (!std::getline(std::cin, go)) return 2;
    velkaro::IniFile ini(path);
    for (long i = 1; count == 0 || i <= count; ++i) {
        const int index = static_cast<int>(i);
        try {
            ini.WriteText(section, keys[static_cast<std::size_t>(i - 1) % keys.size()],
                          velkaro::WriterValue(tag, index));
        } catch (const std::exception& error) {
            std::cerr << "ini_writer: write " << i << ": " << error.what() << '\n';
            return 1;
        }
    }
    return 0;
}

int HighScore(const QString& path, const std::string& name, int points) {
    velkaro::Configuration configuration(path);
    velkaro::GameState state;
    velkaro::WindowSettings window;
    velkaro::SystemClock clock;
    configuration.LoadConfiguration(state, window, clock);
    std::cout << "ready" << std::endl;
    std::string go;
    if (!std::getline(std::cin, go)) return 2;
    if (velkaro::BeatsTable(state, velkaro::RuleSet::American, points)) {
        velkaro::InsertHighScore(state, velkaro::RuleSet::American, points, name, "22-Dec-26");
    }
    try {
        configuration.SaveHighScores(state);
    } catch (const std::exception& error) {
        std::cerr << "ini_writer: save: " << error.what() << '\n';
        return 1;
    }
    return 0;
}

int Hold(const QString& path) {
    QLockFile lock(path + QStringLiteral(".lock"));
    if (!lock.lock()) {
        std::cerr << "ini_writer: cannot take " << lock.fileName().toStdString() << '\n';
        return 1;
    }
    std::cout << "locked" << std::endl;
    for (;;) pause();
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 2 && args[0] == "hold") return Hold(QString::fromStdString(args[1]));
    if (args.size() == 4 && args[0] == "highscore") {
        return HighScore(QString::fromStdString(args[1]), args[2], std::stoi(args[3]));
    }
    if (args.size() >= 6 && args[0] == "write") {
        const long count = std::stol(args[4]);
        return Write(QString::fromStdString(args[1]), args[2], args[3], count,
                     std::vector<std::string>(args.begin() + 5, args.end()));
    }
    return Usage();
}
