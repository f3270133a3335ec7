// browser.cpp: listing a folder and decoding whatever picture each file holds.
#include "tour/browser.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "image/file.h"
#include "image/gif.h"
#include "image/image.h"
#include "image/jpeg.h"
#include "image/png.h"
#include "render/layer.h"
#include "tour/tour.h"

Browser browser;

namespace {

constexpr uint8_t LAYER_SCRATCH = 15;  // a JPEG is decoded into a layer, then copied out
std::string folder_path;
std::string full_names[BROWSER_MAX];  // the entries' names uncut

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

// The picture in the folder's file `name`; null when it cannot be read or decoded.
Image* decode_file(const char* name, PictureKind* kind) {
    *kind = PICTURE_REFUSED;
    FileBuffer file{};
    Image* image = nullptr;
    if (file_read_all(&file, (folder_path + "/" + name).c_str())) image = picture_decode(file.data, file.size, kind);
    file_release(&file);
    return image;
}

}  // namespace

Image* picture_decode(const uint8_t* data, int32_t size, PictureKind* kind) {
    *kind = PICTURE_REFUSED;
    if (!data || size <= 0) return nullptr;
    if (Image* gif = image_from_gif(data, static_cast<uint32_t>(size))) {
        *kind = PICTURE_GIF;
        return gif;
    }
    if (Image* png = image_from_png(data, size)) {
        *kind = PICTURE_PNG;
        return png;
    }
    if (Image* jpeg = jpeg_image(data, size)) {
        *kind = PICTURE_JPEG;
        return jpeg;
    }
    return nullptr;
}

int browser_open(const char* folder) {
    browser_close();
    folder_path = folder;
    const int found = find_files((folder_path + "/*").c_str());
    for (int i = 0; i < found && i < BROWSER_MAX; ++i) {
        BrowserEntry& e = browser.entries[browser.count++];
        full_names[i] = FOUND_FILE_NAMES[i];
        std::snprintf(e.name, sizeof e.name, "%s", FOUND_FILE_NAMES[i]);
        Image* image = decode_file(full_names[i].c_str(), &e.kind);
        e.width = image ? image->width : 0;
        e.height = image ? image->height : 0;
        image_free(image);
    }
    if (browser.count) browser_select(0);
    return browser.count;
}

void browser_select(int index) {
    if (index < 0 || index >= browser.count) return;
    image_free(browser.shown);
    browser.shown = nullptr;
    browser.selected = index;
    PictureKind kind = PICTURE_REFUSED;
    browser.shown = decode_file(full_names[index].c_str(), &kind);
}

void browser_close() {
    image_free(browser.shown);
    browser.shown = nullptr;
    browser.count = 0;
    browser.selected = -1;
}
