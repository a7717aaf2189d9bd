#include "engine/assets/texture.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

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

// Reads like the image decoder does: a byte past the end reads as zero.
class ByteCursor {
 public:
  explicit ByteCursor(std::span<const uint8_t> bytes) : mBytes(bytes) {}
  bool atEnd() const { return mAt >= mBytes.size(); }
  uint8_t Get() { return mAt < mBytes.size() ? mBytes[mAt++] : (++mAt, uint8_t{0}); }
  void Skip(size_t n) { mAt += n; }

 private:
  std::span<const uint8_t> mBytes;
  size_t mAt = 0;
};

// The image decoder's JPEG reader sums a Huffman table's sixteen code counts and writes that
// many symbols into a table of 256 without checking the sum, so a damaged table overruns
// the decoder's memory. Every table the decoder would read, in the header and between
// progressive scans, must hold at most 256 symbols and fill its segment exactly. Markers are
// found the way the decoder finds them (fill bytes skipped, stray bytes passed over,
// entropy-coded data skipped to the next marker), and more are checked rather than fewer.
bool JpegHuffmanTablesFit(std::span<const uint8_t> bytes) {
  constexpr int kNone = 0xFF;
  ByteCursor in(bytes);
  int pending = -1;
  auto marker = [&]() -> int {
    if (pending >= 0) return std::exchange(pending, -1);
    uint8_t x = in.Get();
    if (x != 0xFF) return kNone;
    while (x == 0xFF) x = in.Get();
    return x;
  };
  if (bytes.empty() || bytes[0] != 0xFF || marker() != 0xD8) return true;  // not a JPEG
  while (!in.atEnd() || pending >= 0) {
    int m = marker();
    if (m == kNone) continue;
    if (m == 0xD9) return true;
    if (m == 0x00 || m == 0x01 || m == 0xD8 || (m >= 0xD0 && m <= 0xD7)) continue;  // markers without a length
    int length = in.Get() << 8;
    length |= in.Get();
    if (m == 0xC4) {
      int left = length - 2;
      while (left > 0) {
        in.Get();  // class and slot
        int symbols = 0;
        for (int i = 0; i < 16; ++i) symbols += in.Get();
        if (symbols > 256) return false;
        in.Skip(static_cast<size_t>(symbols));
        left -= 17 + symbols;
      }
      if (left != 0) return false;  // the decoder refuses such a segment too
      continue;
    }
    in.Skip(static_cast<size_t>(std::max(length, 2) - 2));
    if (m == 0xDA) {
      // Entropy-coded data: 0xFF is followed by a stuffed zero or a restart marker; any other
      // byte after it is the next marker.
      while (!in.atEnd()) {
        if (in.Get() != 0xFF) continue;
        uint8_t y = 0xFF;
        while (y == 0xFF) y = in.Get();
        if (y == 0x00 || (y >= 0xD0 && y <= 0xD7)) continue;
        pending = y;
        break;
      }
    }
  }
  return true;
}

}  // namespace

bool Texture::LoadImage(std::span<const uint8_t> bytes) {
  if (bytes.empty() || bytes.size() > static_cast<size_t>(INT32_MAX)) return false;
  if (!PngChunksFit(bytes) || !JpegHuffmanTablesFit(bytes)) return false;
  int w = 0, h = 0, channels = 0;
  // The decoder sizes its output by the header before it knows whether the data is there:
  // an 80-byte file could ask for gigabytes.
  if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels) || w > kMaxDecodedSize ||
      h > kMaxDecodedSize)
    return false;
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
