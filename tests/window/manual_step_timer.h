#pragma once
// A timer for the computer's steps that only the test fires: a step is due when the test says
// so, never because time has passed.

#include <chrono>

#include "window/step_timer.h"

namespace velkaro::testing {

class ManualStepTimer : public StepTimer {
public:
    void Start(std::chrono::milliseconds delay) override {
        pending_ = true;
        delay_ = delay;
    }
    void Stop() override { pending_ = false; }
    bool Pending() const override { return pending_; }

    // The delay that the pending step, or the last one, was started with.
    std::chrono::milliseconds Delay() const { return delay_; }

    // Runs the pending step as if its delay had passed; false when none is pending.
    bool Fire() {
        if (!pending_) return false;
        pending_ = false;
        Due();
        return true;
    }

private:
    bool pending_ = false;
    std::chrono::milliseconds delay_{-1};
};

}  // namespace velkaro::testing
