#include "dialogs/yat_inmat.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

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

TEST(NamnInputTest, ClosingGivesNoNameAndNamesStopAt35Characters) {
    TNamnInput dialog;
    OnModal<TNamnInput>([](TNamnInput* d) {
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
