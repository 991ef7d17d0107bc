/*
 * Turns a backend's events into per-frame state for the pointer, touches, keys and gamepads.
 * beginFrame clears the previous frame's edges and ages the touch records; the event calls then
 * change held states and add edges, which the reading calls look up. pointerSource_ records
 * whether the mouse or a touch holds the pointer; if a touch does, it is the oldest live one.
 */
#include "engine/input/input.h"

#include "engine/core/log.h"

#include <fmt/format.h>

#include <algorithm>

namespace yb {

// Sets the held state and the down edge together. Edges stay until clearEdges, so press, release
// and press again in one frame leaves down, up and held all set.
template <std::size_t N> void Input::Buttons<N>::press(std::size_t i) {
    if (i >= N || held_[i]) return;
    held_.set(i);
    down_.set(i);
}

template <std::size_t N> void Input::Buttons<N>::release(std::size_t i) {
    if (i >= N || !held_[i]) return;
    held_.reset(i);
    up_.set(i);
}

template <std::size_t N> void Input::Buttons<N>::releaseAll() {
    // Merged into the up edges, so buttons released earlier in the frame keep theirs; this must
    // come before held_ is cleared.
    up_ |= held_;
    held_.reset();
}

template <std::size_t N> void Input::Buttons<N>::clearEdges() {
    down_.reset();
    up_.reset();
}

// A lifted touch still reads Began this frame but is no longer live, so it takes no more moves or
// ups, and a new down with the same id starts a new record.
bool Input::TouchRecord::live() const {
    return !lifted && touch.phase != TouchPhase::Ended && touch.phase != TouchPhase::Cancelled;
}

Input::Input() = default;

// --- Frames -------------------------------------------------------------------------------------

void Input::beginFrame() {
    pointer_.clearEdges();
    keys_.clearEdges();
    for (auto& pad : gamepads_)
        pad.clearEdges();

    // Lifted records are not live either, but must survive to be reported as ended. They go at the
    // beginFrame after that, when `lifted` is false.
    std::erase_if(touches_, [](const TouchRecord& r) { return !r.lifted && !r.live(); });
    for (auto& r : touches_) {
        r.frameStart = r.touch.position;
        r.touch.delta = glm::vec2(0.0f);
        // Example: a touch down at (10, 10) and up at (14, 10) in one frame reads Began at (10,
        // 10), then Ended at (14, 10) with delta (4, 0) in the next.
        if (r.lifted) {
            r.lifted = false;
            r.touch.position = r.liftPosition;
            r.touch.delta = r.liftPosition - r.frameStart;
            r.touch.phase = r.liftPhase;
        } else {
            r.touch.phase = TouchPhase::Stationary;
        }
    }
}

// --- Mouse pointer ------------------------------------------------------------------------------

void Input::onPointerDown(glm::vec2 position) {
    // isDown leaves out the down edge that held() counts, so a second click within one frame is
    // still taken.
    if (anyTouchDown() || pointer_.isDown(0)) return;
    pressPointer(PointerSource::Mouse, position);
}

void Input::pressPointer(PointerSource source, glm::vec2 position) {
    pointerSource_ = source;
    pointerPosition_ = pointerDownPosition_ = position;
    pointer_.press(0);
}

void Input::onPointerMove(glm::vec2 position) {
    if (anyTouchDown()) return;
    pointerPosition_ = position;
}

void Input::onPointerUp(glm::vec2 position) {
    // Tests the source, not the touches: a mouse press begun before a touch can still be released
    // while that touch is down.
    if (pointerSource_ != PointerSource::Mouse) return;
    pointerSource_ = PointerSource::None;
    pointerPosition_ = position;
    pointer_.release(0);
}

// --- Touches ------------------------------------------------------------------------------------

Input::TouchRecord* Input::liveTouch(std::int64_t id) {
    auto it = std::find_if(touches_.begin(), touches_.end(),
                           [id](const TouchRecord& r) { return r.live() && r.touch.id == id; });
    return it == touches_.end() ? nullptr : &*it;
}

const Input::TouchRecord* Input::oldestLiveTouch() const {
    // New records go in at the back and erasing keeps the order, so the first live record is the
    // oldest.
    auto it = std::find_if(touches_.begin(), touches_.end(), [](const TouchRecord& r) { return r.live(); });
    return it == touches_.end() ? nullptr : &*it;
}

Touch Input::touch(int index) const {
    if (index < 0 || index >= touchCount()) {
        logError(fmt::format("Input::touch: index {} out of range ({} touches)", index, touchCount()));
        return Touch{};
    }
    return touches_[static_cast<std::size_t>(index)].touch;
}

void Input::onTouchDown(std::int64_t id, glm::vec2 position) {
    if (TouchRecord* existing = liveTouch(id)) {
        moveTouch(*existing, position);
        return;
    }
    // Taken before the new record is added, since that record would itself count as a touch down.
    const bool firstFinger = !anyTouchDown();
    TouchRecord record;
    record.touch = Touch{id, position, glm::vec2(0.0f), TouchPhase::Began};
    record.frameStart = position;
    touches_.push_back(record);

    if (firstFinger && pointerSource_ == PointerSource::None) pressPointer(PointerSource::Touch, position);
}

void Input::onTouchMove(std::int64_t id, glm::vec2 position) {
    if (TouchRecord* record = liveTouch(id)) moveTouch(*record, position);
}

void Input::onTouchUp(std::int64_t id, glm::vec2 position) {
    if (TouchRecord* record = liveTouch(id)) endTouch(*record, position, TouchPhase::Ended);
}

void Input::onTouchCancel(std::int64_t id) {
    if (TouchRecord* record = liveTouch(id)) endTouch(*record, record->touch.position, TouchPhase::Cancelled);
}

void Input::moveTouch(TouchRecord& record, glm::vec2 position) {
    const bool drivesPointer = pointerSource_ == PointerSource::Touch && oldestLiveTouch() == &record;
    record.touch.position = position;
    record.touch.delta = position - record.frameStart;
    // Began is kept through moves so the frame still shows the start. In later frames a touch that
    // comes back to exactly its frame start reads Stationary, with delta 0.
    if (record.touch.phase != TouchPhase::Began) {
        record.touch.phase = position == record.frameStart ? TouchPhase::Stationary : TouchPhase::Moved;
    }
    if (drivesPointer) pointerPosition_ = position;
}

void Input::endTouch(TouchRecord& record, glm::vec2 position, TouchPhase phase) {
    // Must be worked out before the record ends: afterwards oldestLiveTouch skips it, and the
    // pointer would be neither released nor handed on.
    const bool drovePointer = pointerSource_ == PointerSource::Touch && oldestLiveTouch() == &record;
    if (record.touch.phase == TouchPhase::Began) {
        record.lifted = true;
        record.liftPosition = position;
        record.liftPhase = phase;
    } else {
        record.touch.position = position;
        record.touch.delta = position - record.frameStart;
        record.touch.phase = phase;
    }
    if (drovePointer) pointerLeftTouch(position);
}

// The pointer's finger went away: another finger still down takes over (the virtual tilt levels
// out there rather than jump to that finger's distance from the first), else the pointer is released.
void Input::pointerLeftTouch(glm::vec2 position) {
    if (const TouchRecord* next = oldestLiveTouch()) {
        // The source stays Touch and no edge is set, so the next finger's moves now drive the
        // pointer.
        pointerPosition_ = pointerDownPosition_ = next->touch.position;
        return;
    }
    pointerSource_ = PointerSource::None;
    pointerPosition_ = position;
    pointer_.release(0);
}

// --- Keys ---------------------------------------------------------------------------------------

void Input::onKeyDown(Key key) {
    keys_.press(index(key));
}

void Input::onKeyUp(Key key) {
    keys_.release(index(key));
}

std::optional<Key> Input::lookUpKey(std::string_view name) const {
    std::optional<Key> key = keyFromName(name);
    // The insert reports true only for a name not seen before, which limits the log to one line
    // per name.
    if (!key && reportedKeyNames_.insert(std::string(name)).second) {
        logError(fmt::format("Unknown key name \"{}\"", name));
    }
    return key;
}

bool Input::keyDown(std::string_view name) const {
    const auto key = lookUpKey(name);
    return key && keyDown(*key);
}

bool Input::keyHeld(std::string_view name) const {
    const auto key = lookUpKey(name);
    return key && keyHeld(*key);
}

bool Input::keyUp(std::string_view name) const {
    const auto key = lookUpKey(name);
    return key && keyUp(*key);
}

// --- Gamepads -----------------------------------------------------------------------------------

const Input::Buttons<kGamepadButtonCount>* Input::gamepad(int slot) const {
    return slot >= 0 && slot < kGamepadSlots ? &gamepads_[static_cast<std::size_t>(slot)] : nullptr;
}

template <typename Query> bool Input::anyGamepad(GamepadIndex controller, Query query) const {
    if (controller == GamepadIndex::Any) {
        return std::any_of(gamepads_.begin(), gamepads_.end(), query);
    }
    // One is 1 in the enum, so One..Four map to slots 0..3; a value beyond them finds no pad and
    // reads false.
    const auto* pad = gamepad(static_cast<int>(controller) - 1);
    return pad && query(*pad);
}

bool Input::buttonDown(GamepadIndex controller, GamepadButton button) const {
    return anyGamepad(controller, [i = index(button)](const auto& pad) { return pad.down(i); });
}

bool Input::buttonHeld(GamepadIndex controller, GamepadButton button) const {
    return anyGamepad(controller, [i = index(button)](const auto& pad) { return pad.held(i); });
}

bool Input::buttonUp(GamepadIndex controller, GamepadButton button) const {
    return anyGamepad(controller, [i = index(button)](const auto& pad) { return pad.up(i); });
}

void Input::onGamepadButtonDown(int slot, GamepadButton button) {
    if (gamepad(slot)) gamepads_[static_cast<std::size_t>(slot)].press(index(button));
}

void Input::onGamepadButtonUp(int slot, GamepadButton button) {
    if (gamepad(slot)) gamepads_[static_cast<std::size_t>(slot)].release(index(button));
}

void Input::onGamepadRemoved(int slot) {
    if (!gamepad(slot)) return;
    gamepads_[static_cast<std::size_t>(slot)].releaseAll();
    // Without this the last deflection would stay stored after the controller is gone.
    sticks_[static_cast<std::size_t>(slot)] = glm::vec2(0.0f);
}

// --- Screen -------------------------------------------------------------------------------------

void Input::setScreenSize(int width, int height) {
    // One bad side rejects both: 1920 x 0 keeps the old width as well as the old height.
    if (width < 1 || height < 1) {
        logError(fmt::format("Ignoring screen size {} x {}; keeping {} x {}", width, height, screenWidth_,
                             screenHeight_));
        return;
    }
    screenWidth_ = width;
    screenHeight_ = height;
}

} // namespace yb
