#pragma once

#include "game/services.h"

namespace velkaro {

// The real clock: universal time of day, and today's date with the locale's month names.
class SystemClock final : public Clock {
public:
    std::int32_t MillisecondOfDayUtc() override;
    std::string DateStamp() override;
};

}  // namespace velkaro
