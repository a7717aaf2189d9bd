/*
 * Checks that `AudioClip::Decode` turns encoded bytes into float samples with the right format,
 * and gives null with a message for bytes it cannot read. WAV input comes from the byte-level
 * encoder in the asset helpers, so its samples can be compared one by one. Compressed input is
 * made by `Encode`, which lets libsndfile write into memory; since lossy coders change samples and
 * length, just the format and an approximate duration are compared there.
 */
#include "engine/assets/audio_clip.h"

#include <sndfile.h>

#include <gtest/gtest.h>

#include <cstring>

#include "assets/asset_test_util.h"

namespace engine {
namespace {

TEST(AudioClip, DecodesGeneratedWav) {
  struct Case {
    int channels, rate, frames;
  };
  // Covers mono, stereo and a clip of a single frame. `samples()` counts frames while `data()`
  // holds one float per channel and frame, so the stereo case has 4410 samples and 8820 floats.
  for (const Case c : {Case{1, 8000, 800}, Case{2, 44100, 4410}, Case{1, 22050, 1}}) {
    auto tone = assettest::Tone(c.frames, c.channels, 440, c.rate);
    std::string error;
    auto clip = AudioClip::Decode(assettest::MakeWav(c.channels, c.rate, tone), "tone", &error);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_EQ(clip->name(), "tone");
    EXPECT_EQ(clip->channels(), c.channels);
    EXPECT_EQ(clip->frequency(), c.rate);
    EXPECT_EQ(clip->samples(), c.frames);
    EXPECT_FLOAT_EQ(clip->length(), static_cast<float>(c.frames) / static_cast<float>(c.rate));
    ASSERT_EQ(clip->data().size(), tone.size());
    // The tolerance is two steps of a 16-bit sample. That leaves room for the rounding in
    // `MakeWav` and for a decoder that divides by 32768 where the encoder multiplied by 32767.
    for (size_t i = 0; i < tone.size(); ++i) ASSERT_NEAR(clip->data()[i], tone[i], 1.0f / 16384) << i;
  }
}

TEST(AudioClip, BytesThatAreNoSoundGiveNull) {
  auto wav = assettest::MakeWav(1, 8000, assettest::Tone(100, 1, 440, 8000));
  std::vector<std::vector<uint8_t>> cases = {
      {},
      assettest::Bytes("plain text, not audio"),
      std::vector<uint8_t>(wav.begin(), wav.begin() + 20),  // cut inside the header
  };
  // The cut WAV keeps 20 bytes: the 12-byte file header and the 8-byte head of the format chunk,
  // but none of the format fields.
  for (const auto& bytes : cases) {
    std::string error;
    EXPECT_EQ(AudioClip::Decode(bytes, "x", &error), nullptr);
    EXPECT_FALSE(error.empty());
  }
}

// Encodes with libsndfile into memory; empty when this libsndfile cannot write the format.
std::vector<uint8_t> Encode(int format, const std::vector<float>& samples, int channels, int rate) {
  // Stands in for a file: the bytes written so far and the current position. libsndfile hands its
  // address back to each callback as `u`.
  struct Out {
    std::vector<uint8_t> bytes;
    sf_count_t pos = 0;
  } out;
  // The callbacks are matched by position and must stay in the order length, seek, read, write,
  // tell. They capture nothing, since a capturing lambda cannot become a C function pointer.
  SF_VIRTUAL_IO io{
      [](void* u) -> sf_count_t { return static_cast<sf_count_t>(static_cast<Out*>(u)->bytes.size()); },
      [](sf_count_t off, int whence, void* u) -> sf_count_t {
        auto* o = static_cast<Out*>(u);
        sf_count_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? o->pos : static_cast<sf_count_t>(o->bytes.size());
        o->pos = base + off;
        return o->pos;
      },
      [](void* dst, sf_count_t n, void* u) -> sf_count_t {
        auto* o = static_cast<Out*>(u);
        // A seek may leave the position past the end; the clamp then makes the read return 0
        // instead of a negative count.
        sf_count_t left = std::max<sf_count_t>(0, static_cast<sf_count_t>(o->bytes.size()) - o->pos);
        n = std::min(n, left);
        std::memcpy(dst, o->bytes.data() + o->pos, static_cast<size_t>(n));
        o->pos += n;
        return n;
      },
      [](const void* src, sf_count_t n, void* u) -> sf_count_t {
        auto* o = static_cast<Out*>(u);
        // Grows the buffer only when the write passes its end, because an encoder may seek back to
        // patch its header. With 12 bytes held, writing 4 at position 10 overwrites two and
        // extends the buffer to 14.
        if (o->bytes.size() < static_cast<size_t>(o->pos + n)) o->bytes.resize(static_cast<size_t>(o->pos + n));
        std::memcpy(o->bytes.data() + o->pos, src, static_cast<size_t>(n));
        o->pos += n;
        return n;
      },
      [](void* u) -> sf_count_t { return static_cast<Out*>(u)->pos; }};
  SF_INFO info{};
  info.channels = channels;
  info.samplerate = rate;
  info.format = format;
  if (!sf_format_check(&info)) return {};
  SNDFILE* sf = sf_open_virtual(&io, SFM_WRITE, &info, &out);
  if (!sf) return {};
  // This call counts frames, not floats, hence the division by the channel count.
  sf_writef_float(sf, samples.data(), static_cast<sf_count_t>(samples.size() / static_cast<size_t>(channels)));
  // Closing writes out what the encoder still holds and completes the header, so the bytes are not
  // usable before this.
  sf_close(sf);
  return out.bytes;
}

TEST(AudioClip, DecodesCompressedFormatsTheSystemLibraryHandles) {
  struct Case {
    const char* name;
    int format;
  };
  const Case cases[] = {
      {"OGG", SF_FORMAT_OGG | SF_FORMAT_VORBIS},
      {"FLAC", SF_FORMAT_FLAC | SF_FORMAT_PCM_16},
      {"MP3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III},
  };
  const int rate = 44100, frames = 44100 / 2;
  auto tone = assettest::Tone(frames, 1, 440, rate);
  int decoded = 0;
  for (const Case& c : cases) {
    auto bytes = Encode(c.format, tone, 1, rate);
    // Which formats can be written depends on how the installed libsndfile was built, so a format
    // it lacks is reported and passed over, not failed.
    if (bytes.empty()) {
      std::cout << "this libsndfile cannot write " << c.name << "; not checked\n";
      continue;
    }
    std::string error;
    auto clip = AudioClip::Decode(bytes, c.name, &error);
    ASSERT_NE(clip, nullptr) << c.name << ": " << error;
    EXPECT_EQ(clip->channels(), 1) << c.name;
    EXPECT_EQ(clip->frequency(), rate) << c.name;
    // Lossy coders pad the stream; the length stays close to half a second.
    EXPECT_NEAR(clip->length(), 0.5f, 0.1f) << c.name;
    ++decoded;
  }
  // Without this the test would pass although it had compared nothing.
  if (decoded == 0) GTEST_SKIP() << "no compressed format can be written here";
}

}  // namespace
}  // namespace engine
