/*
 * Encodes three-byte texels as PNG or JPEG through stb_image_write, whose implementation is
 * compiled into this translation unit as static functions. Both encoders pass the same callback,
 * which appends each chunk the library delivers to the returned vector.
 */
#include "support/image_encoding.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace testing_support {
namespace {

void Append(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<uint8_t>*>(context);
  auto* bytes = static_cast<uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

std::vector<uint8_t> EncodePng(int width, int height, const std::vector<uint8_t>& rgb) {
  std::vector<uint8_t> out;
  // The stride is the row length in bytes without padding: 4 texels make 12.
  stbi_write_png_to_func(Append, &out, width, height, 3, rgb.data(), width * 3);
  return out;
}

std::vector<uint8_t> EncodeJpeg(int width, int height, const std::vector<uint8_t>& rgb, int quality) {
  std::vector<uint8_t> out;
  stbi_write_jpg_to_func(Append, &out, width, height, 3, rgb.data(), quality);
  return out;
}

}  // namespace testing_support
