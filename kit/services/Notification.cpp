/*
 * Turns a notification's delay into a fire time by taking whole hours, minutes and seconds out of
 * its tick count.
 */
#include "kit/services/Notification.h"

namespace Oskvane::GameKit {
namespace {
constexpr TimeSpanTicks kTicksPerSecond = 10'000'000;
constexpr TimeSpanTicks kTicksPerMinute = 60 * kTicksPerSecond;
constexpr TimeSpanTicks kTicksPerHour = 60 * kTicksPerMinute;
}  // namespace

// A delay of 25 h 1.5 s gives hours 25 % 24 = 1, minutes 1500 % 60 = 0 and seconds 90001 % 60 = 1,
// so the result is nowTicks plus 1 h 1 s.
DateTimeTicks Notification::FireTime(DateTimeTicks nowTicks) const {
    // Components carry the span's sign, as a time span's do.
    const TimeSpanTicks hours = (timeSpan_ / kTicksPerHour) % 24;
    const TimeSpanTicks minutes = (timeSpan_ / kTicksPerMinute) % 60;
    const TimeSpanTicks seconds = (timeSpan_ / kTicksPerSecond) % 60;
    return nowTicks + hours * kTicksPerHour + minutes * kTicksPerMinute + seconds * kTicksPerSecond;
}

}  // namespace Oskvane::GameKit
