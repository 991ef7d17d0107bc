#pragma once
// Yulebox as the runner and the window see it: which components exist, where its data lives.
#include "app/runner.h"

namespace yb {

// Folders searched before the built-in data, from the environment variable YULEBOX_DATA_PATH
// (colon-separated); how tests and modders add scenes of their own.
inline constexpr const char* kDataPathVariable = "YULEBOX_DATA_PATH";

// The host (and optional ":port") of the web time endpoint that the calendar clock can be
// synchronised against, from the environment variable YULEBOX_WEB_TIME_HOST. Empty by default:
// then no synchronisation fetches anything and the clock follows the device and the stored offset.
inline constexpr const char* kWebTimeHostVariable = "YULEBOX_WEB_TIME_HOST";

GameHooks yuleboxGame();

} // namespace yb
