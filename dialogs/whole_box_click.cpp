#include "dialogs/whole_box_click.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOption>

namespace velkaro {
namespace {

// The application's style, but the click area of a check box or radio button is its whole box.
class WholeBoxStyle : public QProxyStyle {
public:
    WholeBoxStyle() : QProxyStyle(QApplication::style()->name()) {}

    QRect subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget) const override {
        if (element == SE_CheckBoxClickRect || element == SE_RadioButtonClickRect) return option->rect;
        return QProxyStyle::subElementRect(element, option, widget);
    }
};

}  // namespace

void TakeClicksInWholeBox(QAbstractButton* button) {
    // One style for all such buttons. It belongs to the application, which outlives every dialog:
    // a style must outlive the widgets that use it.
    static QPointer<WholeBoxStyle> style;
    if (style.isNull()) {
        style = new WholeBoxStyle;
        style->setParent(qApp);
    }
    button->setStyle(style);
}

}  // namespace velkaro
