// An audio clip: decoded samples (32-bit float, interleaved by channel) with the channel
// count and the frequency. Decoding goes through libsndfile, reading from memory.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/object.h"

namespace engine {

class AudioClip final : public Object {
 public:
  AudioClip(std::string name, int channels, int frequency, std::vector<float> data);
  const char* TypeName() const override { return "AudioClip"; }

  // WAV, OGG, FLAC and MP3 (as far as the system's libsndfile reads them). Null for bytes
  // that are not a readable sound; `error` (optional) gets the reason.
  static std::unique_ptr<AudioClip> Decode(std::span<const uint8_t> bytes, std::string name = "",
                                           std::string* error = nullptr);

  int channels() const { return mChannels; }
  int frequency() const { return mFrequency; }
  // Sample frames per channel.
  int64_t samples() const { return mChannels > 0 ? static_cast<int64_t>(mData.size()) / mChannels : 0; }
  // Seconds.
  float length() const { return mFrequency > 0 ? static_cast<float>(samples()) / mFrequency : 0.0f; }
  const std::vector<float>& data() const { return mData; }

 private:
  int mChannels;
  int mFrequency;
  std::vector<float> mData;
};

}  // namespace engine
