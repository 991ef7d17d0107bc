#pragma once
// What the game asks of the device: quit, open a link, the device language, the screen sleep
// timeout, and the application going to the background and back. Each backend (sdl2, headless)
// implements it; the app installs one as a world service: world.setService<Platform>(...).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace yb {

// The engine's values for the screen sleep timeout.
enum class SleepTimeout { NeverSleep = -1, SystemSetting = -2 };

class Platform {
public:
    // true: going to the background; false: back in the foreground.
    using PauseListener = std::function<void(bool)>;

    virtual ~Platform() = default;

    // "sdl2", "headless": for log lines.
    virtual std::string_view name() const = 0;

    // Asks the run loop to end after the current frame.
    void quit() { m_quitRequested = true; }
    bool quitRequested() const { return m_quitRequested; }

    // Opens a web or store address in the device's browser or store.
    virtual void openUrl(std::string_view url) = 0;

    // Two-letter ISO 639-1 code of the device's preferred language, lower case ("de", "en");
    // "en" when the device does not say.
    virtual std::string deviceLanguage() const = 0;

    virtual void setSleepTimeout(SleepTimeout timeout) = 0;
    SleepTimeout sleepTimeout() const { return m_sleepTimeout; }

    bool inBackground() const { return m_inBackground; }
    // Listeners hear every change of the background state, in the order they were added. Ids
    // are never reused; removing an unknown id does nothing. Do not add or remove from inside a
    // listener.
    int addPauseListener(PauseListener listener);
    void removePauseListener(int id);

protected:
    // Backends report a change here; a repeated report of the same state is ignored.
    void changeBackground(bool inBackground);
    SleepTimeout m_sleepTimeout = SleepTimeout::SystemSetting;

private:
    struct Listener {
        int id;
        PauseListener fn;
    };
    std::vector<Listener> m_listeners;
    int m_nextListenerId = 1;
    bool m_inBackground = false;
    bool m_quitRequested = false;
};

class World;

// Copies what the platform knows of the device into the world's yb::DeviceInfo service.
void applyDeviceInfo(World& world, const Platform& platform);

// A two-letter language code from a locale name such as "de_DE.UTF-8", "de-AT" or "EN"; "en"
// for names that do not start with two letters ("C", "POSIX", "").
std::string languageFromLocale(std::string_view locale);

} // namespace yb
