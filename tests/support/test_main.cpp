#include <gtest/gtest.h>

#include "tests/support/plain_locale.h"

// Main for test programs on QtCore without widgets.
int main(int argc, char** argv) {
    velkaro::testing::UsePlainLocale();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
