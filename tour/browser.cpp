// browser.cpp: listing a folder at once and decoding whatever picture each file holds, one at a time.
#include "tour/browser.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include <handheld/base/load_failure.h>
#include <handheld/image/gif.h>
#include <handheld/image/image.h>
#include <handheld/image/jpeg.h>
#include <handheld/image/png.h>
#include <handheld/render/layer.h>
#include <handheld/render/layer_load.h>
#include "tour/tour.h"

namespace tour {

using namespace handheld;

Browser browser = {0, -1, 0, false, nullptr, {}};

namespace {

constexpr uint8_t LAYER_SCRATCH = 15;  // a JPEG is decoded into a layer, then copied out
std::string folder_path;

// A JPEG as an opaque RGB565 Image: decoded into a scratch layer, copied, the layer freed.
Image* jpeg_image(const uint8_t* data, int32_t size) {
    if (!layer_load_jpeg(LAYER_SCRATCH, data, static_cast<uint32_t>(size))) return nullptr;
    const Layer& l = layers[LAYER_SCRATCH];
    const size_t pixels = static_cast<size_t>(l.width) * static_cast<size_t>(l.height);
    auto* copy = static_cast<uint16_t*>(std::malloc(pixels * 2));
    Image* image = nullptr;
    if (copy) {
        std::memcpy(copy, l.pixels, pixels * 2);
        image = image_make_keyed(copy, static_cast<uint32_t>(l.width), static_cast<uint32_t>(l.height), 1);
        if (!image) std::free(copy);
    }
    layer_free(LAYER_SCRATCH);
    return image;
}

std::string path_of(const BrowserEntry& e) { return folder_path + "/" + e.name; }

// What the file system says of the entry, nothing opened: its size, or why it is refused unread.
void entry_look(BrowserEntry& e) {
    e.kind = PICTURE_UNTRIED;
    e.refusal = REFUSAL_NONE;
    e.reason = "";
    e.width = e.height = 0;
    e.bytes = file_size_at(path_of(e).c_str());
    std::error_code error;
    if (e.bytes < 0) {
        const bool exists = std::filesystem::exists(std::filesystem::symlink_status(browser_path(path_of(e)), error));
        e.refusal = exists ? REFUSAL_NOT_A_FILE : REFUSAL_UNREADABLE;
    } else if (e.bytes > BROWSER_FILE_MAX) {
        e.refusal = REFUSAL_TOO_LARGE;
    }
    if (e.refusal != REFUSAL_NONE) e.kind = PICTURE_REFUSED;
}

// Read and decode the entry's file (looked at again, as it may have changed); the picture or null.
Image* entry_decode(BrowserEntry& e) {
    entry_look(e);
    if (e.refusal != REFUSAL_NONE) return nullptr;
    FileBuffer file{};
    Image* image = nullptr;
    if (file_read_all(&file, path_of(e).c_str()))
        image = picture_decode(file.data, file.size, &e.kind, &e.refusal);
    else
        e.kind = PICTURE_REFUSED, e.refusal = REFUSAL_UNREADABLE;
    if (e.refusal == REFUSAL_DECODER) e.reason = load_failure_reason();
    file_release(&file);
    e.width = image ? image->width : 0;
    e.height = image ? image->height : 0;
    return image;
}

// The number of names the folder holds, counted only to tell a full listing from a cut one.
bool holds_more_than(const std::string& folder, int count) {
    std::error_code error;
    int seen = 0;
    for (std::filesystem::directory_iterator it(browser_path(folder), error), end; !error && it != end; it.increment(error))
        if (++seen > count) return true;
    return false;
}

}  // namespace

std::filesystem::path browser_path(const std::string& utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

Image* picture_decode(const uint8_t* data, int32_t size, PictureKind* kind, Refusal* refusal) {
    *kind = PICTURE_REFUSED;
    *refusal = REFUSAL_NOT_A_PICTURE;
    if (!data || size <= 0) return nullptr;
    // Each loader in turn; one that refuses a file of its own format (any reason but "not a ...")
    // ends the search with the engine's reason.
    if (Image* gif = image_from_gif(data, static_cast<uint32_t>(size))) {
        *kind = PICTURE_GIF, *refusal = REFUSAL_NONE;
        return gif;
    }
    if (load_failure_reason() != LOAD_NOT_A_GIF) {
        *refusal = REFUSAL_DECODER;
        return nullptr;
    }
    if (Image* png = image_from_png(data, size)) {
        *kind = PICTURE_PNG, *refusal = REFUSAL_NONE;
        return png;
    }
    if (load_failure_reason() != LOAD_NOT_A_PNG) {
        *refusal = REFUSAL_DECODER;
        return nullptr;
    }
    if (Image* jpeg = jpeg_image(data, size)) {
        *kind = PICTURE_JPEG, *refusal = REFUSAL_NONE;
        return jpeg;
    }
    if (load_failure_reason() != LOAD_NOT_A_JPEG) *refusal = REFUSAL_DECODER;
    return nullptr;
}

int browser_open(const char* folder) {
    browser_close();
    if (!folder || !*folder) return 0;
    folder_path = folder;
    const int found = find_files((folder_path + "/*").c_str());
    for (int i = 0; i < found && i < BROWSER_MAX; ++i) {
        BrowserEntry& e = browser.entries[browser.count++];
        std::memcpy(e.name, FOUND_FILE_NAMES[i], sizeof e.name);  // zero-terminated within the entry
        entry_look(e);
    }
    browser.cut = found >= BROWSER_MAX && holds_more_than(folder_path, BROWSER_MAX);
    if (browser.count) browser_select(0);
    return browser.count;
}

int browser_step() {
    while (browser.tried < browser.count && browser.entries[browser.tried].kind != PICTURE_UNTRIED) ++browser.tried;
    if (browser.tried >= browser.count) return 0;
    image_free(entry_decode(browser.entries[browser.tried++]));
    return 1;
}

void browser_select(int index) {
    if (index < 0 || index >= browser.count) return;
    image_free(browser.shown);
    browser.selected = index;
    browser.shown = entry_decode(browser.entries[index]);
}

void browser_close() {
    image_free(browser.shown);
    browser.shown = nullptr;
    browser.count = 0;
    browser.tried = 0;
    browser.cut = false;
    browser.selected = -1;
}

}  // namespace tour
