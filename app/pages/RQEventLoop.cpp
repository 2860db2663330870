#include "RQEventLoop.h"

#include <glib.h>

namespace tarvik {

bool RunLoopUntil(const std::function<bool()>& done, int timeoutMs) {
    bool timedOut = false;
    // The timer wakes the blocking iteration when the time is up.
    const guint timer = g_timeout_add(
        static_cast<guint>(timeoutMs > 0 ? timeoutMs : 0),
        [](gpointer flag) -> gboolean {
            *static_cast<bool*>(flag) = true;
            return G_SOURCE_REMOVE;
        },
        &timedOut);
    bool held;
    while (!(held = done()) && !timedOut) g_main_context_iteration(nullptr, TRUE);
    if (!timedOut) g_source_remove(timer);
    return held;
}

}  // namespace tarvik
