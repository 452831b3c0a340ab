#pragma once
// The zoom of the window: the card, the dice, the players' window and the coach drawn larger by
// one factor. Four steps, from the card's own size up to twice it. The zoom the player chose is
// stored; the window shows the largest step up to it at which it fits the screen.

#include <array>
#include <functional>

namespace velkaro {

// In percent, smallest first; 100 is the card's own size.
inline constexpr std::array<int, 4> kZoomSteps{100, 125, 150, 200};
inline constexpr int kActualSize = kZoomSteps.front();

// A stored zoom as a step: the nearest step for 100..200 (the smaller of two equally near ones),
// 100 for anything outside that range.
int ZoomStepOf(int percent);

// The step above `step`, or `step` itself when it is the largest; the step below, or `step` itself
// when it is 100. `step` must be one of kZoomSteps.
int ZoomInFrom(int step);
int ZoomOutFrom(int step);

// `length` pixels at `percent`, rounded to the nearest pixel (halves upwards): 26 at 125 is 33.
// Exactly `length` at 100. `length` is 0..100000 pixels, `percent` 0..1000.
int ScaledLength(int length, int percent);

struct WindowExtent {
    int width = 0;
    int height = 0;
};

// The zoom to show: the largest step up to `wanted` at which the window's frame, as `frameAt`
// gives it for a step, fits within `available` (the screen's area for windows), both ways. When
// not even 100 fits, 100: the card is never drawn smaller than its own size. `wanted` must be one
// of kZoomSteps; `frameAt` is asked only about steps from `wanted` down to the one returned.
int FittingZoom(int wanted, WindowExtent available, const std::function<WindowExtent(int step)>& frameAt);

}  // namespace velkaro
