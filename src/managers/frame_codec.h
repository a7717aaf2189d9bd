// The frame of socket messages in both directions: a 2-byte big-endian payload length,
// then the payload.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace host {

class FrameCodec {
 public:
  static constexpr std::size_t kHeaderSize = 2;
  static constexpr std::size_t kMaxPayload = 65535;

  // Header and payload; nullopt for a payload the 2-byte length cannot hold.
  static std::optional<std::vector<uint8_t>> Encode(std::span<const uint8_t> payload);

  // Appends bytes to the receive buffer and hands every whole payload to onPayload, in
  // order. A frame needs more than its 2 header bytes in the buffer before it is read, so
  // an empty frame that ends the buffer waits for the next bytes. What is left unread is
  // kept for the next call.
  template <class F>
  void Receive(std::span<const uint8_t> bytes, F&& onPayload) {
    mBuffer.insert(mBuffer.end(), bytes.begin(), bytes.end());
    std::size_t pos = 0;
    while (mBuffer.size() - pos > kHeaderSize) {
      std::size_t length = (std::size_t{mBuffer[pos]} << 8) | mBuffer[pos + 1];
      if (mBuffer.size() - pos - kHeaderSize < length) break;
      onPayload(std::span<const uint8_t>(mBuffer.data() + pos + kHeaderSize, length));
      pos += kHeaderSize + length;
    }
    mBuffer.erase(mBuffer.begin(), mBuffer.begin() + static_cast<std::ptrdiff_t>(pos));
  }

  // Bytes received and not yet handed out.
  std::size_t pending() const { return mBuffer.size(); }
  void Clear() { mBuffer.clear(); }

 private:
  std::vector<uint8_t> mBuffer;
};

}  // namespace host
