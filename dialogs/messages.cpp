#include "dialogs/messages.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGridLayout>
#include <QIcon>
#include <QMessageBox>

namespace velkaro {
namespace {

// A box without an icon still keeps the icon's column: an indent spacer and the grid's spacing
// before the text. The column is emptied and the text's column takes any width to spare, so that
// the text starts at the box's margin, above the buttons.
void DropIconColumn(QMessageBox& box) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (grid == nullptr) return;
    for (int i = 0; i < grid->count(); ++i) {
        QSpacerItem* spacer = grid->itemAt(i)->spacerItem();
        if (spacer == nullptr) continue;
        spacer->changeSize(0, 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
        int row = 0, column = 0, rows = 0, columns = 0;
        grid->getItemPosition(i, &row, &column, &rows, &columns);
        grid->setColumnStretch(column + columns, 1);
    }
    grid->setHorizontalSpacing(0);
    grid->invalidate();
}

int Run(QWidget* parent, QMessageBox::Icon icon, const QString& text, QMessageBox::StandardButtons buttons,
        QMessageBox::StandardButton defaultButton) {
    QMessageBox box(icon, QApplication::applicationName(), text, buttons, parent);
    box.setObjectName(QStringLiteral("VelkaroMessage"));
    box.setDefaultButton(defaultButton);
    if (icon == QMessageBox::NoIcon) DropIconColumn(box);
    // Plain text buttons, whatever the style would draw on them.
    for (QAbstractButton* button : box.buttons()) button->setIcon(QIcon());
    return box.exec();
}

}  // namespace

void ShowMessage(QWidget* parent, const QString& text) {
    Run(parent, QMessageBox::NoIcon, text, QMessageBox::Ok, QMessageBox::Ok);
}

bool AskYesNo(QWidget* parent, const QString& text) {
    return Run(parent, QMessageBox::NoIcon, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) ==
           QMessageBox::Yes;
}

void ShowError(QWidget* parent, const QString& text) {
    Run(parent, QMessageBox::Critical, text, QMessageBox::Ok, QMessageBox::Ok);
}

}  // namespace velkaro
