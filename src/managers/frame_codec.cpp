/*
 * Builds outgoing frames in the layout that FrameCodec::Receive takes apart.
 */
#include "managers/frame_codec.h"

#include "managers/converter.h"

namespace host {

std::optional<std::vector<uint8_t>> FrameCodec::Encode(std::span<const uint8_t> payload) {
  if (payload.size() > kMaxPayload) return std::nullopt;
  std::vector<uint8_t> frame;
  frame.reserve(kHeaderSize + payload.size());
  // The cast loses nothing after the size check; 300 payload bytes give the header 01 2C.
  uint16_t length = Converter::GetBigEndian(static_cast<uint16_t>(payload.size()));
  const auto* header = reinterpret_cast<const uint8_t*>(&length);
  frame.insert(frame.end(), header, header + kHeaderSize);
  frame.insert(frame.end(), payload.begin(), payload.end());
  return frame;
}

}  // namespace host
