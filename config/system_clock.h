#pragma once

#include <QDate>
#include <QLocale>
#include <functional>

#include "game/services.h"

namespace velkaro {

// "24-Dec-26": the day in two digits, the locale's short month name, the year in two digits,
// joined by hyphens. A month name that the locale abbreviates with a full stop ("dec." in
// Swedish, "Dez." in German) is written without it, since the hyphens already part the fields.
std::string DateStampOf(const QDate& date, const QLocale& locale);

// The real clock: universal time of day, and today's date with the month names of the default
// locale (the user's, unless the program set another).
class SystemClock final : public Clock {
public:
    SystemClock() = default;
    // A clock whose date comes from `today`: for tests.
    explicit SystemClock(std::function<QDate()> today) : today_(std::move(today)) {}

    std::int32_t MillisecondOfDayUtc() override;
    std::string DateStamp() override;

private:
    std::function<QDate()> today_ = [] { return QDate::currentDate(); };
};

}  // namespace velkaro
