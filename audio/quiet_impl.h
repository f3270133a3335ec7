// quiet_impl.h: keeping the sound libraries' complaints off the terminal while the device is probed.
//
// A machine with no sound card makes the system's sound libraries print pages of errors when SDL
// tries them one after the other; a game that simply runs silent there should say nothing. The
// error stream is pointed at nothing while audio_open probes and restored straight after.
#pragma once

namespace handheld {

// Point the error stream at nothing; returns what stderr_restore needs (-1 when nothing changed).
int stderr_mute();
// Give the error stream back after stderr_mute.
void stderr_restore(int saved);

}  // namespace handheld
