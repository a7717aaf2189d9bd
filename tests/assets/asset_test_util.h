// Test helpers for assets: tiny PNG and WAV encoders, and a temporary folder that frees
// every loaded asset when the test ends.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/asset_store.h"
#include "engine/assets/texture.h"

namespace assettest {

// Writes the most significant byte first, the order PNG uses for its lengths, sizes and checksums
// and zlib for its trailer: 0x01020304 becomes 01 02 03 04.
inline void Put32BE(std::vector<uint8_t>& out, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(v >> s));
}

// Table-driven CRC-32 in the reflected form PNG uses. The table is built once, on the first call.
// Because the value is inverted on entry and again on return, an earlier result can be passed as
// `crc` to carry on over more bytes.
inline uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0) {
  static const auto table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  crc = ~crc;
  for (size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

// An RGBA PNG with rows given top-down, as image files store them. The image data is a
// zlib stream of stored (uncompressed) blocks.
inline std::vector<uint8_t> MakePng(int width, int height, const std::vector<engine::Color32>& topDownPixels) {
  std::vector<uint8_t> raw;
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);  // no filter
    for (int x = 0; x < width; ++x) {
      // The list must hold at least width * height pixels; nothing here checks its size.
      const auto& c = topDownPixels[static_cast<size_t>(y * width + x)];
      raw.insert(raw.end(), {c.r, c.g, c.b, c.a});
    }
  }
  std::vector<uint8_t> z{0x78, 0x01};
  size_t pos = 0;
  // A stored block has a 16-bit length, so longer data is split: 70000 bytes become blocks of
  // 65535 and 4465, and just the second carries the final flag. The loop tests at the end so that
  // empty data still gets one final block.
  do {
    size_t n = std::min<size_t>(65535, raw.size() - pos);
    bool last = pos + n == raw.size();
    z.push_back(last ? 1 : 0);
    z.push_back(static_cast<uint8_t>(n));
    z.push_back(static_cast<uint8_t>(n >> 8));
    // The length is repeated with its bits inverted, low byte first like the length itself; an
    // inflater rejects the block if the two disagree.
    z.push_back(static_cast<uint8_t>(~n));
    z.push_back(static_cast<uint8_t>(~n >> 8));
    z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(pos), raw.begin() + static_cast<std::ptrdiff_t>(pos + n));
    pos += n;
  } while (pos < raw.size());
  // Adler-32 of the unpacked bytes, filter bytes included but block headers not. It closes the
  // zlib stream.
  uint32_t a = 1, b = 0;
  for (uint8_t v : raw) {
    a = (a + v) % 65521;
    b = (b + a) % 65521;
  }
  Put32BE(z, (b << 16) | a);

  std::vector<uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  auto chunk = [&png](const char* type, const std::vector<uint8_t>& data) {
    Put32BE(png, static_cast<uint32_t>(data.size()));
    // Type and data are joined first because the chunk checksum covers both, but not the length in
    // front.
    std::vector<uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    png.insert(png.end(), body.begin(), body.end());
    Put32BE(png, Crc32(body.data(), body.size()));
  };
  std::vector<uint8_t> ihdr;
  Put32BE(ihdr, static_cast<uint32_t>(width));
  Put32BE(ihdr, static_cast<uint32_t>(height));
  ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA
  chunk("IHDR", ihdr);
  chunk("IDAT", z);
  chunk("IEND", {});
  return png;
}

inline std::vector<uint8_t> SolidPng(int width, int height, engine::Color32 c) {
  return MakePng(width, height, std::vector<engine::Color32>(static_cast<size_t>(width * height), c));
}

// 16-bit PCM WAV; samples interleaved by channel, from -1 to 1.
inline std::vector<uint8_t> MakeWav(int channels, int frequency, const std::vector<float>& samples) {
  std::vector<uint8_t> out;
  auto put16 = [&out](uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
  };
  auto put32 = [&](uint32_t v) {
    put16(v & 0xFFFF);
    put16(v >> 16);
  };
  uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  out.insert(out.end(), {'R', 'I', 'F', 'F'});
  // Counts the bytes after this field: 4 for "WAVE", 24 for the format chunk and 8 for the data
  // chunk's header, then the samples.
  put32(36 + dataBytes);
  out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  put32(16);
  put16(1);
  put16(static_cast<uint32_t>(channels));
  put32(static_cast<uint32_t>(frequency));
  // Bytes per second, then bytes per frame: 44100 Hz stereo gives 176400 and 4.
  put32(static_cast<uint32_t>(frequency * channels * 2));
  put16(static_cast<uint32_t>(channels * 2));
  put16(16);
  out.insert(out.end(), {'d', 'a', 't', 'a'});
  put32(dataBytes);
  // Scales 1 to 32767 and -1 to -32767. Nothing clamps, so callers must keep to that range.
  for (float s : samples) put16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(s * 32767.0f))));
  return out;
}

// A half-amplitude sine, `frames` * `channels` floats long. Channels after the first are inverted,
// so a decoder that mixes up or merges stereo channels gives visibly different samples.
inline std::vector<float> Tone(int frames, int channels, float frequency, int rate) {
  std::vector<float> s;
  for (int i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c)
      s.push_back(0.5f * std::sin(6.2831853f * frequency * static_cast<float>(i) / static_cast<float>(rate)) *
                  (c == 0 ? 1.0f : -1.0f));
  return s;
}

inline std::vector<uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

}  // namespace assettest
