#pragma once
// Driving modal dialogs from a test: the action is queued before the exec() that opens the
// dialog and runs inside that dialog's event loop.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace velkaro::testing {

// Runs `act` once on the first visible modal widget of type T. When none opens within sixty
// seconds (a bound against a hang, far above any machine's time) the test fails and every modal widget is closed, so
// that a test never hangs in exec().
template <typename T>
void OnModal(std::function<void(T*)> act) {
    auto* timer = new QTimer;
    auto* clock = new QElapsedTimer;
    clock->start();
    QObject::connect(timer, &QTimer::timeout, [timer, clock, act] {
        QWidget* modal = QApplication::activeModalWidget();
        if (T* widget = qobject_cast<T*>(modal); widget && widget->isVisible()) {
            timer->stop();
            timer->deleteLater();
            delete clock;
            act(widget);
            return;
        }
        if (clock->elapsed() > 60000) {
            timer->stop();
            timer->deleteLater();
            delete clock;
            ADD_FAILURE() << "no modal " << T::staticMetaObject.className() << " opened";
            for (int i = 0; i < 10; ++i) {
                QWidget* open = QApplication::activeModalWidget();
                if (!open) break;
                if (auto* dialog = qobject_cast<QDialog*>(open)) {
                    dialog->reject();
                } else {
                    open->close();
                }
            }
        }
    });
    timer->start(10);
}

}  // namespace velkaro::testing
