/*
 * Pins the byte layout, sizes and error texts of the `struct` library as scripts see them. Tables
 * of cases are turned into Lua expressions and evaluated in the fixture's state, where the
 * constructor has defined two helper functions. hex shows packed bytes as text; roundtrip packs
 * values, unpacks them and joins the results. A round trip that ends in "8 of 7" therefore means
 * that 7 bytes were packed and that reading would go on at position 8, as Lua counts from 1.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "bridge/bridge_fixture.h"

using bridge_test::BridgeTest;
using testing::HasSubstr;

namespace {

class LuaStruct : public BridgeTest {
 protected:
  LuaStruct() {
    // The outer parentheses in hex drop gsub's second result, the number of replacements, so that
    // it returns one value.
    Run(R"(
      function hex(s) return (s:gsub('.', function(c) return string.format('%02x', c:byte()) end)) end
      -- unpack(fmt, pack(fmt, ...)) as one string: values and the next position
      function roundtrip(fmt, ...)
        local packed = struct.pack(fmt, ...)
        local out = {struct.unpack(fmt, packed)}
        for i = 1, #out do out[i] = tostring(out[i]) end
        return table.concat(out, ",") .. " of " .. #packed
      end
    )");
  }
};

// `args` is the Lua text that follows the format, empty when the format takes no value. `hex` is
// in lower case, as %02x writes it.
struct PackCase {
  const char* fmt;
  const char* args;
  const char* hex;
};

TEST_F(LuaStruct, PacksEachFormatLetter) {
  // "!" sets the largest alignment. In "!4 <b i" the int moves from offset 1 to 4 behind three
  // zero bytes, 8 bytes in all; with "!2" it starts at offset 2, 6 bytes in all. Without "!"
  // nothing is padded.
  const PackCase cases[] = {
      {"<i", "1", "01000000"},
      {">i", "1", "00000001"},
      {"=i", "1", "01000000"},  // this machine is little endian
      {"<h", "-2", "feff"},
      {">H", "65535", "ffff"},
      {"b", "-1", "ff"},
      {"B", "200", "c8"},
      {"<i3", "0x010203", "030201"},
      {">I2", "258", "0102"},
      {"<l", "-1", "ffffffffffffffff"},
      {">L", "1", "0000000000000001"},
      {"<T", "5", "0500000000000000"},
      {">f", "1.5", "3fc00000"},
      {"<d", "1", "000000000000f03f"},
      {"s", "'ab'", "616200"},
      {"z", "'ab'", "616200"},
      {"c3", "'abcdef'", "616263"},
      {"c", "'q'", "71"},
      {"c0", "'xyz'", "78797a"},
      {"x", "", "00"},
      {"<b x h", "1, 2", "01000200"},
      {"!4 <b i", "1, 2", "0100000002000000"},
      {"!2 b >i", "1, 2", "010000000002"},
      {"!4 <b h", "1, 2", "01000200"},
      {"!4 <b c2 i", "1, 'ab', 3", "0161620003000000"},
      {"!<b d", "1, 0", "01000000000000000000000000000000"},  // "!" alone: the native 8
  };
  for (const PackCase& c : cases) {
    // The comma is left out when there are no arguments, as for "x", because Lua does not accept a
    // trailing comma in a call.
    std::string expr = std::string("hex(struct.pack('") + c.fmt + "'" + (*c.args ? ", " : "") + c.args + "))";
    EXPECT_EQ(Eval<std::string>(expr), c.hex) << c.fmt;
  }
}

TEST_F(LuaStruct, UnpackReturnsThePackedValuesAndTheNextPosition) {
  // '<i3' of -1 and '<I3' of 16777215 are the same three ff bytes; the case of the letter decides
  // whether the top bit is a sign. In 's s' the empty string still takes its closing zero, hence 6
  // + 1 = 7 bytes.
  const std::pair<const char*, const char*> cases[] = {
      {"roundtrip('<i h b', -5, 300, -1)", "-5,300,-1,8 of 7"},
      {"roundtrip('>I4 H B', 4000000000, 65535, 255)", "4000000000,65535,255,8 of 7"},
      {"roundtrip('<i8', -123456789012)", "-123456789012,9 of 8"},
      {"roundtrip('>f d', 0.25, -2.5)", "0.25,-2.5,13 of 12"},
      {"roundtrip('s s', 'hello', '')", "hello,,8 of 7"},
      {"roundtrip('!4 b i c2', 7, 9, 'xy')", "7,9,xy,11 of 10"},
      {"roundtrip('<i2 x i2', 1, 2)", "1,2,6 of 5"},
      {"roundtrip('<i3', -1)", "-1,4 of 3"},
      {"roundtrip('<I3', 16777215)", "16777215,4 of 3"},
  };
  for (auto& [expr, expected] : cases) EXPECT_EQ(Eval<std::string>(expr), expected) << expr;
}

TEST_F(LuaStruct, UnpackHonoursInitAndSizedStrings) {
  // Reading starts at the second byte, yet the next position counts from the start of the whole
  // string: 4, not 3.
  Run("a, b, nextpos = struct.unpack('B B', '\\1\\2\\3', 2)");
  EXPECT_EQ(Eval<int>("a"), 2);
  EXPECT_EQ(Eval<int>("b"), 3);
  EXPECT_EQ(Eval<int>("nextpos"), 4);
  // "c0" takes its length from the value read before it, which it consumes.
  Run("s, nextpos = struct.unpack('<i2 c0', struct.pack('<i2', 3) .. 'abcxx')");
  // The size 3 is not among the results. Two bytes of size and three of text put the next position
  // at 6, with "xx" left unread.
  EXPECT_EQ(Eval<std::string>("s"), "abc");
  EXPECT_EQ(Eval<int>("nextpos"), 6);
}

TEST_F(LuaStruct, SizeCountsFixedFormats) {
  // In "!2 b i8" the cap of 2 beats the integer's own size of 8, so one byte of padding is enough:
  // 1 + 1 + 8 = 10.
  const std::pair<const char*, int> cases[] = {
      {"<i h b", 7}, {"!4 b i", 8}, {"!8 b d", 16}, {"c10", 10}, {"x x", 2}, {"!2 b i8", 10}, {"T", 8},
  };
  for (auto& [fmt, size] : cases) EXPECT_EQ(Eval<int>(std::string("struct.size('") + fmt + "')"), size) << fmt;
}

TEST_F(LuaStruct, BadFormatsAndDataRaiseErrors) {
  // A three-byte integer packs well on its own but is refused once "!8" asks for alignment. 's'
  // rejects an inner zero because a zero ends the string on reading. 1e30 lies far beyond the
  // 64-bit limit of about 9.2e18.
  const std::pair<const char*, const char*> cases[] = {
      {"struct.pack('i9', 1)", "integral size 9 is out of limits [1,8]"},
      {"struct.pack('i0', 1)", "integral size 0 is out of limits [1,8]"},
      {"struct.pack('q', 1)", "invalid format option 'q'"},
      {"struct.size('iq')", "invalid format option 'q'"},
      {"struct.unpack('i', 'ab')", "data string too short"},
      {"struct.unpack('s', 'abc')", "unfinished string in data"},
      {"struct.size('s')", "no fixed size"},
      {"struct.size('c0')", "no fixed size"},
      {"struct.pack('s', 'a\\0b')", "string contains zeros"},
      {"struct.pack('c5', 'abc')", "string too short"},
      {"struct.pack('!3 i', 1)", "alignment 3 is not a power of 2"},
      {"struct.pack('!8 i3', 1)", "cannot be aligned"},
      {"struct.unpack('c0', 'abc')", "format 'c0' needs a previous size"},
      {"struct.unpack('<i2 c0', struct.pack('<i2', 9) .. 'ab')", "data string too short"},
      {"struct.unpack('b', 'a', 5)", "offset out of range"},
      {"struct.pack('i', 'x')", "number expected"},
      {"struct.pack('<l', 1e30)", "integer out of range"},
  };
  for (auto& [code, message] : cases) EXPECT_THAT(ErrorOf(code), HasSubstr(message)) << code;
}

}  // namespace
