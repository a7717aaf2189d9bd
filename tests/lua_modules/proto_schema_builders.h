/*
 * Turns plain structs that describe a schema into the two binary formats, so tests can build any
 * schema, including broken ones, without a schema compiler. Both halves work from the inside out:
 * a nested record is finished to a string first, because its length has to precede it in the
 * parent. The sproto writer collects entries and lays them out in Finish, since headers and data
 * sit in separate sections, while the protobuf writer appends at once. Nothing here validates the
 * input.
 */
#pragma once
// Hand-written writers for the binary schemas the protocol modules load: a sproto
// schema (itself a sproto-encoded message) and a protocol-buffer FileDescriptorSet
// (itself a protobuf message). Header-only so the benchmark and the fuzz targets can
// share them.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace proto_test {

// ---- sproto ----

// Writes one sproto struct; fields must be added in ascending tag order.
class SprotoWriter {
 public:
  // Small values go into the 16-bit header word as (v + 1) * 2, so 0 becomes 2 and 150 becomes
  // 302. The limit is 0x7ffe, which gives 0xfffe; one more would overflow to 0, the mark for "look
  // in the data section". Other values, all negatives among them, are stored as 4 bytes if they
  // fit an int32 and as 8 otherwise.
  SprotoWriter& Int(int tag, int64_t v) {
    if (v >= 0 && v < 0x7fff) {
      entries_.push_back({tag, static_cast<uint16_t>((v + 1) * 2), {}});
    } else if (v == static_cast<int32_t>(v)) {
      entries_.push_back({tag, 0, Le(static_cast<uint32_t>(v), 4)});
    } else {
      entries_.push_back({tag, 0, Le(static_cast<uint64_t>(v), 8)});
    }
    return *this;
  }
  // Uses the inline integer coding for 0 and 1, so false is 2 and true is 4.
  SprotoWriter& Bool(int tag, bool v) {
    entries_.push_back({tag, static_cast<uint16_t>(v ? 4 : 2), {}});
    return *this;
  }
  SprotoWriter& Data(int tag, std::string bytes) {
    entries_.push_back({tag, 0, std::move(bytes)});
    return *this;
  }
  // Lays out the entry count, the header words and then the data blocks. It changes nothing in the
  // writer, so a second call gives the same bytes.
  std::string Finish() const {
    std::string header, data;
    // Starting at -1 makes the gap for a first tag of 0 come out as 0.
    int last = -1, count = 0;
    for (const Entry& e : entries_) {
      // Tags are not stored; a reader counts header words, and an odd word 2n - 1 skips n tags.
      // After tag 0, tag 3 has a gap of 2 and is preceded by the word 3. A tag that does not
      // ascend gives a negative gap and no skip word, so the field would be read under another
      // number.
      int gap = e.tag - last - 1;
      while (gap > 0) {
        // A skip of 0x8000 gives 0xffff, the largest 16-bit word, so a wider gap is split over
        // several words.
        int n = gap > 0x8000 ? 0x8000 : gap;
        header += Le(static_cast<uint64_t>(2 * n - 1), 2);
        // Skip words count as entries too; leaving them out would make a reader take the last
        // headers for data.
        ++count;
        gap -= n;
      }
      header += Le(e.value, 2);
      ++count;
      if (e.value == 0) data += Le(e.data.size(), 4) + e.data;
      last = e.tag;
    }
    return Le(static_cast<uint64_t>(count), 2) + header + data;
  }

