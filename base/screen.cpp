// screen.cpp: the ScreenBuffer and its height.
#include <handheld/base/screen.h>

namespace handheld {

alignas(16) uint16_t ScreenBuffer[SCREEN_WIDTH * SCREEN_HEIGHT_MAX];
uint16_t screen_height = 320;

}  // namespace handheld
