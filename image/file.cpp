// file.cpp: whole-file reads in 1024-byte pieces and the sorted name listing.
#include "image/file.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "image/file_impl.h"
#include "platform/dir_search.h"

char FOUND_FILE_NAMES[FOUND_FILE_COUNT][FOUND_FILE_NAME_SIZE];

namespace {

// A larger stream buffer than the default: the 1024-byte pieces are then
// served from memory with one system read per 64 KiB.
constexpr size_t STREAM_BUFFER_SIZE = 64 * 1024;

// Read size bytes in full pieces and one final piece; false as soon as a piece comes up short.
bool read_pieces(std::FILE* stream, uint8_t* data, int32_t size) {
    int32_t done = 0;
    while (size - done > FILE_PIECE_SIZE) {
        if (std::fread(data + done, 1, FILE_PIECE_SIZE, stream) != static_cast<size_t>(FILE_PIECE_SIZE))
            return false;
        done += FILE_PIECE_SIZE;
    }
    const size_t last = static_cast<size_t>(size - done);
    return std::fread(data + done, 1, last, stream) == last;
}

// Collects the names dir_search reports.
void collect_name(const char* name, void* user) { static_cast<std::vector<std::string>*>(user)->emplace_back(name); }

}  // namespace

// The stream's length, found by seeking to its end.
int32_t file_size(std::FILE* stream) {
    if (std::fseek(stream, 0, SEEK_END) != 0) return -1;
    const long end = std::ftell(stream);
    if (std::fseek(stream, 0, SEEK_SET) != 0) return -1;
    if (end < 0 || end > INT32_MAX) return -1;
    return static_cast<int32_t>(end);
}

// Open, size, allocate and read the whole file.
int file_read_all(FileBuffer* buffer, const char* path) {
    buffer->file = std::fopen(path, "rb");
    if (buffer->file == nullptr) return 0;
    std::setvbuf(buffer->file, nullptr, _IOFBF, STREAM_BUFFER_SIZE);
    const int32_t size = file_size(buffer->file);
    if (size < 0) return 0;
    buffer->size = size;
    buffer->data = static_cast<uint8_t*>(std::malloc(size > 0 ? static_cast<size_t>(size) : 1));
    if (buffer->data == nullptr) return 0;
    return read_pieces(buffer->file, buffer->data, size) ? 1 : 0;
}

// Close the stream and free the block.
void file_release(FileBuffer* buffer) {
    if (buffer->file != nullptr) std::fclose(buffer->file);
    std::free(buffer->data);
    buffer->file = nullptr;
    buffer->data = nullptr;
    buffer->size = 0;
}

// Sort, skip the names too long for an entry, store the first FOUND_FILE_COUNT.
uint16_t found_names_store(std::vector<std::string>& names) {
    std::sort(names.begin(), names.end());  // std::string compares bytes as unsigned char
    uint16_t stored = 0;
    for (const std::string& name : names) {
        if (stored == FOUND_FILE_COUNT) break;
        if (name.size() >= static_cast<size_t>(FOUND_FILE_NAME_SIZE)) continue;
        std::memcpy(FOUND_FILE_NAMES[stored], name.c_str(), name.size() + 1);
        ++stored;
    }
    return stored;
}

// Search the pattern's directory and store the matching names.
uint16_t find_files(const char* pattern) {
    std::vector<std::string> names;
    if (dir_search(pattern, collect_name, &names) == 0) return 0;
    return found_names_store(names);
}
