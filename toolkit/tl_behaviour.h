#pragma once
// The base of nearly every game behaviour: its own transform cached at creation and a one-shot
// delayed call on scaled game time.
#include "engine/core.h"

#include <functional>

namespace yb {

class TLBehaviour : public Behaviour {
    YB_COMPONENT(TLBehaviour)
public:
    using DelayDelegate = std::function<void()>;

    // Own transform; absent (nullptr) until the creation step has run.
    Transform* m_transThis = nullptr;
    Transform* trans() const { return m_transThis; }

    // Subclasses that replace this run it first (or fill m_transThis themselves).
    void onCreate() override;

    // Calls _del once, _fTime seconds of scaled game time from now; never within this call, and
    // never if this behaviour's sequences stop first (deactivation, destruction, stop-all).
    void delay(float _fTime, DelayDelegate _del);
    // The same sequence, not started: for callers that start or chain it themselves.
    Routine ieDelay(float _fTime, DelayDelegate _del);
};

// A behaviour that can be brought back to its start state for a new attempt.
class Resetable : public TLBehaviour {
    YB_COMPONENT(Resetable)
public:
    // The base remembers and restores nothing.
    virtual void reset() {}
};

} // namespace yb
