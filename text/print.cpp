// print.cpp: console_print over its variable arguments.
#include <cstdarg>

#include <handheld/text/console.h>
#include "text/print_impl.h"

namespace handheld {

namespace {

// The call's variable arguments, read in order as the directives ask.
struct VarArgs {
    va_list list;
    int32_t next_int() { return va_arg(list, int32_t); }
    uint32_t next_uint() { return va_arg(list, uint32_t); }
    const char* next_string() { return va_arg(list, const char*); }
    double next_double() { return va_arg(list, double); }
};

}  // namespace

// ---------------------------------------------------------------------------
// Printing
// ---------------------------------------------------------------------------

void console_print(uint16_t x, uint16_t y, const char* format, ...) {
    if (console_layer == NO_CONSOLE || format == nullptr) return;
    VarArgs args;
    va_start(args.list, format);
    print_detail::print_walk(x, y, format, args);
    va_end(args.list);
}

}  // namespace handheld
