// browser.h: the picture browser of the Pictures page, a folder listed with
// find_files and its files offered to the GIF, PNG and JPEG loaders in turn.
//
// browser_open only lists: the names and what the file system says of each
// (a folder, a pipe or a device is "not a file"; a file larger than
// BROWSER_FILE_MAX is "too large"), nothing is opened or read, so the list
// shows at once whatever the folder holds. browser_step then tries one file
// not yet tried per call (the page calls it once a frame), and the entry
// selected is tried at once; a file is read whole with file_read_all only once
// its size is known to be below the limit. A file none of the loaders takes
// is listed as refused with the reason; nothing in it is trusted.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include <handheld/image/file.h>

namespace handheld { struct Image; }

namespace tour {

using namespace handheld;

constexpr int BROWSER_MAX = FOUND_FILE_COUNT;  // as many as find_files lists
// The largest file the browser reads. No loader decodes a picture of more
// than IMAGE_MAX_PIXELS (16 Mi) pixels; stored without any compression, as
// 8-bit RGBA rows, such a picture takes 64 MiB, and 1 MiB more leaves room for
// chunks and trailing bytes. A larger file cannot be a picture the engine shows.
constexpr int64_t BROWSER_FILE_MAX = 65 * 1024 * 1024;

enum PictureKind : uint8_t { PICTURE_REFUSED, PICTURE_GIF, PICTURE_PNG, PICTURE_JPEG, PICTURE_UNTRIED };

// Why an entry was refused (REFUSAL_NONE for a picture or an entry not yet tried).
enum Refusal : uint8_t {
    REFUSAL_NONE,
    REFUSAL_NOT_A_PICTURE,   // read, but no loader takes it
    REFUSAL_TOO_LARGE,       // larger than BROWSER_FILE_MAX: never read
    REFUSAL_DECODER,         // a loader took it for its format and refused it: `reason` says why
    REFUSAL_NOT_A_FILE,      // a folder, a pipe, a device
    REFUSAL_UNREADABLE,      // a file that could not be opened or read
};

struct BrowserEntry {
    char name[FOUND_FILE_NAME_SIZE];  // the file's name, whole
    PictureKind kind;
    Refusal refusal;
    const char* reason;               // REFUSAL_DECODER: the engine's load_failure_reason, else ""
    int64_t bytes;                    // the file's size; -1 for what is not a file
    uint32_t width, height;           // a picture's size once tried
};

struct Browser {
    int count;            // entries listed
    int selected;         // the entry shown, -1 with none
    int tried;            // entries tried so far (browser_step moves on from the first untried)
    bool cut;             // the folder holds more than BROWSER_MAX names: only the first are listed
    Image* shown;         // the selected entry's picture, or null when refused
    BrowserEntry entries[BROWSER_MAX];
};

extern Browser browser;

// List the folder (nothing read); entry 0 selected and tried. 0 when the folder lists nothing.
int browser_open(const char* folder);
// Try the next untried entry, if any: 1 when one was tried, 0 when all are.
int browser_step();
// Show entry `index` (tried again, the previous picture released).
void browser_select(int index);
// Release the picture shown and forget the list.
void browser_close();
// Decode a picture file's bytes: the Image, or null with kind PICTURE_REFUSED and the refusal
// (for REFUSAL_DECODER, load_failure_reason() says why).
Image* picture_decode(const uint8_t* data, int32_t size, PictureKind* kind, Refusal* refusal);
// A path the engine names (UTF-8, as every path it takes) for the standard
// library's file system calls, which read a plain string in the system's
// code page on Windows.
std::filesystem::path browser_path(const std::string& utf8);

}  // namespace tour
