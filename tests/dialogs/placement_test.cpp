// Where a window of the game goes, on screens and cards of several sizes, and a dialog kept in its place.

#include "dialogs/placement.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QRect>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <memory>
#include <vector>

namespace velkaro {
namespace {

// Gives the position and size as text, such as "748,200 300x400", so that a failed row shows where
// the window went.
std::string Show(const QRect& r) {
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
           std::to_string(r.height());
}

// The expected places follow from a gap of 8 pixels. The card covers columns 500 to 739, so a
// window right of it starts at 740 + 8 = 748, and one below the players' window at 200 + 80 + 8 =
// 288. A window 900 high does not fit there, as 288 + 900 passes 1000, so it goes left to 500 - 8
// - 300 = 192 and is raised to 1000 - 900 = 100. A width of 900 shrinks to the right side's 1280 -
// 748 = 532, since the left offers only 492.
TEST(PlaceBeside, BesideTheCardNeverOverItAndClearOfTheOtherWindows) {
    const QRect screen(0, 0, 1280, 1000);
    const QRect card(500, 200, 240, 480);  // right edge 739, bottom 679
    const QRect players(748, 200, 236, 80);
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
        // This and the next check do not use the expected rectangle, so a wrong row in the table
        // cannot pass unseen.
        EXPECT_FALSE(placed.intersects(c.card)) << c.name;
        EXPECT_TRUE(screen.contains(placed)) << c.name;
    }
}

// Every window of the game on a small screen and a large one: inside the screen always, off the
// card and the other windows where there is room.
TEST(PlaceWindow, InsideTheScreenOffTheCardAndTheOtherWindowsWhereThereIsRoom) {
    // On this screen the card leaves 280 columns on either side, 272 once the gap of 8 is taken
    // off. That decides which rows fit beside it: 200 and 260 do, 300 does not, and the shrinking
    // window ends up exactly 272 wide.
    const QRect small(0, 0, 800, 600);
    const QRect large(0, 0, 1920, 1080);
    const QRect card(280, 20, 240, 560);   // centred on the small screen
    const QRect right(528, 20, 260, 300);  // a window right of the card
    const QRect left(12, 20, 260, 300);    // and one left of it
    const struct {
        const char* name;
        QRect available;
        QRect card;
        std::vector<QRect> taken;
        QSize size;
        Fit fit;
        Near near;
        // A window below or above the card is centred with QRect's whole-number centre: a card at
        // 200 and 400 wide has its centre at 399, and 399 - 150 gives 249, not 250. In the row
        // where all is full, 600 - 400 = 200 is the lowest top that stays on the screen, which
        // leaves 120 rows shared with the window on the right.
        QRect expected;
    } cases[] = {
        {"right of the card", small, card, {}, {200, 300}, Fit::Move, Near::Beside, {528, 20, 200, 300}},
        {"below the window right of the card",
         small,
         card,
         {right},
         {200, 250},
         Fit::Move,
         Near::Beside,
         {528, 328, 200, 250}},
        {"left when the right is full",
         small,
         card,
         {QRect(528, 20, 272, 580)},
         {200, 300},
         Fit::Move,
         Near::Beside,
         {72, 20, 200, 300}},
        {"below the card where neither side has room",
         small,
         QRect(200, 20, 400, 300),
         {},
         {300, 200},
         Fit::Move,
         Near::Beside,
         {249, 328, 300, 200}},
        {"the note below the card first",
         large,
         QRect(840, 200, 240, 560),
         {},
         {300, 80},
         Fit::Move,
         Near::Below,
         {809, 768, 300, 80}},
        {"the note above the card when below is off the screen",
         large,
         QRect(840, 500, 240, 560),
         {},
         {300, 80},
         Fit::Move,
         Near::Below,
         {809, 412, 300, 80}},
        {"right of another window when beside the card is taken",
         large,
         QRect(840, 20, 240, 1040),
         {QRect(1088, 20, 300, 1040), QRect(532, 20, 300, 1040)},
         {300, 400},
         Fit::Move,
         Near::Beside,
         {1396, 20, 300, 400}},
        {"off the card over the least of the others where all is full",
         small,
         card,
         {right, left},
         {260, 400},
         Fit::Move,
         Near::Beside,
         {528, 200, 260, 400}},
        {"inside the screen over the least of the card where nothing is off it",
         small,
         card,
         {},
         {300, 300},
         Fit::Move,
         Near::Beside,
         {500, 20, 300, 300}},
        {"a window wider than the screen narrowed to it, over the least of the card",
         small,
         card,
         {},
         {1000, 300},
         Fit::Move,
         Near::Beside,
         {0, 300, 800, 300}},
        {"a scrolling window narrowed to the side's room",
         small,
         card,
         {},
         {500, 600},
         Fit::Shrink,
         Near::Beside,
         {528, 0, 272, 600}},
    };
    for (const auto& c : cases) {
        const QRect placed = PlaceWindow(c.available, c.card, c.taken, c.size, c.fit, c.near);
        EXPECT_EQ(placed, c.expected) << c.name << ": got " << Show(placed);
        // Only the screen is checked for all rows. Some rows overlap the card or another window on
        // purpose, so a check against those would fail here.
        EXPECT_TRUE(c.available.contains(placed)) << c.name << ": got " << Show(placed);
    }
}

// A dialog of the game (one its parent would centre over the card) opens clear of the card, and
// where the player moved it in its last opening, also when it is made anew.
TEST(KeepPlaced, ADialogOpensOffTheCardAndWhereThePlayerLeftIt) {
    QWidget card;
    card.setFixedSize(240, 480);
    card.show();
    const QRect available = card.screen()->availableGeometry();
    // Half of 240 by 480 is taken off the centre, so the card stands in the middle and a dialog
    // centred over its parent would cover it.
    card.move(available.center() - QPoint(120, 240));
    // Frame geometry is dependable only once the window system has shown the window, so the wait
    // comes before any place is compared.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&card));
    // Each call makes a new dialog of the same name, parent and size, and hands it to KeepPlaced
    // before it is first shown.
    const auto open = [&card] {
        auto dialog = std::make_unique<QDialog>(&card);
        dialog->setObjectName(QStringLiteral("Review"));
        dialog->setFixedSize(200, 150);
        KeepPlaced(dialog.get(), &card);
        dialog->show();
        return dialog;
    };
    auto dialog = open();
    EXPECT_FALSE(dialog->frameGeometry().intersects(card.frameGeometry())) << Show(dialog->frameGeometry());
    EXPECT_TRUE(available.contains(dialog->frameGeometry()));
    const QPoint placed = dialog->frameGeometry().topLeft();
    dialog->hide();
    dialog->show();
    EXPECT_EQ(dialog->frameGeometry().topLeft(), placed) << "the same place at the next opening";

    const QPoint put = available.topLeft() + QPoint(5, 7);
    // For a window, move() sets the corner of the frame, so the result can be compared with
    // frameGeometry() directly.
    dialog->move(put);  // by the player
    dialog->hide();
    // The old dialog is destroyed before the next is made, so the place has to outlive the dialog
    // that was moved.
    dialog.reset();
    dialog = open();
    EXPECT_EQ(dialog->frameGeometry().topLeft(), put) << "a new dialog forgot where the player left the last";
}

}  // namespace
}  // namespace velkaro
