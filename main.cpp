// Program entry: the application, then the main window, whose start-up runs before any dialog
// exists; the dialogs are made after it, hidden. Closing the main window ends the program, and
// nothing is saved then: every setting was written when it changed.
#include <QApplication>
#include <QIcon>

#include "window/yatzy.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // The title of the message boxes. No display name: the platform would append it to the
    // window's own caption.
    QApplication::setApplicationName(QStringLiteral("Velkaro"));
    QIcon icon;
    for (int size : {16, 32, 48, 64, 128}) icon.addFile(QStringLiteral(":/icons/velkaro-%1.png").arg(size));
    QApplication::setWindowIcon(icon);
    velkaro::TForm1 window;
    window.show();
    return QApplication::exec();
}