  // Writes the low bytes first and cuts off anything above the given width: Le(0x0102, 2) is 02
  // 01.
  static std::string Le(uint64_t v, int bytes) {
    std::string s;
    for (int i = 0; i < bytes; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    return s;
  }

 private:
  // A value of 0 means that `data` holds the content; any other value is the complete inline
  // coding and `data` stays empty.
  struct Entry {
    int tag;
    uint16_t value;
    std::string data;
  };
  std::vector<Entry> entries_;
};

// An array of structs or strings: each element preceded by its 32-bit size.
inline std::string SprotoArray(const std::vector<std::string>& elements) {
  std::string out;
  for (const std::string& e : elements) out += SprotoWriter::Le(e.size(), 4) + e;
  return out;
}

// These numbers are written into the schema as they are, so they belong to the format and cannot
// be reordered freely.
enum SprotoBuiltin { kSpInteger = 0, kSpBoolean = 1, kSpString = 2, kSpDouble = 3 };

struct SpField {
  std::string name;
  int tag = 0;
  int builtin = -1;  // SprotoBuiltin, or -1 for a struct
  int type = -1;     // struct index; for built-ins the extra (decimal scale, 1 = binary)
  bool array = false;
  int key = -1;
  bool map = false;
};

struct SpType {
  std::string name;
  std::vector<SpField> fields;
};

struct SpProtocol {
  std::string name;
  int tag = 0;
  int request = -1;
  int response = -1;
  bool confirm = false;
};

// Struct references are positions in `types`, so inserting a type in the middle shifts the indexes
// that other fields and protocols use.
inline std::string SprotoSchema(const std::vector<SpType>& types,
                                const std::vector<SpProtocol>& protocols = {}) {
  std::vector<std::string> type_bins;
  for (const SpType& t : types) {
    std::vector<std::string> field_bins;
    for (const SpField& f : t.fields) {
      SprotoWriter w;
      w.Data(0, f.name);
      if (f.builtin >= 0) {
        w.Int(1, f.builtin);
        if (f.type >= 0) w.Int(2, f.type);
      } else {
        // Leaving tag 1 out is what marks a struct field, so here `type` must be a valid index.
        w.Int(2, f.type);
      }
      w.Int(3, f.tag);
      if (f.array) w.Bool(4, true);
      if (f.key >= 0) w.Int(5, f.key);
      if (f.map) w.Bool(6, true);
      field_bins.push_back(w.Finish());
    }
    SprotoWriter w;
    w.Data(0, t.name);
    if (!field_bins.empty()) w.Data(1, SprotoArray(field_bins));
    type_bins.push_back(w.Finish());
  }
  std::vector<std::string> proto_bins;
  for (const SpProtocol& p : protocols) {
    SprotoWriter w;
    w.Data(0, p.name).Int(1, p.tag);
    if (p.request >= 0) w.Int(2, p.request);
    if (p.response >= 0) w.Int(3, p.response);
    if (p.confirm) w.Bool(4, true);
    proto_bins.push_back(w.Finish());
  }
  SprotoWriter group;
  group.Data(0, SprotoArray(type_bins));
  if (!proto_bins.empty()) group.Data(1, SprotoArray(proto_bins));
  return group.Finish();
}

// ---- protocol buffers ----

class PbWriter {
 public:
  // Emits 7 bits at a time, low group first, with the top bit set on all but the last byte: 300
  // becomes ac 02. Zero still gives one byte, because the final push is outside the loop.
  static std::string VarintBytes(uint64_t v) {
    std::string s;
    while (v >= 0x80) {
      s.push_back(static_cast<char>((v & 0x7f) | 0x80));
      v >>= 7;
    }
    s.push_back(static_cast<char>(v));
    return s;
  }
  PbWriter& Varint(int field, uint64_t v) {
    out_ += VarintBytes(static_cast<uint64_t>(field) << 3 | 0);
    out_ += VarintBytes(v);
    return *this;
  }
  // Wire type 2 carries strings and nested messages alike, so the same method embeds the finished
  // output of another PbWriter.
  PbWriter& Bytes(int field, std::string_view v) {
    out_ += VarintBytes(static_cast<uint64_t>(field) << 3 | 2);
    out_ += VarintBytes(v.size());
    out_.append(v);
    return *this;
  }
  const std::string& str() const { return out_; }

