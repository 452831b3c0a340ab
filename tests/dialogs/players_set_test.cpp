#include "dialogs/players_set.h"

#include <gtest/gtest.h>

#include <QAccessible>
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

class PlayerSettingsTest : public ::testing::Test {
protected:
    std::array<QRadioButton*, kMaxPlayers> Radios() const {
        return {dialog.RadioButton1, dialog.RadioButton2, dialog.RadioButton3,
                dialog.RadioButton4, dialog.RadioButton5, dialog.RadioButton6};
    }
    std::array<QLineEdit*, kMaxPlayers> Edits() const {
        return {dialog.Edit1, dialog.Edit2, dialog.Edit3, dialog.Edit4, dialog.Edit5, dialog.Edit6};
    }
    void Pick(int number) {
        QRadioButton* radio = Radios()[static_cast<std::size_t>(number - 1)];
        QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(6, radio->height() / 2));
        ASSERT_TRUE(radio->isChecked()) << "radio " << number;
    }
    // Opens the dialog, runs `act` on it while open, and returns exec()'s result.
    int Open(std::function<void(TPlayerSettings*)> act) {
        OnModal<TPlayerSettings>(std::move(act));
        return dialog.exec();
    }
    // How many name boxes, from Edit1 on, are shown; those after them must all be hidden.
    int VisibleEdits() const {
        int visible = 0;
        while (visible < kMaxPlayers && Edits()[static_cast<std::size_t>(visible)]->isVisibleTo(&dialog)) ++visible;
        for (int i = visible; i < kMaxPlayers; ++i)
            EXPECT_FALSE(Edits()[static_cast<std::size_t>(i)]->isVisibleTo(&dialog)) << "Edit" << i + 1;
        return visible;
    }

    GameState state;
    TPlayerSettings dialog{state};
};

TEST_F(PlayerSettingsTest, StartsWithOnePlayerAndOneNameBox) {
    EXPECT_EQ(dialog.windowTitle(), "Player Settings");
    EXPECT_EQ(dialog.size(), QSize(244, 239));
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
    EXPECT_TRUE(dialog.RadioButton1->isChecked());
    EXPECT_EQ(VisibleEdits(), 1);
    EXPECT_TRUE(dialog.OK->isDefault());
    for (QLineEdit* edit : Edits()) EXPECT_EQ(edit->maxLength(), 35) << edit->objectName().toStdString();
}

TEST_F(PlayerSettingsTest, ControlsStandInTheirDesignedBoxes) {
    for (int i = 2; i <= kMaxPlayers; ++i) Pick(i);  // every name box shown
    dialog.show();
    const struct {
        QWidget* control;
        QRect box;  // relative to its parent
    } cases[] = {
        {dialog.PlayerSettingsBox, {2, 4, 239, 205}},
        {dialog.Label1, {48, 18, 86, 16}},
        {dialog.RadioButton1, {16, 41, 33, 17}},
        {dialog.RadioButton2, {16, 66, 33, 17}},
        {dialog.RadioButton3, {16, 94, 33, 17}},
        {dialog.RadioButton4, {16, 121, 33, 17}},
        {dialog.RadioButton5, {16, 148, 33, 17}},
        {dialog.RadioButton6, {16, 175, 33, 17}},
        {dialog.Edit1, {48, 37, 177, 24}},
        {dialog.Edit2, {48, 63, 177, 24}},
        {dialog.Edit3, {48, 90, 177, 24}},
        {dialog.Edit4, {48, 117, 177, 24}},
        {dialog.Edit5, {48, 144, 177, 24}},
        {dialog.Edit6, {48, 171, 177, 24}},
        {dialog.OK, {88, 213, 73, 24}},
        {dialog.Cancel, {168, 213, 73, 24}},
    };
    for (const auto& c : cases) EXPECT_EQ(c.control->geometry(), c.box) << c.control->objectName().toStdString();
    // A radio button is its whole box: to a screen reader, and to a click beside its caption.
    for (QRadioButton* radio : Radios()) {
        const QRect reported = QAccessible::queryAccessibleInterface(radio)->rect();
        EXPECT_EQ(QRect(radio->parentWidget()->mapFromGlobal(reported.topLeft()), reported.size()), radio->geometry())
            << radio->objectName().toStdString();
    }
    QTest::mouseClick(dialog.RadioButton2, Qt::LeftButton, {}, QPoint(31, 15));
    EXPECT_TRUE(dialog.RadioButton2->isChecked()) << "a click at the box's far corner missed";
    dialog.hide();
}

TEST_F(PlayerSettingsTest, OkStoresCountAndNames) {
    const int result = Open([&](TPlayerSettings* d) {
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

    Open([&](TPlayerSettings* d) {
        EXPECT_TRUE(d->RadioButton4->isChecked());
        EXPECT_EQ(VisibleEdits(), 4);
        EXPECT_TRUE(d->Edit4->isVisible());
        EXPECT_EQ(d->Edit2->text(), "Zed");
        d->close();  // the title bar's close box
    });
    EXPECT_EQ(state.PlayerCount, 1);
    EXPECT_EQ(state.PlayerName[2], "");
}

TEST_F(PlayerSettingsTest, NamesAboveTheCountSurviveFewerPlayers) {
    Open([&](TPlayerSettings* d) {
        Pick(4);
        QTest::keyClicks(d->Edit3, "Cid");
        QTest::keyClicks(d->Edit4, "Dag");
        QTest::mouseClick(d->OK, Qt::LeftButton);
    });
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
        QTest::keyClicks(d->Edit1, QString(36, QLatin1Char('x')));
        EXPECT_EQ(d->Edit1->text().size(), 35);
        QTest::keyClicks(d->Edit1, "!");
        QTest::mouseClick(d->OK, Qt::LeftButton);
    });
    EXPECT_EQ(state.PlayerName[1], std::string(35, 'x'));

    Open([&](TPlayerSettings* d) {
        d->Edit1->clear();
        QTest::keyClicks(d->Edit1, QString::fromUtf8("Åsa Öberg"));
        QTest::keyClick(d->Edit1, Qt::Key_Return);  // OK is the default button
    });
    EXPECT_EQ(state.PlayerName[1], "Åsa Öberg");
}

}  // namespace
}  // namespace velkaro
