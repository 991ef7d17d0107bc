#pragma once
// The synchronised clock: the device's universal time plus a persisted offset, so a door does not
// open early on a device whose clock was set forward. Static members only; the store and the
// device clock are those of the running world.
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace yb {

class DateTimeHelper {
public:
    using TimeSpan = std::chrono::milliseconds;
    using DateTime = std::chrono::sys_time<std::chrono::milliseconds>; // universal time

    // The web time query; its host is a setting (see setWebTimeHost), empty until one is given.
    static std::string s_strFBUnixTimeURL;
    // Only their lengths matter: that many characters are cut from each end of the answer.
    static constexpr std::string_view s_strFBPre = "[{.anon.:";
    static constexpr std::string_view s_strFBPost = "}]";
    static constexpr std::string_view s_strTimeSpanOffsetKey = "TIMESPAN_OFFSET_MINUTES";
    // The offset in memory; empty until first read or set in this run.
    static std::optional<TimeSpan> s_timeSpanOffsetValue;

    // Read: the offset, loaded from the store on first use (0 without a stored value).
    static TimeSpan s_timeSpanOffset();
    // Write: sets the offset and persists it in minutes.
    static void setTimeSpanOffset(TimeSpan offset);
    // The device's current universal time plus the offset, read afresh on every call.
    static DateTime s_dateTimeSynched();

    // One synchronisation from the web time endpoint; blocks the calling thread for the download
    // (at most kWebTimeoutSeconds). True when the offset was updated; a failed download, an empty,
    // short or non-numeric answer changes nothing. Without a host setting nothing is fetched.
    static bool bDateTimeFB();
    static constexpr double kWebTimeoutSeconds = 5.0;
    // The answer is a number in a short frame; anything much longer is not a time.
    static constexpr std::size_t kWebAnswerMaxBytes = 4096;
    // The second half of bDateTimeFB: logs the answer and sets the offset from it when it holds a
    // plausible time. Apart so that answers can be tried without a server.
    static bool bApplyWebAnswer(std::string_view answer);

    static bool bSynchedDateTime() { return true; }
    // Called on return from the background; deliberately does nothing.
    static void trySynchDateTime() {}

    // The host of the web time endpoint (a setting); builds s_strFBUnixTimeURL from it.
    static void setWebTimeHost(std::string_view host);
    // The Unix time in a web answer: the middle between the 9-character head and the 2-character
    // tail, as a number of seconds. Empty for an empty, too short or non-numeric answer.
    static std::optional<double> webSeconds(std::string_view answer);
};

} // namespace yb
