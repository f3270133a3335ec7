// console_attach_impl.h: where a program's standard output goes when it has
// no console of its own.
#pragma once

namespace handheld {

// On Windows a window program started from a console writes to that console
// (an output redirected to a file or pipe is kept); elsewhere nothing changes.
void console_attach();

}  // namespace handheld
