// Image files made in memory for tests that feed decoders real PNG and JPEG bytes.
#pragma once

#include <cstdint>
#include <vector>

namespace testing_support {

// `rgb` holds width x height texels of three bytes, rows top-down as image files store them.
std::vector<uint8_t> EncodePng(int width, int height, const std::vector<uint8_t>& rgb);
std::vector<uint8_t> EncodeJpeg(int width, int height, const std::vector<uint8_t>& rgb, int quality = 90);

}  // namespace testing_support
