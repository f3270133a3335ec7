// nap_win32.cpp: the frame loop's short sleep on Windows, which has no sleep
// shorter than its timer tick: the rest of the time slice is given up.
#include <SDL/SDL.h>

#include "platform/backend_impl.h"

namespace handheld {

void frame_nap() { SDL_Delay(0); }

}  // namespace handheld
