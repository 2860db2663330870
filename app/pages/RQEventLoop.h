// The one way the program waits for what the main loop brings (a page's
// answer, a page loaded, a print job finished, the list of printers): the
// loop runs, dispatching events as usual, until the condition holds or the
// time is up.
#pragma once

#include <functional>

namespace tarvik {

// Runs the main loop until done() holds or timeoutMs have passed; true when
// done() held. done() is checked before the first iteration.
bool RunLoopUntil(const std::function<bool()>& done, int timeoutMs);

}  // namespace tarvik
