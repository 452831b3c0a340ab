/*
 * Drives the player settings dialog with mouse and keyboard and checks what reaches the GameState
 * it was built on. A test hands an action to Open, which queues it and then blocks in exec() until
 * the action closes the dialog. OK copies the controls into the state, while Cancel or the close
 * box leaves the state alone. The dialog object lives for the whole test, so its controls carry
 * what was entered from one opening to the next, even after a Cancel. The label tests need no
 * dialog: they call static functions that build a seat's name and shorten it to a width. Seats
 * count from 1 in the state and in the control names, but from 0 in the fixture's arrays.
 */
#include "dialogs/players_set.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <array>
#include <string>

#include "modal.h"

namespace velkaro {
namespace {

using testing::OnModal;

// GoogleTest builds a new fixture for each test, so no test sees names or kinds entered by
// another.
class PlayerSettingsTest : public ::testing::Test {
protected:
    // Puts the separately named controls in seat order, so that loops can reach them: index 0 is
    // seat 1. The dialog keeps ownership. Edits and Kinds follow the same order, and the three
    // must stay in step.
    std::array<QRadioButton*, kMaxPlayers> Radios() const {
        return {dialog.RadioButton1, dialog.RadioButton2, dialog.RadioButton3,
                dialog.RadioButton4, dialog.RadioButton5, dialog.RadioButton6};
    }
    std::array<QLineEdit*, kMaxPlayers> Edits() const {
        return {dialog.Edit1, dialog.Edit2, dialog.Edit3, dialog.Edit4, dialog.Edit5, dialog.Edit6};
    }
    std::array<QComboBox*, kMaxPlayers> Kinds() const {
        return {dialog.Kind1, dialog.Kind2, dialog.Kind3, dialog.Kind4, dialog.Kind5, dialog.Kind6};
    }
    // Chooses an entry of seat `number`'s kind box by the keyboard, as a user would.
    void ChooseKind(int number, const QString& caption) {
        QComboBox* kind = Kinds()[static_cast<std::size_t>(number - 1)];
        const int index = kind->findText(caption);
        // A caption that is not in the list gives -1. Without this stop the second loop below
        // would press Up for ever, as the box never goes below entry 0. The assertion leaves only
        // this helper, and the calling test runs on.
        ASSERT_GE(index, 0) << caption.toStdString();
        // At most one of the two loops presses keys. From "Person" at 0 to "Computer (expert)" at
        // 3 it takes three presses of Down.
        kind->setFocus();
        while (kind->currentIndex() < index) QTest::keyClick(kind, Qt::Key_Down);
        while (kind->currentIndex() > index) QTest::keyClick(kind, Qt::Key_Up);
    }
    void Pick(int number) {
        QRadioButton* radio = Radios()[static_cast<std::size_t>(number - 1)];
        // Clicks near the left edge at half height, where the round mark is, so the dialog reacts
        // as it does to a user and shows that many seats.
        QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(6, radio->height() / 2));
        ASSERT_TRUE(radio->isChecked()) << "radio " << number;
    }
    // Opens the dialog, runs `act` on it while open, and returns exec()'s result.
    int Open(std::function<void(TPlayerSettings*)> act) {
        // The action must end by closing the dialog, with OK, Cancel, Return or close(). OnModal's
        // time limit covers only the wait for the dialog to open, so an action that leaves it open
        // would hang the test in exec().
        OnModal<TPlayerSettings>(std::move(act));
        return dialog.exec();
    }
    // How many name boxes, from Edit1 on, are shown; those after them must all be hidden.
    int VisibleEdits() const {
        // isVisibleTo() asks whether a box would show if the dialog did, so the count also works
        // while the dialog is closed.
        int visible = 0;
        while (visible < kMaxPlayers && Edits()[static_cast<std::size_t>(visible)]->isVisibleTo(&dialog)) ++visible;
        // Catches a gap in the row: with Edit1, Edit2 and Edit4 shown the count is 2, and this
        // loop fails on Edit4.
        for (int i = visible; i < kMaxPlayers; ++i)
            EXPECT_FALSE(Edits()[static_cast<std::size_t>(i)]->isVisibleTo(&dialog)) << "Edit" << i + 1;
        return visible;
    }

