// console.h: formatted print into the character console.
//
// The console is a tile-map layer of character tiles; while none has been set
// up, console_print does nothing.
#pragma once

// Print formatted text at console cell (column, row); nothing while no console exists.
void console_print(int column, int row, const char* format, ...);
