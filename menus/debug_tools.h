#pragma once
// Development screens placed in scenes by hand: a grid of scene buttons, a dump of the stored
// best scores, and a label showing the synchronised clock on a tap.
#include "engine/core/component.h"
#include "engine/services/debug_gui.h"
#include "engine/ui/label.h"

#include <string>

namespace yb {

// A grid of buttons in the immediate-mode GUI, one per build scene but the current one. Every
// button leads to the start menu, whatever its label.
class DebugSceneMenu : public Behaviour, public GuiDrawer {
    YB_COMPONENT(DebugSceneMenu)
public:
    int m_iMaxX = 2;  // most columns
    int m_iMaxY = 13; // most rows

    void visit(FieldVisitor& v) override;
    // Sets the time scale to 1 and joins the GUI pass.
    void onCreate() override;
    void onGui(DebugGui& gui) override;
};

// Logs every game's stored best at creation: the key's name followed by the score ("Tetris120").
class DebugSaves : public Behaviour {
    YB_COMPONENT(DebugSaves)
public:
    void onCreate() override;
};

// The synchronised clock as "<short date> <hh:mm:ss.fffffff>"; `german` picks the date form.
std::string strDebugDateTime(double unixSeconds, bool german);

// Shows the synchronised clock in m_label when the primary pointer goes down.
class DateTimeDebug : public Behaviour {
    YB_COMPONENT(DateTimeDebug)
public:
    Ref<UiLabel> m_label;

    void visit(FieldVisitor& v) override;
    void onFrame() override;
    Routine display();
};

} // namespace yb
