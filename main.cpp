// Program entry: the application, then the main window, whose start-up runs before any dialog
// exists; each dialog is made when it is first opened, and kept. Closing the main window ends
// the program, and nothing is saved then: every setting was written when it changed.
#include <QApplication>
#include <QIcon>

#include "dialogs/translation.h"
#include "window/yatzy.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // The title of the message boxes. No display name: the platform would append it to the
    // window's own caption.
    QApplication::setApplicationName(QStringLiteral("Velkaro"));
    QGuiApplication::setDesktopFileName(QStringLiteral(VELKARO_APP_ID));
    // The desktop's language; before the window, which takes its texts as it is built.
    const velkaro::Translation translation;
    velkaro::TForm1 window;
    // One size, scaled for the others: every picture decoded here delays the first frame. An
    // installed program's menus and task bar take the sharper icons of the desktop entry.
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/velkaro-48.png")));
    window.show();
    return QApplication::exec();
}
