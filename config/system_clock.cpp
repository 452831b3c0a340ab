#include "config/system_clock.h"

#include <QDateTime>
#include <QLocale>

namespace velkaro {

std::int32_t SystemClock::MillisecondOfDayUtc() {
    return QDateTime::currentDateTimeUtc().time().msecsSinceStartOfDay();
}

std::string SystemClock::DateStamp() {
    const QDate today = QDate::currentDate();
    const QString month = QLocale::system().monthName(today.month(), QLocale::ShortFormat);
    return QStringLiteral("%1-%2-%3")
        .arg(today.day(), 2, 10, QLatin1Char('0'))
        .arg(month)
        .arg(today.year() % 100, 2, 10, QLatin1Char('0'))
        .toStdString();
}

}  // namespace velkaro
