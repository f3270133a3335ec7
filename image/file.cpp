// file.cpp: whole-file reads in 1024-byte pieces and the sorted name listing.
#include <handheld/image/file.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <handheld/base/load_failure.h>
#include <handheld/base/regular_file.h>
#include "image/backend_impl.h"
#include "image/file_impl.h"

namespace handheld {

char FOUND_FILE_NAMES[FOUND_FILE_COUNT][FOUND_FILE_NAME_SIZE];

namespace {

// Read size bytes as full pieces of FILE_PIECE_SIZE and one final piece of
// FILE_PIECE_SIZE bytes or fewer; false when any piece comes up short. The
// full pieces go in one call counting whole pieces, so the library reads them
// straight into the block instead of through the stream's small buffer.
bool read_pieces(std::FILE* stream, uint8_t* data, int32_t size) {
    const size_t full = size > 0 ? static_cast<size_t>((size - 1) / FILE_PIECE_SIZE) : 0;
    if (full > 0 && std::fread(data, FILE_PIECE_SIZE, full, stream) != full) return false;
    const size_t last = static_cast<size_t>(size) - full * FILE_PIECE_SIZE;
    return std::fread(data + full * FILE_PIECE_SIZE, 1, last, stream) == last;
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

// Open (regular files only), size, allocate and read the whole file.
int file_read_all(FileBuffer* buffer, const char* path) {
    load_failure_clear();
    buffer->file = regular_file_open(path);
    if (buffer->file == nullptr) {
        load_failure_set(LOAD_UNREADABLE);  // missing, not a regular file, or not ours to read
        return 0;
    }
    const int32_t size = file_size(buffer->file);
    if (size < 0) {
        load_failure_set(LOAD_TOO_LARGE);
        return 0;
    }
    buffer->size = size;
    buffer->data = static_cast<uint8_t*>(std::malloc(size > 0 ? static_cast<size_t>(size) : 1));
    if (buffer->data == nullptr) {
        load_failure_set(LOAD_NO_MEMORY);
        return 0;
    }
    if (read_pieces(buffer->file, buffer->data, size)) return 1;
    load_failure_set(LOAD_TRUNCATED);
    return 0;
}

int64_t file_size_at(const char* path) { return regular_file_size(path); }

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

}  // namespace handheld
