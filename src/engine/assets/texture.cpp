#include "engine/assets/texture.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <stb_image.h>

namespace engine {

Texture::Texture(int width, int height, TextureFormat format, std::string name)
    : Object(std::move(name)), mWidth(std::max(0, width)), mHeight(std::max(0, height)), mFormat(format) {
  mPixels.assign(static_cast<size_t>(mWidth) * static_cast<size_t>(mHeight), Color32{0, 0, 0, 0});
}

std::unique_ptr<Texture> Texture::Decode(std::span<const uint8_t> bytes, std::string name) {
  auto t = std::make_unique<Texture>(0, 0, TextureFormat::RGBA32, std::move(name));
  if (!t->LoadImage(bytes)) return nullptr;
  return t;
}

namespace {

// The image decoder grows its buffer for a PNG chunk to the length the chunk declares before
// it reads the chunk, so a few damaged bytes could ask for gigabytes. Every chunk up to the
// end marker must fit in the bytes there are; the decoder would refuse such a file anyway,
// only after the allocation.
bool PngChunksFit(std::span<const uint8_t> bytes) {
  static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (bytes.size() < 8 || !std::equal(kSignature, kSignature + 8, bytes.begin())) return true;  // not a PNG
  size_t at = 8;
  while (bytes.size() - at >= 12) {
    uint32_t length = (uint32_t{bytes[at]} << 24) | (uint32_t{bytes[at + 1]} << 16) | (uint32_t{bytes[at + 2]} << 8) |
                      uint32_t{bytes[at + 3]};
    bool end = std::equal(bytes.begin() + at + 4, bytes.begin() + at + 8, "IEND");
    if (length > bytes.size() - at - 12) return false;
    if (end) return true;
    at += 12 + size_t{length};
  }
  return false;  // cut before the end marker
}

}  // namespace

bool Texture::LoadImage(std::span<const uint8_t> bytes) {
  if (bytes.empty() || bytes.size() > static_cast<size_t>(INT32_MAX)) return false;
  if (!PngChunksFit(bytes)) return false;
  int w = 0, h = 0, channels = 0;
  unsigned char* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
  if (!data) return false;
  std::unique_ptr<unsigned char, void (*)(void*)> guard(data, stbi_image_free);
  mWidth = w;
  mHeight = h;
  mPixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
  // Image rows run top-down; texels here run bottom-up.
  for (int y = 0; y < h; ++y) {
    const unsigned char* row = data + static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w) * 4;
    for (int x = 0; x < w; ++x)
      mPixels[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] = {
          row[x * 4], row[x * 4 + 1], row[x * 4 + 2], row[x * 4 + 3]};
  }
  return true;
}

void Texture::Resize(int width, int height) {
  mWidth = std::max(0, width);
  mHeight = std::max(0, height);
  mPixels.assign(static_cast<size_t>(mWidth) * static_cast<size_t>(mHeight), Color32{0, 0, 0, 0});
}

Color32 Texture::GetPixel32(int x, int y) const {
  if (x < 0 || y < 0 || x >= mWidth || y >= mHeight) return {0, 0, 0, 0};
  return mPixels[static_cast<size_t>(y) * static_cast<size_t>(mWidth) + static_cast<size_t>(x)];
}

void Texture::SetPixel32(int x, int y, Color32 c) {
  if (x < 0 || y < 0 || x >= mWidth || y >= mHeight) return;
  mPixels[static_cast<size_t>(y) * static_cast<size_t>(mWidth) + static_cast<size_t>(x)] = c;
}

namespace {
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0f)); }
}  // namespace

Color Texture::GetPixel(int x, int y) const {
  Color32 c = GetPixel32(x, y);
  return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}

void Texture::SetPixel(int x, int y, Color c) { SetPixel32(x, y, {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}); }

}  // namespace engine
