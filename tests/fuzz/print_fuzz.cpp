// print_fuzz.cpp: console_print itself over arbitrary formats and arguments.
//
// Byte 0 picks the console's tile size (1-16, so the grid may claim more
// cells than the console holds), bytes 1-4 the start column and row; the
// rest is split at the first 0 byte into the format (copied into a block of
// exactly its size, so reading past its end is caught) and the bytes the
// arguments are drawn from. A first walk over the format records the kind of
// each argument its directives take (the kinds do not depend on the values),
// then console_print is called with that many arguments of those kinds, at
// most MAX_ARGS (formats that take more are skipped). No cell outside the
// console's grid may change.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <handheld/render/layer.h>
#include <handheld/text/console.h>
#include "text/print_impl.h"

using namespace handheld;

namespace {

// Arguments drawn from the fuzzer's bytes; strings are 0-terminated copies.
struct FuzzArgs {
    const uint8_t* data;
    size_t size;
    size_t pos = 0;
    std::vector<std::vector<char>> strings;

    uint64_t take(int bytes) {
        uint64_t v = 0;
        for (int i = 0; i < bytes; ++i) v = v << 8 | (pos < size ? data[pos++] : 0);
        return v;
    }
    int32_t next_int() { return static_cast<int32_t>(take(4)); }
    uint32_t next_uint() { return static_cast<uint32_t>(take(4)); }
    double next_double() {
        const uint64_t bits = take(8);
        double v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    const char* next_string() {
        const size_t n = take(1);
        if (n == 0) return nullptr;
        std::vector<char>& s = strings.emplace_back();
        for (size_t i = 0; i + 1 < n && pos < size; ++i) s.push_back(static_cast<char>(data[pos++]));
        s.push_back(0);
        return s.data();
    }
};

// The kinds of argument a directive takes, as a call passes them.
enum Kind : uint8_t { KIND_INT, KIND_STRING, KIND_DOUBLE };
constexpr int MAX_ARGS = 6;

// An argument source that records what the walk asks for and gives nothing.
struct Recorder {
    Kind kinds[MAX_ARGS];
    int count = 0;
    void note(Kind k) {
        if (count < MAX_ARGS) kinds[count] = k;
        ++count;
    }
    int32_t next_int() { return note(KIND_INT), 0; }
    uint32_t next_uint() { return note(KIND_INT), 0; }
    const char* next_string() { return note(KIND_STRING), nullptr; }
    double next_double() { return note(KIND_DOUBLE), 0.0; }
};

// console_print with the arguments given so far and then one of each kind left to pass.
template <int LEFT, typename... Passed>
void call_print(uint16_t x, uint16_t y, const char* format, const Kind* kinds, int n, FuzzArgs& values,
                Passed... passed) {
    if constexpr (LEFT == 0) {
        console_print(x, y, format, passed...);
    } else {
        if (n == 0) return console_print(x, y, format, passed...);
        switch (kinds[0]) {
            case KIND_INT:
                return call_print<LEFT - 1>(x, y, format, kinds + 1, n - 1, values, passed..., values.next_int());
            case KIND_STRING:
                return call_print<LEFT - 1>(x, y, format, kinds + 1, n - 1, values, passed..., values.next_string());
            case KIND_DOUBLE:
                return call_print<LEFT - 1>(x, y, format, kinds + 1, n - 1, values, passed..., values.next_double());
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 5 || size > (1u << 16)) return 0;
    static LayerDesc desc = {LAYER_TILEMAP, 1, 192, 54, 6, 6};
    desc.tile_width = desc.tile_height = 1 + data[0] % 16;
    TileMapAsset asset = CONSOLE_ASSET;
    asset.desc = &desc;
    console_create(0, &asset);
    console_set_colours(0);
    const auto x = static_cast<uint16_t>(data[1] | data[2] << 8);
    const auto y = static_cast<uint16_t>(data[3] | data[4] << 8);

    const uint8_t* rest = data + 5;
    const size_t rest_size = size - 5;
    const auto* end = static_cast<const uint8_t*>(std::memchr(rest, 0, rest_size));
    const size_t format_size = end ? static_cast<size_t>(end - rest) : rest_size;
    char* format = static_cast<char*>(std::malloc(format_size + 1));
    std::memcpy(format, rest, format_size);
    format[format_size] = 0;
    const size_t args_at = end ? format_size + 1 : rest_size;
    FuzzArgs args{rest + args_at, rest_size - args_at};

    Recorder recorder;
    print_detail::print_walk(x, y, format, recorder);
    if (recorder.count > MAX_ARGS) {
        std::free(format);
        return 0;
    }
    console_clear();
    const uint8_t colour = console_colour;
    call_print<MAX_ARGS>(x, y, format, recorder.kinds, recorder.count, args);
    std::free(format);

    const int grid = std::min(console_columns * console_rows, CONSOLE_CELL_COUNT);
    for (int i = grid; i < CONSOLE_CELL_COUNT; ++i)
        if (console_cells[i] != 0) std::abort();
    if (console_colour != colour) std::abort();
    return 0;
}
