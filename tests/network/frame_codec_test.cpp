/*
 * Checks the framing of the byte stream: a two-byte big-endian length, then the payload. Encode
 * builds one frame, and Receive takes chunks cut anywhere, calls back once for each completed
 * payload and keeps the remainder in the codec for the next call. Hence one codec has to see all
 * reads of a connection in order.
 */
#include "managers/frame_codec.h"

#include <gtest/gtest.h>

#include <string>

namespace host {
namespace {

using Bytes = std::vector<uint8_t>;

// `after` has one list for each entry of `reads`, empty where a read completes no frame.
struct ReceiveCase {
  const char* what;
  std::vector<Bytes> reads;                      // one entry per socket read
  std::vector<std::vector<std::string>> after;   // payloads handed out after each read
  size_t pending;                                // bytes kept after the last read
};

// A frame of length zero is handed out only when more bytes follow its header: in the case where
// it ends a read, the empty payload arrives with the next read, just ahead of "b".
TEST(FrameCodec, ReceiveSplitsTheStreamIntoPayloads) {
  const std::vector<ReceiveCase> cases = {
      {"two frames in one read", {{0x00, 0x03, 'A', 'B', 'C', 0x00, 0x01, 'D'}}, {{"ABC", "D"}}, 0},
      {"payload split across reads", {{0x00, 0x05, 'A', 'B'}, {'C', 'D', 'E'}}, {{}, {"ABCDE"}}, 0},
      {"frame split inside its header", {{0x00}, {0x02, 'x', 'y'}}, {{}, {"xy"}}, 0},
      {"header alone waits", {{0x00, 0x02}, {'h'}, {'i'}}, {{}, {}, {"hi"}}, 0},
      {"zero-length frame before another", {{0x00, 0x00, 0x00, 0x01, 'z'}}, {{"", "z"}}, 0},
      {"zero-length frame at the end waits for more bytes",
       {{0x00, 0x01, 'a', 0x00, 0x00}, {0x00, 0x01, 'b'}},
       {{"a"}, {"", "b"}},
       0},
      {"a partial frame is kept", {{0x00, 0x01, 'a', 0x00, 0x04, 'b', 'c'}}, {{"a"}}, 4},
      {"long length in big-endian", {{0x01, 0x00}}, {{}}, 2},
      {"one byte at a time",
       {{0x00}, {0x02}, {'o'}, {'k'}, {0x00}},
       {{}, {}, {}, {"ok"}, {}},
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh codec for each case, as bytes kept from one would be taken for the header of the
    // next.
    FrameCodec codec;
    for (size_t i = 0; i < c.reads.size(); ++i) {
      std::vector<std::string> got;
      // The payload is copied inside the callback, so the check does not depend on how long the
      // span stays valid.
      codec.Receive(c.reads[i], [&got](std::span<const uint8_t> p) { got.emplace_back(p.begin(), p.end()); });
      EXPECT_EQ(got, c.after[i]) << "after read " << i;
    }
    // Kept bytes include the header: 00 04 'b' 'c' counts as 4, not 2.
    EXPECT_EQ(codec.pending(), c.pending);
  }
}

TEST(FrameCodec, ReceivesAFullSizedFrameInPieces) {
  Bytes payload(65535);
  // Neighbouring bytes differ, so a byte lost or doubled where two pieces join shows up in the
  // comparison.
  for (size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<uint8_t>(i * 7);
  Bytes frame = *FrameCodec::Encode(payload);
  ASSERT_EQ(frame.size(), 65537u);
  EXPECT_EQ(frame[0], 0xFF);
  EXPECT_EQ(frame[1], 0xFF);
  FrameCodec codec;
  std::vector<Bytes> got;
  // 65537 bytes in steps of 8192 make eight full pieces and a ninth of a single byte.
  for (size_t pos = 0; pos < frame.size(); pos += 8192) {
    size_t n = std::min<size_t>(8192, frame.size() - pos);
    codec.Receive(std::span<const uint8_t>(frame.data() + pos, n),
                  [&got](std::span<const uint8_t> p) { got.emplace_back(p.begin(), p.end()); });
  }
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0], payload);
  EXPECT_EQ(codec.pending(), 0u);
}

TEST(FrameCodec, EncodePutsTheBigEndianLengthFirstAndRefusesWhatItCannotHold) {
  EXPECT_EQ(*FrameCodec::Encode(Bytes{'a', 'b', 'c'}), (Bytes{0x00, 0x03, 'a', 'b', 'c'}));
  EXPECT_EQ(*FrameCodec::Encode(Bytes{}), (Bytes{0x00, 0x00}));
  // 300 is 0x012C, so the header is 01 2C.
  EXPECT_EQ((*FrameCodec::Encode(Bytes(300)))[0], 0x01);
  EXPECT_EQ((*FrameCodec::Encode(Bytes(300)))[1], 0x2C);
  // 65536 needs a third length byte; the result is empty, not a frame with a wrapped length.
  EXPECT_FALSE(FrameCodec::Encode(Bytes(65536)).has_value());
}

}  // namespace
}  // namespace host
