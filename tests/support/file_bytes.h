// file_bytes.h: the whole of a file as bytes, for tests that feed the
// decoders and loaders the files a person has (the game's and the tour's
// pictures under assets/ and tour/assets/, read from the source tree the
// tests run in).
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace test_support {

// The bytes of the file at path; empty when it is missing or cannot be read.
inline std::vector<uint8_t> file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace test_support
