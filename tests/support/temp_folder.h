// temp_folder.h: a fresh folder under the system's temporary directory for
// one test, removed with everything in it when the test ends.
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

class TempFolder {
public:
    // A random name is tried until one is new: create_directory reports whether
    // this call made the folder, so two tests never share one (as mkdtemp, on every platform).
    TempFolder() {
        const std::filesystem::path base = std::filesystem::temp_directory_path();
        std::random_device seed;
        std::mt19937_64 random(seed());
        for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
            const std::string name = "engine-test-" + std::to_string(random() % 1000000000000u);
            std::error_code error;
            if (std::filesystem::create_directory(base / name, error)) path_ = (base / name).generic_string();
        }
    }
    ~TempFolder() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder itself, without a trailing '/'.
    const std::string& path() const { return path_; }
    // The path of name inside the folder.
    std::string at(const std::string& name) const { return path_ + "/" + name; }

    // Create or replace the file name with these bytes.
    void write(const std::string& name, const std::vector<uint8_t>& bytes) const {
        std::ofstream out(at(name), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // The bytes of the file name (empty when it is missing).
    std::vector<uint8_t> read(const std::string& name) const {
        std::ifstream in(at(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // The names in the folder, sorted.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& entry : std::filesystem::directory_iterator(path_)) out.push_back(entry.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }

private:
    std::string path_;
};

// count bytes that differ from one seed to the next: byte i is (seed + 7 i) mod 256.
inline std::vector<uint8_t> pattern_bytes(size_t count, uint8_t seed) {
    std::vector<uint8_t> out(count);
    for (size_t i = 0; i < count; ++i) out[i] = static_cast<uint8_t>(seed + 7 * i);
    return out;
}
