/*
 * Supplies the universal time of day straight from Qt, and a day stamp whose date comes through
 * today_, so that a caller can put another date source in its place.
 */
#include "config/system_clock.h"

#include <QDateTime>

namespace velkaro {

std::string DateStampOf(const QDate& date, const QLocale& locale) {
    QString month = locale.monthName(date.month(), QLocale::ShortFormat);
    if (month.endsWith(QLatin1Char('.'))) month.chop(1);
    // With English month names, 5 March 2007 gives "05-Mar-07": 2007 % 100 is 7, padded to two
    // digits.
    return QStringLiteral("%1-%2-%3")
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(month)
        .arg(date.year() % 100, 2, 10, QLatin1Char('0'))
        .toStdString();
}

std::int32_t SystemClock::MillisecondOfDayUtc() {
    return QDateTime::currentDateTimeUtc().time().msecsSinceStartOfDay();
}

std::string SystemClock::DateStamp() { return DateStampOf(today_(), QLocale()); }

}  // namespace velkaro