    // Must stay declared before the dialog, which is built on it: members are constructed in this
    // order and destroyed in reverse.
    GameState state;
    TPlayerSettings dialog{state};
};

TEST_F(PlayerSettingsTest, StartsWithOnePlayerAndOneNameBox) {
    EXPECT_EQ(dialog.windowTitle(), "Player Settings");
    EXPECT_EQ(dialog.height(), 239);
    // Equal minimum and maximum sizes mean that the user cannot resize the dialog.
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
    EXPECT_EQ(dialog.Kind1->currentText(), "Person");
    EXPECT_TRUE(dialog.Kind1->isVisibleTo(&dialog));
    EXPECT_FALSE(dialog.Kind2->isVisibleTo(&dialog));
    EXPECT_TRUE(dialog.RadioButton1->isChecked());
    EXPECT_EQ(VisibleEdits(), 1);
    EXPECT_TRUE(dialog.OK->isDefault());
    for (QLineEdit* edit : Edits()) EXPECT_EQ(edit->maxLength(), 35) << edit->objectName().toStdString();
}

TEST_F(PlayerSettingsTest, ControlsStandInTheirDesignedBoxes) {
    for (int i = 2; i <= kMaxPlayers; ++i) Pick(i);  // every name box shown
    // Uses show() and not exec(), so the test goes on while the dialog is on the screen.
    dialog.show();
    const struct {
        QWidget* control;
        QRect box;  // relative to its parent
    } cases[] = {
        {dialog.Label1, {48, 18, 86, 16}},        {dialog.RadioButton1, {16, 41, 33, 17}},
        {dialog.RadioButton2, {16, 66, 33, 17}},  {dialog.RadioButton3, {16, 94, 33, 17}},
        {dialog.RadioButton4, {16, 121, 33, 17}}, {dialog.RadioButton5, {16, 148, 33, 17}},
        {dialog.RadioButton6, {16, 175, 33, 17}}, {dialog.Edit1, {48, 37, 177, 24}},
        {dialog.Edit2, {48, 63, 177, 24}},        {dialog.Edit3, {48, 90, 177, 24}},
        {dialog.Edit4, {48, 117, 177, 24}},       {dialog.Edit5, {48, 144, 177, 24}},
        {dialog.Edit6, {48, 171, 177, 24}},
    };
    for (const auto& c : cases) EXPECT_EQ(c.control->geometry(), c.box) << c.control->objectName().toStdString();
    // The box and the buttons keep their designed height and row; the box grows to the right to
    // hold the seats' kinds, and the buttons move with its right edge (checked below).
    const QRect box = dialog.PlayerSettingsBox->geometry();
    // The real width is replaced by the designed 239, so only the position and height are
    // compared. For the buttons below, x is set to 0 in the same way.
    EXPECT_EQ(QRect(box.x(), box.y(), 239, box.height()), QRect(2, 4, 239, 205));
    for (QPushButton* button : {dialog.OK, dialog.Cancel})
        EXPECT_EQ(QRect(0, button->y(), button->width(), button->height()), QRect(0, 213, 73, 24));
    // A radio button is its whole box: to a screen reader, and to a click beside its caption.
    for (QRadioButton* radio : Radios()) {
        // Accessibility reports rectangles in screen coordinates, while geometry() is relative to
        // the parent, so the corner is mapped back before comparing.
        const QRect reported = QAccessible::queryAccessibleInterface(radio)->rect();
        EXPECT_EQ(QRect(radio->parentWidget()->mapFromGlobal(reported.topLeft()), reported.size()), radio->geometry())
            << radio->objectName().toStdString();
    }
    // The box is 33 by 17, so its last pixel is (32, 16) and this click lands one short of it.
    // Seat 6 was picked last, so a check mark on seat 2 can only come from this click.
    QTest::mouseClick(dialog.RadioButton2, Qt::LeftButton, {}, QPoint(31, 15));
    EXPECT_TRUE(dialog.RadioButton2->isChecked()) << "a click at the box's far corner missed";
    dialog.hide();
}

TEST_F(PlayerSettingsTest, TheSeatsKindsStandBesideTheNamesAndTheDialogGrowsToFit) {
    const QStringList choices{"Person", "Computer (easy)", "Computer (good)", "Computer (expert)", "Computer (master)"};
    const QRect box = dialog.PlayerSettingsBox->geometry();
    EXPECT_EQ(box.left(), 2);
    // QRect::right() is the last column inside the rectangle, so one more is taken off to count
    // the free columns beyond it.
    EXPECT_EQ(dialog.width() - box.right() - 1, 3) << "the designed margin right of the box";
    EXPECT_EQ(dialog.Cancel->geometry().right(), box.right()) << "Cancel ends where the box ends";
    EXPECT_EQ(dialog.Cancel->x() - dialog.OK->x(), 80);
    EXPECT_EQ(dialog.KindLabel->y(), dialog.Label1->y());
    for (int i = 0; i < kMaxPlayers; ++i) {
        QComboBox* kind = Kinds()[static_cast<std::size_t>(i)];
        QLineEdit* edit = Edits()[static_cast<std::size_t>(i)];
        QStringList items;
        for (int k = 0; k < kind->count(); ++k) items << kind->itemText(k);
        EXPECT_EQ(items, choices);
        EXPECT_EQ(kind->y(), edit->y());
        EXPECT_GT(kind->x(), edit->geometry().right()) << "Kind" << i + 1 << " overlaps its name box";
        EXPECT_GE(kind->width(), kind->sizeHint().width()) << "the longest choice fits";
        // In the design the name boxes end at 48 + 177 = 225 in a box 239 wide. The 14 columns
        // left over are now the margin right of the kinds.
        EXPECT_EQ(box.width() - kind->geometry().right() - 1, 239 - 225) << "the designed margin inside the box";
        EXPECT_FALSE(kind->accessibleName().isEmpty());
    }
}

TEST_F(PlayerSettingsTest, OkStoresCountAndNames) {
    const int result = Open([&](TPlayerSettings* d) {
        // The seats are picked first, because the second and third name boxes are hidden until
        // then.
        Pick(3);
        EXPECT_EQ(VisibleEdits(), 3);
        QTest::keyClicks(d->Edit1, "A");
        QTest::keyClicks(d->Edit2, "B");
        QTest::keyClicks(d->Edit3, "C");
        QTest::mouseClick(d->OK, Qt::LeftButton);
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(state.PlayerCount, 3);
    EXPECT_EQ(state.PlayerName[1], "A");
    EXPECT_EQ(state.PlayerName[2], "B");
    EXPECT_EQ(state.PlayerName[3], "C");
    EXPECT_EQ(state.PlayerName[4], "");
}

TEST_F(PlayerSettingsTest, CancelChangesNothingButTheNextOpeningShowsWhatWasDone) {
    const int result = Open([&](TPlayerSettings* d) {
        Pick(4);
        QTest::keyClicks(d->Edit2, "Zed");
        QTest::mouseClick(d->Cancel, Qt::LeftButton);
    });
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_EQ(state.PlayerCount, 1);
    EXPECT_EQ(state.PlayerName[2], "");

    // The same dialog object opens again, so it shows its own controls as they were left, not the
    // count of 1 still in the state.
    Open([&](TPlayerSettings* d) {
        EXPECT_TRUE(d->RadioButton4->isChecked());
        EXPECT_EQ(VisibleEdits(), 4);
        EXPECT_TRUE(d->Edit4->isVisible());
        EXPECT_EQ(d->Edit2->text(), "Zed");
        // Closing a QDialog rejects it, so this path has to leave the state alone just as Cancel
        // does.
        d->close();  // the title bar's close box
    });
    EXPECT_EQ(state.PlayerCount, 1);
    EXPECT_EQ(state.PlayerName[2], "");
}

TEST_F(PlayerSettingsTest, SeatsKindsAreStoredByOkKeptBetweenOpeningsAndCancelChangesNothing) {
    Open([&](TPlayerSettings* d) {
        Pick(3);
        EXPECT_TRUE(d->Kind3->isVisible());
        EXPECT_FALSE(d->Kind4->isVisible());
        ChooseKind(2, QStringLiteral("Computer (expert)"));
        ChooseKind(3, QStringLiteral("Computer (easy)"));
        QTest::mouseClick(d->OK, Qt::LeftButton);
    });
    EXPECT_EQ(state.Seats[1], SeatKind::Person);
    EXPECT_EQ(state.Seats[2], SeatKind::Expert);
    EXPECT_EQ(state.Seats[3], SeatKind::Easy);

    // Changes seats 1 and 2 and cancels, so the state and the controls now differ. The third
    // opening relies on that.
    Open([&](TPlayerSettings* d) {
        EXPECT_EQ(d->Kind2->currentText(), "Computer (expert)") << "kept between openings";
        ChooseKind(2, QStringLiteral("Computer (good)"));
        ChooseKind(1, QStringLiteral("Computer (good)"));
        QTest::mouseClick(d->Cancel, Qt::LeftButton);
    });
    EXPECT_EQ(state.Seats[1], SeatKind::Person) << "Cancel changes nothing";
    EXPECT_EQ(state.Seats[2], SeatKind::Expert);

    Open([&](TPlayerSettings* d) {
        EXPECT_EQ(d->Kind2->currentText(), "Computer (good)") << "what was chosen before the Cancel is offered";
        Pick(1);
        EXPECT_FALSE(d->Kind2->isVisible());
        QTest::mouseClick(d->OK, Qt::LeftButton);
    });
    EXPECT_EQ(state.PlayerCount, 1);
    // Seat 1 was set to good in the cancelled opening and not touched since. The later OK stores
    // whatever the controls hold, so that choice arrives now.
    EXPECT_EQ(state.Seats[1], SeatKind::Good);
    EXPECT_EQ(state.Seats[2], SeatKind::Good) << "hidden seats are stored too, as their names are";
}

// A person's name passes through unchanged, even when empty. A computer gets its strength in
// brackets after the name, or after "Computer" when it has none.
TEST(PlayerSettingsLabels, AComputerSeatIsNamedWithItsStrength) {
    EXPECT_EQ(TPlayerSettings::SeatLabel(QStringLiteral("Anna"), SeatKind::Person), "Anna");
    EXPECT_EQ(TPlayerSettings::SeatLabel(QString(), SeatKind::Person), "");
    EXPECT_EQ(TPlayerSettings::SeatLabel(QStringLiteral("Anna"), SeatKind::Expert), "Anna (expert)");
    EXPECT_EQ(TPlayerSettings::SeatLabel(QStringLiteral("Bo"), SeatKind::Easy), "Bo (easy)");
    EXPECT_EQ(TPlayerSettings::SeatLabel(QString(), SeatKind::Good), "Computer (good)");
}

TEST(PlayerSettingsLabels, EverySeatHasANameThatFitsItsPlace) {
    GameState state;
    // Seats 3 and 4 share one long name, so the rows differ only in whether a strength must
    // survive the cut. Seat 2 is a person without a name and falls back to "Player 2".
    state.PlayerName[1] = "Anna";
    state.PlayerName[2] = "";
    state.PlayerName[3] = "Bartholomew Smithers-Lindqvist";
    state.Seats[3] = SeatKind::Expert;
    state.PlayerName[4] = "Bartholomew Smithers-Lindqvist";
    state.PlayerName[5] = "";
    state.Seats[5] = SeatKind::Good;
    const QFont font;
    const QFontMetrics metrics(font);
    // The limit is measured in the font in use, not fixed in pixels, so the same rows are
    // shortened whatever font the machine has.
    const int width = metrics.horizontalAdvance(QStringLiteral("Bartholomew (expert)"));
    const struct {
        int seat;
        const char* whole;
        const char* endsWith;  // of the fitted name
    } cases[] = {
        {1, "Anna", "Anna"},
        {2, "Player 2", "Player 2"},
        {3, "Bartholomew Smithers-Lindqvist (expert)", "\u2026 (expert)"},
        {4, "Bartholomew Smithers-Lindqvist", "\u2026"},
        {5, "Computer (good)", "Computer (good)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TPlayerSettings::SeatName(state, c.seat), QString::fromUtf8(c.whole)) << "seat " << c.seat;
        const QString fitted = TPlayerSettings::FittedSeatName(state, c.seat, metrics, width);
        EXPECT_TRUE(fitted.endsWith(QString::fromUtf8(c.endsWith)))
            << "seat " << c.seat << ": " << fitted.toStdString();
        EXPECT_LE(metrics.horizontalAdvance(fitted), width) << "seat " << c.seat << ": " << fitted.toStdString();
    }
}

// A name told apart from an equal one keeps what tells it apart where it is shortened: the name
// before it gives way, a computer's strength staying whole as ever.
TEST(PlayerSettingsLabels, WhatTellsANameApartStaysWholeWhereItIsShortened) {
    const QFont font;
    const QFontMetrics metrics(font);
    // Two letters short of "Computer (good) at anna", so that row has to be cut. "Computer" gives
    // way to an ellipsis, while the strength and the machine stay whole.
    const int width = metrics.horizontalAdvance(QStringLiteral("Computer (good) at an"));
    const struct {
        QString name;
        QString machine;
        // Zero means no number, and an empty machine leaves out the "at" part. With both given, as
        // "bo" and 1, the ending is " at bo #1".
        int number;
        const char* told;
        const char* endsWith;  // of the fitted name
    } cases[] = {
        {QStringLiteral("Anna"), QStringLiteral("anna"), 0, "Anna at anna", "Anna at anna"},
        {QStringLiteral("Computer (good)"), QStringLiteral("anna"), 0, "Computer (good) at anna",
         "\u2026 (good) at anna"},
        {QStringLiteral("Computer (good)"), QString(), 2, "Computer (good) #2", "Computer (good) #2"},
        {QStringLiteral("Bartholomew Smithers-Lindqvist"), QStringLiteral("bo"), 1,
         "Bartholomew Smithers-Lindqvist at bo #1", "\u2026 at bo #1"},
        {QStringLiteral("Anna"), QString(), 0, "Anna", "Anna"},
    };
    for (const auto& c : cases) {
        const QString told = TPlayerSettings::ToldApart(c.name, c.machine, c.number);
        EXPECT_EQ(told, QString::fromUtf8(c.told));
        // Gets only the finished text, not the machine or number, so the part to keep has to be
        // found from the text itself.
        const QString fitted = TPlayerSettings::FittedName(told, metrics, width);
        EXPECT_TRUE(fitted.endsWith(QString::fromUtf8(c.endsWith))) << fitted.toStdString();
        EXPECT_LE(metrics.horizontalAdvance(fitted), width) << fitted.toStdString();
    }
}

TEST_F(PlayerSettingsTest, NamesAboveTheCountSurviveFewerPlayers) {
    Open([&](TPlayerSettings* d) {
        Pick(4);
        QTest::keyClicks(d->Edit3, "Cid");
        QTest::keyClicks(d->Edit4, "Dag");
        QTest::mouseClick(d->OK, Qt::LeftButton);
    });
    // Going down to two seats hides the third and fourth name boxes but must not clear them. The
    // next opening picks four again and expects both names.
    Open([&](TPlayerSettings* d) {
        Pick(2);
        EXPECT_EQ(VisibleEdits(), 2);
        QTest::mouseClick(d->OK, Qt::LeftButton);
    });
    EXPECT_EQ(state.PlayerCount, 2);
    Open([&](TPlayerSettings* d) {
        Pick(4);
        EXPECT_EQ(d->Edit3->text(), "Cid");
        EXPECT_EQ(d->Edit4->text(), "Dag");
        QTest::mouseClick(d->OK, Qt::LeftButton);
    });
    EXPECT_EQ(state.PlayerCount, 4);
    EXPECT_EQ(state.PlayerName[3], "Cid");
    EXPECT_EQ(state.PlayerName[4], "Dag");
}

TEST_F(PlayerSettingsTest, NamesStopAt35CharactersAndMayBeWide) {
    Open([&](TPlayerSettings* d) {
        // One character more than the box takes: the 36th is dropped. The "!" typed next must not
        // replace anything either, which the stored name shows.
        QTest::keyClicks(d->Edit1, QString(36, QLatin1Char('x')));
        EXPECT_EQ(d->Edit1->text().size(), 35);
        QTest::keyClicks(d->Edit1, "!");
        QTest::mouseClick(d->OK, Qt::LeftButton);
    });
    EXPECT_EQ(state.PlayerName[1], std::string(35, 'x'));

    Open([&](TPlayerSettings* d) {
        // The box still holds the 35 characters from the last opening and would take no more, so
        // it is emptied first.
        d->Edit1->clear();
        QTest::keyClicks(d->Edit1, QString::fromUtf8("Åsa Öberg"));
        QTest::keyClick(d->Edit1, Qt::Key_Return);  // OK is the default button
    });
    // Stored as UTF-8, where Å and Ö take two bytes each: 9 characters become 11 bytes.
    EXPECT_EQ(state.PlayerName[1], "Åsa Öberg");
}

}  // namespace
}  // namespace velkaro
