#pragma once
// Yulebox as the runner and the window see it: which components exist, where its data lives.
#include "app/runner.h"

namespace yb {

GameHooks yuleboxGame();

} // namespace yb
