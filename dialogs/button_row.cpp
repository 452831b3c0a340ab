/*
 * Measures what a button's translated text needs and, when one button of a row is too narrow,
 * widens the whole row leftwards from its right edge. The buttons must come in left to right order
 * and already have their designed geometry, since the gaps are read from it.
 */
#include "dialogs/button_row.h"

#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <algorithm>
#include <vector>

namespace velkaro {

int PaddedButtonWidth(const QPushButton& button) {
    QStyleOptionButton option;
    option.initFrom(&button);
    if (button.autoDefault()) option.features |= QStyleOptionButton::AutoDefaultButton;
    if (button.isDefault()) option.features |= QStyleOptionButton::DefaultButton;
    // Measured without text: a style may widen any button with text to a minimum (Fusion to 80
    // pixels), which is no padding.
    const int padding =
        button.style()
            ->sizeFromContents(QStyle::CT_PushButton, &option, QSize(0, button.fontMetrics().height()), &button)
            .width();
    // TextShowMnemonic leaves the access key's ampersand out of the width.
    return button.fontMetrics().size(Qt::TextShowMnemonic, button.text()).width() + 2 * padding;
}

void FitButtonRow(std::initializer_list<QPushButton*> row) {
    if (row.size() == 0) return;
    int needed = 0;
    bool fits = true;
    for (const QPushButton* button : row) {
        // Present widths count too, so that no button shrinks.
        needed = std::max({needed, button->width(), PaddedButtonWidth(*button)});
        fits = fits && PaddedButtonWidth(*button) <= button->width();
    }
    if (fits) return;
    const std::vector<QPushButton*> buttons(row);
    std::vector<int> gapBefore(buttons.size(), 0);
    // The gaps are taken before anything moves; right() is the last pixel inside, hence the extra
    // 1.
    for (std::size_t i = 1; i < buttons.size(); ++i)
        gapBefore[i] = buttons[i]->x() - buttons[i - 1]->geometry().right() - 1;
    int right = buttons.back()->geometry().right();
    for (std::size_t i = buttons.size(); i-- > 0;) {
        QPushButton* button = buttons[i];
        // With right 299, needed 90 and a gap of 6, this button starts at 210 and the one before
        // it ends at 203.
        button->setGeometry(right - needed + 1, button->y(), needed, button->height());
        right = button->x() - 1 - gapBefore[i];
    }
}

}  // namespace velkaro
