// jpeg_fuzz.cpp: libFuzzer target over the JPEG decoder and the layer loader.
// Every input is decoded into an output of the frame's own size (when the
// headers give a modest one) and into a small odd-sized one, then loaded into
// a layer, which is freed again.
#include <cstdint>
#include <vector>

#include "image/jpeg_impl.h"
#include <handheld/render/layer.h>
#include <handheld/render/layer_load.h>

using namespace handheld;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > UINT32_MAX) return 0;
    const uint32_t n = static_cast<uint32_t>(size);

    JpegDecoder decoder{};
    JpegStream stream{data, n, 0, 0, 0};
    if (jpeg_parse_headers(&decoder, &stream) && static_cast<uint32_t>(decoder.width) * decoder.height <= 1u << 20) {
        std::vector<uint16_t> out(static_cast<size_t>(decoder.width) * decoder.height);
        jpeg_decode(data, n, out.data(), decoder.width, decoder.height);
    }
    std::vector<uint16_t> small(37 * 21);
    jpeg_decode(data, n, small.data(), 37, 21);

    if (layer_load_jpeg(0, data, n)) layer_free(0);
    return 0;
}
