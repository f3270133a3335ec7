// frame_rate.cpp: the measured frame rate.
#include <handheld/base/frame_rate.h>

namespace handheld {

uint32_t measured_fps = 40;

}  // namespace handheld
