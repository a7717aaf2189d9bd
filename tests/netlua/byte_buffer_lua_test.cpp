/*
 * Checks the Lua ByteBuffer for its exact byte layout, for values surviving a round trip and for
 * the errors misuse raises. A buffer made without an argument can only be written and one made
 * from a string can only be read, so a round trip passes through ToBytes into a second buffer.
 * Results come back to C++ through Lua globals, or the script asserts them itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lua/bridge/binding_registry.h"
#include "lua/bridge/lua_state.h"
#include "netlua/script_helpers.h"
#include "support/engine_fixture.h"

namespace {

using netlua_test::ErrorLines;
using netlua_test::Global;
using netlua_test::PcallError;

class ByteBufferLuaTest : public testing_support::EngineTest {
 protected:
  ByteBufferLuaTest() {
    lua.OpenLibs();
    luab::RegisterAllBindings(lua.L());
  }
  void Run(const std::string& code) { ASSERT_TRUE(lua.DoString(code)) << ErrorLines(log); }

  luab::LuaState lua;
};

// An empty string gives "", which the empty WriteBytes case relies on.
std::string Hex(const std::string& bytes) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  // The unsigned type keeps bytes from 0x80 up positive, so both table indexes stay within 0 to
  // 15: 0xC8 splits into 12 and 8 and prints "C8".
  for (unsigned char c : bytes) {
    if (!out.empty()) out += ' ';
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

TEST_F(ByteBufferLuaTest, EachWriteGivesItsBytesAndReadsBackTheValue) {
  struct Case {
    const char* write;
    const char* value;  // a Lua expression
    const char* read;
    const char* hex;
  };
  // The hex pins the layout, since a mistake made alike in writing and reading would still
  // round-trip. Integers go low byte first (258 is 0x0102, so "02 01"), but floats and doubles go
  // high byte first (1.0 as a float is 3F 80 00 00). WriteString puts a two-byte length in front
  // that counts bytes, not characters; WriteBytes and WriteBuffer add none. Shorts read back
  // unsigned, as 65535 shows.
  const Case cases[] = {
      {"WriteByte", "200", "ReadByte", "C8"},
      {"WriteByte", "0", "ReadByte", "00"},
      {"WriteShort", "258", "ReadShort", "02 01"},
      {"WriteShort", "65535", "ReadShort", "FF FF"},
      {"WriteInt", "1", "ReadInt", "01 00 00 00"},
      {"WriteInt", "-2", "ReadInt", "FE FF FF FF"},
      {"WriteInt", "-2147483648", "ReadInt", "00 00 00 80"},
      {"WriteLong", "-2", "ReadLong", "FE FF FF FF FF FF FF FF"},
      {"WriteLong", "1099511627781", "ReadLong", "05 00 00 00 00 01 00 00"},
      {"WriteLong", "-9007199254740991", "ReadLong", "01 00 00 00 00 00 E0 FF"},
      {"WriteFloat", "1.0", "ReadFloat", "3F 80 00 00"},
      {"WriteFloat", "-2.5", "ReadFloat", "C0 20 00 00"},
      {"WriteDouble", "1.0", "ReadDouble", "3F F0 00 00 00 00 00 00"},
      {"WriteDouble", "0.1", "ReadDouble", "3F B9 99 99 99 99 99 9A"},
      {"WriteString", "'\\195\\169'", "ReadString", "02 00 C3 A9"},
      {"WriteString", "''", "ReadString", "00 00"},
      {"WriteString", "'a\\0b'", "ReadString", "03 00 61 00 62"},
      {"WriteBytes", "'a\\0b'", "ReadBytes", "61 00 62"},
      {"WriteBuffer", "'\\255\\0'", "ReadBuffer", "FF 00"},
      {"WriteBytes", "''", "ReadBytes", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.write) + "(" + c.value + ")");
    // The value is pasted in twice, as the argument and for the comparison, so it must be an
    // expression that gives the same result each time. The results are globals because C++ reads
    // them afterwards.
    Run(std::string("local w = ByteBuffer.New()\n") + "w:" + c.write + "(" + c.value + ")\n" +
        "bytes = w:ToBytes()\n"
        "local r = ByteBuffer.New(bytes)\n"
        "local back = r:" + c.read + "()\n"
        "same = back == (" + c.value + ")\n"
        "shown = tostring(back)\n"
        "rest = #r:ReadBytes()\n");
    EXPECT_EQ(Hex(Global<std::string>(lua, "bytes")), c.hex);
    EXPECT_TRUE(Global<bool>(lua, "same")) << "read back " << Global<std::string>(lua, "shown");
    // ReadBytes takes whatever remains, so 0 means the read used up exactly the bytes the write
    // produced.
    EXPECT_EQ(Global<int>(lua, "rest"), 0);
  }
}

TEST_F(ByteBufferLuaTest, MixedMessageReadsBackInOrder) {
  // The bytes carry no type tags, so reads must follow the order of the writes. The raw buffer
  // comes last because it has no length and its read takes all that is left. The text is 6 bytes,
  // as its accented letter takes two, and the whole message is 40 bytes.
  Run(R"(
    local w = ByteBuffer.New()
    w:WriteShort(1001)
    w:WriteString("h\195\169llo")
    w:WriteFloat(0.5)
    w:WriteInt(-123456)
    w:WriteDouble(-1234.5678)
    w:WriteLong(4294967296)
    w:WriteByte(7)
    w:WriteBuffer("tail\0")
    w:Flush()
    local bytes = w:ToBytes()
    assert(#bytes == 2 + (2 + 6) + 4 + 4 + 8 + 8 + 1 + 5)
    assert(w:ToBytes() == bytes, "ToBytes copies, the buffer keeps its content")

    local r = ByteBuffer.New(bytes)
    assert(r:ReadShort() == 1001)
    assert(r:ReadString() == "h\195\169llo")
    assert(r:ReadFloat() == 0.5)
    assert(r:ReadInt() == -123456)
    assert(r:ReadDouble() == -1234.5678)
    assert(r:ReadLong() == 4294967296)
    assert(r:ReadByte() == 7)
    assert(r:ReadBuffer() == "tail\0")
    assert(r:ReadBytes() == "", "nothing is left")
    assert(r:ToBytes() == bytes, "ToBytes gives the whole buffer whatever was read")
    r:Close()
  )");
}

TEST_F(ByteBufferLuaTest, MisuseRaisesALuaErrorAndTheStateGoesOn) {
  struct Case {
    const char* code;
    const char* error;  // a fragment of the message
  };
  // The string case announces 5 bytes but has only 2 after its length. 65536 is one more than a
  // two-byte length can hold, and 256, -1 and 2147483648 each lie just outside the range of their
  // type.
  const Case cases[] = {
      {"ByteBuffer.New('\\1'):ReadShort()", "read past the end"},
      {"ByteBuffer.New(''):ReadByte()", "read past the end"},
      {"ByteBuffer.New('\\5\\0ab'):ReadString()", "runs past the end"},
      {"ByteBuffer.New():ReadByte()", "write mode"},
      {"ByteBuffer.New():ReadBytes()", "write mode"},
      {"ByteBuffer.New('x'):WriteByte(1)", "read mode"},
      {"ByteBuffer.New('x'):WriteString('a')", "read mode"},
      {"local b = ByteBuffer.New(); b:Close(); b:WriteInt(1)", "closed"},
      {"local b = ByteBuffer.New('abc'); b:Close(); b:ReadByte()", "closed"},
      {"local b = ByteBuffer.New(); b:Close(); b:ToBytes()", "closed"},
      {"ByteBuffer.New():WriteString(string.rep('x', 65536))", "65535"},
      {"ByteBuffer.New():WriteByte(256)", "out of range"},
      {"ByteBuffer.New():WriteShort(-1)", "out of range"},
      {"ByteBuffer.New():WriteInt(2147483648)", "out of range"},
      {"ByteBuffer.New():WriteInt('many')", "number expected"},
      {"ByteBuffer.New():WriteString()", "string expected"},
      {"ByteBuffer.ReadByte({})", "bad self"},
      {"ByteBuffer.New({})", "no overload of 'New'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    std::string error = PcallError(lua, c.code);
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
  // Runs in the same state that has just raised all these errors.
  Run("local b = ByteBuffer.New(); b:WriteByte(9); assert(ByteBuffer.New(b:ToBytes()):ReadByte() == 9)");
}

TEST_F(ByteBufferLuaTest, AnUncaughtMisuseIsOneErrorLineNotACrash) {
  // Drops earlier lines so that the count below covers this script alone.
  log.Clear();
  // The second argument names the chunk, and that name has to appear in the logged line.
  EXPECT_FALSE(lua.DoString("ByteBuffer.New():ReadInt()", "reader"));
  auto errors = log.texts(engine::LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u) << ErrorLines(log);
  EXPECT_NE(errors[0].find("write mode"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("reader"), std::string::npos) << "the line names the script: " << errors[0];
}

}  // namespace
