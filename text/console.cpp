// console.cpp: formatted print into the character console.
#include "text/console.h"

void console_print(int, int, const char*, ...) {}
