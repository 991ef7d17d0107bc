#pragma once
// One calendar door: its day number and game thumbnail, whether it may open yet (decided once at
// start), its opening and closing, the persisted "stands open" and "game started" flags, and the
// load of its game through the loading screen. A shut door shows what it is: locked (a tap
// rattles it and says when it opens), new (its sparkle), played before (its game's picture on
// the front); today's door is marked.
#include "menus/calendar_door_uvs.h"
#include "engine/anim/animator.h"
#include "engine/audio/source.h"
#include "engine/particles/particle_system.h"
#include "engine/ui/label.h"
#include "engine/ui/texture.h"
#include "engine/ui/tween.h"

#include <string>
#include <string_view>

namespace yb {

class CalendarDoor : public Behaviour {
    YB_COMPONENT(CalendarDoor)
public:
    static constexpr std::string_view s_strDoorPref = "DOOR_OPENED_";
    static constexpr std::string_view s_strDoorCurrentOpenPref = "DOOR_CURRENT_OPEN_";

    int m_iNumber = 1;                    // the December day, 1 to 24
    Ref<UiLabel> m_labelNumber;           // optional: shows the day number
    Ref<CalendarDoorUVs> m_calendarDoorUVs;
    Ref<Animator> m_animator;             // states "start" (shut), "open" and "close" on layer 0
    Ref<ParticleSystem> m_particleOpen;   // played as the door opens
    Ref<AudioSource> m_audioSource;       // played as the door opens
    Ref<SceneObject> m_goParticleNew;     // idle effect while the game was never started
    Ref<SceneObject> m_goParticleIdle;    // idle effect once it was
    Ref<UiTexture> m_texture;             // the thumbnail of the door's game
    Ref<SceneObject> m_goLocked;          // optional: shown while the door's day has not come
    Ref<SceneObject> m_goToday;           // optional: marks the door of today's date
    Ref<UiTexture> m_texturePlayed;       // optional: the game's picture on the front, once played
    Ref<UiLabel> m_labelNote;             // optional: the calendar's note line, shared by the doors
    Ref<Tween> m_tweenNote;               // optional: shows the note and fades it again
    Res<AudioClip> m_audioClipLocked;     // played over m_audioSource when a locked door is tried
    bool m_bWasOpenedInScene = false;     // opened since this scene was loaded
    bool m_bCanOpen = false;              // set by the start sequence when the day has come

    void visit(FieldVisitor& v) override;
    void onCreate() override;
    void onFirstFrame() override;

    // Opens a shut door or shuts an open one when m_bCanOpen. A door whose day has not come
    // rattles (animator state "locked") and tells its date in the note instead.
    void toggle();
    // Marks the game as started and loads its scene; only when m_bCanOpen. A game scene that
    // the build does not have yet is an error line, and the player stays here.
    void loadLevel();

    bool bWasOpened() const;
    void setOpened();
    void setCurrentlyOpen(bool _bOpen);
    bool bCurrentlyOpen() const;

    void updateDoorVis();
    void updateNumberLabel();
    // The day with at least two digits: "01" .. "24".
    std::string strNumberFormatted() const;
    void enableIdleParticle();
    void disableIdleParticle();
    // The start check: unlocks the door on its day and shows it as it was left.
    Routine asyncAwake();

    // "Opens on 12 December", in the device's language.
    std::string strOpensOn() const;
    // What the shut door shows, for the log: "locked", "new" or "played", and ", today".
    std::string strState() const;
    // The synchronised clock's date is this door's December day.
    bool bIsToday() const;

private:
    std::string key(std::string_view prefix) const;
    bool flag(std::string_view prefix) const;
    void showState();
    void tellWhenItOpens();

    bool m_bLocked = false; // the day has not come (a day missing from the table is not locked)
};

} // namespace yb
