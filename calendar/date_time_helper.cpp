/*
 * Corrects the device's clock by an offset kept in memory and in the store. A synchronisation runs
 * from bDateTimeFB through bApplyWebAnswer and webSeconds to setTimeSpanOffset, and
 * s_dateTimeSynched adds the result to the device's time. Once the offset is in memory, the store
 * is not read again in this run.
 */
#include "calendar/date_time_helper.h"

#include "engine/core.h"
#include "engine/core/numbers.h"
#include "engine/services/web.h"
#include "engine/store/store.h"

#include <fmt/format.h>

#include <cmath>

namespace yb {
namespace {

using namespace std::chrono;

constexpr std::string_view kWebTimePathAndQuery =
    "/method/fql.query?query=SELECT+now%28%29+FROM+link_stat+WHERE+url+%3D+%271.2%27&format=json";

// Both the measuring of the offset and its later use go through this clock; they must stay on the
// same one, or the offset would correct the wrong time. Without a world the system clock stands
// in.
double deviceUtcSeconds() {
    World* world = World::current();
    if (world) return world->service<DeviceClock>().utcNow();
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

DateTimeHelper::DateTime fromUnixSeconds(double seconds) {
    return DateTimeHelper::DateTime(milliseconds(std::llround(seconds * 1000.0)));
}

// No real clock is ten years off; a bigger offset is a damaged value, and near the limits of the
// time types it would overflow when added to the device's time.
constexpr double kMaxOffsetMinutes = 10 * 365.25 * 24 * 60;

bool plausibleOffset(double minutes) {
    // Has to pass before fromMinutes, since llround gives no meaningful result for NaN or
    // infinity.
    return std::isfinite(minutes) && std::abs(minutes) <= kMaxOffsetMinutes;
}

DateTimeHelper::TimeSpan fromMinutes(double minutes) {
    return milliseconds(std::llround(minutes * 60'000.0));
}

} // namespace

std::string DateTimeHelper::s_strFBUnixTimeURL;
std::optional<DateTimeHelper::TimeSpan> DateTimeHelper::s_timeSpanOffsetValue;

DateTimeHelper::TimeSpan DateTimeHelper::s_timeSpanOffset() {
    if (s_timeSpanOffsetValue) return *s_timeSpanOffsetValue;
    Store* store = Store::current();
    const std::string key(s_strTimeSpanOffsetKey);
    // The first call settles the value for the run, even when it is 0 because there is no store or
    // no key yet.
    double minutes = store && store->hasKey(key) ? store->getFloat(key) : 0.0;
    if (!plausibleOffset(minutes)) {
        logError(fmt::format("clock: the stored offset of {} minutes is more than ten years; using none", minutes));
        // Only the value in memory becomes 0; the stored one is left as it is.
        minutes = 0.0;
    }
    s_timeSpanOffsetValue = fromMinutes(minutes);
    return *s_timeSpanOffsetValue;
}

// Memory keeps whole milliseconds, the store a float of minutes: 90,000 ms is saved as 1.5.
void DateTimeHelper::setTimeSpanOffset(TimeSpan offset) {
    s_timeSpanOffsetValue = offset;
    if (Store* store = Store::current())
        store->setFloat(std::string(s_strTimeSpanOffsetKey),
                        static_cast<float>(duration<double, std::ratio<60>>(offset).count()));
}

DateTimeHelper::DateTime DateTimeHelper::s_dateTimeSynched() {
    return fromUnixSeconds(deviceUtcSeconds()) + s_timeSpanOffset();
}

void DateTimeHelper::setWebTimeHost(std::string_view host) {
    s_strFBUnixTimeURL =
        host.empty() ? std::string() : "http://" + std::string(host) + std::string(kWebTimePathAndQuery);
}

bool DateTimeHelper::bDateTimeFB() {
    std::string answer;
    if (s_strFBUnixTimeURL.empty()) {
        logLine("Couldn't get synched DateTime");
    } else if (WebResult result = download(s_strFBUnixTimeURL, kWebTimeoutSeconds, kWebAnswerMaxBytes);
               result.ok) {
        answer = std::move(result.body);
    } else {
        logError("clock: web time not fetched: " + result.error);
        logLine("Couldn't get synched DateTime");
    }
    // Every failure arrives here with an empty answer, which webSeconds rejects, so the old offset
    // stays.
    return bApplyWebAnswer(answer);
}

bool DateTimeHelper::bApplyWebAnswer(std::string_view answer) {
    logLine(answer);
    const std::optional<double> seconds = webSeconds(answer);
    if (!seconds) return false;
    // Positive when the device is behind: web time 1120 s against device time 1000 s gives 2
    // minutes.
    const double minutes = (*seconds - deviceUtcSeconds()) / 60.0;
    if (!plausibleOffset(minutes)) {
        logError(fmt::format(
            "clock: the web time {} s is more than ten years from the device's time; the offset stays as it is",
            *seconds));
        return false;
    }
    setTimeSpanOffset(fromMinutes(minutes));
    return true;
}

std::optional<double> DateTimeHelper::webSeconds(std::string_view answer) {
    const std::size_t cut = s_strFBPre.size() + s_strFBPost.size();
    // Guards the subtraction below against wrapping round; exactly 11 characters would leave an
    // empty middle.
    if (answer.size() <= cut) return std::nullopt;
    // "[{.anon.:1700000000}]" has 21 characters: 9 go from the front and 2 from the end, leaving
    // the ten digits.
    const std::string_view middle = answer.substr(s_strFBPre.size(), answer.size() - cut);
    return parseFiniteDouble(middle);
}

} // namespace yb
