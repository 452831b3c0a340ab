#pragma once
// The test program's resident memory, for the bound that a runaway loop of the window passes
// within seconds: a loop that re-draws charts, re-starts workers or re-makes dialogs each time one
// of them reports grows by hundreds of megabytes a second.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <cstdint>

namespace velkaro::testing {

// The bound. The largest thing the window holds is Maxi's strategy table, about 360 MB; with Qt,
// Qt Charts, the fonts, the records and a second table of a smaller rule set the window stays
// well under 600 MB. 1 GB leaves that much room again, and a runaway passes it in a few seconds
// on any machine.
inline constexpr std::int64_t kResidentBound = std::int64_t{1} << 30;

// The resident memory in bytes now (VmRSS in /proc/self/status); -1 when it cannot be read.
inline std::int64_t ResidentBytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (!line.startsWith("VmRSS:")) continue;
        const QList<QByteArray> fields = line.simplified().split(' ');
        bool ok = false;
        const std::int64_t kilobytes = fields.size() >= 2 ? fields[1].toLongLong(&ok) : 0;
        return ok ? kilobytes * 1024 : -1;
    }
    return -1;
}

// Whether the resident memory has passed the bound.
inline bool OverResidentBound() { return ResidentBytes() > kResidentBound; }

}  // namespace velkaro::testing
