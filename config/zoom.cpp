/*
 * Keeps the window's zoom on the entries of kZoomSteps and turns lengths into zoomed pixels.
 * Stored values pass through ZoomStepOf first, because stepping and fitting look their argument up
 * in the table and check that it is there.
 */
#include "config/zoom.h"

#include <algorithm>
#include <cstdlib>

#include "game/checked_array.h"

namespace velkaro {
namespace {

std::size_t IndexOfStep(int step) {
    const auto found = std::find(kZoomSteps.begin(), kZoomSteps.end(), step);
    VELKARO_CHECK(found != kZoomSteps.end(), "a zoom that is one of the steps");
    return static_cast<std::size_t>(found - kZoomSteps.begin());
}

}  // namespace

int ZoomStepOf(int percent) {
    if (percent < kZoomSteps.front() || percent > kZoomSteps.back()) return kActualSize;
    int nearest = kZoomSteps.front();
    for (int step : kZoomSteps) {
        // Strictly nearer, so a tie keeps the earlier step: 175 is 25 away from both 150 and 200
        // and stays 150.
        if (std::abs(step - percent) < std::abs(nearest - percent)) nearest = step;
    }
    return nearest;
}

int ZoomInFrom(int step) {
    const std::size_t index = IndexOfStep(step);
    return index + 1 < kZoomSteps.size() ? kZoomSteps[index + 1] : step;
}

int ZoomOutFrom(int step) {
    const std::size_t index = IndexOfStep(step);
    return index > 0 ? kZoomSteps[index - 1] : step;
}

int ScaledLength(int length, int percent) {
    VELKARO_CHECK(length >= 0 && length <= 100'000 && percent >= 0 && percent <= 1000,
                  "a length and a zoom within a window's reach");
    // The checked bounds keep the product within int: at most 100,000,050.
    return (length * percent + 50) / 100;
}

int FittingZoom(int wanted, WindowExtent available, const std::function<WindowExtent(int step)>& frameAt) {
    // The loop ends before index 0, so 100 is returned without asking frameAt about it.
    for (std::size_t index = IndexOfStep(wanted); index > 0; --index) {
        const WindowExtent frame = frameAt(kZoomSteps[index]);
        if (frame.width <= available.width && frame.height <= available.height) return kZoomSteps[index];
    }
    return kActualSize;
}

}  // namespace velkaro
