// Main for the tests of the zoom: the offscreen platform with two screens of known sizes (see
// two_screens.json), a desktop of 1280 × 1024 and a small one of 800 × 500, where the platform's
// own screen has whatever size its version gives it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

#include "tests/support/plain_locale.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen:configfile=" VELKARO_TEST_SCREENS));
    velkaro::testing::UsePlainLocale();
    QTemporaryDir cache;
    if (!cache.isValid()) return 1;
    qputenv("XDG_CACHE_HOME", cache.path().toLocal8Bit());
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velkaro"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
