/*
 * Decodes a whole sound held in memory into interleaved floats. A set of callbacks presents the
 * bytes to libsndfile as a seekable file, and Decode opens it, reads blocks until none is left,
 * then checks for errors before building the clip. Each failure there goes through Fail and
 * returns null, so no partial clip gets out.
 */
#include "engine/assets/audio_clip.h"

#include <sndfile.h>

#include <algorithm>
#include <cstring>
#include <limits>

namespace engine {

namespace {

// Decoded clips above this many samples are refused rather than allocated (about 1 GiB).
constexpr int64_t kMaxSamples = int64_t{1} << 28;

// The read cursor shared by the callbacks. The span only borrows the caller's bytes, which must
// stay valid until the sound is closed.
struct MemoryFile {
  std::span<const uint8_t> bytes;
  sf_count_t position = 0;
};

sf_count_t GetLength(void* user) { return static_cast<sf_count_t>(static_cast<MemoryFile*>(user)->bytes.size()); }

// Accepts targets from 0 to the size inclusive; others give -1 and leave the cursor alone. With
// 100 bytes, SEEK_END and -10 lead to 90.
sf_count_t Seek(sf_count_t offset, int whence, void* user) {
  auto* f = static_cast<MemoryFile*>(user);
  sf_count_t size = static_cast<sf_count_t>(f->bytes.size());
  sf_count_t target = offset;
  if (whence == SEEK_CUR) target = f->position + offset;
  if (whence == SEEK_END) target = size + offset;
  if (target < 0 || target > size) return -1;
  f->position = target;
  return f->position;
}

// Copies no more than what is left: at position 96 of 100, a request for 10 gives 4, and the next
// gives 0.
sf_count_t Read(void* out, sf_count_t count, void* user) {
  auto* f = static_cast<MemoryFile*>(user);
  sf_count_t left = static_cast<sf_count_t>(f->bytes.size()) - f->position;
  sf_count_t n = std::clamp<sf_count_t>(count, 0, std::max<sf_count_t>(left, 0));
  if (n > 0) std::memcpy(out, f->bytes.data() + f->position, static_cast<size_t>(n));
  f->position += n;
  return n;
}

sf_count_t Write(const void*, sf_count_t, void*) { return 0; }

sf_count_t Tell(void* user) { return static_cast<MemoryFile*>(user)->position; }

bool Fail(std::string* error, std::string text) {
  if (error) *error = std::move(text);
  return false;
}

}  // namespace

AudioClip::AudioClip(std::string name, int channels, int frequency, std::vector<float> data)
    : Object(std::move(name)), mChannels(std::max(0, channels)), mFrequency(std::max(0, frequency)),
      mData(std::move(data)) {}

std::unique_ptr<AudioClip> AudioClip::Decode(std::span<const uint8_t> bytes, std::string name, std::string* error) {
  if (bytes.empty()) {
    Fail(error, "no audio data");
    return nullptr;
  }
  MemoryFile file{bytes, 0};
  SF_VIRTUAL_IO io{GetLength, Seek, Read, Write, Tell};
  SF_INFO info{};
  SNDFILE* sf = sf_open_virtual(&io, SFM_READ, &info, &file);
  if (!sf) {
    Fail(error, std::string("not a readable sound: ") + sf_strerror(nullptr));
    return nullptr;
  }
  // Declared after file and io, so the sound is closed while both still exist.
  std::unique_ptr<SNDFILE, int (*)(SNDFILE*)> guard(sf, sf_close);
  if (info.channels <= 0 || info.samplerate <= 0) {
    Fail(error, "sound without channels or sample rate");
    return nullptr;
  }
  std::vector<float> data;
  // Frame counts of compressed streams may be estimates; read in blocks until the end.
  constexpr sf_count_t kBlockFrames = 4096;
  std::vector<float> block(static_cast<size_t>(kBlockFrames) * static_cast<size_t>(info.channels));
  // The frame count is only a hint for reserving memory. Dividing the limit avoids an overflowing
  // product; for stereo, hints from 134217728 frames up reserve nothing.
  if (info.frames > 0 && info.frames < kMaxSamples / info.channels)
    data.reserve(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
  for (;;) {
    sf_count_t got = sf_readf_float(sf, block.data(), kBlockFrames);
    if (got <= 0) break;
    size_t count = static_cast<size_t>(got) * static_cast<size_t>(info.channels);
    // Checked before the insert, so the clip never grows past the limit even when the header
    // understates its length.
    if (static_cast<int64_t>(data.size() + count) > kMaxSamples) {
      Fail(error, "sound too long");
      return nullptr;
    }
    data.insert(data.end(), block.begin(), block.begin() + static_cast<std::ptrdiff_t>(count));
  }
  // The loop ends alike at the end of the sound and on a failed read; only the error state tells
  // them apart.
  if (sf_error(sf) != SF_ERR_NO_ERROR) {
    Fail(error, std::string("damaged sound: ") + sf_strerror(sf));
    return nullptr;
  }
  return std::make_unique<AudioClip>(std::move(name), info.channels, info.samplerate, std::move(data));
}

}  // namespace engine
