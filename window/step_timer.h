#pragma once
// The timer of the computer's steps: at most one step pending, due after a delay. The window
// runs it on the event loop's clock (QtStepTimer); a test gives the computer a timer that it
// fires itself, so that what the computer does never depends on how fast the machine is.

#include <QTimer>
#include <chrono>
#include <functional>

namespace velkaro {

class StepTimer {
public:
    virtual ~StepTimer() = default;

    // `due` runs on the GUI thread when the pending step is due. Set before the first Start.
    void OnDue(std::function<void()> due) { due_ = std::move(due); }

    // Replaces any pending step by one due after `delay`. Never runs `due` inside the call: a
    // delay of 0 is due at a later turn of the event loop, so that the window repaints between
    // two steps.
    virtual void Start(std::chrono::milliseconds delay) = 0;
    // No step pending afterwards.
    virtual void Stop() = 0;
    virtual bool Pending() const = 0;

protected:
    void Due() {
        if (due_) due_();
    }

private:
    std::function<void()> due_;
};

// On the event loop, with a single-shot QTimer.
class QtStepTimer : public StepTimer {
public:
    QtStepTimer() {
        timer_.setSingleShot(true);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Due(); });
    }
    void Start(std::chrono::milliseconds delay) override { timer_.start(delay); }
    void Stop() override { timer_.stop(); }
    bool Pending() const override { return timer_.isActive(); }

private:
    QTimer timer_;
};

}  // namespace velkaro
