/*
 * Defines one pointer for each function in the header's list and fills them on the first call to
 * Load, leaving all of them null again if one cannot be found.
 */
#include "online/strophe_library.h"

#include <dlfcn.h>

#include <mutex>

namespace velkaro::online::strophe {

#define VELKARO_STROPHE_DEFINE(name) decltype(&::name) name = nullptr;
VELKARO_STROPHE_FUNCTIONS(VELKARO_STROPHE_DEFINE)
#undef VELKARO_STROPHE_DEFINE

namespace {

// The library's soname: the ABI that strophe.h at build time describes.
constexpr char kLibrary[] = "libstrophe.so.0";

std::string LoadOnce() {
    // Never closed: its threads' and OpenSSL's state would outlive an unload.
    void* handle = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* error = dlerror();
        return std::string("cannot load ") + kLibrary + ": " + (error ? error : "unknown error");
    }
    std::string missing;
// Looks the function up by its own name and casts it to the type strophe.h declares. A name not
// found is noted and the search goes on, so one message lists them all, as in " a, b".
#define VELKARO_STROPHE_RESOLVE(name)                                                      \
    if (void* symbol = dlsym(handle, #name)) {                                             \
        name = reinterpret_cast<decltype(&::name)>(symbol);                                \
    } else {                                                                               \
        missing += missing.empty() ? std::string(" ") + #name : std::string(", ") + #name; \
    }
    VELKARO_STROPHE_FUNCTIONS(VELKARO_STROPHE_RESOLVE)
#undef VELKARO_STROPHE_RESOLVE
    if (missing.empty()) return {};
// Empties the pointers that were found too, so a failed load leaves none of them set.
#define VELKARO_STROPHE_RESET(name) name = nullptr;
    VELKARO_STROPHE_FUNCTIONS(VELKARO_STROPHE_RESET)
#undef VELKARO_STROPHE_RESET
    return std::string(kLibrary) + " lacks" + missing;
}

}  // namespace

bool Load(std::string* why) {
    static std::once_flag once;
    static std::string failure;
    // Threads that call at the same time wait here until LoadOnce is done.
    std::call_once(once, [] { failure = LoadOnce(); });
    if (why != nullptr) *why = failure;
    return failure.empty();
}

}  // namespace velkaro::online::strophe
