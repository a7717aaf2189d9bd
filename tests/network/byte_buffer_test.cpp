/*
 * Checks the exact bytes ByteBuffer produces and which uses it refuses. A default-constructed
 * buffer is for writing and one built from bytes is for reading, so each round trip needs two
 * buffers, with ToBytes carrying the bytes from one to the other. The encoding cases compare
 * against literal bytes, the mixed message covers several fields in a row, and the last test
 * covers wrong direction, truncated data, oversized text and use after Close.
 */
#include "managers/byte_buffer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>

namespace host {
namespace {

using Bytes = std::vector<uint8_t>;

struct EncodingCase {
  const char* what;
  std::function<void(ByteBuffer&)> write;
  Bytes expected;
  std::function<void(ByteBuffer&)> readBack;  // asserts the value read from `expected`
};

// Integers and string counts go out least significant byte first, floating-point values most
// significant byte first. So the short 0x1234 becomes 34 12, while 1.0f, whose bits are
// 0x3F800000, becomes 3F 80 00 00. Changing either order breaks the exchange with a peer that
// expects this mix.
TEST(ByteBuffer, EncodesEachKindInItsOwnByteOrder) {
  const std::vector<EncodingCase> cases = {
      {"byte", [](ByteBuffer& b) { b.WriteByte(0xAB); }, {0xAB}, [](ByteBuffer& b) { EXPECT_EQ(b.ReadByte(), 0xAB); }},
      {"short little-endian", [](ByteBuffer& b) { b.WriteShort(0x1234); }, {0x34, 0x12},
       [](ByteBuffer& b) { EXPECT_EQ(b.ReadShort(), 0x1234); }},
      {"short unsigned", [](ByteBuffer& b) { b.WriteShort(65535); }, {0xFF, 0xFF},
       [](ByteBuffer& b) { EXPECT_EQ(b.ReadShort(), 65535); }},
      {"int 1", [](ByteBuffer& b) { b.WriteInt(1); }, {0x01, 0x00, 0x00, 0x00},
       [](ByteBuffer& b) { EXPECT_EQ(b.ReadInt(), 1); }},
      {"int -2 two's complement", [](ByteBuffer& b) { b.WriteInt(-2); }, {0xFE, 0xFF, 0xFF, 0xFF},
       [](ByteBuffer& b) { EXPECT_EQ(b.ReadInt(), -2); }},
      {"long little-endian", [](ByteBuffer& b) { b.WriteLong(0x0102030405060708); },
       {0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01},
       [](ByteBuffer& b) { EXPECT_EQ(b.ReadLong(), 0x0102030405060708); }},
      {"long minimum", [](ByteBuffer& b) { b.WriteLong(std::numeric_limits<int64_t>::min()); },
       {0, 0, 0, 0, 0, 0, 0, 0x80},
       [](ByteBuffer& b) { EXPECT_EQ(b.ReadLong(), std::numeric_limits<int64_t>::min()); }},
      {"float 1.0 big-endian", [](ByteBuffer& b) { b.WriteFloat(1.0f); }, {0x3F, 0x80, 0x00, 0x00},
       [](ByteBuffer& b) { EXPECT_EQ(b.ReadFloat(), 1.0f); }},
      {"float -2.5", [](ByteBuffer& b) { b.WriteFloat(-2.5f); }, {0xC0, 0x20, 0x00, 0x00},
       [](ByteBuffer& b) { EXPECT_EQ(b.ReadFloat(), -2.5f); }},
      {"double 1.0 big-endian", [](ByteBuffer& b) { b.WriteDouble(1.0); }, {0x3F, 0xF0, 0, 0, 0, 0, 0, 0},
       [](ByteBuffer& b) { EXPECT_EQ(b.ReadDouble(), 1.0); }},
      {"string: little-endian count then UTF-8", [](ByteBuffer& b) { b.WriteString("\xC3\xA9"); },
       {0x02, 0x00, 0xC3, 0xA9}, [](ByteBuffer& b) { EXPECT_EQ(b.ReadString(), "\xC3\xA9"); }},
      {"empty string", [](ByteBuffer& b) { b.WriteString(""); }, {0x00, 0x00},
       [](ByteBuffer& b) { EXPECT_EQ(b.ReadString(), ""); }},
      {"bytes without count", [](ByteBuffer& b) { b.WriteBytes(Bytes{1, 2, 3}); }, {1, 2, 3},
       [](ByteBuffer& b) { EXPECT_EQ(b.ReadBytes(), (Bytes{1, 2, 3})); }},
      {"Lua buffer without count", [](ByteBuffer& b) { b.WriteBuffer(std::string_view("\0x", 2)); }, {0x00, 'x'},
       [](ByteBuffer& b) { EXPECT_EQ(b.ReadBuffer().bytes, (Bytes{0x00, 'x'})); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ByteBuffer out;
    c.write(out);
    EXPECT_EQ(out.ToBytes(), c.expected);
    // The reader starts from the literal bytes, not from `out`: a mistake made alike in writing
    // and reading would otherwise cancel out.
    ByteBuffer in(c.expected);
    c.readBack(in);
    // The right value is not enough, the read must also use up its whole encoding. The two-byte
    // character ends at position 4: two count bytes plus two of UTF-8.
    EXPECT_EQ(in.position(), c.expected.size());
  }
}

TEST(ByteBuffer, MixedMessageReadsBackInOrder) {
  ByteBuffer out;
  out.WriteShort(7);
  out.WriteString("hello");
  out.WriteInt(-123456);
  out.WriteDouble(3.25);
  out.WriteByte(9);
  // Raw bytes carry no count and ReadBytes takes all that remains, so they have to be the last
  // field of a message.
  out.WriteBytes(Bytes{0xDE, 0xAD});
  ByteBuffer in(out.ToBytes());
  EXPECT_EQ(in.ReadShort(), 7);
  EXPECT_EQ(in.ReadString(), "hello");
  EXPECT_EQ(in.ReadInt(), -123456);
  EXPECT_EQ(in.ReadDouble(), 3.25);
  EXPECT_EQ(in.ReadByte(), 9);
  EXPECT_EQ(in.ReadBytes(), (Bytes{0xDE, 0xAD}));
  EXPECT_EQ(in.ReadBytes(), Bytes{});  // nothing left
  // ToBytes is the whole buffer, whatever was read.
  EXPECT_EQ(in.ToBytes().size(), out.ToBytes().size());
}

TEST(ByteBuffer, RefusesMisuseAndMalformedInput) {
  ByteBuffer writing;
  writing.WriteInt(1);
  // Four bytes are there, enough for an int; the refusal comes from the buffer's direction, not
  // from its size.
  EXPECT_THROW(writing.ReadInt(), std::logic_error);

  ByteBuffer reading(Bytes{1, 0});
  EXPECT_THROW(reading.WriteByte(1), std::logic_error);
  // An int needs four bytes and two are left.
  EXPECT_THROW(reading.ReadInt(), std::out_of_range);
  EXPECT_EQ(reading.position(), 0u);  // a failed read takes nothing
  // Both bytes are still available after the failed read: 01 00 is the short 1.
  EXPECT_EQ(reading.ReadShort(), 1);

  // A count that runs past the end is refused and leaves the position alone.
  ByteBuffer badString(Bytes{0x05, 0x00, 'a', 'b'});
  // The count says 5, but two bytes follow it.
  EXPECT_THROW(badString.ReadString(), std::out_of_range);
  EXPECT_EQ(badString.position(), 0u);
  // Reading the count again as a short shows that the failed string read gave back its two count
  // bytes too.
  EXPECT_EQ(badString.ReadShort(), 5);

  // A text whose count does not fit two bytes is refused instead of written with a wrapped count.
  ByteBuffer longText;
  // 65535 is the largest count that two bytes hold; 65536 would wrap to 0.
  EXPECT_NO_THROW(longText.WriteString(std::string(65535, 'x')));
  ByteBuffer tooLong;
  EXPECT_THROW(tooLong.WriteString(std::string(65536, 'x')), std::length_error);
  // The length is checked before anything is written, so no stray count stays behind.
  EXPECT_EQ(tooLong.size(), 0u);

  ByteBuffer closed;
  closed.WriteInt(5);
  closed.Close();
  EXPECT_TRUE(closed.closed());
  // Closing ends access to the content as well, so the bytes must be taken before Close.
  EXPECT_THROW(closed.ToBytes(), std::logic_error);
  EXPECT_THROW(closed.WriteInt(1), std::logic_error);
  EXPECT_THROW(closed.ReadBytes(), std::logic_error);
}

}  // namespace
}  // namespace host
