/*
 * Builds the schemas and the sample message that the sproto and protobuf tests share, as plain
 * data passed to the builders in proto_schema_builders.h. The sproto functions list types, and
 * where needed protocols, and return a finished schema string. The protobuf functions fill PbFile
 * structures through the helpers F and M; PbBenchSet goes on to return a descriptor set. The two
 * benchmark schemas and the Lua table describe one message, so a field changed in one has to
 * change in the others.
 */
#pragma once
// The schemas the protocol-module tests, fuzz targets and benchmark share.
#include <string>
#include <vector>

#include "proto_schema_builders.h"

namespace proto_test {

// The schema of the format's documented examples, plus keyed arrays, maps, binary
// strings and a type whose tags leave a gap.
inline std::string SprotoTestSchema() {
  // After a field's name come its tag, its built-in type or -1 for a struct, and an extra: the
  // struct's position in this list, the scale of a fixed-point integer, or 1 for a binary string.
  // So children refers to Person (0), and fpn with scale 100 stores 1.82 as 182. Reordering the
  // types breaks these positions and those in the protocols. Bag keys items by field 0 of Item,
  // turns Pair into a map for counts, and has no tag 4.
  std::vector<SpType> types = {
      {"Person",
       {{"name", 0, kSpString}, {"age", 1, kSpInteger}, {"marital", 2, kSpBoolean},
        {"children", 3, -1, 0, true}}},
      {"Data",
       {{"numbers", 0, kSpInteger, -1, true}, {"bools", 1, kSpBoolean, -1, true},
        {"number", 2, kSpInteger}, {"bignumber", 3, kSpInteger}, {"double", 4, kSpDouble},
        {"doubles", 5, kSpDouble, -1, true}, {"fpn", 6, kSpInteger, 100}}},
      {"Item", {{"id", 0, kSpInteger}, {"name", 1, kSpString}}},
      {"Pair", {{"key", 0, kSpString}, {"value", 1, kSpInteger}}},
      {"Bag",
       {{"items", 0, -1, 2, true, 0}, {"counts", 1, -1, 3, true, 0, true},
        {"tags", 2, kSpString, -1, true}, {"blob", 3, kSpString, 1}, {"inner", 5, -1, 2},
        {"flags", 6, kSpBoolean, -1, true}, {"big", 900, kSpInteger}}},
  };
  // The numbers are the tag, then the request and response types by position in types, with -1 for
  // none. foobar takes a Person and answers with a Data. ping has neither, but its last flag makes
  // the response read back as true; notify takes an Item and has no response.
  std::vector<SpProtocol> protocols = {
      {"foobar", 1, 0, 1}, {"ping", 2, -1, -1, true}, {"notify", 3, 2}};
  return SprotoSchema(types, protocols);
}

inline PbField F(const std::string& name, int number, int type, int label = kPbOptional,
          const std::string& type_name = "") {
  PbField f;
  f.name = name;
  f.number = number;
  f.type = type;
  f.label = label;
  f.type_name = type_name;
  return f;
}

inline PbMessage M(const std::string& name, std::vector<PbField> fields) {
  PbMessage m;
  m.name = name;
  m.fields = std::move(fields);
  return m;
}

// proto2 file "test": the wire-format examples, every scalar type, nesting, maps, oneofs
// and explicit defaults.
inline PbFile Proto2File() {
  PbFile file;
  file.name = "test.proto";
  file.package = "test";
  file.syntax = "proto2";
  file.enums.push_back({"Color", {{"RED", 0}, {"GREEN", 1}, {"BLUE", 2}, {"NEG", -5}}});
  file.messages.push_back(M("Test1", {F("a", 1, kPbInt32)}));
  file.messages.push_back(M("Test2", {F("b", 2, kPbString)}));
  // Type names appear both fully qualified, with a leading dot as here, and relative, such as
  // "Color" or "Outer.Inner", so both ways of resolving them are exercised.
  file.messages.push_back(M("Test3", {F("c", 3, kPbMessage, kPbOptional, ".test.Test1")}));
  PbField d = F("d", 4, kPbInt32, kPbRepeated);
  // proto2 leaves repeated numbers unpacked unless told otherwise; the field named unpacked below
  // keeps that default.
  d.packed = 1;
  file.messages.push_back(M("Test4", {d}));
  file.messages.push_back(M(
      "Scalars",
      {F("f_double", 1, kPbDouble), F("f_float", 2, kPbFloat), F("f_int64", 3, kPbInt64),
       F("f_uint64", 4, kPbUint64), F("f_int32", 5, kPbInt32), F("f_fixed64", 6, kPbFixed64),
       F("f_fixed32", 7, kPbFixed32), F("f_bool", 8, kPbBool), F("f_string", 9, kPbString),
       F("f_bytes", 12, kPbBytes), F("f_uint32", 13, kPbUint32), F("f_enum", 14, kPbEnum, kPbOptional, "Color"),
       F("f_sfixed32", 15, kPbSfixed32), F("f_sfixed64", 16, kPbSfixed64), F("f_sint32", 17, kPbSint32),
       F("f_sint64", 18, kPbSint64)}));

  PbMessage outer;
  outer.name = "Outer";
  outer.nested.push_back(M("Inner", {F("x", 1, kPbInt32), F("tags", 2, kPbString, kPbRepeated)}));
  outer.nested.push_back(PbMapEntry("CountsEntry", kPbString, kPbInt32));
  outer.nested.push_back(PbMapEntry("ByIdEntry", kPbInt64, kPbMessage, "Inner"));
  outer.oneofs = {"choice"};
  PbField text = F("text", 7, kPbString);
  // This is a position in outer.oneofs, so text and num share choice and at most one of them is
  // set.
  text.oneof = 0;
  PbField num = F("num", 8, kPbInt32);
  num.oneof = 0;
  PbField color = F("color", 9, kPbEnum, kPbOptional, "Color");
  color.default_value = "BLUE";
  PbField big = F("big", 10, kPbInt32);
  big.default_value = "42";
  PbField s = F("s", 11, kPbString);
  s.default_value = "hi";
  PbField raw = F("raw", 12, kPbBytes);
  // A bytes default is held as C-escaped text. The doubled backslashes keep the escapes in the
  // descriptor, where they stand for four bytes: a, zero, b and newline.
  raw.default_value = "a\\000b\\n";
  outer.fields = {F("inner", 1, kPbMessage, kPbOptional, "Inner"),
                  F("inners", 2, kPbMessage, kPbRepeated, "Outer.Inner"),
                  F("counts", 3, kPbMessage, kPbRepeated, ".test.Outer.CountsEntry"),
                  F("by_id", 4, kPbMessage, kPbRepeated, "Outer.ByIdEntry"),
                  F("names", 5, kPbString, kPbRepeated),
                  F("unpacked", 6, kPbSint32, kPbRepeated),
                  text, num, color, big, s, raw,
                  F("colors", 13, kPbEnum, kPbRepeated, "Color"),
                  F("req", 14, kPbInt32, kPbRequired)};
  file.messages.push_back(outer);
  return file;
}

inline PbFile Proto3File() {
  PbFile file;
  file.name = "p3.proto";
  file.package = "p3";
  file.syntax = "proto3";
  file.enums.push_back({"Mode", {{"ZERO", 0}, {"ONE", 1}}});
  PbMessage p = M("P", {F("a", 1, kPbInt32), F("r", 2, kPbInt32, kPbRepeated), F("s", 3, kPbString)});
  PbField o = F("o", 4, kPbInt32);
  // A proto3 optional field sits alone in a synthetic oneof, so this index, the flag below and the
  // name _o belong together.
  o.oneof = 0;
  o.proto3_optional = true;
  p.oneofs = {"_o"};
  PbField up = F("up", 6, kPbInt32, kPbRepeated);
  // proto3 packs repeated numbers by default, as it does for r, so this field has to opt out.
  up.packed = 0;
  p.fields.push_back(o);
  p.fields.push_back(F("m", 5, kPbEnum, kPbOptional, ".p3.Mode"));
  p.fields.push_back(up);
  p.fields.push_back(F("child", 7, kPbMessage, kPbOptional, "P"));
  file.messages.push_back(p);
  return file;
}


// ---- the benchmark's message, about 1 KiB on the wire ----

inline std::string SprotoBenchSchema() {
  std::vector<SpType> types = {
      {"Item", {{"id", 0, kSpInteger}, {"count", 1, kSpInteger}, {"name", 2, kSpString}, {"bound", 3, kSpBoolean}}},
      {"Position", {{"x", 0, kSpDouble}, {"y", 1, kSpDouble}, {"z", 2, kSpDouble}}},
      {"Player",
       {{"id", 0, kSpInteger}, {"name", 1, kSpString}, {"level", 2, kSpInteger}, {"exp", 3, kSpInteger},
        {"gold", 4, kSpInteger}, {"vip", 5, kSpBoolean}, {"pos", 6, -1, 1}, {"items", 7, -1, 0, true},
        {"friends", 8, kSpInteger, -1, true}, {"titles", 9, kSpString, -1, true}, {"guild", 10, kSpString},
        {"online", 11, kSpBoolean}}},
  };
  return SprotoSchema(types);
}

// Protobuf field numbers start at 1, so each field has its sproto tag plus one: id is 0 there and
// 1 here, online 11 and 12.
inline std::string PbBenchSet() {
  PbFile file;
  file.name = "bench.proto";
  file.package = "bench";
  file.syntax = "proto3";
  file.messages.push_back(M("Item", {F("id", 1, kPbInt32), F("count", 2, kPbInt32), F("name", 3, kPbString),
                                     F("bound", 4, kPbBool)}));
  file.messages.push_back(M("Position", {F("x", 1, kPbDouble), F("y", 2, kPbDouble), F("z", 3, kPbDouble)}));
  file.messages.push_back(M(
      "Player", {F("id", 1, kPbInt64), F("name", 2, kPbString), F("level", 3, kPbInt32), F("exp", 4, kPbInt64),
                 F("gold", 5, kPbInt64), F("vip", 6, kPbBool), F("pos", 7, kPbMessage, kPbOptional, "Position"),
                 F("items", 8, kPbMessage, kPbRepeated, "Item"), F("friends", 9, kPbInt64, kPbRepeated),
                 F("titles", 10, kPbString, kPbRepeated), F("guild", 11, kPbString), F("online", 12, kPbBool)}));
  return FileDescriptorSet({file});
}

// A Lua chunk that returns the benchmark's table.
inline constexpr const char* kBenchPlayerLua = R"lua(
local items = {}
for i = 1, 32 do
  items[i] = { id = 1000 + i, count = i * 3, name = string.format("item_name_%02d", i), bound = i % 2 == 0 or nil }
end
local friends = {}
for i = 1, 30 do friends[i] = 100000 + i * 7 end
return {
  id = 123456789, name = "PlayerOne", level = 57, exp = 987654, gold = 123456789, vip = true,
  pos = { x = 12.5, y = -3.25, z = 100.125 }, items = items, friends = friends,
  titles = { "Dragon Slayer", "Merchant", "Explorer", "Champion" }, guild = "The Guild", online = true,
}
)lua";

}  // namespace proto_test
