// command_line_posix.cpp: the arguments are the bytes main got, UTF-8 already.
#include <handheld/base/command_line.h>

namespace handheld {

void command_line_utf8(int* argc, char*** argv) {
    (void)argc;
    (void)argv;
}

}  // namespace handheld
