// The real main window on the offscreen platform, driven through its controls: the time to
// handle a click on Throw, and a throw followed by a click on a free score cell (the booking,
// with its turn end and the next turn's preparation), each with its write to the game records.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "window/card_widgets.h"
#include "window/yatzy.h"

namespace {

struct Window {
    // With its game records, as the program keeps them, in the temporary folder.
    Window()
        : window(nullptr, dir.filePath(QStringLiteral("Velkaro.ini")), dir.filePath(QStringLiteral("games.sqlite"))) {
        window.show();
        // Figures of a window that is never drawn would mean nothing.
        if (!QTest::qWaitForWindowExposed(&window)) {
            std::fputs("window_bench: the window was never shown\n", stderr);
            std::exit(1);
        }
        throwButton = window.findChild<QPushButton*>(QStringLiteral("Throw"));
        // The American card but the Yahtzee: booking it last would end the game and ask for a name.
        for (const char* name : {"Poang1", "Poang2", "Poang3", "Poang4", "Poang5", "Poang6", "PoangTretal",
                                 "PoangFyrtal", "PoangLitenStege", "PoangStorStege", "PoangKok", "PoangChans"})
            cells.push_back(window.findChild<velkaro::ScoreCell*>(QString::fromLatin1(name)));
    }
    void Click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center()); }

    QTemporaryDir dir;
    velkaro::TForm1 window;
    QPushButton* throwButton = nullptr;
    std::vector<velkaro::ScoreCell*> cells;
};

void ThrowClick(benchmark::State& state) {
    Window w;
    for (auto _ : state) {
        if (!w.throwButton->isEnabled()) {
            state.PauseTiming();
            w.window.NyttspelClick();
            state.ResumeTiming();
        }
        w.Click(w.throwButton);
    }
}
BENCHMARK(ThrowClick)->Unit(benchmark::kMicrosecond);

void ThrowAndBook(benchmark::State& state) {
    Window w;
    std::size_t next = 0;
    for (auto _ : state) {
        if (next == w.cells.size()) {
            state.PauseTiming();
            w.window.NyttspelClick();
            next = 0;
            state.ResumeTiming();
        }
        w.Click(w.throwButton);
        w.Click(w.cells[next++]);
    }
}
BENCHMARK(ThrowAndBook)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velkaro"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
