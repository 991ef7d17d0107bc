#pragma once

namespace yb {
// Makes Animator known to scene files.
void registerAnimComponents();
} // namespace yb
