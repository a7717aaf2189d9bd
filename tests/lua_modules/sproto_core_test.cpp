/*
 * Tests the Lua module sproto.core by running Lua chunks and comparing what they encode, return or
 * raise. The fixture loads the shared schema into the globals core, sp and T, which the chunks
 * build on. Run gives an empty string when a chunk succeeds and its error text otherwise, so most
 * checks sit in Lua and C++ compares with the empty string. The schema-damage test makes its own
 * state, because there loading the schema is itself what is tested.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lua_modules/lua_test_state.h"
#include "lua_modules/proto_schema_builders.h"
#include "lua_modules/proto_test_schemas.h"

namespace proto_test {
namespace {

class SprotoCore : public ::testing::Test {
 protected:
  void SetUp() override {
    // The chunk below reads schema as a global, so this comes first. core, sp and T are globals
    // too, because a chunk's locals are gone by the next Run. T asserts, so a misspelt type name
    // fails at the lookup.
    lua.SetString("schema", SprotoTestSchema());
    ASSERT_EQ(lua.Run(R"(
      core = require "sproto.core"
      sp = core.newproto(schema)
      T = function(name) return assert(core.querytype(sp, name)) end
    )"), "");
  }
  LuaTestState lua;
};

TEST_F(SprotoCore, EncodesTheDocumentedExamples) {
  struct Case {
    const char* type;
    const char* value;
    const char* bytes;
  };
  // An encoding is a 16-bit field count, one 16-bit word per field, then the data part. An even
  // word above zero is an inline value, (n + 1) * 2: age 13 gives 28, or 1c 00. Zero means the
  // value is in the data part behind a 32-bit length. An odd word skips (w + 1) / 2 tags: Bob's 01
  // 00 steps over marital. Number arrays start with the element size, so five 4-byte numbers take
  // 21 bytes, 15 00 00 00. fpn 1.82 becomes 182, then 366, or 6e 01.
  const Case cases[] = {
      {"Person", "{ name = 'Alice', age = 13, marital = false }",
       "03 00 00 00 1c 00 02 00 05 00 00 00 41 6c 69 63 65"},
      {"Person",
       "{ name = 'Bob', age = 40, children = { { name = 'Alice', age = 13 }, { name = 'Carol', age = 5 } } }",
       "04 00 00 00 52 00 01 00 00 00 03 00 00 00 42 6f 62 26 00 00 00"
       " 0f 00 00 00 02 00 00 00 1c 00 05 00 00 00 41 6c 69 63 65"
       " 0f 00 00 00 02 00 00 00 0c 00 05 00 00 00 43 61 72 6f 6c"},
      {"Data", "{ numbers = { 1, 2, 3, 4, 5 } }",
       "01 00 00 00 15 00 00 00 04 01 00 00 00 02 00 00 00 03 00 00 00 04 00 00 00 05 00 00 00"},
      {"Data", "{ numbers = { 2^32 + 1, 2^32 + 2, 2^32 + 3 } }",
       "01 00 00 00 19 00 00 00 08 01 00 00 00 01 00 00 00 02 00 00 00 01 00 00 00 03 00 00 00 01 00 00 00"},
      {"Data", "{ bools = { false, true, false } }", "02 00 01 00 00 00 03 00 00 00 00 01 00"},
      {"Data", "{ number = 100000, bignumber = -10000000000 }",
       "03 00 03 00 00 00 00 00 04 00 00 00 a0 86 01 00 08 00 00 00 00 1c f4 ab fd ff ff ff"},
      {"Data", "{ double = 0.01171875, doubles = { 0.01171875, 23, 4 } }",
       "03 00 07 00 00 00 00 00 08 00 00 00 00 00 00 00 00 00 88 3f 19 00 00 00 08"
       " 00 00 00 00 00 00 88 3f 00 00 00 00 00 00 37 40 00 00 00 00 00 00 10 40"},
      {"Data", "{ fpn = 1.82 }", "02 00 0b 00 6e 01"},
  };
  for (const Case& c : cases) {
    // used is the number of bytes decode consumed, so a decoder that stops early fails even if the
    // value matches. out is global so that GetString can fetch it.
    std::string code = std::string("local v = ") + c.value + "\nlocal bin = core.encode(T('" + c.type +
                       "'), v)\nout = hex(bin)\nlocal back, used = core.decode(T('" + c.type +
                       "'), bin)\nassert(used == #bin, 'used ' .. used)\ncheck_same(back, v, 'decoded')\n";
    // A failure has to stop the test here, since out could still hold the bytes of the case
    // before.
    ASSERT_EQ(lua.Run(code), "") << c.value;
    EXPECT_EQ(lua.GetString("out"), c.bytes) << c.value;
  }
}

// A number reaches the inline form up to 0x7ffe, where (n + 1) * 2 is 65534; 0x7fff would need
// 65536 and moves to the data part. A string starting with # carries an int64 that a Lua double
// can't hold, such as 2^53 + 1 in big. Items comes back indexed by id, so its keys repeat the ids,
// and empty arrays come back as empty tables, not nil.
TEST_F(SprotoCore, RoundTripsEveryFieldKind) {
  EXPECT_EQ(lua.Run(R"(
    local bag = {
      items = { [7] = { id = 7, name = "seven" }, [40000] = { id = 40000, name = "big" } },
      counts = { apples = 3, pears = -2 },
      tags = { "a", "", "long tag" },
      blob = "\0\1\2\0\255",
      inner = { id = -1, name = "inner" },
      flags = { true, false, true },
      big = "#9007199254740993",
    }
    local back = core.decode(T"Bag", core.encode(T"Bag", bag))
    check_same(back, bag, "bag")
    -- integers at the edges of the inline, 32-bit and 64-bit forms
    for _, n in ipairs { 0, 0x7ffe, 0x7fff, -1, 2^31 - 1, -2^31, 2^31, 2^53, -2^53 } do
      local b = core.decode(T"Data", core.encode(T"Data", { number = n, numbers = { n } }))
      check_same(b, { number = n, numbers = { n } }, "integer " .. n)
    end
    local b = core.decode(T"Data", core.encode(T"Data", { bignumber = "#-9223372036854775808" }))
    check_same(b.bignumber, "#-9223372036854775808", "int64 min")
    local e = core.decode(T"Data", core.encode(T"Data", { numbers = {}, doubles = {}, bools = {} }))
    check_same(e, { numbers = {}, doubles = {}, bools = {} }, "empty arrays")
  )"), "");
}

// Packing turns each group of eight bytes into a bit mask and its non-zero bytes. In 08 00 00 00
// 03 00 02 00 bytes 0, 4 and 6 are set, giving 51 08 03 02. A mask of ff starts a raw run: the
// next byte is the number of groups less one, so 30 bytes padded to four groups give ff 03. That
// byte can't count past 256 groups, hence the test with 300. The fixed seed makes a failure
// repeatable.
TEST_F(SprotoCore, PacksTheDocumentedExamples) {
  EXPECT_EQ(lua.Run(R"(
    local plain = unhex "08 00 00 00 03 00 02 00 19 00 00 00 aa 01 00 00"
    check_same(hex(core.pack(plain)), "51 08 03 02 31 19 aa 01", "packed")
    check_same(core.unpack(core.pack(plain)), plain, "unpacked")
    local run = string.rep("\138", 30)
    check_same(hex(core.pack(run)), "ff 03 " .. hex(run) .. " 00 00", "raw run")
    check_same(core.unpack(core.pack(run)), run .. "\0\0", "raw run back")
    check_same(core.pack(""), "", "empty")
    -- any bytes come back, padded with zeros to whole groups of eight
    math.randomseed(7)
    for len = 0, 200 do
      local t = {}
      for i = 1, len do t[i] = string.char(math.random() < 0.4 and 0 or math.random(0, 255)) end
      local s = table.concat(t)
      local padded = s .. string.rep("\0", (8 - len % 8) % 8)
      check_same(core.unpack(core.pack(s)), padded, "length " .. len)
    end
    -- runs longer than 256 groups are split
    local long = string.rep("x", 8 * 300)
    check_same(core.unpack(core.pack(long)), long, "long run")
  )"), "");
}

TEST_F(SprotoCore, RefusesMalformedPackedStreams) {
  // The streams end too soon in different ways: no run count, a run of one group with two of its
  // eight bytes, and masks that promise more bytes than follow.
  EXPECT_EQ(lua.Run(R"(
    for _, h in ipairs { "ff", "ff 00 01 02", "03 01", "51 08 03" } do
      check_error("malformed packed stream", core.unpack, unhex(h))
    end
  )"), "");
}

TEST_F(SprotoCore, AnswersProtocolQueries) {
  // The first result is the tag for a lookup by name and the name for a lookup by tag. A response
  // of true, as for ping, is accepted by encode and gives no bytes. The find at the end is a plain
  // search, because ( and * are special in Lua patterns.
  EXPECT_EQ(lua.Run(R"(
    local tag, req, resp = core.protocol(sp, "foobar")
    assert(tag == 1 and tostring(req) == "sproto type: Person" and tostring(resp) == "sproto type: Data")
    local name, req2 = core.protocol(sp, 1)
    assert(name == "foobar" and tostring(req2) == "sproto type: Person")
    local ptag, preq, presp = core.protocol(sp, "ping")
    assert(ptag == 2 and preq == nil and presp == true)
    assert(core.encode(presp, {}) == "")
    local ntag, nreq, nresp = core.protocol(sp, "notify")
    assert(ntag == 3 and tostring(nreq) == "sproto type: Item" and nresp == nil)
    assert(core.protocol(sp, "missing") == nil and core.protocol(sp, 99) == nil)
    assert(core.querytype(sp, "Nope") == nil)
    assert(core.dumpproto(sp, true):find("children (3) *Person", 1, true))
  )"), "");
}

TEST_F(SprotoCore, GivesDefaults) {
  EXPECT_EQ(lua.Run(R"(
    check_same(core.default(T"Person"), { name = "", age = 0, marital = false, children = {} })
    check_same(core.default(T"Data").fpn, 0)
  )"), "");
}

TEST_F(SprotoCore, DecodesWithOffsetAndIntoATable) {
  // The offset counts bytes to skip, so 4 passes over "junk", and used leaves them out. Decoding
  // into a table returns that same table and keeps its other keys. In the newer encoding 0c 00 is
  // id 5, the zero word is the name, and 08 00 is a value for tag 2, which Item lacks.
  EXPECT_EQ(lua.Run(R"(
    local bin = core.encode(T"Item", { id = 5, name = "x" })
    local v, used = core.decode(T"Item", "junk" .. bin .. "tail", 4)
    check_same(v, { id = 5, name = "x" })
    assert(used == #bin)
    local target = { extra = 1 }
    local r = core.decode(T"Item", bin, target)
    assert(r == target and target.extra == 1 and target.name == "x")
    -- fields of a newer schema are skipped
    local newer = unhex "03 00 0c 00 00 00 08 00 01 00 00 00 78"
    check_same(core.decode(T"Item", newer), { name = "x", id = 5 })
  )"), "");
}

TEST_F(SprotoCore, SharesSchemasThroughSlots) {
  // The type handle is taken before deleteproto, which makes later calls through sp raise an
  // error. Slot 16 is already out of range.
  EXPECT_EQ(lua.Run(R"(
    core.saveproto(sp, 3)
    local again = core.loadproto(3)
    local t = core.querytype(again, "Item")
    core.deleteproto(sp)
    check_error("deleted", core.querytype, sp, "Item")
    -- a type handle keeps its schema alive after the proto is deleted
    check_same(core.decode(t, core.encode(t, { id = 1 })), { id = 1 })
    check_error("no sproto saved in slot 4", core.loadproto, 4)
    check_error("slot out of range", core.saveproto, again, 16)
  )"), "");
}

TEST_F(SprotoCore, ReportsBadValuesWithTheField) {
  // Messages name the type and field where there is one. A number with a fraction is refused, not
  // rounded, and a # string beyond int64 is refused too. The table that contains itself ends at
  // the depth limit instead of recursing without end.
  EXPECT_EQ(lua.Run(R"(
    check_error("Person.age: integer expected, got string", core.encode, T"Person", { age = "x" })
    check_error("Person.age: integer expected, got 1.5", core.encode, T"Person", { age = 1.5 })
    check_error("Person.name: string expected, got number", core.encode, T"Person", { name = 1 })
    check_error("Person.marital: boolean expected", core.encode, T"Person", { marital = 1 })
    check_error("Person.children: table expected", core.encode, T"Person", { children = 3 })
    check_error("Bag.items: table expected for an element", core.encode, T"Bag", { items = { 1 } })
    check_error("integer expected, got string '#99999999999999999999'", core.encode, T"Data", { number = "#99999999999999999999" })
    local loop = { name = "loop" }
    loop.children = { loop }
    check_error("nested too deeply", core.encode, T"Person", loop)
    check_error("sproto.core.type expected", core.encode, "Person", {})
    check_error("table expected", core.encode, T"Person", "x")
    -- the shared buffer is usable after an error
    check_same(core.decode(T"Item", core.encode(T"Item", { id = 9 })), { id = 9 })
  )"), "");
}

TEST_F(SprotoCore, RefusesMalformedEncodings) {
  struct Case {
    const char* type;
    const char* bytes;
    const char* error;
  };
  // Most cases break one length or word. A length of ff ff ff ff would wrap if added to a 32-bit
  // offset. The word 04 00 is the inline number 1, which a string can't be. In numbers, element
  // size 4 with three bytes left is not a whole element. The Bag element's word 01 00 skips tag 0,
  // so its key is absent.
  const Case cases[] = {
      {"Person", "", "truncated header"},
      {"Person", "03 00 00 00", "truncated header"},
      {"Person", "01 00 00 00 05 00 00 00 41 6c", "truncated data"},
      {"Person", "01 00 00 00 ff ff ff ff", "truncated data"},
      {"Person", "01 00 04 00", "Person.name: inline value"},
      {"Person", "02 00 03 00 00 00 03 00 00 00 01 02 03", "Person.marital: boolean stored in the data part"},
      {"Person", "02 00 01 00 00 00 02 00 00 00 01 02", "Person.age: bad integer size 2"},
      {"Data", "01 00 00 00 03 00 00 00 05 01 02", "Data.numbers: bad array element size 5"},
      {"Data", "01 00 00 00 04 00 00 00 04 01 02 03", "Data.numbers: bad array element size 4"},
      {"Data", "02 00 09 00 00 00 03 00 00 00 04 01 02", "Data.doubles: bad array element size"},
      {"Person", "02 00 05 00 00 00 04 00 00 00 03 00 00 00", "Person.children: truncated array element"},
      {"Person", "02 00 05 00 00 00 02 00 00 00 00 00", "Person.children: truncated array"},
      {"Bag", "01 00 00 00 08 00 00 00 04 00 00 00 01 00 01 00", "Bag.items: element without its key 'id'"},
  };
  for (const Case& c : cases) {
    lua.SetString("bin", Unhex(c.bytes));
    // Long brackets let the expected text contain single quotes, as in "without its key 'id'".
    std::string code = std::string("check_error([[") + c.error + "]], core.decode, T'" + c.type + "', bin)";
    EXPECT_EQ(lua.Run(code), "") << c.bytes;
  }
  // a struct nested past the depth limit
  std::string deep = Unhex("00 00");
  for (int i = 0; i < 80; ++i) {
    // Each round wraps deep as the one child of a new Person: the word 05 00 skips to tag 3,
    // children. It adds 14 bytes, so the 2-byte empty struct becomes 16, then 30.
    std::string arr = SprotoWriter::Le(deep.size(), 4) + deep;
    deep = Unhex("02 00 05 00 00 00") + SprotoWriter::Le(arr.size(), 4) + arr;
  }
  lua.SetString("bin", deep);
  EXPECT_EQ(lua.Run("check_error('nested too deeply', core.decode, T'Person', bin)"), "");
}

TEST(SprotoCoreSchema, RefusesDamagedSchemas) {
  LuaTestState lua;
  const std::string good = SprotoTestSchema();
  std::vector<std::string> bad;
  for (size_t n = 0; n < good.size(); ++n) bad.push_back(good.substr(0, n));
  for (size_t i = 0; i < good.size(); ++i) {
    std::string s = good;
    // The mask is not zero, so the byte is sure to change; the loop above adds every shorter
    // prefix.
    s[i] = static_cast<char>(s[i] ^ 0x5a);
    bad.push_back(s);
  }
  ASSERT_EQ(lua.Run("core = require 'sproto.core'"), "");
  for (const std::string& s : bad) {
    // Encode and decode may raise here, so they run under pcall. default and dumpproto do not, so
    // a schema that loaded must get through both.
    lua.SetString("bin", s);
    // either refused with a message or loaded; a loaded one must still encode and decode safely
    ASSERT_EQ(lua.Run(R"(
      local ok, sp = pcall(core.newproto, bin)
      if not ok then
        assert(sp:find("sproto: invalid schema", 1, true), sp)
        return
      end
      for _, name in ipairs { "Person", "Data", "Item", "Pair", "Bag" } do
        local t = core.querytype(sp, name)
        if t then
          pcall(core.encode, t, { name = "x", age = 1, id = 2, items = {}, counts = { a = 1 } })
          pcall(core.decode, t, "\2\0\0\0\4\0\3\0\0\0abc")
          core.default(t)
        end
      end
      core.dumpproto(sp, true)
    )"), "");
  }
  // specific faults get a message naming them
  struct Case {
    std::vector<SpType> types;
    std::vector<SpProtocol> protocols;
    const char* error;
  };
  // Each schema has one fault. Types are numbered from 0, so B refers to A as 0: key 3 names no
  // field of A, and a map needs a key and a value where A has just x. Tag 70000 exceeds 16 bits.
  const Case cases[] = {
      {{{"A", {{"x", 1, kSpInteger}, {"y", 0, kSpInteger}}}}, {}, "not in ascending tag order"},
      {{{"A", {{"x", 0, -1, 5}}}}, {}, "refers to a missing type"},
      {{{"A", {{"x", 0, 7}}}}, {}, "unknown built-in type"},
      {{{"A", {}}, {"A", {}}}, {}, "duplicate type 'A'"},
      {{{"A", {{"x", 0, kSpInteger}, {"x", 1, kSpString}}}}, {}, "type 'A' has two fields named 'x'"},
      {{{"A", {{"x", 0, kSpInteger, -1, true, 0}}}}, {}, "has a key but is not an array of structs"},
      {{{"A", {{"x", 0, kSpInteger}}}, {"B", {{"l", 0, -1, 0, true, 3}}}}, {}, "has a bad key"},
      {{{"A", {{"x", 0, kSpInteger}}}, {"B", {{"m", 0, -1, 0, true, 0, true}}}}, {}, "needs a two-field struct"},
      {{{"A", {{"x", 70000, kSpInteger}}}}, {}, "has no valid tag"},
      {{{"A", {}}}, {{"p", 2}, {"q", 1}}, "not in ascending tag order"},
      {{{"A", {}}}, {{"p", 1, 4}}, "protocol refers to a missing type"},
  };
  for (const Case& c : cases) {
    lua.SetString("bin", SprotoSchema(c.types, c.protocols));
    EXPECT_EQ(lua.Run(std::string("check_error([[") + c.error + "]], core.newproto, bin)"), "") << c.error;
  }
}

}  // namespace
}  // namespace proto_test

namespace proto_test {
namespace {

TEST_F(SprotoCore, SurvivesFinalizersThatCallBackIn) {
  // newproxy(true) makes a userdata whose metatable can hold __gc, and each proxy is garbage as
  // soon as its loop turn ends. The tiny pause and large step multiplier keep the collector busy,
  // so finalizers can run while an outer encode or decode is allocating. They use the same module
  // and delete sp, while P has to stay usable. The check on ran shows that finalizers did run.
  EXPECT_EQ(lua.Run(R"(
    local P = T"Person"
    local ran = 0
    local function arm(n)
      for _ = 1, n do
        local p = newproxy(true)
        getmetatable(p).__gc = function()
          ran = ran + 1
          local bin = core.encode(P, { name = "inner", age = 1 })
          assert(core.decode(P, bin).name == "inner")
          assert(#core.pack(bin) > 0)
          core.deleteproto(sp)
        end
      end
    end
    collectgarbage("setpause", 1)
    collectgarbage("setstepmul", 100000)
    local kids = {}
    for i = 1, 200 do kids[i] = { name = "kid" .. i, age = i } end
    local person = { name = "outer", age = 40, children = kids }
    for _ = 1, 10 do
      arm(20)
      local bin = core.encode(P, person)
      check_same(core.decode(P, bin), person)
    end
    collectgarbage("setpause", 200)
    collectgarbage("setstepmul", 200)
    assert(ran > 0)
  )"), "");
}

}  // namespace
}  // namespace proto_test
