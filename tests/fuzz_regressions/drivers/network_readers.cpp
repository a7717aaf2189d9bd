// Drivers of what arrives from the game server: the frames of the socket's receive path,
// cut as the socket may deliver them, and the reads of a message's byte buffer.
#include <stdexcept>
#include <string>

#include "fuzz_regressions/fuzz_drivers.h"
#include "fuzz_regressions/fuzz_world.h"
#include "managers/byte_buffer.h"
#include "managers/frame_codec.h"
#include "managers/socket_client.h"

namespace fuzz_drivers {

namespace {
using Bytes = std::vector<uint8_t>;

// The frames of a whole stream, read the plain way, and what is left after them.
std::vector<Bytes> WholeFrames(std::span<const uint8_t> stream, size_t& rest) {
  std::vector<Bytes> frames;
  size_t pos = 0;
  while (stream.size() - pos > host::FrameCodec::kHeaderSize) {
    size_t length = (size_t{stream[pos]} << 8) | stream[pos + 1];
    if (stream.size() - pos - 2 < length) break;
    frames.emplace_back(stream.begin() + static_cast<std::ptrdiff_t>(pos + 2),
                        stream.begin() + static_cast<std::ptrdiff_t>(pos + 2 + length));
    pos += 2 + length;
  }
  rest = stream.size() - pos;
  return frames;
}

// Reads a message the way the scripts' protocol does: a protocol number, then texts.
void ReadMessage(host::ByteBuffer& buffer) {
  try {
    (void)buffer.ReadShort();
    while (buffer.position() < buffer.size()) (void)buffer.ReadString();
  } catch (const std::out_of_range&) {
  }
  CheckThat(buffer.position() <= buffer.size(), "read position past the end");
}
}  // namespace

// Input: two bytes that choose how the stream is cut into socket reads, then the stream.
int SocketReceive(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  uint32_t cut = (uint32_t{data[0]} << 8) | data[1];
  std::span<const uint8_t> stream(data + 2, size - 2);
  host::FrameCodec codec;
  std::vector<Bytes> got;
  size_t pos = 0;
  while (pos < stream.size()) {
    // A small generator of read sizes from 1 to the socket's read buffer.
    cut = cut * 1103515245u + 12345u;
    size_t n = 1 + (cut >> 8) % (cut & 1 ? 7 : host::SocketClient::MAX_READ);
    n = std::min(n, stream.size() - pos);
    codec.Receive(stream.subspan(pos, n), [&](std::span<const uint8_t> payload) {
      got.emplace_back(payload.begin(), payload.end());
      host::ByteBuffer buffer(payload);
      ReadMessage(buffer);
    });
    pos += n;
  }
  size_t rest = 0;
  std::vector<Bytes> whole = WholeFrames(stream, rest);
  CheckThat(got == whole, "cut reads give other frames than the whole stream");
  CheckThat(codec.pending() == rest, "cut reads keep other bytes than the whole stream");
  // A payload framed again comes out as it went in.
  for (const Bytes& payload : got) {
    auto framed = host::FrameCodec::Encode(payload);
    CheckThat(framed.has_value(), "a received payload cannot be framed");
    host::FrameCodec again;
    std::vector<Bytes> out;
    framed->push_back(0);  // an empty frame at the very end waits for more bytes
    again.Receive(*framed, [&](std::span<const uint8_t> p) { out.emplace_back(p.begin(), p.end()); });
    CheckThat(out.size() == 1 && out[0] == payload, "Encode and Receive disagree");
  }
  return 0;
}

// Input: a count of operations, the operations, then the buffer's bytes. Every successful
// read is written again to a write-mode buffer: the bytes must come out the same.
int ByteBufferReads(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  size_t ops = std::min<size_t>(data[0] % 32, size - 1);
  std::span<const uint8_t> program(data + 1, ops);
  std::span<const uint8_t> bytes(data + 1 + ops, size - 1 - ops);
  host::ByteBuffer in(bytes);
  host::ByteBuffer out;
  bool closed = false;
  for (uint8_t op : program) {
    const size_t before = in.position();
    try {
      switch (op % 12) {
        case 0: out.WriteByte(in.ReadByte()); break;
        case 1: out.WriteShort(in.ReadShort()); break;
        case 2: out.WriteInt(in.ReadInt()); break;
        case 3: out.WriteLong(in.ReadLong()); break;
        case 4: out.WriteFloat(in.ReadFloat()); break;
        case 5: out.WriteDouble(in.ReadDouble()); break;
        case 6: out.WriteString(in.ReadString()); break;
        case 7: out.WriteBytes(in.ReadBytes()); break;
        case 8: out.WriteBuffer(in.ReadBuffer()); break;
        case 9: CheckThat(in.ToBytes() == std::vector<uint8_t>(bytes.begin(), bytes.end()), "ToBytes changed"); break;
        case 10: in.Close(); closed = true; break;
        default: in.WriteByte(op); CheckThat(false, "a read-mode buffer took a write"); break;
      }
    } catch (const std::out_of_range&) {
      CheckThat(in.position() == before, "a failed read moved the position");
    } catch (const std::logic_error&) {
      CheckThat(closed || op % 12 == 11, "a logic error from an open read buffer");
    }
    if (closed) break;
    CheckThat(in.position() <= in.size(), "read position past the end");
  }
  if (!closed) {
    std::vector<uint8_t> written = out.ToBytes();
    CheckThat(written.size() == in.position() &&
                  std::equal(written.begin(), written.end(), bytes.begin()),
              "what was read does not write back to the same bytes");
  }
  return 0;
}

}  // namespace fuzz_drivers
