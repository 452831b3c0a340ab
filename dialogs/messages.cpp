#include "dialogs/messages.h"

#include <QApplication>
#include <QMessageBox>

namespace velkaro {
namespace {

int Run(QWidget* parent, QMessageBox::Icon icon, const QString& text, QMessageBox::StandardButtons buttons,
        QMessageBox::StandardButton defaultButton) {
    QMessageBox box(icon, QApplication::applicationName(), text, buttons, parent);
    box.setObjectName(QStringLiteral("VelkaroMessage"));
    box.setDefaultButton(defaultButton);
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
