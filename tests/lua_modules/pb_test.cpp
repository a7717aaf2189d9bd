/*
 * Drives the Lua module pb through scripts run in a Lua state and compares the results with
 * hand-written wire bytes, decoded tables and error texts. The fixture loads one descriptor set
 * before each of its tests, and the global `set` keeps those bytes so that a script can load them
 * again after pb.clear. Binary data goes in through named globals, and Run gives an empty string
 * on success, so a failed assert inside a Lua chunk surfaces as the returned error text. The
 * damaged-descriptor test does without the fixture because it loads its own sets.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lua_modules/lua_test_state.h"
#include "lua_modules/proto_schema_builders.h"
#include "lua_modules/proto_test_schemas.h"

namespace proto_test {
namespace {

// GoogleTest builds a new fixture for each test, so types cleared or added by one test do not
// reach the next.
class Pb : public ::testing::Test {
 protected:
  void SetUp() override {
    lua.SetString("set", FileDescriptorSet({Proto2File(), Proto3File()}));
    // `pb` is assigned without `local` so that later chunks, each run separately, can still see
    // it. A fatal failure here keeps the test body from running against an unloaded schema.
    ASSERT_EQ(lua.Run("pb = require 'pb'\nassert(pb.load(set))"), "");
  }
  LuaTestState lua;
};

TEST_F(Pb, EncodesTheWireFormatExamples) {
  struct Case {
    const char* type;
    const char* value;
    const char* bytes;
  };
  // A key is field << 3 | wire type, so field 1 as a varint is 08, and 150 splits into 7-bit
  // groups, low first, as 96 01. A negative int32 or enum is sign-extended to 64 bits and takes
  // ten bytes, while sint fields zigzag: -1 becomes 1 and -2 becomes 3. The f_sint64 row lists
  // field 18 before 17 but expects 17 first, so output follows field numbers. In p3.P zero values
  // vanish, except for `o`, which is written even when 0; `r` is packed and `up` is not.
  const Case cases[] = {
      {"test.Test1", "{ a = 150 }", "08 96 01"},
      {"test.Test2", "{ b = 'testing' }", "12 07 74 65 73 74 69 6e 67"},
      {"test.Test3", "{ c = { a = 150 } }", "1a 03 08 96 01"},
      {"test.Test4", "{ d = { 3, 270, 86942 } }", "22 06 03 8e 02 9e a7 05"},
      {"test.Test1", "{ a = -1 }", "08 ff ff ff ff ff ff ff ff ff 01"},
      {"test.Scalars", "{ f_sint32 = -1 }", "88 01 01"},
      {"test.Scalars", "{ f_sint64 = -2, f_sint32 = 1 }", "88 01 02 90 01 03"},
      {"test.Scalars", "{ f_fixed32 = 1, f_sfixed64 = -1 }", "3d 01 00 00 00 81 01 ff ff ff ff ff ff ff ff"},
      {"test.Scalars", "{ f_double = 1.5, f_float = -2 }", "09 00 00 00 00 00 00 f8 3f 15 00 00 00 c0"},
      {"test.Scalars", "{ f_bool = true, f_enum = 'BLUE' }", "40 01 70 02"},
      {"test.Scalars", "{ f_enum = 'NEG' }", "70 fb ff ff ff ff ff ff ff ff 01"},
      {"test.Scalars", "{ f_uint64 = '#18446744073709551615' }", "20 ff ff ff ff ff ff ff ff ff 01"},
      {"p3.P", "{ a = 0, s = '', r = {}, m = 'ZERO' }", ""},
      {"p3.P", "{ o = 0 }", "20 00"},
      {"p3.P", "{ r = { 1, 2 }, up = { 1, 2 } }", "12 02 01 02 30 01 30 02"},
  };
  for (const Case& c : cases) {
    // The value is pasted in as Lua source, so each row holds a table constructor rather than
    // data.
    std::string code = std::string("local v = ") + c.value + "\nlocal bin = pb.encode('" + c.type +
                       "', v)\nout = hex(bin)\n";
    // This must stop the loop: `out` is a global that outlives the chunk, so after a failed run
    // the next line would compare the previous row's bytes.
    ASSERT_EQ(lua.Run(code), "") << c.value;
    EXPECT_EQ(lua.GetString("out"), c.bytes) << c.value;
  }
}

TEST_F(Pb, DecodesTheWireFormatExamples) {
  // Traces for the denser rows: in `20 01 22 02 02 03 20 04`, key 20 is field 4 as a single varint
  // and key 22 is field 4 as a packed run of two bytes, giving 1, then 2 and 3, then 4. Keys bb 06
  // and bc 06 open and close a group numbered 103, and the 08 01 inside belongs to that group, not
  // to field `a`. In `3a 01 61 40 05` the text member arrives first and the later num member
  // removes it. The empty map entry `1a 00` still yields a pair, with key "" and value 0.
  EXPECT_EQ(lua.Run(R"(
    check_same(pb.decode("test.Test1", unhex "08 96 01"), { a = 150 })
    check_same(pb.decode(".test.Test2", unhex "12 07 74 65 73 74 69 6e 67"), { b = "testing" })
    check_same(pb.decode("test.Test3", unhex "1a 03 08 96 01"), { c = { a = 150 } })
    check_same(pb.decode("test.Test4", unhex "22 06 03 8e 02 9e a7 05"), { d = { 3, 270, 86942 } })
    check_same(pb.decode("test.Test1", unhex "08 ff ff ff ff ff ff ff ff ff 01"), { a = -1 })
    -- the same repeated field accepts packed and unpacked elements, in any mix
    check_same(pb.decode("test.Test4", unhex "20 01 22 02 02 03 20 04"), { d = { 1, 2, 3, 4 } })
    check_same(pb.decode("p3.P", unhex "10 05 32 02 07 08"), { r = { 5 }, up = { 7, 8 } })
    -- unknown fields of every wire type, a group among them, are skipped
    check_same(pb.decode("test.Test1", unhex "a8 06 01 b1 06 0102030405060708 ba 06 01 ff b5 06 01020304 bb 06 08 01 bc 06 08 07"), { a = 7 })
    -- a field whose wire type does not fit is skipped as unknown
    check_same(pb.decode("test.Test1", unhex "0a 01 00 08 02"), { a = 2 })
    -- a message seen twice is merged; the last scalar wins
    check_same(pb.decode("test.Outer", unhex "0a 02 08 01 0a 02 12 00 50 01 50 02"),
               { inner = { x = 1, tags = { "" } }, big = 2 })
    -- one member of a oneof at a time
    check_same(pb.decode("test.Outer", unhex "3a 01 61 40 05"), { num = 5 })
    -- map entries with the key or value left out take the zero values
    check_same(pb.decode("test.Outer", unhex "1a 00 1a 03 0a 01 6b"), { counts = { [""] = 0, k = 0 } })
    -- enum numbers without a name stay numbers
    check_same(pb.decode("test.Scalars", unhex "70 09"), { f_enum = 9 })
  )"), "");
}

TEST_F(Pb, RoundTripsEveryFieldKind) {
  // The values sit at the limits of each type. Lua numbers here are doubles, exact for integers
  // only up to 2^53, so a larger 64-bit value comes back as text starting with '#'; 2^53 + 1 goes
  // in as plain text and returns as "#9007199254740993". Map keys follow the same rule, as by_id
  // shows. Explicit zeros and empty strings in test.Outer must survive, because presence is kept
  // there. An empty child message also survives, as a key with length 0, unlike an empty repeated
  // field.
  EXPECT_EQ(lua.Run(R"(
    local scalars = {
      f_double = -1.25e300, f_float = 0.5, f_int64 = "#-9223372036854775808",
      f_uint64 = "#18446744073709551615", f_int32 = -2147483648, f_fixed64 = 2^53,
      f_fixed32 = 4294967295, f_bool = false, f_string = "text", f_bytes = "\0\1\255",
      f_uint32 = 4294967295, f_enum = "GREEN", f_sfixed32 = -7, f_sfixed64 = "#-9007199254740993",
      f_sint32 = 2147483647, f_sint64 = "#9223372036854775807",
    }
    check_same(pb.decode("test.Scalars", pb.encode("test.Scalars", scalars)), scalars, "scalars")
    local outer = {
      inner = { x = 1, tags = { "a", "b" } },
      inners = { { x = 2 }, { x = 3, tags = {} } },
      counts = { a = 1, b = -1, [""] = 0 },
      by_id = { [5] = { x = 5 }, ["#-9007199254740993"] = { x = 6 } },
      names = { "n1", "", "n3" },
      unpacked = { -1, 0, 1 },
      text = "chosen",
      color = "RED", big = 0, s = "", raw = "",
      colors = { "RED", "BLUE", "NEG" },
      req = 1,
    }
    local back = pb.decode("test.Outer", pb.encode("test.Outer", outer))
    outer.inners[2].tags = nil  -- an empty repeated field leaves nothing on the wire
    check_same(back, outer, "outer")
    local p = { a = 1, r = { 1, -1 }, s = "s", o = 0, m = "ONE", child = { a = 2, child = {} } }
    check_same(pb.decode("p3.P", pb.encode("p3.P", p)), p, "proto3")
    -- numbers as integers: exact up to 2^53, text with '#' beyond
    local big = pb.decode("test.Scalars", pb.encode("test.Scalars", { f_int64 = 2^53, f_uint64 = "9007199254740993" }))
    check_same(big, { f_int64 = 2^53, f_uint64 = "#9007199254740993" })
  )"), "");
}

TEST_F(Pb, AnswersTypeAndFieldQueries) {
  // pb.field answers name, number, type, default, label and packed, with the oneof name as a
  // seventh result only for members of one. Type names come back with a leading dot whether or not
  // the query had it. The fields iterator runs in number order, which is why the first joined
  // string is f_double1 and the last is f_sint64 followed by 18. pb.defaults leaves out repeated,
  // map and message fields. An unknown type makes pb.type answer nil, but pb.fields raises at the
  // call itself.
  EXPECT_EQ(lua.Run(R"(
    check_same({ pb.type("test.Outer") }, { ".test.Outer", "Outer", "message" })
    check_same({ pb.type(".test.Color") }, { ".test.Color", "Color", "enum" })
    check_same({ pb.type("test.Outer.CountsEntry") }, { ".test.Outer.CountsEntry", "CountsEntry", "map" })
    assert(pb.type("test.Nope") == nil)
    check_same({ pb.field("test.Outer", "color") }, { "color", 9, ".test.Color", "BLUE", "optional", false })
    check_same({ pb.field("test.Outer", 7) }, { "text", 7, "string", nil, "optional", false, "choice" })
    check_same({ pb.field("test.Test4", "d") }, { "d", 4, "int32", nil, "repeated", true })
    check_same({ pb.field("p3.P", "r") }, { "r", 2, "int32", nil, "repeated", true })
    assert(pb.field("test.Outer", "nope") == nil)
    local names = {}
    for name, number in pb.fields("test.Scalars") do names[#names + 1] = name .. number end
    assert(#names == 16 and names[1] == "f_double1" and names[16] == "f_sint6418", table.concat(names, ","))
    local count = 0
    for name, base, kind in pb.types() do count = count + 1 end
    assert(count == 12, count)
    assert(pb.enum("test.Color", "BLUE") == 2 and pb.enum("test.Color", -5) == "NEG")
    assert(pb.enum("test.Color", "NOPE") == nil and pb.enum("test.Color", 3) == nil)
    check_same(pb.defaults("test.Outer"),
               { text = "", num = 0, color = "BLUE", big = 42, s = "hi", raw = "a\0b\n", req = 0 })
    check_same(pb.defaults("p3.P"), { a = 0, s = "", o = 0, m = "ZERO" })
    check_error("type 'test.Nope' not found", pb.fields, "test.Nope")
  )"), "");
}

TEST_F(Pb, ClearsTypes) {
  // Clearing one type leaves the types that refer to it loaded. test.Test3 can still be looked up,
  // and the gap shows only when its field `c` has to be encoded. Loading the set again must
  // reconnect that reference, which the round trip checks.
  EXPECT_EQ(lua.Run(R"(
    pb.clear("test.Test1")
    assert(pb.type("test.Test1") == nil)
    check_error("type 'test.Test1' not found", pb.encode, "test.Test1", {})
    check_error("message type '.test.Test1' is not loaded", pb.encode, "test.Test3", { c = {} })
    assert(pb.load(set))
    check_same(pb.decode("test.Test3", pb.encode("test.Test3", { c = { a = 1 } })), { c = { a = 1 } })
    pb.clear()
    assert(pb.type("test.Test3") == nil)
  )"), "");
}

TEST_F(Pb, ResolvesTypesLoadedLater) {
  PbFile a;
  a.name = "a.proto";
  a.package = "late";
  // The reference is a full name with a leading dot, and its target lives in a file that is loaded
  // second.
  a.messages.push_back(M("User", {F("pos", 1, kPbMessage, kPbOptional, ".geo.Point")}));
  PbFile b;
  b.name = "b.proto";
  b.package = "geo";
  b.messages.push_back(M("Point", {F("x", 1, kPbSint32)}));
  lua.SetString("a", FileDescriptorSet({a}));
  lua.SetString("b", FileDescriptorSet({b}));
  // Loading succeeds with the reference still open, and a User without `pos` encodes to nothing.
  // The error comes only when `pos` has a value; once b is loaded the same User type must work
  // without loading a again.
  EXPECT_EQ(lua.Run(R"(
    assert(pb.load(a))
    check_error("late.User.pos: message type '.geo.Point' is not loaded", pb.encode, "late.User", { pos = { x = 1 } })
    assert(pb.encode("late.User", {}) == "")
    assert(pb.load(b))
    check_same(pb.decode("late.User", pb.encode("late.User", { pos = { x = -3 } })), { pos = { x = -3 } })
  )"), "");
}

TEST_F(Pb, ReportsBadValuesWithTheField) {
  // Each expected text starts with the message and field at fault, and a bad map value is reported
  // against the `value` field of the entry type. The numbers lie one step outside the range: 2^31
  // for int32, and 9223372036854775808, or 2^63, for int64. The table that contains itself has no
  // end, so only the depth limit stops its encoding. The last assert follows failures that may
  // have left half a message behind, and expects the next encode to start from an empty buffer.
  EXPECT_EQ(lua.Run(R"(
    check_error("test.Test1.a: number 2147483648 is not a int32", pb.encode, "test.Test1", { a = 2^31 })
    check_error("test.Test1.a: number 1.5 is not a int32", pb.encode, "test.Test1", { a = 1.5 })
    check_error("test.Test1.a: string 'x' is not a int32", pb.encode, "test.Test1", { a = "x" })
    check_error("test.Test1.a: number expected, got table", pb.encode, "test.Test1", { a = {} })
    check_error("test.Scalars.f_uint32: number -1 is not a uint32", pb.encode, "test.Scalars", { f_uint32 = -1 })
    check_error("test.Scalars.f_uint64: string '#-1' is not a uint64", pb.encode, "test.Scalars", { f_uint64 = "#-1" })
    check_error("test.Scalars.f_int64: string '#9223372036854775808' is not a int64", pb.encode, "test.Scalars", { f_int64 = "#9223372036854775808" })
    check_error("test.Scalars.f_bool: boolean expected, got number", pb.encode, "test.Scalars", { f_bool = 1 })
    check_error("test.Scalars.f_string: string expected, got number", pb.encode, "test.Scalars", { f_string = 1 })
    check_error("test.Scalars.f_enum: 'PURPLE' is not a value of test.Color", pb.encode, "test.Scalars", { f_enum = "PURPLE" })
    check_error("test.Test3.c: table expected, got string", pb.encode, "test.Test3", { c = "x" })
    check_error("test.Test4.d: table expected for a repeated field", pb.encode, "test.Test4", { d = 1 })
    check_error("test.Outer.CountsEntry.value: string 'x' is not a int32", pb.encode, "test.Outer", { counts = { a = "x" } })
    local loop = {}
    loop.child = loop
    check_error("nested too deeply", pb.encode, "p3.P", loop)
    check_error("type 'nope' not found", pb.encode, "nope", {})
    check_error("'test.Color' is not a message", pb.encode, "test.Color", {})
    check_error("table expected", pb.encode, "test.Test1", 5)
    -- the shared buffer is usable after an error
    assert(hex(pb.encode("test.Test1", { a = 150 })) == "08 96 01")
  )"), "");
}

TEST_F(Pb, RefusesMalformedBytes) {
  struct Case {
    const char* type;
    const char* bytes;
    const char* error;
  };
  // The second row has an eleven-byte varint, one more than 64 bits can need. Key 0f is field 1
  // with wire type 7, and 0c is an end-group with no group open. Length `ff ff ff ff 0f` is
  // 4294967295, so a bounds check that adds it to a 32-bit position would wrap. The two test.Test3
  // rows differ in who is blamed: a length running past the input is the outer field's error,
  // while a submessage that fits but holds a cut value is the inner field's. In `1b 24`, group 3
  // is closed by the end key of field 4.
  const Case cases[] = {
      {"test.Test1", "08", "test.Test1.a: truncated value"},
      {"test.Test1", "08 80 80 80 80 80 80 80 80 80 80 01", "test.Test1.a: truncated value"},
      {"test.Test1", "80", "test.Test1: truncated field key"},
      {"test.Test1", "00 01", "test.Test1: bad field number"},
      {"test.Test1", "0f", "test.Test1: bad wire type 7"},
      {"test.Test1", "0c", "test.Test1: bad wire type 4"},
      {"test.Test2", "12 05 61", "test.Test2.b: truncated value"},
      {"test.Test2", "12 ff ff ff ff 0f", "test.Test2.b: truncated value"},
      {"test.Test3", "1a 03 08 96", "test.Test3.c: truncated value"},
      {"test.Test3", "1a 02 08 80", "test.Test1.a: truncated value"},
      {"test.Test4", "22 02 03 8e", "test.Test4.d: truncated packed value"},
      {"test.Scalars", "09 00 00 00", "test.Scalars.f_double: truncated value"},
      {"test.Test1", "1a 05 01", "truncated or malformed field 3"},
      {"test.Test1", "1b 08 01", "truncated or malformed field 3"},
      {"test.Test1", "1b 24", "truncated or malformed field 3"},
      {"test.Outer", "1a 02 0a 05", "test.Outer.counts: malformed map entry"},
  };
  for (const Case& c : cases) {
    lua.SetString("bin", Unhex(c.bytes));
    // Long brackets keep the quotes and punctuation of the error text from needing escapes. The
    // bytes travel through the global `bin`.
    std::string code = std::string("check_error([[") + c.error + "]], pb.decode, '" + c.type + "', bin)";
    EXPECT_EQ(lua.Run(code), "") << c.bytes;
  }
  // a message nested past the depth limit
  std::string deep;
  // Builds from the inside out: each pass puts key 3a (field 7, wire type 2) and the current
  // length in front of what exists, giving 3a 00, then 3a 02 3a 00. The lengths are correct at
  // every level, so depth is the only reason to refuse it. Past 127 bytes a length takes two
  // bytes, hence VarintBytes.
  for (int i = 0; i < 120; ++i) deep = "\x3a" + PbWriter::VarintBytes(deep.size()) + deep;
  lua.SetString("bin", deep);
  EXPECT_EQ(lua.Run("check_error('nested too deeply', pb.decode, 'p3.P', bin)"), "");
  EXPECT_EQ(lua.Run("check_error('string expected', pb.decode, 'p3.P', {})"), "");
}

TEST(PbLoad, RefusesDamagedDescriptorSets) {
  LuaTestState lua;
  ASSERT_EQ(lua.Run("pb = require 'pb'"), "");
  const std::string good = FileDescriptorSet({Proto2File(), Proto3File()});
  std::vector<std::string> inputs;
  // Cuts start with the empty string. A cut that falls between whole records can still be a valid
  // set, so the check below accepts either outcome of the load.
  for (size_t n = 0; n < good.size(); n += 3) inputs.push_back(good.substr(0, n));
  for (size_t i = 0; i < good.size(); i += 2) {
    std::string s = good;
    // Flips bits 0 and 5, which on a key byte changes both wire type and field number: 0a (field
    // 1, wire type 2) becomes 2b (field 5, wire type 3).
    s[i] = static_cast<char>(s[i] ^ 0x21);
    inputs.push_back(s);
  }
  for (const std::string& s : inputs) {
    lua.SetString("bin", s);
    // refused with a message, or loaded and then safe to use
    ASSERT_EQ(lua.Run(R"(
      pb.clear()
      local ok, err = pb.load(bin)
      if not ok then
        assert(type(err) == "string" and err:find("pb.load: ", 1, true), tostring(err))
        return
      end
      for name, _, kind in pb.types() do
        if kind ~= "enum" then
          pcall(pb.encode, name, { a = 1, x = 1, counts = { a = 1 }, inner = {}, d = { 1 } })
          pcall(pb.decode, name, "\8\1\18\3abc\26\2\8\1")
          pb.defaults(name)
          for _ in pb.fields(name) do end
        end
      end
    )"), "");
  }
  // Unlike the inputs above, these sets are well formed as bytes, and each breaks one rule of the
  // schema itself.
  struct Case {
    std::vector<PbFile> files;
    const char* error;
  };
  PbFile twice;
  twice.messages = {M("A", {}), M("A", {})};
  PbFile numbered;
  numbered.messages = {M("A", {F("x", 1, kPbInt32), F("y", 1, kPbInt32)})};
  PbFile named;
  named.messages = {M("A", {F("x", 1, kPbInt32), F("x", 2, kPbString)})};
  PbFile zero;
  zero.messages = {M("A", {F("x", 0, kPbInt32)})};
  PbFile notype;
  // Type 0 makes the builder omit the type entry altogether, which is what "has no type" refers
  // to.
  notype.messages = {M("A", {F("x", 1, 0)})};
  PbFile badentry;
  PbMessage entry = PbMapEntry("E", kPbString, kPbInt32);
  // Drops the value field and leaves only the key.
  entry.fields.pop_back();
  badentry.messages = {entry};
  PbFile badoneof;
  PbField member = F("x", 1, kPbInt32);
  // Message A declares no oneofs, so index 2 points past the end of its list.
  member.oneof = 2;
  badoneof.messages = {M("A", {member})};
  const Case cases[] = {
      {{twice}, "type 'A' is defined twice"},
      {{numbered}, "message 'A' has two fields numbered 1"},
      {{named}, "message 'A' has two fields named 'x'"},
      {{zero}, "field 'x' of 'A' has a bad number"},
      {{notype}, "field 'x' of 'A' has no type"},
      {{badentry}, "map entry 'E' needs a key field 1 and a value field 2"},
      {{badoneof}, "field 'x' of 'A' has a bad oneof"},
  };
  // A known good set is loaded before the refused ones, so that every row can also check that a
  // failed load leaves the existing types usable.
  ASSERT_EQ(lua.Run("pb.clear()"), "");
  lua.SetString("good", FileDescriptorSet({Proto2File()}));
  ASSERT_EQ(lua.Run("assert(pb.load(good))"), "");
  for (const Case& c : cases) {
    lua.SetString("bin", FileDescriptorSet(c.files));
    std::string code = std::string("local ok, err = pb.load(bin)\nassert(not ok and err:find([[") + c.error +
                       "]], 1, true), tostring(err))\n"
                       "assert(hex(pb.encode('test.Test1', { a = 150 })) == '08 96 01')";
    EXPECT_EQ(lua.Run(code), "") << c.error;
  }
  // The file record claims 5 bytes but only 3 follow.
  lua.SetString("bin", "\x0a\x05\x22\x03\x0a");
  EXPECT_EQ(lua.Run("local ok, err = pb.load(bin)\nassert(not ok and err:find('malformed'), tostring(err))"), "");
}

}  // namespace
}  // namespace proto_test

namespace proto_test {
namespace {

// Finalizers run inside allocations, so they can call back into a module halfway through
// an encode or decode; the store must not change under it and the scratch buffer must not
// be shared.
TEST_F(Pb, SurvivesFinalizersThatCallBackIn) {
  // newproxy(true) makes a userdata with its own metatable, and each one is garbage as soon as its
  // loop turn ends. The tiny pause and huge step multiplier keep the collector almost constantly
  // at work, so finalizers land inside the encode and decode calls. There pb.clear must raise,
  // which counts as refused; elsewhere it succeeds, and the finalizer reloads `set` so that later
  // rounds still have their types. The nested encode must give its own correct bytes, and the
  // outer result is compared whenever both calls succeed.
  EXPECT_EQ(lua.Run(R"(
    local refused, ran = 0, 0
    local function arm(n)
      for _ = 1, n do
        local p = newproxy(true)
        getmetatable(p).__gc = function()
          ran = ran + 1
          assert(hex(pb.encode("test.Test1", { a = 150 })) == "08 96 01")
          local ok = pcall(pb.clear)
          if not ok then refused = refused + 1 else assert(pb.load(set)) end
        end
      end
    end
    collectgarbage("setpause", 1)
    collectgarbage("setstepmul", 100000)
    local outer = { inners = {}, names = {} }
    for i = 1, 200 do outer.inners[i] = { x = i, tags = { "t" .. i } }; outer.names[i] = "n" .. i end
    for round = 1, 10 do
      arm(20)
      local ok, bin = pcall(pb.encode, "test.Outer", outer)
      if ok then
        local ok2, back = pcall(pb.decode, "test.Outer", bin)
        if ok2 then check_same(back, outer) end
      end
    end
    collectgarbage("restart")
    collectgarbage("setpause", 200)
    collectgarbage("setstepmul", 200)
    -- some ran in the middle of an encode or decode and were turned away
    assert(ran > 0 and refused > 0, ran .. " ran, " .. refused .. " refused")
  )"), "");
}

}  // namespace
}  // namespace proto_test
