/*
 * Caches the behaviour's transform at creation and offers a delayed call, run as a routine that
 * skips an empty delegate.
 */
#include "toolkit/tl_behaviour.h"

namespace yb {

void TLBehaviour::onCreate() {
    m_transThis = &transform();
}

void TLBehaviour::delay(float _fTime, DelayDelegate _del) {
    startRoutine(ieDelay(_fTime, std::move(_del)));
}

Routine TLBehaviour::ieDelay(float _fTime, DelayDelegate _del) {
    co_await wait::seconds(_fTime);
    if (_del) _del();
}

} // namespace yb
