#pragma once
// The game's two outside sources, injectable so that tests fix the dice and the date.

#include <cstdint>
#include <random>
#include <string>

namespace velkaro {

// Faces of thrown dice. Seeded before every throw; Face() gives 1..6, each equally likely.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual void Seed(std::uint32_t seed) = 0;
    virtual int Face() = 0;
};

// The clock: the time of day for the seed and today's date for high-score entries.
class Clock {
public:
    virtual ~Clock() = default;
    // ((hour x 60 + minute) x 60 + second) x 1000 + millisecond, universal time.
    virtual std::int32_t MillisecondOfDayUtc() = 0;
    // Today as "dd-mmm-yy" with the locale's short month name, e.g. "01-Aug-97".
    virtual std::string DateStamp() = 0;
};

// Mersenne twister with an unbiased uniform distribution over 1..6.
class StdRandomSource final : public RandomSource {
public:
    void Seed(std::uint32_t seed) override { engine_.seed(seed); }
    int Face() override { return std::uniform_int_distribution<int>(1, 6)(engine_); }

private:
    std::mt19937 engine_;
};

}  // namespace velkaro
