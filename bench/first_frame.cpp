// first_frame: how fast a program shows its first window, measured from outside.
//
//   first_frame RUNS COMMAND_A COMMAND_B
//
// Starts the two commands alternately, RUNS times each, on the X display in $DISPLAY (an Xvfb
// with no window manager). For each start it records the time from fork to the first XDamage
// report on a top-level window of the new process (its first drawing), then waits for the
// program to go idle and reads its resident memory (VmRSS) from /proc. Prints each run, then
// the medians and the ratios of A against B.

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Sample {
    double firstFrameMs = -1;
    double rssMiB = -1;
};

double RssMiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
    return -1;
}

Sample RunOnce(Display* display, int damageEvent, const std::string& command) {
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, True);  // drop what earlier runs left

    const auto start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execl("/bin/sh", "sh", "-c", ("exec " + command).c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    Sample sample;
    std::set<Window> mapped;
    const int fd = ConnectionNumber(display);
    const auto deadline = start + std::chrono::seconds(20);
    while (sample.firstFrameMs < 0 && Clock::now() < deadline) {
        if (!XPending(display)) {
            pollfd p{fd, POLLIN, 0};
            poll(&p, 1, 50);
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == CreateNotify) {
            // Watch every new top-level window from its creation, before anything can be drawn.
            XDamageCreate(display, event.xcreatewindow.window, XDamageReportNonEmpty);
        } else if (event.type == MapNotify) {
            mapped.insert(event.xmap.window);
        } else if (event.type == damageEvent + XDamageNotify) {
            const auto* damage = reinterpret_cast<XDamageNotifyEvent*>(&event);
            if (mapped.count(damage->drawable))
                sample.firstFrameMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        }
    }
    // Idle: the event loop has settled after the first frames.
    usleep(1'500'000);
    sample.rssMiB = RssMiB(pid);
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    XSelectInput(display, root, NoEventMask);
    return sample;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: first_frame RUNS COMMAND_A COMMAND_B\n");
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    const std::string commands[2] = {argv[2], argv[3]};
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "first_frame: cannot open display %s\n", getenv("DISPLAY") ? getenv("DISPLAY") : "");
        return 1;
    }
    int damageEvent = 0, damageError = 0;
    if (!XDamageQueryExtension(display, &damageEvent, &damageError)) {
        std::fprintf(stderr, "first_frame: the X server has no DAMAGE extension\n");
        return 1;
    }
    std::vector<double> frames[2], memory[2];
    for (int run = 0; run < runs; ++run) {
        for (int which = 0; which < 2; ++which) {
            const Sample s = RunOnce(display, damageEvent, commands[which]);
            std::printf("run %2d %c: first frame %7.1f ms, idle RSS %6.1f MiB\n", run + 1, 'A' + which,
                        s.firstFrameMs, s.rssMiB);
            std::fflush(stdout);
            if (s.firstFrameMs < 0) {
                std::fprintf(stderr, "first_frame: %s drew no window within 20 s\n", commands[which].c_str());
                return 1;
            }
            frames[which].push_back(s.firstFrameMs);
            memory[which].push_back(s.rssMiB);
        }
    }
    const double frameA = Median(frames[0]), frameB = Median(frames[1]);
    const double memA = Median(memory[0]), memB = Median(memory[1]);
    std::printf("\nmedians over %d runs each\n", runs);
    std::printf("  A %-40s first frame %7.1f ms, idle RSS %6.1f MiB\n", commands[0].c_str(), frameA, memA);
    std::printf("  B %-40s first frame %7.1f ms, idle RSS %6.1f MiB\n", commands[1].c_str(), frameB, memB);
    std::printf("  first frame A/B %.3f (target <= 1.15), idle RSS A-B %+.1f MiB (target <= +6)\n", frameA / frameB,
                memA - memB);
    XCloseDisplay(display);
    return 0;
}
