/*
 * Runs one door of the calendar: it works out whether the door may open, shows that state and
 * starts the day's game. onCreate() sets the name, number and thumbnail; the routine started in
 * the first frame then sets the lock flags that toggle() and loadLevel() rely on. Two facts per
 * door are kept in the store under its number: whether its game has been started and whether the
 * door stands open. That lets a new visit to the calendar show the doors as they were left.
 */
#include "menus/calendar_door.h"

#include "engine/core/device.h"
#include "engine/data/resources.h"
#include "engine/store/store.h"
#include "calendar/date_time_helper.h"
#include "calendar/level_order.h"
#include "shell/loading_screen.h"

#include <chrono>
#include <fmt/format.h>

namespace yb {

void CalendarDoor::visit(FieldVisitor& v) {
    Behaviour::visit(v);
    v.field("m_iNumber", m_iNumber);
    v.field("m_labelNumber", m_labelNumber);
    v.field("m_calendarDoorUVs", m_calendarDoorUVs);
    v.field("m_animator", m_animator);
    v.field("m_particleOpen", m_particleOpen);
    v.field("m_audioSource", m_audioSource);
    v.field("m_goParticleNew", m_goParticleNew);
    v.field("m_goParticleIdle", m_goParticleIdle);
    v.field("m_texture", m_texture);
    v.field("m_goLocked", m_goLocked);
    v.field("m_goToday", m_goToday);
    v.field("m_texturePlayed", m_texturePlayed);
    v.field("m_labelNote", m_labelNote);
    v.field("m_tweenNote", m_tweenNote);
    v.field("m_audioClipLocked", m_audioClipLocked);
    v.op("toggle", [this] { toggle(); });
    v.op("loadLevel", [this] { loadLevel(); });
}

void CalendarDoor::onCreate() {
    updateDoorVis();
    LevelOrder* order = LevelOrder::instance();
    // The number is already on the door at this point; only the thumbnail depends on the day
    // table.
    if (!order || order->m_arLevels.empty() || !m_texture) return;
    const GameKey key = order->eKeyFromNumber(m_iNumber);
    const auto thumbnail =
        world().service<Resources>().load<Picture>("games_thumbnail/" + std::string(gameKeyName(key)));
    m_texture->setTexture(thumbnail);
    if (m_texturePlayed) m_texturePlayed->setTexture(thumbnail);
}

void CalendarDoor::onFirstFrame() {
    startRoutine(asyncAwake());
}

Routine CalendarDoor::asyncAwake() {
    // The two calls below count differently: door 5 is index 4 for getLevel() and day 5 for
    // bCanAccessLevel().
    LevelOrder* order = LevelOrder::instance();
    // A day missing from the table answers with the current scene: that door stays locked.
    if (order && order->getLevel(m_iNumber - 1) != world().sceneName()) {
        m_bCanOpen = order->bCanAccessLevel(m_iNumber);
        m_bLocked = !m_bCanOpen;
    }
    if (m_bCanOpen) {
        // A door left open earlier is put back to open here, without the sound and the particles
        // toggle() adds.
        if (bCurrentlyOpen()) {
            if (m_animator) m_animator->play("open", 0, 1.0f);
        } else {
            enableIdleParticle();
        }
    }
    // Has to follow the block above, since it reads both lock flags.
    showState();
    co_await wait::frame();
}

void CalendarDoor::showState() {
    if (m_goLocked) m_goLocked->setActive(m_bLocked);
    if (m_goToday) m_goToday->setActive(bIsToday());
    // The stored flag alone is not enough: a door that may not open now does not show as played.
    if (m_texturePlayed) m_texturePlayed->object().setActive(m_bCanOpen && bWasOpened());
}

void CalendarDoor::tellWhenItOpens() {
    const std::string note = strOpensOn();
    logLine(fmt::format("Door {} is locked: {}", m_iNumber, note));
    if (m_animator) m_animator->play("locked");
    if (m_audioSource && m_audioClipLocked) m_audioSource->playOneShot(m_audioClipLocked);
    if (m_labelNote) m_labelNote->setText(note);
    if (m_tweenNote) m_tweenNote->replay();
}

void CalendarDoor::toggle() {
    if (!m_bCanOpen) {
        // Only a door marked as locked answers with the note; one with neither flag set stays
        // silent.
        if (m_bLocked) tellWhenItOpens();
        return;
    }
    // The animator's state decides, not the stored flag. Without an animator the door counts as
    // shut.
    const bool shut = !m_animator || m_animator->isInState("start") || m_animator->isInState("close");
    if (shut) {
        // From now on enableIdleParticle() picks the idle effect instead of the one for new doors,
        // even if the game is never started.
        m_bWasOpenedInScene = true;
        disableIdleParticle();
        if (m_animator) m_animator->play("open");
        if (m_particleOpen) m_particleOpen->play();
        if (m_audioSource) m_audioSource->play();
        setCurrentlyOpen(true);
    } else {
        setCurrentlyOpen(false);
        enableIdleParticle();
        if (m_animator) m_animator->play("close");
    }
}

void CalendarDoor::loadLevel() {
    if (!m_bCanOpen) return;
    LevelOrder* order = LevelOrder::instance();
    if (!order) return;
    const std::string scene = order->getLevel(m_iNumber - 1);
    // Checked before setOpened(), so a door whose scene is absent is not marked as played.
    const SceneSource* scenes = world().sceneSource();
    if (!scenes || !scenes->has(scene)) {
        logError(fmt::format("Door {}: the game scene \"{}\" is not in this build yet; staying on the calendar",
                             m_iNumber, scene));
        return;
    }
    setOpened();
    if (LoadingScreen* loading = LoadingScreen::instance()) loading->load(scene);
}

// The number is not padded, so door 7 has the prefix followed by "7". Changing this form would
// lose the states already stored.
std::string CalendarDoor::key(std::string_view prefix) const {
    return fmt::format("{}{}", prefix, m_iNumber);
}

bool CalendarDoor::flag(std::string_view prefix) const {
    const Store& store = world().service<Store>();
    const std::string k = key(prefix);
    // A missing key and any value other than 1 both read as false.
    return store.hasKey(k) && store.getInt(k) == 1;
}

// True once loadLevel() has started the game; swinging the door open does not set it.
bool CalendarDoor::bWasOpened() const { return flag(s_strDoorPref); }
bool CalendarDoor::bCurrentlyOpen() const { return flag(s_strDoorCurrentOpenPref); }
void CalendarDoor::setOpened() { world().service<Store>().setInt(key(s_strDoorPref), 1); }
void CalendarDoor::setCurrentlyOpen(bool _bOpen) {
    world().service<Store>().setInt(key(s_strDoorCurrentOpenPref), _bOpen ? 1 : 0);
}

void CalendarDoor::updateDoorVis() {
    updateNumberLabel();
    if (m_calendarDoorUVs) m_calendarDoorUVs->updateUVs();
}

void CalendarDoor::updateNumberLabel() {
    // The object's name is padded to two digits and the label is not: door 5 is "calendar_door_05"
    // and shows "5".
    object().setName("calendar_door_" + strNumberFormatted());
    if (m_labelNumber) m_labelNumber->setText(std::to_string(m_iNumber));
}

std::string CalendarDoor::strOpensOn() const {
    const bool german = world().service<DeviceInfo>().isGerman();
    return german ? fmt::format("Öffnet am {}. Dezember", m_iNumber) : fmt::format("Opens on {} December", m_iNumber);
}

std::string CalendarDoor::strState() const {
    // Locked wins over the other two, and "played" also covers a door merely opened since this
    // scene began. An unlocked, untouched door 6 on 6 December gives "new, today".
    const char* what = m_bLocked ? "locked" : bWasOpened() || m_bWasOpenedInScene ? "played" : "new";
    return bIsToday() ? fmt::format("{}, today", what) : what;
}

bool CalendarDoor::bIsToday() const {
    using namespace std::chrono;
    // floor drops the time of day. The year is not compared, so door 24 matches 24 December of any
    // year and no day of another month.
    const year_month_day today{floor<days>(DateTimeHelper::s_dateTimeSynched())};
    return today.month() == December && today.day() == day(static_cast<unsigned>(m_iNumber));
}

std::string CalendarDoor::strNumberFormatted() const {
    std::string text = std::to_string(m_iNumber);
    while (text.size() < 2) text.insert(0, "0");
    return text;
}

void CalendarDoor::enableIdleParticle() {
    SceneObject* idle = bWasOpened() || m_bWasOpenedInScene ? m_goParticleIdle.get() : m_goParticleNew.get();
    if (idle) idle->setActive(true);
}

// Both are switched off because toggle() sets m_bWasOpenedInScene just before, so asking again
// which one applies could miss the one that is on.
void CalendarDoor::disableIdleParticle() {
    if (m_goParticleNew) m_goParticleNew->setActive(false);
    if (m_goParticleIdle) m_goParticleIdle->setActive(false);
}

} // namespace yb
