/*
 * Plays a user at the name dialog and checks what Ask returns for typed, offered, kept and empty
 * text and for a closed window, as well as where the controls stand. OnModal takes the steps to
 * carry out on the open dialog, so each call has to come before the Ask it belongs to. Ask gives
 * the text after OK or Return, and std::nullopt after a close.
 */
#include "dialogs/yat_inmat.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <cstdlib>

#include "modal.h"

namespace velkaro {
namespace {

using testing::OnModal;

TEST(NamnInputTest, PrefillReplacesTheTextAndWithoutOneTheLastTextStays) {
    TNamnInput dialog;
    EXPECT_EQ(dialog.windowTitle(), "Congratulations");
    EXPECT_EQ(dialog.size(), QSize(246, 106));
    EXPECT_EQ(dialog.Namn->maxLength(), 35);

    OnModal<TNamnInput>([](TNamnInput* d) {
        EXPECT_EQ(d->Namn->text(), "");
        EXPECT_TRUE(d->Namn->hasFocus());
        QTest::keyClicks(d->Namn, "Zed");
        QTest::mouseClick(d->OK, Qt::LeftButton);
    });
    // One dialog object serves all three Asks of this test, because its text has to live on
    // between them: the offered Anna replaces Zed, and the third Ask, which offers nothing, must
    // still find Anna.
    EXPECT_EQ(dialog.Ask(std::nullopt), "Zed");

    OnModal<TNamnInput>([](TNamnInput* d) {
        EXPECT_EQ(d->Namn->text(), "Anna");
        QTest::mouseClick(d->OK, Qt::LeftButton);
    });
    EXPECT_EQ(dialog.Ask(std::string("Anna")), "Anna");

    OnModal<TNamnInput>([](TNamnInput* d) {
        EXPECT_EQ(d->Namn->text(), "Anna");
        EXPECT_TRUE(d->Namn->hasFocus());
        QTest::keyClicks(d->Namn, "Bo");  // the offered text is selected, so typing replaces it
        QTest::keyClick(d->Namn, Qt::Key_Return);
    });
    EXPECT_EQ(dialog.Ask(std::nullopt), "Bo");
}

TEST(NamnInputTest, ControlsStandInTheirDesignedBoxes) {
    TNamnInput dialog;
    EXPECT_EQ(dialog.Namn->geometry(), QRect(10, 51, 225, 24));
    EXPECT_EQ(dialog.OK->geometry(), QRect(76, 80, 95, 25));
    // A caption keeps its designed box; only a text wider than that box in the font at hand
    // widens it, by what the text needs and about the same centre.
    const struct {
        QLabel* label;
        QRect designed;
    } captions[] = {{dialog.Label1, {62, 8, 122, 16}}, {dialog.Label2, {51, 29, 145, 16}}};
    for (const auto& c : captions) {
        SCOPED_TRACE(c.label->objectName().toStdString());
        const int text = QFontMetrics(c.label->font()).horizontalAdvance(c.label->text());
        const QRect box = c.label->geometry();
        if (text <= c.designed.width()) {
            EXPECT_EQ(box, c.designed);
        } else {
            EXPECT_EQ(box.width(), text);
            // QRect::center() rounds to whole pixels, and an odd number of extra pixels cannot be
            // split evenly: a text of 125 in the box of 122 adds 3, so the centres may differ by
            // 1.
            EXPECT_LE(std::abs(box.center().x() - c.designed.center().x()), 1);
            EXPECT_EQ(box.top(), c.designed.top());
            EXPECT_EQ(box.height(), c.designed.height());
        }
        EXPECT_TRUE(c.label->alignment() & Qt::AlignHCenter);
    }
}

TEST(NamnInputTest, ClosingGivesNoNameAndNamesStopAt35Characters) {
    TNamnInput dialog;
    OnModal<TNamnInput>([](TNamnInput* d) {
        // One character more than maxLength() is typed, so the last one must be dropped.
        QTest::keyClicks(d->Namn, QString(36, QLatin1Char('y')));
        EXPECT_EQ(d->Namn->text().size(), 35);
        d->close();  // the title bar's close box
    });
    EXPECT_EQ(dialog.Ask(std::nullopt), std::nullopt);

    OnModal<TNamnInput>([](TNamnInput* d) {
        d->Namn->clear();
        QTest::mouseClick(d->OK, Qt::LeftButton);
    });
    EXPECT_EQ(dialog.Ask(std::nullopt), "") << "an empty name is an entry";
}

}  // namespace
}  // namespace velkaro
