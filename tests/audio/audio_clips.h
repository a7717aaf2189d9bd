// Small WAV clips for audio tests, written with libsndfile and decoded like any clip.
#pragma once

#include <sndfile.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets/audio_clip.h"

namespace audiotest {

// A mono 16-bit WAV of a quiet tone, `seconds` long at `rate` frames per second.
inline std::vector<uint8_t> MakeWav(double seconds, int rate = 8000) {
  // The clip goes through a temporary file, whose name combines an address on the stack with the
  // length in microseconds; 0.5 seconds gives 500000.
  auto path = std::filesystem::temp_directory_path() /
              ("host-audio-" + std::to_string(reinterpret_cast<uintptr_t>(&seconds)) + "-" +
               std::to_string(static_cast<long>(seconds * 1e6)) + ".wav");
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* sf = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!sf) throw std::runtime_error(std::string("cannot write a WAV: ") + sf_strerror(nullptr));
  // Rounded to whole frames: 0.5 seconds at 8000 frames per second is 4000 samples.
  std::vector<float> samples(static_cast<size_t>(std::llround(seconds * rate)));
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = 0.25f * std::sin(static_cast<float>(i) * 0.3f);
  sf_writef_float(sf, samples.data(), static_cast<sf_count_t>(samples.size()));
  // Must come before the file is read back, as closing completes the header and flushes the
  // samples.
  sf_close(sf);
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Closed before the removal because some systems refuse to delete an open file.
  in.close();
  std::filesystem::remove(path);
  return bytes;
}

// The caller owns the clip. Failure throws instead of giving null, so a test can use the result
// unchecked. The rate is the default 8000, so `length()` matches `seconds` to within a frame.
inline std::unique_ptr<engine::AudioClip> MakeClip(const std::string& name, double seconds) {
  std::vector<uint8_t> wav = MakeWav(seconds);
  std::string error;
  auto clip = engine::AudioClip::Decode(wav, name, &error);
  if (!clip) throw std::runtime_error("cannot decode the test WAV: " + error);
  return clip;
}

}  // namespace audiotest
