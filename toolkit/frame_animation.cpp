/*
 * Steps through timed sprite frames and shows each on a sprite renderer. Playing sets the start
 * frame and returns a step; the animator keeps that step and runs it every frame, which adds time,
 * changes the frame or ends the animation. The playing position lives in the animation and not in
 * the animator, so two animators that play the same object share one position. The step holds only
 * a weak token of its animation.
 */
#include "toolkit/frame_animation.h"

#include <cmath>

namespace yb {

// m_alive is not listed, so its default initialiser gives the copy a token of its own. With a
// shared token, steps of a destroyed original would not expire while the copy lives.
TLAnimation::TLAnimation(const TLAnimation& other)
    : name(other.name), m_eLoopMode(other.m_eLoopMode), m_delOnFinish(other.m_delOnFinish),
      m_bPaused(other.m_bPaused) {}

// Keeps this object's own token, so steps already handed out for it stay valid and run on the new
// data.
TLAnimation& TLAnimation::operator=(const TLAnimation& other) {
    name = other.name;
    m_eLoopMode = other.m_eLoopMode;
    m_delOnFinish = other.m_delOnFinish;
    m_bPaused = other.m_bPaused;
    return *this;
}

void TLAnimation::visit(FieldVisitor& v) {
    v.field("name", name);
    v.field("m_eLoopMode", m_eLoopMode);
    v.field("m_bPaused", m_bPaused);
}

TLAnimation::DelAnimationUpdate TLAnimation::play(float, DelOnAnimFinish _delOnFinish) {
    m_delOnFinish = std::move(_delOnFinish);
    return boundStep();
}

void TLAnimation::onAnimationFinish() {
    // The returned step is dropped because the one the animator holds is bound to this same object
    // and simply goes on.
    if (m_eLoopMode == LoopMode::Loop) play(0.0f, nullptr);
    else if (m_delOnFinish) m_delOnFinish();
}

TLAnimation::DelAnimationUpdate TLAnimation::boundStep() {
    return [this, alive = std::weak_ptr<char>(m_alive)] {
        // The token is checked before `this` is used, since the pointer dangles once the animation
        // is gone.
        if (!alive.expired()) updateAnimation();
    };
}

void SpriteAnimation::visit(FieldVisitor& v) {
    TLAnimation::visit(v);
    v.field("m_arSpriteFrames", m_arSpriteFrames);
    v.field("m_spriteRenderer", m_spriteRenderer);
}

TLAnimation::DelAnimationUpdate SpriteAnimation::play(SpriteRenderer* _spriteRenderer, float _fOffset,
                                                      DelOnAnimFinish _delOnFinish) {
    m_spriteRenderer = _spriteRenderer;
    return play(_fOffset, std::move(_delOnFinish));
}

TLAnimation::DelAnimationUpdate SpriteAnimation::play(float _fOffset, DelOnAnimFinish _delOnFinish) {
    if (!m_spriteRenderer) {
        logError("Can't play SpriteAnimation '" + name + "' because it has no SpriteRenderer!");
        return {};
    }
    if (m_arSpriteFrames.empty()) {
        logError("Can't play SpriteAnimation '" + name + "' because it has no Frames!");
        return {};
    }
    m_delOnFinish = std::move(_delOnFinish);
    float time = _fOffset;
    // startFrame changes its argument: it goes in as the whole offset and comes back as the
    // seconds into the chosen frame.
    const int index = startFrame(time);
    playFrame(index, time);
    return boundStep();
}

// Walks the offset through the frames, wrapping round; whole rounds are taken off first so a
// large offset costs no more than one round. Frames without length would make the walk endless,
// so an animation with no positive total length starts at its first frame.
int SpriteAnimation::startFrame(float& time) const {
    float total = 0.0f;
    for (const Frame& f : m_arSpriteFrames) total += f.m_fDuration;
    // Written as a negation so that a NaN total also takes this branch.
    if (!(total > 0.0f)) {
        time = 0.0f;
        return 0;
    }
    // With two frames of 0.5 s and an offset of 2.75, ceil(2.75) - 1 takes off 2 rounds and leaves
    // 0.75, which the walk turns into frame 1 at 0.25 s. An offset of exactly 2.0 leaves one full
    // round and lands at the end of the last frame.
    if (time > total) time -= (std::ceil(time / total) - 1.0f) * total;
    const int count = static_cast<int>(m_arSpriteFrames.size());
    int i = 0;
    // The guard ends the walk even if negative durations or rounding keep the time from running
    // down.
    for (int guard = 0; time > m_arSpriteFrames[i].m_fDuration && guard <= 2 * count; ++guard) {
        time -= m_arSpriteFrames[i].m_fDuration;
        i = (i + 1) % count;
    }
    return i;
}

void SpriteAnimation::playFrame(int _iFrameIndex, float m_fFrameTime) {
    m_iCurrentFrameIndex = _iFrameIndex;
    // A copy, so edits to the list reach the shown frame only when it is played again. An index
    // outside the list throws here.
    m_currentFrame = m_arSpriteFrames.at(static_cast<std::size_t>(_iFrameIndex));
    if (m_spriteRenderer) m_spriteRenderer->sprite = m_currentFrame.m_sprite;
    this->m_fFrameTime = m_fFrameTime;
}

void SpriteAnimation::stop() {
    // The time within the frame is kept, so a later resume goes on from it in frame 0.
    if (!m_arSpriteFrames.empty()) playFrame(0, m_fFrameTime);
    pause();
}

void SpriteAnimation::updateAnimation() {
    const int count = static_cast<int>(m_arSpriteFrames.size());
    // A finished animation rests on its last frame: no more time, no second finish.
    if (!m_spriteRenderer || m_iCurrentFrameIndex >= count) return;
    const float d = m_currentFrame.m_fDuration;
    if (m_fFrameTime >= d) {
        // The overshoot carries over: 0.625 s into a 0.5 s frame starts the next one at 0.125 s.
        // Pausing only stops the clock below, so a frame that has already run out still changes.
        m_fFrameTime -= d;
        ++m_iCurrentFrameIndex;
        if (m_iCurrentFrameIndex < count) playFrame(m_iCurrentFrameIndex, m_fFrameTime);
        else onAnimationFinish();
    } else if (!m_bPaused) {
        m_fFrameTime += m_spriteRenderer->world().time().dt;
    }
}

void TLAnimator::onFrame() {
    if (m_delAnimUpdate) m_delAnimUpdate();
}

void SpriteAnimator::visit(FieldVisitor& v) {
    TLAnimator::visit(v);
    v.field("m_eDefaultDirection", m_eDefaultDirection);
    v.field("m_eCurrentDirection", m_eCurrentDirection);
}

void SpriteAnimator::onCreate() {
    m_transThis = &transform();
    m_eCurrentDirection = m_eDefaultDirection;
}

SpriteRenderer* SpriteAnimator::m_spriteRendererThis() {
    if (!inv_spriteRenderer) inv_spriteRenderer = object().getComponent<SpriteRenderer>();
    return inv_spriteRenderer.get();
}

void SpriteAnimator::setDirection(Direction2D _eDirection) {
    // Mirroring is a negation, so applying the same direction twice would turn the object back.
    if (_eDirection == m_eCurrentDirection) return;
    m_eCurrentDirection = _eDirection;
    glm::vec3 scale = m_transThis->localScale();
    // Keeps the size of the scale: 2 becomes -2 and then 2 again.
    scale.x = -scale.x;
    m_transThis->setLocalScale(scale);
}

void SpriteAnimator::setSprite(Res<Picture> _sprite) {
    if (SpriteRenderer* r = m_spriteRendererThis()) r->sprite = std::move(_sprite);
}

void SpriteAnimator::playAnimation(SpriteAnimation& _anim) {
    // The renderer set on `_anim` is replaced by this object's own, even by null, and then play
    // returns an empty step.
    if (auto step = _anim.play(m_spriteRendererThis(), 0.0f, nullptr)) m_delAnimUpdate = std::move(step);
}

} // namespace yb
