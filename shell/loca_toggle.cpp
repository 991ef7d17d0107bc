/*
 * At creation, turns the device's language code into an enum value and lets the first list entry
 * with that value take the default object's place.
 */
#include "shell/loca_toggle.h"

#include "engine/core.h"

namespace yb {

SystemLanguage systemLanguage(std::string_view code) {
    // The order must match SystemLanguage, because index plus one becomes the enum value: "de" at
    // index 1 gives 2, German.
    static constexpr std::array<std::string_view, 8> codes = {"en", "de", "fr", "es", "it", "nl", "pl", "pt"};
    for (std::size_t i = 0; i < codes.size(); ++i)
        if (codes[i] == code) return static_cast<SystemLanguage>(i + 1);
    return SystemLanguage::Unknown;
}

void LocaToggle::LocaObj::visit(FieldVisitor& v) {
    v.field("m_eLanguage", m_eLanguage);
    v.field("m_goObj", m_goObj);
}

void LocaToggle::visit(FieldVisitor& v) {
    Behaviour::visit(v);
    v.field("m_goDefault", m_goDefault);
    v.field("m_liLocaObj", m_liLocaObj);
}

void LocaToggle::onCreate() {
    const SystemLanguage device = systemLanguage(world().service<DeviceInfo>().language);
    for (const LocaObj& entry : m_liLocaObj) {
        // A code outside the table gives Unknown, which equals the value of an entry whose
        // language was left unset.
        if (entry.m_eLanguage != device) continue;
        if (entry.m_goObj) entry.m_goObj->setActive(true);
        if (m_goDefault) m_goDefault->setActive(false);
        return;
    }
}

} // namespace yb
