#pragma once
// Tweens: behaviours that move one value between a start (factor 0) and an end (factor 1) over
// a duration, shaped by a curve. Playing forwards or in reverse continues from where the tween
// stands; a tween that is not enabled stands still. Unscaled real time unless
// m_bIgnoreTimeScale is false, so panel transitions run while the game is frozen.
//
// Subclasses replace the sampling step OnUpdate (and, for editor-style capture,
// SetStartToCurrentValue / SetEndToCurrentValue).
#include "engine/core/component.h"

#include <array>
#include <functional>
#include <type_traits>
#include <vector>

namespace yb {

enum class TweenStyle { Once, Loop, PingPong };
inline std::array<std::string_view, 3> enumNames(TweenStyle) {
    return {"Once", "Loop", "PingPong"};
}

class Tween : public Behaviour {
public:
    static constexpr const char* kTypeName = "Tween"; // how handle fields name this base
    float m_fDuration = 1;                            // seconds for the whole way; 0 jumps to the end
    float m_fDelay = 0; // seconds before a run from the start (or from the end, reversed)
    Curve m_acCurve = Curve::linear(0, 0, 1, 1); // maps the time factor to the sampled factor
    TweenStyle m_eStyle = TweenStyle::Once;
    bool m_bIgnoreTimeScale = true;

    // Called when a Once tween reaches either end (it then disables itself).
    std::vector<std::function<void()>> onFinished;

    void visit(FieldVisitor& v) override;
    void onCreate() override { m_fDelayLeft = m_fDelay; }
    void onFrame() override;

    float duration() const { return m_fDuration; }
    // Time factor 0..1 (before the curve) and the sampled factor (after it).
    float timeFactor() const { return m_fFactor; }
    float sampledFactor() const { return m_acCurve.evaluate(m_fFactor); }
    bool isForward() const { return m_iDirection > 0; }

    // Enables the tween and runs it towards its end (forward) or its start (reverse) from
    // where it stands. Starting from the resting end samples there at once.
    void play(bool forward);
    void playForward() { play(true); }
    void playReverse() { play(false); }
    // Flips the direction and plays.
    void toggle() { play(!isForward()); }
    // Back to the start state (factor 0, direction forward), sampled at once; the delay applies
    // again. Does not enable.
    void resetToBeginning();
    // From the start again, forwards: a bounce that starts over on every hit.
    void replay() {
        resetToBeginning();
        playForward();
    }
    // Jumps to a time factor and samples there.
    void setTimeFactor(float factor);

    // Applies the curve and calls OnUpdate.
    void sample(float timeFactor, bool isFinished);
    // Moves by `dt` seconds of the tween's own clock (what onFrame does with the frame step).
    void advance(float dt);

    // The sampling step: puts the target value at `factor` (curve already applied; may leave
    // 0..1 when the curve overshoots).
    virtual void OnUpdate(float factor, bool isFinished) = 0;
    // Capture the target's current value as the start or the end.
    virtual void SetStartToCurrentValue() {}
    virtual void SetEndToCurrentValue() {}

private:
    void finish();
    float m_fFactor = 0;
    int m_iDirection = 1;
    float m_fDelayLeft = 0;
};

// The value between `from` (factor 0) and `to` (factor 1); subclasses say where it lives.
template <class T> class TweenBetween : public Tween {
public:
    T from{}, to{};

    void visit(FieldVisitor& v) override {
        Tween::visit(v);
        v.field("from", from);
        v.field("to", to);
    }
    void OnUpdate(float factor, bool) override { setValue(mixValues(from, to, factor)); }
    void SetStartToCurrentValue() override { from = value(); }
    void SetEndToCurrentValue() override { to = value(); }

    virtual T value() const = 0;
    virtual void setValue(const T& v) = 0;

private:
    static T mixValues(const T& a, const T& b, float t) {
        if constexpr (std::is_same_v<T, Color>)
            return lerp(a, b, t);
        else
            return a * (1 - t) + b * t;
    }
};

// Moves the local position (default) or, with worldSpace, the world position. On an anchored
// widget it moves the anchor offset, so anchoring and the tween agree.
class TweenPosition final : public TweenBetween<glm::vec3> {
    YB_COMPONENT(TweenPosition)
public:
    bool worldSpace = false;
    void visit(FieldVisitor& v) override;
    glm::vec3 value() const override;
    void setValue(const glm::vec3& p) override;
};

class TweenScale final : public TweenBetween<glm::vec3> {
    YB_COMPONENT(TweenScale)
public:
    TweenScale() { from = to = glm::vec3(1.0f); }
    glm::vec3 value() const override;
    void setValue(const glm::vec3& s) override;
};

// Euler angles in degrees, interpolated per component (so 0 to 360 turns a full circle).
class TweenRotation final : public TweenBetween<glm::vec3> {
    YB_COMPONENT(TweenRotation)
public:
    glm::vec3 value() const override;
    void setValue(const glm::vec3& degrees) override;
};

// The alpha of the panel on its object, else of the widget on it.
class TweenAlpha final : public TweenBetween<float> {
    YB_COMPONENT(TweenAlpha)
public:
    TweenAlpha() { from = to = 1; }
    void onCreate() override;
    float value() const override;
    void setValue(const float& a) override;
};

// The tint of the widget on its object, alpha included.
class TweenColor final : public TweenBetween<Color> {
    YB_COMPONENT(TweenColor)
public:
    void onCreate() override;
    Color value() const override;
    void setValue(const Color& c) override;
};

} // namespace yb
