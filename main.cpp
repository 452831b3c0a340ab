#include <QApplication>

#include "window/yatzy.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velkaro"));
    QApplication::setApplicationDisplayName(QStringLiteral("Velkaro"));
    velkaro::TForm1 window;
    window.show();
    return QApplication::exec();
}
