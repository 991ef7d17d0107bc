#pragma once
// Yulebox as the runner and the window see it: which components exist, where its data lives.
#include "app/runner.h"

namespace yb {

// Folders searched before the built-in data, from the environment variable YULEBOX_DATA_PATH
// (colon-separated); how tests and modders add scenes of their own.
inline constexpr const char* kDataPathVariable = "YULEBOX_DATA_PATH";

GameHooks yuleboxGame();

} // namespace yb
