// capture.cpp: screenshots and recordings into the program's save folder,
// taken by F12 and F9 from the frame loop's shown-frame hook.
//
// It sits in save/ because it writes into the save folder, whose place save/
// owns; the keys come from the frame loop below it (platform/), which calls
// back through frame_shown_hook, and the encoders from image/.
#include <handheld/save/capture.h>

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>

#include <handheld/base/regular_file.h>
#include <handheld/base/screen.h>
#include <handheld/image/gif_write.h>
#include <handheld/image/png_write.h>
#include <handheld/platform/event.h>
#include <handheld/platform/frame.h>
#include <handheld/platform/input.h>
#include "save/backend_impl.h"

namespace handheld {

uint8_t capture_screenshot_key = 1;
uint8_t capture_record_key = 1;
const char* capture_last_file = "";

namespace {

std::string program_name;  // empty while the keys are off
std::string last_file;
std::string recording_file;
GifWriter recording;
uint64_t recorded_ms = 0;  // frame time recorded so far, for the hundredths of the next frame

// <folder><program>-<date>-<time>-<n><extension>, the first n whose name is free;
// "" when the folder cannot be made.
std::string free_name(const char* extension) {
    const std::string folder = save_folder_for(program_name.c_str());
    if (!folder.empty() && !save_folder_make(folder)) return "";
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    for (int n = 1;; ++n) {
        const std::string name = folder + program_name + "-" + stamp + "-" + std::to_string(n) + extension;
        if (regular_file_size(name.c_str()) < 0) return name;
    }
}

void written(const std::string& path) {
    last_file = path;
    capture_last_file = last_file.c_str();
    save_fs_offer(path.c_str());
}

// Hundredths of a second for the next frame: the running total of frame
// periods rounded down, less what earlier frames were given (2, 3, 2, 3 at 25 ms).
uint16_t next_delay() {
    const uint64_t before = recorded_ms / 10;
    recorded_ms += frame_period;
    const uint64_t after = recorded_ms / 10;
    return static_cast<uint16_t>(after - before > 65535 ? 65535 : after - before);
}

bool record_frame() {
    if (!gif_writer_add(recording, ScreenBuffer, next_delay())) {
        gif_writer_close(recording);
        std::remove(recording_file.c_str());
        recording_file.clear();
        return false;
    }
    if (recording.frames >= CAPTURE_MAX_FRAMES || recording.bytes >= CAPTURE_MAX_BYTES) capture_record_stop();
    return true;
}

void on_frame_shown() {
    if (program_name.empty()) return;
    if (capture_screenshot_key && keyboard_pressed(KEY_F12)) capture_screenshot();
    const bool toggle = capture_record_key && keyboard_pressed(KEY_F9);
    if (toggle && capture_recording()) {
        capture_record_stop();
        return;
    }
    if (toggle) {
        capture_record_start();
        return;
    }
    if (capture_recording()) record_frame();
}

}  // namespace

bool capture_keys_start(const char* program) {
    if (program == nullptr || *program == '\0' || std::string(program) == "." || std::string(program) == ".." ||
        std::string(program).find_first_of("/\\") != std::string::npos)
        return false;
    program_name = program;
    frame_shown_hook = on_frame_shown;
    return true;
}

bool capture_screenshot() {
    if (program_name.empty()) return false;
    const std::string path = free_name(".png");
    if (path.empty() || !screen_save_png(path.c_str())) return false;
    written(path);
    return true;
}

bool capture_record_start() {
    if (program_name.empty() || capture_recording()) return false;
    const std::string path = free_name(".gif");
    if (path.empty() || !gif_writer_open(recording, path.c_str(), SCREEN_WIDTH, screen_height)) return false;
    recording_file = path;
    recorded_ms = 0;
    return record_frame();
}

bool capture_record_stop() {
    if (!capture_recording()) return false;
    const bool ok = gif_writer_close(recording);
    const std::string path = recording_file;
    recording_file.clear();
    if (!ok) {
        std::remove(path.c_str());
        return false;
    }
    written(path);
    return true;
}

bool capture_recording() { return !recording_file.empty(); }

void capture_reset() {
    if (capture_recording()) capture_record_stop();
    if (frame_shown_hook == on_frame_shown) frame_shown_hook = nullptr;
    program_name.clear();
    last_file.clear();
    capture_last_file = "";
    capture_screenshot_key = capture_record_key = 1;
}

}  // namespace handheld
