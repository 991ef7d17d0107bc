#include "shell/tutorial_screen.h"

#include "engine/core/device.h"
#include "engine/core/world.h"
#include "engine/data/resources.h"
#include "shell/level_order.h"

#include <fmt/format.h>
#include <string_view>
#include <vector>

namespace yb {
namespace {

std::vector<std::string_view> splitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    for (std::size_t start = 0;;) {
        const std::size_t end = line.find(';', start);
        fields.push_back(line.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) return fields;
        start = end + 1;
    }
}

void activate(const Ref<SceneObject>& object) {
    if (object) object->setActive(true);
}

} // namespace

void TutorialScreen::visit(FieldVisitor& v) {
    TLBehaviour::visit(v);
    v.field("m_labelTitle", m_labelTitle);
    v.field("m_labelDescription", m_labelDescription);
    v.field("m_goIconTap", m_goIconTap);
    v.field("m_goIconSwipe", m_goIconSwipe);
    v.field("m_goIconTilt", m_goIconTilt);
    v.field("m_textAsset", m_textAsset);
    v.field("m_uiTexture", m_uiTexture);
}

void TutorialScreen::initTutorialScreen(GameKey _eKey) {
    const std::string name(gameKeyName(_eKey));
    if (m_uiTexture) m_uiTexture->setTexture(world().service<Resources>().load<Picture>("tutorial/" + name));

    const std::string_view text = m_textAsset ? std::string_view(m_textAsset->text) : std::string_view();
    std::size_t at = text.find(name);
    if (at == std::string_view::npos) {
        logError("NO TUTORIAL: " + name);
        at = 0;
    }
    const std::string_view rest = text.substr(at);
    const auto fields = splitFields(rest.substr(0, rest.find("\r\n")));

    const std::string_view control = fields.size() > 1 ? fields[1] : std::string_view();
    if (control == "Tap") activate(m_goIconTap);
    else if (control == "Swipe") activate(m_goIconSwipe);
    else activate(m_goIconTilt);

    // A short line (a broken table) leaves the description empty rather than reading past it.
    const std::size_t wanted = world().service<DeviceInfo>().isGerman() ? 3 : 2;
    if (m_labelDescription) m_labelDescription->setText(fields.size() > wanted ? std::string(fields[wanted]) : "");
    if (m_labelTitle)
        if (auto* order = LevelOrder::instance(); order && !order->m_arLevels.empty())
            m_labelTitle->setText(order->strTitleFromKey(_eKey));
}

} // namespace yb
