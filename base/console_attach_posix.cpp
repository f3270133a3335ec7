// console_attach_posix.cpp: a program here always has its standard streams.
#include "base/backend_impl.h"

namespace handheld {

void console_attach() {}

}  // namespace handheld
