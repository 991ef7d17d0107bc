#pragma once
// What the game knows of the device it runs on: its universal time and its language. The
// platform backend fills these in; headless runs fix them from the command line.
#include <chrono>
#include <optional>
#include <string>

namespace yb {

class DeviceClock {
public:
    // Seconds since 1970-01-01 00:00 UTC as the device believes.
    double utcNow() const {
        if (m_fixed) return *m_fixed;
        using namespace std::chrono;
        return duration<double>(system_clock::now().time_since_epoch()).count();
    }
    // Pins the clock (headless runs); it then moves only through advance().
    void fix(double utcSeconds) { m_fixed = utcSeconds; }
    void advance(double seconds) {
        if (m_fixed) *m_fixed += seconds;
    }
    bool isFixed() const { return m_fixed.has_value(); }

private:
    std::optional<double> m_fixed;
};

struct DeviceInfo {
    // Lower-case language code of the device ("de", "en", ...).
    std::string language = "en";
    bool isGerman() const { return language == "de"; }
};

} // namespace yb
