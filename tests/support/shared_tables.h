#pragma once
// The folder of strategy tables and chance spreads shared by every test program of a build:
// the build's (VELKARO_TEST_TABLES, filled once by the ctest fixture velkaro_tables with the
// build's own velkaro-strategy), else one under the system's temporary directory. An engine
// with this folder as its cache loads what is there and computes (and stores) what is not, so
// a test whose point is not the computation does not repeat it in every test process.

#include <filesystem>

namespace velkaro::testing {

inline std::filesystem::path SharedTableFolder() {
#ifdef VELKARO_TEST_TABLES
    return std::filesystem::path(VELKARO_TEST_TABLES);
#else
    return std::filesystem::temp_directory_path() / "velkaro-test-tables";
#endif
}

}  // namespace velkaro::testing
