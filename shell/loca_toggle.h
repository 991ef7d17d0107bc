#pragma once
// Swaps a scene object for the variant made for the device's language (pictures with text).
#include "engine/core/component.h"

#include <array>
#include <string_view>
#include <vector>

namespace yb {

// The device languages a variant can be made for; Unknown for every other one.
enum class SystemLanguage { Unknown, English, German, French, Spanish, Italian, Dutch, Polish, Portuguese };

inline const auto& enumNames(SystemLanguage) {
    static constexpr std::array<std::string_view, 9> names = {
        "Unknown", "English", "German", "French", "Spanish", "Italian", "Dutch", "Polish", "Portuguese"};
    return names;
}

// From a two-letter language code ("de"); Unknown for codes not listed above.
SystemLanguage systemLanguage(std::string_view code);

class LocaToggle : public Behaviour {
    YB_COMPONENT(LocaToggle)
public:
    struct LocaObj {
        SystemLanguage m_eLanguage = SystemLanguage::Unknown;
        Ref<SceneObject> m_goObj;
        void visit(FieldVisitor& v);
    };

    Ref<SceneObject> m_goDefault; // shown when no entry matches
    std::vector<LocaObj> m_liLocaObj;

    void visit(FieldVisitor& v) override;
    // The first entry for the device's language replaces the default; no match changes nothing.
    void onCreate() override;
};

} // namespace yb
