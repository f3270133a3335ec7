// nap_web.cpp: the frame loop's short sleep in the browser: none. Any sleep
// there returns to the page, whose timers wake it several milliseconds later,
// so the last millisecond before a deadline is polled as it comes.
#include "platform/backend_impl.h"

namespace handheld {

void frame_nap() {}

}  // namespace handheld
