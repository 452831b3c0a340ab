/*
 * Reports a broken index or invariant as one line on stderr and then aborts, so neither function
 * returns and callers need no error path afterwards.
 */
#include "game/checked_array.h"

#include <cstdio>
#include <cstdlib>

namespace velkaro {

void IndexViolation(const char* table, long long index, long long first, long long last) {
    std::fprintf(stderr, "velkaro: %s index %lld outside %lld..%lld\n", table, index, first, last);
    std::abort();
}

void InvariantViolation(const char* file, int line, const char* condition, const char* message) {
    std::fprintf(stderr, "velkaro: %s:%d: %s (%s)\n", file, line, message, condition);
    std::abort();
}

}  // namespace velkaro
