/*
 * Fills the tutorial screen for one game from a text table with fields split by semicolons.
 * tutorialFields cuts out a row, and initTutorialScreen reads it by position: key, gesture,
 * default text, German text. The tilt hint comes from a row of its own and is kept in
 * m_strTiltHint, which onFrame uses to refresh the label.
 */
#include "shell/tutorial_screen.h"

#include "engine/core.h"
#include "engine/data/resources.h"
#include "engine/input/input.h"
#include "calendar/level_order.h"

#include <fmt/format.h>

namespace yb {
namespace {

constexpr std::size_t kTutorialFields = 4;
constexpr std::string_view kVirtualTilt = "VirtualTilt";

void activate(const Ref<SceneObject>& object) {
    if (object) object->setActive(true);
}

} // namespace

std::vector<std::string> tutorialFields(std::string_view table, std::string_view name) {
    std::size_t start = table.find(name);
    // An unknown name is logged and the table's first row is used instead, so the caller still
    // gets fields. To notice this, a caller compares the first field with the name it asked for.
    if (start == std::string_view::npos) {
        logError(fmt::format("NO TUTORIAL: {}", name));
        start = 0;
    }
    std::string_view line = table.substr(start);
    // Rows end in CRLF. The last one may lack it: find then returns npos and substr keeps the
    // rest.
    line = line.substr(0, line.find("\r\n"));
    std::vector<std::string> fields;
    for (std::size_t from = 0;;) {
        const std::size_t cut = line.find(';', from);
        // Empty fields are kept so that later ones hold their position: "A;Tap;;B" gives four
        // fields, the third empty.
        fields.emplace_back(line.substr(from, cut == std::string_view::npos ? cut : cut - from));
        if (cut == std::string_view::npos) break;
        from = cut + 1;
    }
    // Short rows are padded with empty strings, so indices 0 to 3 exist even for an empty table.
    // Longer rows keep their extra fields.
    if (fields.size() < kTutorialFields) fields.resize(kTutorialFields);
    return fields;
}

void TutorialScreen::visit(FieldVisitor& v) {
    Behaviour::visit(v);
    v.field("m_labelTitle", m_labelTitle);
    v.field("m_labelDescription", m_labelDescription);
    v.field("m_labelTiltHint", m_labelTiltHint);
    v.field("m_goIconTap", m_goIconTap);
    v.field("m_goIconSwipe", m_goIconSwipe);
    v.field("m_goIconTilt", m_goIconTilt);
    v.field("m_textAsset", m_textAsset);
    v.field("m_uiTexture", m_uiTexture);
}

void TutorialScreen::initTutorialScreen(GameKey _eKey) {
    const std::string name(gameKeyName(_eKey));
    if (m_uiTexture) m_uiTexture->setTexture(world().service<Resources>().load<Picture>("tutorial/" + name));

    const std::string_view table = m_textAsset ? std::string_view(m_textAsset->text) : std::string_view();
    const auto fields = tutorialFields(table, name);
    // Tilt is the fallback: a gesture field that is empty or holds another word counts as tilt
    // too.
    const bool tilt = fields[1] != "Tap" && fields[1] != "Swipe";
    if (fields[1] == "Tap") activate(m_goIconTap);
    else if (fields[1] == "Swipe") activate(m_goIconSwipe);
    else activate(m_goIconTilt);

    const bool german = world().service<DeviceInfo>().isGerman();
    if (m_labelDescription) m_labelDescription->setText(german ? fields[3] : fields[2]);
    // Cleared first, so a hint from an earlier call does not stay on for a game played by tapping
    // or swiping.
    m_strTiltHint.clear();
    if (tilt && m_labelTiltHint) {
        const auto hint = tutorialFields(table, kVirtualTilt);
        // Without this comparison, the first-row fallback would put another row's text into the
        // hint.
        if (hint[0] == kVirtualTilt) m_strTiltHint = german ? hint[3] : hint[2];
    }
    showTiltHint();
    if (m_labelTitle) {
        if (auto* order = LevelOrder::instance()) m_labelTitle->setText(order->strTitleFromKey(_eKey));
    }
}

void TutorialScreen::onFrame() {
    // The sensor is queried again each frame, so the hint disappears once one is reported and
    // returns if it is lost.
    if (!m_strTiltHint.empty()) showTiltHint();
}

void TutorialScreen::showTiltHint() {
    if (!m_labelTiltHint) return;
    const bool show = !m_strTiltHint.empty() && !world().service<Input>().hasTiltSensor();
    m_labelTiltHint->setText(show ? m_strTiltHint : std::string());
}

} // namespace yb
