// picture_file.cpp: picture files told by their signature and read whole.
#include <handheld/image/picture_file.h>

#include <cstdlib>
#include <cstring>

#include <handheld/base/load_failure.h>
#include <handheld/image/gif.h>
#include <handheld/image/image.h>
#include <handheld/image/jpeg.h>
#include <handheld/image/png.h>

namespace handheld {

namespace {

// Recognises a picture by its leading bytes and hands the whole file to the matching decoder.
// image_load has picture_file_read check the size, fill a FileBuffer and return a kind, which
// selects the decoder. The failure reason travels separately, in the load_failure state cleared at
// the start of each read.
constexpr uint8_t PNG_SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// The length test comes first, so memcmp never reads past a short file: the five bytes "GIF87"
// simply do not match.
bool starts_with(const uint8_t* data, uint32_t size, const void* prefix, uint32_t length) {
    return size >= length && std::memcmp(data, prefix, length) == 0;
}

// An opaque RGB565 Image over a JPEG's decoded pixels; null on failure.
Image* image_from_jpeg_bytes(const uint8_t* data, uint32_t size) {
    int16_t width = 0, height = 0;
    uint16_t* pixels = jpeg_decode_whole(data, size, &width, &height);
    if (pixels == nullptr) return nullptr;
    Image* image = image_make_keyed(pixels, static_cast<uint32_t>(width), static_cast<uint32_t>(height), 1);
    // A refused block still belongs to this function.
    if (image == nullptr) std::free(pixels);
    return image;
}

}  // namespace

int picture_kind(const uint8_t* data, uint32_t size) {
    if (data == nullptr) return PICTURE_UNKNOWN;
    if (starts_with(data, size, "GIF87a", 6) || starts_with(data, size, "GIF89a", 6)) return PICTURE_GIF;
    if (starts_with(data, size, PNG_SIGNATURE, sizeof PNG_SIGNATURE)) return PICTURE_PNG;
    if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return PICTURE_JPEG;
    return PICTURE_UNKNOWN;
}

int picture_file_read(FileBuffer* buffer, const char* path) {
    load_failure_clear();
    // A null path becomes -1 and fails like an unreadable file.
    const int64_t size = path != nullptr ? file_size_at(path) : -1;
    if (size < 0) {
        load_failure_set(LOAD_UNREADABLE);
        return PICTURE_UNKNOWN;
    }
    // Exactly 67108864 bytes still passes; one more is refused before any read.
    if (size > PICTURE_FILE_MAX) {
        load_failure_set(LOAD_TOO_LARGE);
        return PICTURE_UNKNOWN;
    }
    if (!file_read_all(buffer, path)) {
        // Keeps a more specific reason if the read already recorded one.
        if (*load_failure_reason() == '\0') load_failure_set(LOAD_UNREADABLE);
        return PICTURE_UNKNOWN;
    }
    const int kind = picture_kind(buffer->data, static_cast<uint32_t>(buffer->size));
    // The buffer stays filled here, so the caller must still release it.
    if (kind == PICTURE_UNKNOWN) load_failure_set(LOAD_NOT_A_PICTURE);
    return kind;
}

Image* image_load(const char* path) {
    // Zeroed because an early failure leaves it unfilled, yet its size is read and it is released
    // below.
    FileBuffer file{};
    const int kind = picture_file_read(&file, path);
    Image* image = nullptr;
    const auto size = static_cast<uint32_t>(file.size);
    if (kind == PICTURE_GIF) image = image_from_gif(file.data, size);
    if (kind == PICTURE_PNG) image = image_from_png(file.data, file.size);
    if (kind == PICTURE_JPEG) image = image_from_jpeg_bytes(file.data, size);
    file_release(&file);
    return image;
}

}  // namespace handheld
