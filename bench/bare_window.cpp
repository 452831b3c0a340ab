// The yardstick for first_frame: a bare Qt 6 program that opens an empty main window of the
// game's first size (the American card: a 168 x 402 client area under a menu bar).

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("&Game"));
    auto* client = new QWidget(&window);
    client->setFixedSize(168, 402);
    window.setCentralWidget(client);
    window.show();
    return QApplication::exec();
}
