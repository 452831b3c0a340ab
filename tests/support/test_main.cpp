// The main of every test program. Before anything reads the environment: the program's English
// texts and the C locale's month names, whatever language the machine speaks; a cache and a data
// folder of the program's own, so that strategy tables and game records never reach the user's.
// Then the application object that the program's code needs, chosen when the main is built:
//   VELKARO_TEST_APP_WIDGETS  a QApplication on Qt's offscreen platform (with VELKARO_TEST_SCREENS,
//                             the screens that file describes)
//   VELKARO_TEST_APP_CORE     a QCoreApplication (an event loop, no widgets)
//   neither                   none: the game, the strategy engine and the computer players use
//                             the C++ standard library alone

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

#if defined(VELKARO_TEST_APP_WIDGETS)
#include <QApplication>
#elif defined(VELKARO_TEST_APP_CORE)
#include <QCoreApplication>
#endif

namespace {

// A folder made for this run and removed with everything in it at the end.
class RunFolder {
public:
    RunFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "velkaro-test-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~RunFolder() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    RunFolder(const RunFolder&) = delete;
    RunFolder& operator=(const RunFolder&) = delete;
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

}  // namespace

int main(int argc, char** argv) {
    setenv("LANGUAGE", "C", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    const RunFolder cache, data;
    if (cache.Path().empty() || data.Path().empty()) return 1;
    setenv("XDG_CACHE_HOME", cache.Path().c_str(), 1);
    setenv("XDG_DATA_HOME", data.Path().c_str(), 1);
#if defined(VELKARO_TEST_APP_WIDGETS)
#if defined(VELKARO_TEST_SCREENS)
    setenv("QT_QPA_PLATFORM", "offscreen:configfile=" VELKARO_TEST_SCREENS, 1);
#else
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
#endif
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velkaro"));
#elif defined(VELKARO_TEST_APP_CORE)
    QCoreApplication app(argc, argv);
#endif
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
