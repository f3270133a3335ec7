// quiet_win32.cpp: Windows' sound drivers print nothing while probed; nothing to silence.
#include "audio/quiet_impl.h"

namespace handheld {

int stderr_mute() { return -1; }
void stderr_restore(int) {}

}  // namespace handheld
