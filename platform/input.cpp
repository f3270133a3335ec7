// input.cpp: per-frame input state.
// (Placeholder bodies until the input subsystem lands.)
#include "platform/input.h"

RawInput raw_input = {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, CODE_NONE}, 0, 0, 0, 0};
InputState input = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, {}, {}, {}};

void input_reset() {}
void input_update() {}
