#pragma once
// Bounds for tests of files that used to block the program for good or fill its memory.
//
// Watchdog: a step that blocks cannot fail by itself, it hangs; the watchdog ends the test
// program with a message when the step has not finished within a generous time, so that a block
// is a quick, named failure and a slow machine (two cores, sanitizers) is not.
// PeakResidentGrowth: how far the process's peak memory has grown since a point in the test.

#include <sys/resource.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace velkaro::testing {

class Watchdog {
public:
    // Ends the program with status 1 unless destroyed within `limit`.
    Watchdog(std::string step, std::chrono::milliseconds limit = std::chrono::seconds(20))
        : step_(std::move(step)), thread_([this, limit] {
              std::unique_lock lock(mutex_);
              if (done_.wait_for(lock, limit, [this] { return finished_; })) return;
              std::fprintf(stderr, "Watchdog: \"%s\" has not returned after %lld ms; it blocks.\n", step_.c_str(),
                           static_cast<long long>(limit.count()));
              std::fflush(stderr);
              std::_Exit(1);
          }) {}
    ~Watchdog() {
        {
            std::lock_guard lock(mutex_);
            finished_ = true;
        }
        done_.notify_one();
        thread_.join();
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

private:
    std::string step_;
    std::mutex mutex_;
    std::condition_variable done_;
    bool finished_ = false;
    std::thread thread_;
};

// The peak resident size of the process so far, in bytes.
inline std::int64_t PeakResident() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<std::int64_t>(usage.ru_maxrss) * 1024;
}

// Growth of the peak resident size since it was made, in bytes.
class PeakResidentGrowth {
public:
    PeakResidentGrowth() : start_(PeakResident()) {}
    std::int64_t Bytes() const { return PeakResident() - start_; }

private:
    std::int64_t start_;
};

}  // namespace velkaro::testing
