#pragma once
namespace yb {
// Makes the game mode framework's component types known to scene files. Call once at start-up.
void registerGameModeComponents();
} // namespace yb
