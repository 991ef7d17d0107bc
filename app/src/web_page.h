#pragma once
// The browser game's ties to its page (web/page.js).

namespace yb {

// main() of the browser game. Saves are copied to the browser's lasting storage after every
// commit (the page's ybSyncSaves), the round watcher's lines, with the clock, go to the console
// for the page's test to read, and a start that fails tells the page (ybStopped).
int runInPage(int argc, char** argv);

} // namespace yb
