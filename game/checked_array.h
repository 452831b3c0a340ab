#pragma once
// Fixed tables indexed from a chosen first index (players and dice from 1, categories from 0).
// Every access is range-checked in every build: an index outside the table is a programming
// error, never a game situation, so it stops the program with the table's name and the index.

#include <algorithm>
#include <array>
#include <cstddef>
#include <type_traits>

namespace velkaro {

// A string literal usable as a template argument, so that each table carries its name.
template <std::size_t N>
struct TableName {
    constexpr TableName(const char (&text)[N]) { std::copy_n(text, N, value); }
    char value[N];
};

// Writes "velkaro: <what> index <index> outside <first>..<last>" to stderr and aborts.
[[noreturn]] void IndexViolation(const char* table, long long index, long long first, long long last);

// Stops the program when `condition` is false; for invariants that hold unless the code is wrong.
#define VELKARO_CHECK(condition, message)                                                   \
    do {                                                                                    \
        if (!(condition)) ::velkaro::InvariantViolation(__FILE__, __LINE__, #condition, message); \
    } while (false)
[[noreturn]] void InvariantViolation(const char* file, int line, const char* condition, const char* message);

template <typename T, int First, int Last, TableName Name>
class CheckedArray {
    static_assert(First <= Last);

public:
    static constexpr int first = First;
    static constexpr int last = Last;

    template <typename Index>
    T& operator[](Index index) { return items_[Offset(static_cast<long long>(index))]; }
    template <typename Index>
    const T& operator[](Index index) const { return items_[Offset(static_cast<long long>(index))]; }

    void Fill(const T& value) { items_.fill(value); }
    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }
    bool operator==(const CheckedArray&) const = default;

private:
    static std::size_t Offset(long long index) {
        if (index < First || index > Last) IndexViolation(Name.value, index, First, Last);
        return static_cast<std::size_t>(index - First);
    }
    std::array<T, Last - First + 1> items_{};
};

}  // namespace velkaro
