// frame_rate.cpp: the measured frame rate.
#include "base/frame_rate.h"

uint32_t measured_fps = 40;
