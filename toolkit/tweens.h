#pragma once
// Visual feedback wired up in scenes: a local-position tween, tweens and a sound replayed on
// request or on contact, a camera shake and a bouncing ease curve.
#include "engine/audio/clip.h"
#include "engine/ui/tween.h"
#include "engine/ui/widget.h"
#include "toolkit/tl_behaviour.h"

#include <array>
#include <string_view>
#include <vector>

namespace yb {

// Moves its own object's local position, whatever `worldSpace` says and whether or not the
// object is an anchored widget (unlike TweenPosition, which moves an anchor offset).
class TweenPositionLocal : public Tween {
    YB_COMPONENT(TweenPositionLocal)
public:
    glm::vec3 from{0.0f};
    glm::vec3 to{0.0f};
    bool worldSpace = false;  // held for the scene data; only logged when the position is set
    Ref<Transform> mTrans;    // cache of cachedTransform()
    Ref<Widget> mRect;        // held for the scene data

    void visit(FieldVisitor& v) override;
    void OnUpdate(float factor, bool isFinished) override;
    void SetStartToCurrentValue() override { from = value(); }
    void SetEndToCurrentValue() override { to = value(); }
    void SetCurrentValueToStart() { setValue(from); }
    void SetCurrentValueToEnd() { setValue(to); }

    Transform& cachedTransform();
    // The local position of cachedTransform(). Setting it with worldSpace false first writes
    // "SetPosFalse" to the log.
    glm::vec3 value();
    void setValue(const glm::vec3& _v3);
    glm::vec3 position() { return value(); }
    void setPosition(const glm::vec3& _v3) { setValue(_v3); }
};

// Replays a set of UI tweens from their beginning, and a sound through the sound manager.
class JuiceTween : public TLBehaviour {
    YB_COMPONENT(JuiceTween)
public:
    std::vector<Ref<Tween>> m_arTweens;
    Res<AudioClip> m_audioClip; // may be absent

    void visit(FieldVisitor& v) override;
    // Each tween: reset, enabled, played forwards; an empty entry is reported in the log.
    void playTween();
    // The clip once, through the registered one-shot player (see one_shot_sound.h).
    void playSound();
};

// A JuiceTween that plays on contacts and/or on bodies entering its trigger volume.
class CollisionTween : public JuiceTween {
    YB_COMPONENT(CollisionTween)
public:
    bool m_bOnCollision = false;
    bool m_bOnTrigger = false;

    void visit(FieldVisitor& v) override;
    void onContactBegin(const Contact&) override;
    void onTriggerEnter(Collider&) override;

private:
    void play();
};

// Shakes a transform around its rest position: a new random offset inside a sphere every frame,
// in real frames (it goes on while the game is frozen). Every shake starts by itself before its
// first frame; m_bAutoShake starts it already at creation.
class CamShake : public Behaviour {
    YB_COMPONENT(CamShake)
public:
    static inline Ref<CamShake> instance; // the last camera shake created

    Ref<Transform> camTransform;   // own transform if empty at creation
    bool m_bAutoShake = false;
    float m_fShakeAmount = 0.7f;   // radius, local units
    glm::vec3 originalPos{0.0f};   // rest position, taken at creation
    bool m_bShake = false;

    void visit(FieldVisitor& v) override;
    void onCreate() override;
    void onFirstFrame() override { Start(); }
    void onFrame() override;

    void Start() { m_bShake = true; }
    void Start(float _fShakeAmount);
    // Stops and puts the transform back exactly at originalPos.
    void Stop();
};

struct AnimationCurveExtensions {
    enum class TangentMode { Editable = 0, Smooth = 1, Linear = 2, Stepped = 3 };

    // A curve from (0, 0) that rises to 1 and bounces _iBounces times, each bounce half as long
    // as the one before, the slopes scaled by _fBounce. Fewer than one bounce: the key at 0 only.
    static Curve easeBounceOut(int _iBounces, float _fBounce);
};

inline std::array<std::string_view, 4> enumNames(AnimationCurveExtensions::TangentMode) {
    return {"Editable", "Smooth", "Linear", "Stepped"};
}

} // namespace yb