 private:
  std::string out_;
};

// The values count up from 1 and match the type numbers of protobuf descriptors, so kPbSint64 is
// 18. Inserting a name in the middle would renumber all that follow.
enum PbType {
  kPbDouble = 1, kPbFloat, kPbInt64, kPbUint64, kPbInt32, kPbFixed64, kPbFixed32, kPbBool,
  kPbString, kPbGroup, kPbMessage, kPbBytes, kPbUint32, kPbEnum, kPbSfixed32, kPbSfixed64,
  kPbSint32, kPbSint64
};
enum PbLabel { kPbOptional = 1, kPbRequired = 2, kPbRepeated = 3 };

// Type 0 and the -1 values mean "leave this entry out". `oneof` is an index into the enclosing
// message's `oneofs`, where 0 is valid, and default_value is optional so that an empty default
// differs from none.
struct PbField {
  std::string name;
  int number = 0;
  int type = 0;
  int label = kPbOptional;
  std::string type_name;
  std::optional<std::string> default_value;
  int packed = -1;  // -1 unset, 0 false, 1 true
  int oneof = -1;
  bool proto3_optional = false;
};

struct PbEnum {
  std::string name;
  std::vector<std::pair<std::string, int>> values;
};

struct PbMessage {
  std::string name;
  std::vector<PbField> fields;
  std::vector<PbMessage> nested;
  std::vector<PbEnum> enums;
  std::vector<std::string> oneofs;
  bool map_entry = false;
};

struct PbFile {
  std::string name;
  std::string package;
  std::string syntax;  // "", "proto2" or "proto3"
  std::vector<PbMessage> messages;
  std::vector<PbEnum> enums;
};

inline std::string EncodePbEnum(const PbEnum& e) {
  PbWriter w;
  w.Bytes(1, e.name);
  for (const auto& [name, number] : e.values) {
    PbWriter v;
    // A negative number is sign-extended to 64 bits, so -5 is written as a ten-byte varint
    // starting with fb.
    v.Bytes(1, name).Varint(2, static_cast<uint64_t>(static_cast<int64_t>(number)));
    w.Bytes(2, v.str());
  }
  return w.str();
}

inline std::string EncodePbField(const PbField& f) {
  PbWriter w;
  w.Bytes(1, f.name).Varint(3, static_cast<uint64_t>(f.number)).Varint(4, static_cast<uint64_t>(f.label));
  if (f.type) w.Varint(5, static_cast<uint64_t>(f.type));
  if (!f.type_name.empty()) w.Bytes(6, f.type_name);
  if (f.default_value) w.Bytes(7, *f.default_value);
  // The packed flag sits in a nested options message. An explicit 0 is written too, because in
  // proto3 leaving it out would mean packed.
  if (f.packed >= 0) w.Bytes(8, PbWriter().Varint(2, static_cast<uint64_t>(f.packed)).str());
  if (f.oneof >= 0) w.Varint(9, static_cast<uint64_t>(f.oneof));
  if (f.proto3_optional) w.Varint(17, 1);
  return w.str();
}

inline std::string EncodePbMessage(const PbMessage& m) {
  PbWriter w;
  w.Bytes(1, m.name);
  for (const PbField& f : m.fields) w.Bytes(2, EncodePbField(f));
  for (const PbMessage& n : m.nested) w.Bytes(3, EncodePbMessage(n));
  for (const PbEnum& e : m.enums) w.Bytes(4, EncodePbEnum(e));
  if (m.map_entry) w.Bytes(7, PbWriter().Varint(7, 1).str());
  // The order of these records gives the indexes that PbField::oneof refers to.
  for (const std::string& o : m.oneofs) w.Bytes(8, PbWriter().Bytes(1, o).str());
  return w.str();
}

inline std::string EncodePbFile(const PbFile& f) {
  PbWriter w;
  w.Bytes(1, f.name);
  if (!f.package.empty()) w.Bytes(2, f.package);
  for (const PbMessage& m : f.messages) w.Bytes(4, EncodePbMessage(m));
  for (const PbEnum& e : f.enums) w.Bytes(5, EncodePbEnum(e));
  if (!f.syntax.empty()) w.Bytes(12, f.syntax);
  return w.str();
}

inline std::string FileDescriptorSet(const std::vector<PbFile>& files) {
  PbWriter w;
  for (const PbFile& f : files) w.Bytes(1, EncodePbFile(f));
  return w.str();
}

// The entry message protoc generates for map<key, value> fields.
inline PbMessage PbMapEntry(const std::string& name, int key_type, int value_type,
                            const std::string& value_type_name = "") {
  // The entry is only half of a map: the owning message also needs a repeated message field that
  // names it. value_type_name is for message or enum values and is left out of the output when
  // empty.
  PbMessage m;
  m.name = name;
  m.map_entry = true;
  PbField k;
  k.name = "key";
  k.number = 1;
  k.type = key_type;
  PbField v;
  v.name = "value";
  v.number = 2;
  v.type = value_type;
  v.type_name = value_type_name;
  m.fields.push_back(k);
  m.fields.push_back(v);
  return m;
}

inline std::string Hex(std::string_view bytes) {
  static const char* digits = "0123456789abcdef";
  std::string s;
  // The unsigned type matters: a negative char would turn `c >> 4` into an index before the digit
  // table.
  for (unsigned char c : bytes) {
    if (!s.empty()) s.push_back(' ');
    s.push_back(digits[c >> 4]);
    s.push_back(digits[c & 15]);
  }
  return s;
}

inline std::string Unhex(std::string_view hex) {
  std::string out;
  int hi = -1;
  for (char c : hex) {
    int v = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    // Characters that are not hex digits are skipped, so "0102 ff" and "01 02 ff" read the same.
    // Digits pair up across such gaps, and an odd last digit is dropped.
    if (v < 0) continue;
    if (hi < 0) {
      hi = v;
    } else {
      out.push_back(static_cast<char>(hi << 4 | v));
      hi = -1;
    }
  }
  return out;
}

}  // namespace proto_test
