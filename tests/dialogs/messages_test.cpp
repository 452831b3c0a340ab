/*
 * Opens the real message boxes and inspects them while they are up. Each test hands OnModal a
 * callback first and only then makes the call that opens the box; the callback checks the box and
 * closes it, which lets the opening call return. The fixture sets an application style that gives
 * dialog buttons icons, so that a box without them shows the dialog code's doing and not the
 * style's.
 */
#include "dialogs/messages.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMessageBox>
#include <QProxyStyle>
#include <QPushButton>
#include <functional>

#include "modal.h"

namespace velkaro {
namespace {

using testing::OnModal;

// A style that draws icons on dialog buttons, as desktop themes on X do.
class IconsOnButtons : public QProxyStyle {
public:
    IconsOnButtons() : QProxyStyle(QStringLiteral("fusion")) {}
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override {
        // QDialogButtonBox asks this hint before it gives its standard buttons icons; every other
        // hint keeps its fusion value.
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons) return 1;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

class MessagesTest : public ::testing::Test {
protected:
    // QApplication takes ownership of the style and deletes it when TearDown sets another.
    void SetUp() override { QApplication::setStyle(new IconsOnButtons); }
    void TearDown() override { QApplication::setStyle(QStringLiteral("fusion")); }
};

// The visible label that shows an icon, if any, and the one that shows the text.
QLabel* IconLabel(QMessageBox* box) {
    // A label counts only while the box is on screen, so this must be called from the OnModal
    // callback; afterwards the result would be null.
    for (QLabel* label : box->findChildren<QLabel*>())
        if (label->isVisible() && !label->pixmap().isNull()) return label;
    return nullptr;
}
QLabel* TextLabel(QMessageBox* box) {
    for (QLabel* label : box->findChildren<QLabel*>())
        if (label->isVisible() && label->text() == box->text()) return label;
    return nullptr;
}

TEST_F(MessagesTest, PlainBoxesHaveNoIconNorItsSpaceAndNoButtonHasAnIcon) {
    QDialogButtonBox styled(QDialogButtonBox::Ok);
    // Proves that an ordinary button box does get icons under this style; without that, the icon
    // checks below would pass whatever the dialogs did.
    ASSERT_FALSE(styled.buttons().front()->icon().isNull()) << "the style does not put icons on buttons";

    const struct {
        const char* what;
        std::function<void()> open;
        QString text;
        QMessageBox::Icon icon;
        QMessageBox::StandardButtons buttons;
    } cases[] = {
        {"About", [] { ShowMessage(nullptr, QStringLiteral("Velkaro 2.2\nReleased: 24th November 97")); },
         QStringLiteral("Velkaro 2.2\nReleased: 24th November 97"), QMessageBox::NoIcon, QMessageBox::Ok},
        {"no high score",
         [] { ShowMessage(nullptr, QStringLiteral("Sorry, no high score... Better luck next time!")); },
         QStringLiteral("Sorry, no high score... Better luck next time!"), QMessageBox::NoIcon, QMessageBox::Ok},
        {"clear", [] { AskYesNo(nullptr, QStringLiteral("Are you sure?")); }, QStringLiteral("Are you sure?"),
         QMessageBox::NoIcon, QMessageBox::Yes | QMessageBox::No},
        {"write error", [] { ShowError(nullptr, QStringLiteral("Unable to write to /ro/Velkaro.ini")); },
         QStringLiteral("Unable to write to /ro/Velkaro.ini"), QMessageBox::Critical, QMessageBox::Ok},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Set inside the callback: if no box came up, none of the checks there would run, and only
        // this flag would fail the test.
        bool seen = false;
        OnModal<QMessageBox>([&](QMessageBox* box) {
            seen = true;
            EXPECT_EQ(box->windowTitle(), "Velkaro");
            EXPECT_EQ(box->text(), c.text);
            EXPECT_EQ(box->icon(), c.icon);
            EXPECT_EQ(box->standardButtons(), c.buttons);
            for (QAbstractButton* button : box->buttons())
                EXPECT_TRUE(button->icon().isNull()) << button->text().toStdString();
            QLabel* text = TextLabel(box);
            ASSERT_NE(text, nullptr);
            auto* buttons = box->findChild<QDialogButtonBox*>();
            ASSERT_NE(buttons, nullptr);
            if (c.icon == QMessageBox::NoIcon) {
                EXPECT_EQ(IconLabel(box), nullptr);
                // With no icon column the text starts at the same left edge as the button row.
                EXPECT_EQ(text->x(), buttons->x()) << "the text is indented as if an icon stood there";
            } else {
                ASSERT_NE(IconLabel(box), nullptr);
                EXPECT_GT(text->x(), IconLabel(box)->geometry().right());
            }
            // Closes the box, or the opening call would go on waiting. "clear" offers Yes and No
            // but no Ok, so No is clicked there; the other cases click Ok.
            box->button(c.buttons.testFlag(QMessageBox::Ok) ? QMessageBox::Ok : QMessageBox::No)->click();
        });
        c.open();
        EXPECT_TRUE(seen);
    }
}

TEST_F(MessagesTest, AskYesNoIsTrueOnlyForYesAndYesIsTheDefault) {
    const struct {
        QMessageBox::StandardButton answer;
        bool result;
    } cases[] = {{QMessageBox::Yes, true}, {QMessageBox::No, false}, {QMessageBox::Escape, false}};
    for (const auto& c : cases) {
        OnModal<QMessageBox>([&](QMessageBox* box) {
            EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::Yes));
            // Escape stands for dismissing the box without choosing a button, which reject() does;
            // it must count as No.
            if (c.answer == QMessageBox::Escape) {
                box->reject();
            } else {
                box->button(c.answer)->click();
            }
        });
        EXPECT_EQ(AskYesNo(nullptr, QStringLiteral("Are you sure?")), c.result) << c.answer;
    }
}

}  // namespace
}  // namespace velkaro
