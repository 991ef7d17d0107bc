#pragma once
// Frame-by-frame sprite animations, apart from the engine's animator: an animation is plain data
// that knows its frames and where it stands; an animator is the behaviour that steps it once per
// frame.
#include "engine/core.h"
#include "engine/render/renderers.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace yb {

class TLAnimation {
public:
    enum class LoopMode { None = 0, Loop = 1 };
    using DelOnAnimFinish = std::function<void()>;
    // One step of a playing animation; it does nothing once the animation it came from is gone.
    using DelAnimationUpdate = std::function<void()>;

    TLAnimation() = default;
    // A copy is a separate animation: steps handed out for the original never drive it.
    TLAnimation(const TLAnimation& other);
    TLAnimation& operator=(const TLAnimation& other);
    virtual ~TLAnimation() = default;

    std::string name;
    LoopMode m_eLoopMode = LoopMode::None;
    DelOnAnimFinish m_delOnFinish; // run when a non-looping animation ends; not scene data
    bool m_bPaused = false;

    // Scene fields: name, m_eLoopMode, m_bPaused. Subclasses call the base first.
    virtual void visit(FieldVisitor& v);

    // Starts the animation and returns its step for an animator to run every frame; an empty
    // step when the animation cannot start.
    virtual DelAnimationUpdate play(float _fOffset, DelOnAnimFinish _delOnFinish);
    void resume() { m_bPaused = false; }
    void pause() { m_bPaused = true; }
    virtual void stop() {}
    virtual void updateAnimation() {}
    // A looping animation starts again from the beginning; any other runs its finish callback.
    virtual void onAnimationFinish();

protected:
    // The step bound to this object's updateAnimation.
    DelAnimationUpdate boundStep();

private:
    // Expires with this object, so a step that outlives its animation turns into a no-op.
    std::shared_ptr<char> m_alive = std::make_shared<char>();
};

class SpriteAnimation : public TLAnimation {
public:
    struct Frame {
        Res<Picture> m_sprite;
        float m_fDuration = 0.1f; // seconds; must be positive
        void visit(FieldVisitor& v) {
            v.field("m_sprite", m_sprite);
            v.field("m_fDuration", m_fDuration);
        }
    };

    std::vector<Frame> m_arSpriteFrames;
    Ref<SpriteRenderer> m_spriteRenderer;
    // Where playing stands (not scene data). After the last frame has run out the index is one
    // past the last and stays there.
    Frame m_currentFrame;
    int m_iCurrentFrameIndex = 0;
    float m_fFrameTime = 0.0f; // seconds into the current frame

    void visit(FieldVisitor& v) override;

    using TLAnimation::play;
    DelAnimationUpdate play(SpriteRenderer* _spriteRenderer, float _fOffset, DelOnAnimFinish _delOnFinish);
    // Starts `_fOffset` seconds into the frames (wrapping round them); an empty step and an
    // error line without a renderer or without frames. Leaves m_bPaused as it is.
    DelAnimationUpdate play(float _fOffset, DelOnAnimFinish _delOnFinish) override;
    void playFrame(int _iFrameIndex, float m_fFrameTime);
    // Shows frame 0 and pauses.
    void stop() override;
    // Moves on at most one frame per step, in scaled game time.
    void updateAnimation() override;

private:
    int startFrame(float& time) const;
};

// Runs the step of the one animation it plays, every frame.
class TLAnimator : public Behaviour {
    YB_COMPONENT(TLAnimator)
public:
    using DelAnimationUpdate = TLAnimation::DelAnimationUpdate;
    DelAnimationUpdate m_delAnimUpdate;

    void onFrame() override;
};

enum class Direction2D { Left = 0, Right = 1 };
inline const auto& enumNames(Direction2D) {
    static constexpr std::array<std::string_view, 2> names = {"Left", "Right"};
    return names;
}
inline const auto& enumNames(TLAnimation::LoopMode) {
    static constexpr std::array<std::string_view, 2> names = {"None", "Loop"};
    return names;
}

// Plays sprite animations on its object's sprite renderer and mirrors the object left or right.
class SpriteAnimator : public TLAnimator {
    YB_COMPONENT(SpriteAnimator)
public:
    Direction2D m_eDefaultDirection = Direction2D::Right; // the way the art faces
    Direction2D m_eCurrentDirection = Direction2D::Right;
    Ref<SpriteRenderer> inv_spriteRenderer; // cache of m_spriteRendererThis()
    Transform* m_transThis = nullptr;       // own transform, from the creation step on

    void visit(FieldVisitor& v) override;
    void onCreate() override;

    // The sprite renderer on its own object (looked up again once the cached one is gone);
    // nullptr if there is none.
    SpriteRenderer* m_spriteRendererThis();
    // Mirrors the object (negates its local x scale) when the direction changes.
    virtual void setDirection(Direction2D _eDirection);
    // Shows one picture; a playing animation shows its next frame over it.
    virtual void setSprite(Res<Picture> _sprite);
    // Plays `_anim` from its start on this object's renderer. `_anim` must stay alive while it is
    // played (a step that outlives it does nothing). If it cannot start, the animation played
    // before goes on.
    void playAnimation(SpriteAnimation& _anim);
};

} // namespace yb
