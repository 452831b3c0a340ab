// The high-score date: the locale's short month name, as "dd-mmm-yy".

#include "config/system_clock.h"

#include <gtest/gtest.h>

namespace velkaro {
namespace {

TEST(DateStampTest, TheLocalesShortMonthNameWithoutItsFullStop) {
    const struct {
        QDate date;
        const char* locale;
        const char* stamp;
    } cases[] = {
        {{2026, 12, 24}, "C", "24-Dec-26"},     {{2026, 12, 24}, "en_US", "24-Dec-26"},
        {{1997, 8, 1}, "en_US", "01-Aug-97"},   {{2026, 12, 24}, "sv_SE", "24-dec-26"},
        {{2009, 5, 1}, "sv_SE", "01-maj-09"},   {{2030, 3, 7}, "sv_SE", "07-mars-30"},
        {{2026, 12, 24}, "de_DE", "24-Dez-26"}, {{2026, 3, 9}, "de_DE", "09-M\u00e4rz-26"},
        {{2000, 1, 31}, "de_DE", "31-Jan-00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DateStampOf(c.date, QLocale(QLatin1String(c.locale))), c.stamp)
            << c.locale << " " << c.date.toString(Qt::ISODate).toStdString();
}

// The clock takes the program's locale at the moment it stamps, so a locale set after the
// clock was made still counts.
TEST(DateStampTest, TheClockStampsItsDateInTheDefaultLocale) {
    SystemClock clock([] { return QDate(2026, 12, 24); });
    EXPECT_EQ(clock.DateStamp(), "24-Dec-26") << "the tests run in the C locale";
    QLocale::setDefault(QLocale(QLocale::Swedish, QLocale::Sweden));
    const std::string swedish = clock.DateStamp();
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const std::string german = clock.DateStamp();
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(swedish, "24-dec-26");
    EXPECT_EQ(german, "24-Dez-26");
}

}  // namespace
}  // namespace velkaro
