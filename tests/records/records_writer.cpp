// A second program that records games, for the fault tests: they kill it in the middle of its
// writes and run two of it at once on one file.
//
//   records_writer FILE SEED GAMES
//       Opens the records in FILE, prints "ready", waits for a line on standard input, then plays
//       GAMES games of two seats under the Swedish rules (0: until killed; -1: the first booking of
//       one game, then it waits, the game unfinished, until a second line or its end) at random from SEED,
//       recording every step. At the start of each game it prints "game"; just before an undo, "undoing"; after
//       each booking or undo is written, "booked N", N the bookings of the game so far; at the end "done". A
//       failed write is printed on standard error and ends the program with status 1.

#include <QCoreApplication>
#include <cstdlib>
#include <iostream>
#include <string>

#include "records/record_store.h"
#include "records/recorder.h"
#include "tests/records/random_play.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 4) {
        std::cerr << "usage: records_writer FILE SEED GAMES\n";
        return 2;
    }
    velkaro::RecordStore store(QString::fromLocal8Bit(argv[1]));
    if (store.Open().access != velkaro::RecordStore::Access::Writable) {
        std::cerr << "cannot open: " << store.LastError().toStdString() << '\n';
        return 1;
    }
    velkaro::Recorder recorder(store, [](const QString& message) {
        std::cerr << message.toStdString() << '\n';
        std::exit(1);
    });
    std::cout << "ready" << std::endl;
    std::string go;
    if (!std::getline(std::cin, go)) return 2;
    const long games = std::atol(argv[3]);
    velkaro::testing::RandomTable table(velkaro::RuleSet::Swedish, 2, static_cast<std::uint32_t>(std::atol(argv[2])));
    table.recorder = &recorder;
    // A kill may come after an undo is written and before it is reported: said beforehand.
    table.beforeUndo = [] { std::cout << "undoing" << std::endl; };
    if (games < 0) {
        table.NewGame();
        std::cout << "game" << std::endl;
        while (velkaro::BookingsMade(velkaro::SavedGameOf(table.state)) == 0) table.Step();
        std::cout << "booked 1" << std::endl;
        std::getline(std::cin, go);
        return 0;
    }
    for (long g = 0; games == 0 || g < games; ++g) {
        table.NewGame();
        std::cout << "game" << std::endl;
        int made = 0;
        while (!table.state.GameOver) {
            table.Step();
            const int now = velkaro::BookingsMade(velkaro::SavedGameOf(table.state));
            if (now != made) std::cout << "booked " << now << std::endl;
            made = now;
        }
    }
    std::cout << "done" << std::endl;
    return 0;
}
