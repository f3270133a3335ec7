// file_bench.cpp: a 1 MiB file read whole through file_read_all against one
// fread into a block, and a 4 KiB save with and without syncing to the device.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <handheld/image/file.h>
#include <handheld/save/save.h>
#include "tests/support/temp_folder.h"

using namespace handheld;

namespace {

constexpr size_t READ_SIZE = 1 << 20;
constexpr int32_t SAVE_SIZE = 4096;

// One folder for the whole run holding the 1 MiB file.
const TempFolder& bench_folder() {
    static const TempFolder folder;
    static const bool written = (folder.write("data.bin", pattern_bytes(READ_SIZE, 5)), true);
    (void)written;
    return folder;
}

void BM_FileReadAll(benchmark::State& state) {
    const std::string path = bench_folder().at("data.bin");
    for (auto _ : state) {
        FileBuffer buffer{};
        if (file_read_all(&buffer, path.c_str()) == 0) {
            state.SkipWithError("file_read_all failed");
            break;
        }
        benchmark::DoNotOptimize(buffer.data);
        file_release(&buffer);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(READ_SIZE));
}
BENCHMARK(BM_FileReadAll);

// The peer: open, size, one fread of the whole file into a fresh block, close.
void BM_FreadWhole(benchmark::State& state) {
    const std::string path = bench_folder().at("data.bin");
    for (auto _ : state) {
        std::FILE* f = std::fopen(path.c_str(), "rb");
        std::fseek(f, 0, SEEK_END);
        const long size = std::ftell(f);
        std::fseek(f, 0, SEEK_SET);
        auto* data = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(size)));
        const size_t got = std::fread(data, 1, static_cast<size_t>(size), f);
        benchmark::DoNotOptimize(got);
        benchmark::DoNotOptimize(data);
        std::free(data);
        std::fclose(f);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(READ_SIZE));
}
BENCHMARK(BM_FreadWhole);

int no_sync(std::FILE*) { return 0; }
int no_folder_sync(const char*) { return 0; }

// A 4 KiB block through the temporary file and rename; argument 1 syncs the file and folder, 0 skips both.
void BM_SaveWrite(benchmark::State& state) {
    const TempFolder folder;
    const std::string prefix = folder.path() + "/";
    auto block = pattern_bytes(SAVE_SIZE, 6);
    save_prefix = prefix.c_str();
    save_open("bench", block.data(), SAVE_SIZE);
    save_seams_reset();
    if (state.range(0) == 0) {
        save_seams.sync = no_sync;
        save_seams.sync_folder = no_folder_sync;
    }
    for (auto _ : state) {
        if (save_write() == 0) {
            state.SkipWithError("save_write failed");
            break;
        }
    }
    save_seams_reset();
    save_slot = SaveSlot{};
    save_prefix = "";
    state.SetBytesProcessed(state.iterations() * SAVE_SIZE);
}
BENCHMARK(BM_SaveWrite)->ArgName("sync")->Arg(1)->Arg(0)->UseRealTime();

}  // namespace
