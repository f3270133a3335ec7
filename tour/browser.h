// browser.h: the picture browser of the Pictures page, a folder listed with
// find_files and every file read with file_read_all and offered to the GIF,
// PNG and JPEG loaders in turn. A file none of them takes (empty, truncated,
// not a picture at all) is listed as refused; nothing in it is trusted.
#pragma once

#include <cstdint>

struct Image;

constexpr int BROWSER_MAX = 128;  // as many as find_files lists

enum PictureKind : uint8_t { PICTURE_REFUSED, PICTURE_GIF, PICTURE_PNG, PICTURE_JPEG };

struct BrowserEntry {
    char name[32];        // the file's name, cut to fit the list
    PictureKind kind;
    uint32_t width, height;
};

struct Browser {
    int count;            // entries listed
    int selected;         // the entry shown, -1 with none
    Image* shown;         // the selected entry's picture, or null when refused
    BrowserEntry entries[BROWSER_MAX];
};

extern Browser browser;

// List the folder and try every file; entry 0 selected. 0 when the folder lists nothing.
int browser_open(const char* folder);
// Show entry `index` (decoded again, the previous picture released).
void browser_select(int index);
// Release the picture shown and forget the list.
void browser_close();
// Decode a picture file's bytes: the Image, or null with kind PICTURE_REFUSED.
Image* picture_decode(const uint8_t* data, int32_t size, PictureKind* kind);
