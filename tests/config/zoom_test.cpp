#include "config/zoom.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace velkaro {
namespace {

TEST(ZoomTest, StepsInAndOutStopAtTheEnds) {
    const struct { int from, in, out; } cases[] = {{100, 125, 100}, {125, 150, 100}, {150, 200, 125}, {200, 200, 150}};
    for (const auto& c : cases) {
        EXPECT_EQ(ZoomInFrom(c.from), c.in) << c.from;
        EXPECT_EQ(ZoomOutFrom(c.from), c.out) << c.from;
    }
}

TEST(ZoomTest, LengthsRoundToTheNearestPixel) {
    const struct {
        int length, percent, expected;
    } cases[] = {
        {26, 100, 26},   {26, 125, 33}, {26, 150, 39}, {26, 200, 52},    // a die
        {14, 125, 18},   {11, 125, 14}, {11, 150, 17}, {153, 125, 191},  // halves go up
        {542, 150, 813}, {0, 200, 0},   {1, 125, 1},   {3, 150, 5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScaledLength(c.length, c.percent), c.expected) << c.length << " at " << c.percent;
    // Rows 20 pixels apart stay evenly apart at every step: each top plus the height is the next top.
    for (int step : kZoomSteps)
        for (int top = 8; top < 500; top += 20)
            EXPECT_EQ(ScaledLength(top, step) + ScaledLength(20, step), ScaledLength(top + 20, step)) << step;
}

// A window whose frame is `client` × `step` plus a menu and a title bar that do not all grow.
WindowExtent Frame(WindowExtent client, int step) {
    return {ScaledLength(client.width, step), ScaledLength(client.height + 18, step) + 24};
}

TEST(ZoomTest, TheLargestStepUpToTheChosenOneThatFitsTheScreen) {
    const WindowExtent maxi{168, 542}, american{168, 402}, triple{232, 467};
    const struct {
        const char* name;
        WindowExtent client;
        WindowExtent available;
        int wanted, expected;
    } cases[] = {
        {"1024 high, Maxi fits at 150", maxi, {1280, 1024}, 200, 150},
        {"fits exactly", maxi, {1280, ScaledLength(560, 150) + 24}, 150, 150},
        {"one pixel short", maxi, {1280, ScaledLength(560, 150) + 23}, 150, 125},
        {"chosen below what would fit", maxi, {1920, 1200}, 125, 125},
        {"a tall screen takes 200", maxi, {1920, 1200}, 200, 200},
        {"American at 150 on 768", american, {1366, 740}, 200, 150},
        {"800 x 600", american, {800, 600}, 200, 125},
        // At twice the screen's scale a 1600 x 1000 screen is 800 x 500 to the window: Maxi does
        // not fit even at its own size, which is the least it is drawn at.
        {"Maxi on 800 x 500", maxi, {800, 500}, 200, 100},
        {"nothing fits, 100 chosen", maxi, {800, 500}, 100, 100},
        {"too narrow for Triple at 200", triple, {400, 2000}, 200, 150},
        {"no room at all", triple, {0, 0}, 150, 100},
    };
    for (const auto& c : cases) {
        std::set<int> asked;
        const int zoom = FittingZoom(c.wanted, c.available, [&](int step) {
            asked.insert(step);
            return Frame(c.client, step);
        });
        EXPECT_EQ(zoom, c.expected) << c.name;
        // Only the steps from the chosen one down to the answer are measured, and 100 never:
        // the window keeps its own size whatever the screen.
        for (int step : asked) EXPECT_TRUE(step <= c.wanted && step >= zoom && step > 100) << c.name << ": " << step;
    }
}

}  // namespace
}  // namespace velkaro
