// file_impl.h: the storing step of find_files, apart from the directory search.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace handheld {

// Sort names bytewise and copy the first FOUND_FILE_COUNT that fit an entry into
// FOUND_FILE_NAMES; the number stored (0 leaves the table untouched).
uint16_t found_names_store(std::vector<std::string>& names);

}  // namespace handheld
