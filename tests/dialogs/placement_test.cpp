// Where a window beside the card goes, on screens and cards of several sizes.

#include "dialogs/placement.h"

#include <gtest/gtest.h>

#include <QRect>
#include <vector>

namespace velkaro {
namespace {

// Failure text puts the position first and the size after it, so the first case would print as
// 748,200 300x400.
std::string Show(const QRect& r) {
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
           std::to_string(r.height());
}

TEST(PlaceBeside, BesideTheCardNeverOverItAndClearOfTheOtherWindows) {
    const QRect screen(0, 0, 1280, 1000);
    const QRect card(500, 200, 240, 480);  // right edge 739, bottom 679
    const QRect players(748, 200, 236, 80);
    // The expected boxes leave 8 pixels between windows. Right of the card, x is 500 + 240 + 8 =
    // 748; below the players' window, y is 200 + 80 + 8 = 288. On the left, x is 500 - 8 - 300 =
    // 192, and a height of 900 forces y up to 1000 - 900 = 100. A width of 900 fits neither side,
    // so it becomes 1280 - 748 = 532, more than the 492 on the left.
    const struct {
        const char* name;
        QSize size;
        QRect card;
        std::vector<QRect> avoid;
        QRect expected;
    } cases[] = {
        {"right of the card, level with its top", {300, 400}, card, {}, {748, 200, 300, 400}},
        {"below the players' window on the right", {300, 400}, card, {players}, {748, 288, 300, 400}},
        {"left when the right has no room", {300, 400}, QRect(900, 200, 240, 480), {}, {592, 200, 300, 400}},
        {"raised to end on the screen", {300, 600}, QRect(500, 600, 240, 300), {}, {748, 400, 300, 600}},
        {"the other side when below the other window there is no room",
         {300, 900},
         card,
         {players},
         {192, 100, 300, 900}},
        {"narrowed to the wider side", {900, 400}, card, {}, {748, 200, 532, 400}},
        {"shortened to the screen", {300, 1200}, card, {}, {748, 0, 300, 1000}},
    };
    for (const auto& c : cases) {
        const QRect placed = PlaceBeside(c.size, c.card, screen, c.avoid);
        EXPECT_EQ(placed, c.expected) << c.name << ": got " << Show(placed);
        EXPECT_FALSE(placed.intersects(c.card)) << c.name;
        EXPECT_TRUE(screen.contains(placed)) << c.name;
    }
}

}  // namespace
}  // namespace velkaro
