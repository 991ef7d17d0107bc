/*
 * Holds the platform parts that need no window system: telling pause listeners about background
 * changes, and reducing the device's locale to a two-letter language.
 */
#include "engine/platform/platform.h"

#include "engine/core/device.h"
#include "engine/core/world.h"

#include <algorithm>
#include <cctype>

namespace yb {

int Platform::addPauseListener(PauseListener listener) {
    m_listeners.push_back({m_nextListenerId, std::move(listener)});
    // The counter only moves forward, so a removed listener's id is not handed out again.
    return m_nextListenerId++;
}

void Platform::removePauseListener(int id) {
    std::erase_if(m_listeners, [id](const Listener& l) { return l.id == id; });
}

void Platform::changeBackground(bool inBackground) {
    // Listeners hear only real changes, though pumpEvents calls this every frame.
    if (inBackground == m_inBackground) return;
    m_inBackground = inBackground;
    for (auto& l : m_listeners) l.fn(inBackground);
}

void applyDeviceInfo(World& world, const Platform& platform) {
    world.service<DeviceInfo>().language = platform.deviceLanguage();
}

std::string languageFromLocale(std::string_view locale) {
    auto isLetter = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; };
    if (locale.size() < 2 || !isLetter(locale[0]) || !isLetter(locale[1])) return "en";
    // A third letter means a longer code, so "fil" gives "en", while "pt-BR" passes and gives
    // "pt".
    if (locale.size() > 2 && isLetter(locale[2])) return "en";
    std::string code(locale.substr(0, 2));
    std::transform(code.begin(), code.end(), code.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return code;
}

} // namespace yb
