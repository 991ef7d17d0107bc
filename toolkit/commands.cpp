/*
 * Carries out the actions behind triggers. Input behaviours poll each frame and call trigger() on
 * a command, which acts at once or, as a relay, hands the call to the next command. The destroying
 * behaviours stand apart from this chain and react to physics or to a named operation.
 */
#include "toolkit/commands.h"

#include "toolkit/game_state.h"
#include "toolkit/touch_ray.h"

namespace yb {

void TLCommand::trigger() {
    logLine("Trigger Not Implemented");
}

void TLCommand::trigger(float _fDelay) {
    startRoutine(triggerDelay(_fDelay));
}

// The virtual trigger() is called after the wait, so the command acts on the state it finds then.
Routine TLCommand::triggerDelay(float _fDelay) {
    co_await wait::seconds(_fDelay);
    trigger();
}

void CmdToggleActivity::onCreate() {
    TLCommand::onCreate();
    m_goThis = &object();
}

void CmdToggleActivity::trigger() {
    // Under an inactive parent the effective activity is false, so this sets the own flag to true
    // and the object stays hidden until the parent is active.
    if (m_goThis) m_goThis->setActive(!m_goThis->activeInHierarchy());
}

void CmdToggleKinematic::visit(FieldVisitor& v) {
    TLCommand::visit(v);
    v.field("m_rigidTarget", m_rigidTarget);
}

void CmdToggleKinematic::trigger() {
    if (!m_rigidTarget) return;
    const bool wasKinematic = m_rigidTarget->isKinematic();
    m_rigidTarget->setKinematic(!wasKinematic);
    if (wasKinematic) m_rigidTarget->wakeUp();
}

void TriggerRelay::visit(FieldVisitor& v) {
    TLCommand::visit(v);
    v.field("m_next", m_next);
    v.field("m_bOnce", m_bOnce);
    v.field("m_bTriggered", m_bTriggered);
}

void TriggerRelay::trigger() {
    // m_bTriggered is also a visited field, so a relay loaded with both flags set never passes
    // anything on.
    if (m_bOnce && m_bTriggered) return;
    // Set before the call goes on, so a once-only relay in a chain that leads back to itself stops
    // there.
    m_bTriggered = true;
    if (m_next) m_next->trigger();
}

void GamePadButtonCommand::visit(FieldVisitor& v) {
    Behaviour::visit(v);
    v.field("m_button", m_button);
    v.field("m_index", m_index);
    v.field("m_command", m_command);
}

void GamePadButtonCommand::onFrame() {
    if (m_command && world().service<Input>().buttonDown(m_index, m_button)) m_command->trigger();
}

void TriggerOnTouch::visit(FieldVisitor& v) {
    TLBehaviour::visit(v);
    v.field("m_cam", m_cam);
    v.field("m_layerMask", m_layerMask);
}

void TriggerOnTouch::onFrame() {
    if (Collider* hit = colliderUnderPress(world(), m_cam.get(), m_layerMask))
        if (auto* command = hit->object().getComponent<TLCommand>()) command->trigger();
}

void DestroyObj::destroy() {
    world().destroy(object());
}

void DestroyObj::visit(FieldVisitor& v) {
    Behaviour::visit(v);
    v.op("destroy", [this] { destroy(); });
}

void DestroyTrigger::onTriggerEnter(Collider& _other) {
    world().destroy(_other.object());
}

void DestroyOnTrigger::onTriggerEnter(Collider&) {
    world().destroy(object());
}

} // namespace yb
