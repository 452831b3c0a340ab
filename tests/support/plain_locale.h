#pragma once
// Tests expect the program's English texts and the C locale's month names, whatever language the
// machine that runs them speaks. Called first thing in a test program's main, before Qt reads the
// environment. (One variable per test is all that gtest_discover_tests' ENVIRONMENT can carry.)

#include <QByteArray>
#include <QtGlobal>

namespace velkaro::testing {

inline void UsePlainLocale() {
    qputenv("LANGUAGE", QByteArrayLiteral("C"));
    qputenv("LC_ALL", QByteArrayLiteral("C.UTF-8"));
}

}  // namespace velkaro::testing
