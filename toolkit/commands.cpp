#include "toolkit/commands.h"

namespace yb {

void TLCommand::trigger() {
    logLine("Trigger Not Implemented");
}

void TLCommand::trigger(float _fDelay) {
    startRoutine(triggerDelay(_fDelay));
}

Routine TLCommand::triggerDelay(float _fDelay) {
    co_await wait::seconds(_fDelay);
    trigger();
}

void CmdToggleActivity::onCreate() {
    TLCommand::onCreate();
    m_goThis = &object();
}

void CmdToggleActivity::trigger() {
    if (m_goThis) m_goThis->setActive(!m_goThis->activeInHierarchy());
}

void TriggerRelay::visit(FieldVisitor& v) {
    TLCommand::visit(v);
    v.field("m_next", m_next);
    v.field("m_bOnce", m_bOnce);
    v.field("m_bTriggered", m_bTriggered);
}

void TriggerRelay::trigger() {
    if (m_bOnce && m_bTriggered) return;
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

void DestroyObj::destroy() {
    world().destroy(object());
}

void DestroyObj::visit(FieldVisitor& v) {
    Behaviour::visit(v);
    v.op("destroy", [this] { destroy(); });
}

} // namespace yb
