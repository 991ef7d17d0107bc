/*
 * Runs an oven belt on which cookies ride to the left, ever faster. Each game update moves the
 * cookies' carrier and the visible belt by the same distance and spawns a row whenever another row
 * spacing has been covered. A cookie leaves in one of two ways: CookieSelector turns a press into
 * cleanUp, or the cookie enters a trigger and onTriggerEnter runs. Both report to the current game
 * mode for scoring and then destroy the cookie. A missed burned cookie also slows the belt.
 */
#include "minigames/cookiecleanup/cookiecleanup.h"

#include "toolkit/spawning.h"
#include "toolkit/touch_ray.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <string>

namespace yb {

// --- CleanableCookie -------------------------------------------------------------------------

void CleanableCookie::visit(FieldVisitor& v) {
    Behaviour::visit(v);
    v.field("m_eType", m_eType);
    v.field("m_effect", m_effect);
    v.field("m_effectMiss", m_effectMiss);
    v.op("cleanUp", [this] { cleanUp(); });
}

void CleanableCookie::cleanUp() {
    // A cookie that already went this frame (the end of the belt, an earlier tap) counts once.
    if (object().isBeingDestroyed()) return;
    if (auto* mode = GameMode::current<GameModeCookieCleanUp>()) mode->cleanup(m_eType);
    if (m_effect) m_effect->play();
    world().destroy(object());
}

void CleanableCookie::onTriggerEnter(Collider&) {
    // The counterpart of the check in cleanUp: a cookie tapped this frame is not counted as missed
    // too.
    if (object().isBeingDestroyed()) return;
    // A good cookie that gets this far simply disappears, with no change to score or speed.
    if (m_eType == CookieType::Burn) {
        if (auto* mode = GameMode::current<GameModeCookieCleanUp>()) mode->missedBurnedCookie();
        if (m_effectMiss) m_effectMiss->play();
    }
    world().destroy(object());
}

// --- ProductionLine --------------------------------------------------------------------------

void ProductionLine::visit(FieldVisitor& v) {
    TLBehaviour::visit(v);
    v.field("m_iWidth", m_iWidth);
    v.field("m_transLine", m_transLine);
    v.field("m_transReel", m_transReel);
    v.field("m_transFrame", m_transFrame);
    v.field("m_liTransReels", m_liTransReels);
    v.field("m_liTransLines", m_liTransLines);
    v.field("m_fReelRadius", m_fReelRadius);
    v.field("m_fReelPerimeter", m_fReelPerimeter);
    v.field("m_iSide", m_iSide);
}

void ProductionLine::onCreate() {
    TLBehaviour::onCreate();
    if (!m_transLine || !m_transReel || !m_transFrame) {
        logError(fmt::format("{}: ProductionLine: m_transLine, m_transReel and m_transFrame are all needed",
                             object().path()));
        return;
    }
    // The reel's height offset from its parent serves as its radius, whatever the sign: a local y
    // of -0.5 gives radius 0.5 and a perimeter of about 3.14.
    m_fReelRadius = std::abs(m_transReel->localPosition().y);
    m_fReelPerimeter = m_fReelRadius * 2.0f * 3.1415927f;
    generateLineParts();
}

// Clones frame, reel and line _k segment widths away from the templates along x; negative values
// go to the left.
void ProductionLine::cloneParts(int _k) {
    const glm::vec3 step(static_cast<float>(_k) * m_fWidth, 0.0f, 0.0f);
    GameObjectExtensions::instantiate(this, &m_transFrame->object(), m_transThis,
                                      m_transFrame->position() + step, m_transFrame->rotation());
    SceneObject* reel = GameObjectExtensions::instantiate(this, &m_transReel->object(), m_transThis,
                                                          m_transReel->position() + step, m_transReel->rotation());
    SceneObject* line = GameObjectExtensions::instantiate(this, &m_transLine->object(), m_transThis,
                                                          m_transLine->position() + step, m_transLine->rotation());
    m_liTransReels.emplace_back(&reel->transform());
    m_liTransLines.emplace_back(&line->transform());
}

void ProductionLine::generateLineParts() {
    // Segments on each side of the middle one. Widths of 4 and 5 both give 2, hence five segments,
    // so an even width comes out one larger.
    m_iSide = static_cast<int>(std::floor(static_cast<float>(m_iWidth) * 0.5f));
    for (int k = -m_iSide; k <= -1; ++k)
        cloneParts(k);
    // The templates themselves are the middle segment, so they move with the clones.
    m_liTransReels.push_back(m_transReel);
    m_liTransLines.push_back(m_transLine);
    for (int k = 1; k <= m_iSide; ++k)
        cloneParts(k);
    // The segment that fills in on the right while the leftmost one comes round. It takes the
    // template's turn like every other segment, so a turned belt model stays in line.
    const glm::vec3 step(static_cast<float>(m_iSide + 1) * m_fWidth, 0.0f, 0.0f);
    SceneObject* extra = GameObjectExtensions::instantiate(this, &m_transLine->object(), m_transThis,
                                                           m_transLine->position() + step, m_transLine->rotation());
    // Only the line gets this additional segment: with two per side there are six lines but five
    // reels, and move must count the lines to get the belt's length.
    m_liTransLines.emplace_back(&extra->transform());
}

void ProductionLine::move(float _fDistance) {
    // Rolls the reels without slipping: half a perimeter of travel turns them by 180 degrees. A
    // zero perimeter is skipped, as it would divide by zero.
    if (m_fReelPerimeter > 0.0f)
        for (auto& reel : m_liTransReels)
            if (reel) reel->rotate({0.0f, 0.0f, _fDistance / m_fReelPerimeter * 360.0f}, true);
    const float x = m_transThis->position().x;
    // Half a segment beyond the leftmost place. With width 1 and two segments per side at x = 0
    // the limit is -2.5; a line at -2.6 comes back at 3.4, six lengths further right.
    const float wrapBelow = x - m_fWidth * (static_cast<float>(m_iSide) + 0.5f);
    // Coming round by the length of the whole belt keeps the overshoot, so the segments stay
    // exactly one length apart however far the belt moved in a frame.
    const float beltLength = m_fWidth * static_cast<float>(m_liTransLines.size());
    for (auto& line : m_liTransLines) {
        if (!line) continue;
        line->translate(-m_transThis->right() * _fDistance);
        glm::vec3 p = line->position();
        // A loop, because one long frame can carry a line past the limit by more than a whole belt
        // length.
        while (p.x < wrapBelow)
            p.x += beltLength;
        line->setPosition(p);
    }
}

// --- GameModeCookieCleanUp -------------------------------------------------------------------

void GameModeCookieCleanUp::visit(FieldVisitor& v) {
    GameModeHighscore::visit(v);
    v.field("m_fStartSpeed", m_fStartSpeed);
    v.field("m_fSpeed", m_fSpeed);
    v.field("m_iReward", m_iReward);
    v.field("m_iPenalty", m_iPenalty);
    v.field("m_iMissPenalty", m_iMissPenalty);
    v.field("m_arTransSpawnPos", m_arTransSpawnPos);
    v.field("m_fSpeedIncreasePerSecond", m_fSpeedIncreasePerSecond);
    v.field("m_prefabBurn", m_prefabBurn);
    v.field("m_prefabNoBurn", m_prefabNoBurn);
    v.field("m_transMover", m_transMover);
    v.field("m_fDistance", m_fDistance);
    v.field("m_iPrevious", m_iPrevious);
    v.field("m_productionLine", m_productionLine);
}

void GameModeCookieCleanUp::onCreate() {
    GameModeHighscore::onCreate();
    m_fSpeed = m_fStartSpeed;
    // Without these the belt would run empty, which reads as a broken game.
    const std::string where = object().path();
    if (!prefab(m_prefabBurn)) logError(fmt::format("{}: GameModeCookieCleanUp.m_prefabBurn: needs a template with a CleanableCookie", where));
    if (!prefab(m_prefabNoBurn)) logError(fmt::format("{}: GameModeCookieCleanUp.m_prefabNoBurn: needs a template with a CleanableCookie", where));
    if (!m_transMover) logError(fmt::format("{}: GameModeCookieCleanUp.m_transMover: missing", where));
    if (m_arTransSpawnPos.empty()) logError(fmt::format("{}: GameModeCookieCleanUp.m_arTransSpawnPos: no slots", where));
}

void GameModeCookieCleanUp::initGame() {
    GameModeHighscore::initGame();
    // The first row is there at the start, without waiting for the belt to cover a row spacing.
    spawnRow();
}

void GameModeCookieCleanUp::gameUpdate() {
    GameModeHighscore::gameUpdate();
    moveBelt(world().time().dt);
}

void GameModeCookieCleanUp::moveBelt(float _fDt) {
    // Growth is proportional to the current speed, so it compounds: at speed 2 with a rate of
    // 0.01, half a second gives 2.01. The step below already uses the new speed.
    m_fSpeed += m_fSpeed * m_fSpeedIncreasePerSecond * _fDt;
    const float d = m_fSpeed * _fDt;
    m_fDistance += d;
    if (m_transMover) m_transMover->translate({-d, 0.0f, 0.0f});
    if (m_productionLine) m_productionLine->move(d);
    // Subtracting the spacing instead of resetting to zero keeps the remainder, so rows do not
    // drift with the frame rate. After 2.5 spacings in one frame two rows appear and half a
    // spacing stays.
    while (m_fDistance > kRowSpacing) {
        m_fDistance -= kRowSpacing;
        spawnRow();
    }
}

void GameModeCookieCleanUp::cleanup(CookieType _type) {
    // Both values are added as they are, so the penalty's own sign decides whether it costs
    // points.
    addScore(_type == CookieType::Burn ? m_iReward : m_iPenalty);
}

void GameModeCookieCleanUp::missedBurnedCookie() {
    addScore(m_iMissPenalty);
    // A miss takes off a fifth of the speed but never goes below the start: with a start of 2, 3
    // becomes 2.4, while 2.2 would become 1.76 and is held at 2.
    m_fSpeed = std::max(m_fSpeed * 0.8f, m_fStartSpeed);
}

void GameModeCookieCleanUp::spawnRow() {
    const int slots = static_cast<int>(m_arTransSpawnPos.size());
    // One slot per row is drawn for the burned cookie; the others get good ones.
    const int burned = world().random().range(0, slots);
    const SceneObject* burn = prefab(m_prefabBurn);
    const SceneObject* good = prefab(m_prefabNoBurn);
    for (int i = 0; i < slots && m_transMover; ++i) {
        const SceneObject* tpl = i == burned ? burn : good;
        if (!tpl || !m_arTransSpawnPos[static_cast<std::size_t>(i)]) continue;
        const glm::vec3 slot = m_arTransSpawnPos[static_cast<std::size_t>(i)]->position();
        // The row is placed in the carrier's own space, which has moved left meanwhile. For the
        // third row m_iPrevious is 2, so the two spacings added cancel the two already travelled,
        // and the row appears at the slots, less the overshoot.
        const glm::vec3 p = slot + glm::vec3(kRowSpacing * static_cast<float>(m_iPrevious), 0.0f, 0.0f);
        GameObjectExtensions::instantiate(this, tpl, m_transMover.get(), std::to_string(i),
                                          m_transMover->transformPoint(p), glm::quat(1, 0, 0, 0));
    }
    // Counts even when slots were skipped, because the offset has to keep pace with the distance
    // travelled.
    m_iPrevious += 1;
}

// Gives null unless the root carries a CleanableCookie. onCreate and spawnRow share this test, so
// a template that is logged as unusable is also the one left out of the rows.
const SceneObject* GameModeCookieCleanUp::prefab(const Res<Template>& _tpl) const {
    const SceneObject* root = _tpl && _tpl->root ? _tpl->root.get() : nullptr;
    return root && root->getComponent<CleanableCookie>() ? root : nullptr;
}

// --- CookieSelector --------------------------------------------------------------------------

void CookieSelector::visit(FieldVisitor& v) {
    Behaviour::visit(v);
    v.field("m_cam", m_cam);
    v.field("m_layerMask", m_layerMask);
}

void CookieSelector::onFrame() {
    // The cookie component must sit on the same object as the collider that was hit; a press on
    // another collider does nothing.
    if (Collider* hit = colliderUnderPress(world(), m_cam.get(), m_layerMask))
        if (auto* cookie = hit->object().getComponent<CleanableCookie>()) cookie->cleanUp();
}

} // namespace yb
