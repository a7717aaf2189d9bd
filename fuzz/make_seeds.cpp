// Writes the starting corpora of the fuzz targets (fuzz/seeds/<target>/) from the files
// hostpack made for a small game and from the game's sources:
//   make_seeds <project root> <hostpack output> <seeds folder>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/aes_tool.h"
#include "app/app_const.h"
#include "engine/io/zip_archive.h"
#include "fuzz_regressions/fuzz_world.h"
#include "host/build_settings.h"
#include "managers/byte_buffer.h"
#include "managers/frame_codec.h"

namespace fs = std::filesystem;

namespace {

// Set in main before the first Seed call; each target gets its own subfolder here.
fs::path gSeeds;

// Reads a whole file as raw bytes. A file that cannot be opened throws, and main does not catch
// it, so a missing input ends the program.
std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Writes one corpus file. A second seed with the same target and name replaces the first, so names
// must differ within a target for both to be kept.
void Seed(const std::string& target, const std::string& name, const std::string& bytes) {
  fs::create_directories(gSeeds / target);
  std::ofstream(gSeeds / target / name, std::ios::binary) << bytes;
}
void Seed(const std::string& target, const std::string& name, const std::vector<uint8_t>& bytes) {
  Seed(target, name, std::string(bytes.begin(), bytes.end()));
}

std::string Leaf(const fs::path& p) { return p.filename().string(); }

// The entries of a zip as the structured drivers take them: "name\n" and the data.
std::string Entries(engine::ZipReader& zip, bool decipher) {
  std::string out;
  for (size_t i = 0; i < zip.entryCount(); ++i) {
    auto entry = zip.Entry(i);
    auto bytes = zip.Read(i);
    if (!entry || !bytes || entry->isDirectory) continue;
    std::string body(bytes->begin(), bytes->end());
    // Entries ending in ".txt" are copied as stored even when deciphering is asked for. The length
    // test comes first because size() - 4 would wrap around for shorter names.
    const bool text = entry->name.size() >= 4 && entry->name.compare(entry->name.size() - 4, 4, ".txt") == 0;
    if (decipher && !text) {
      auto plain = host::AesTool::Decrypt(*bytes, host::AppConst::KEY);
      body.assign(plain.begin(), plain.end());
    }
    // The marker opens each entry, so the result can be appended directly to a leading text such
    // as the map; that text ends where the first marker starts.
    out += "\n@@entry@@\n" + entry->name + "\n" + body;
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: make_seeds <project root> <hostpack output> <seeds folder>\n";
    return 2;
  }
  const fs::path root = argv[1], pack = argv[2];
  gSeeds = argv[3];
  // The whole seeds folder is deleted before writing, so the third argument must not name a folder
  // that holds anything else.
  fs::remove_all(gSeeds);
  const fs::path server = pack / "server", streaming = pack / "streaming";
  const fs::path game = root / "tests/data/game_min";

  for (const auto& f : fs::recursive_directory_iterator(server)) {
    if (!f.is_regular_file()) continue;
    const std::string leaf = Leaf(f.path());
    if (leaf == "config.txt") Seed("config_set", leaf, Read(f.path()));
    if (leaf == "version.txt" || leaf == "xversion.txt") Seed("version_file", leaf, Read(f.path()));
    if (f.path().extension() != ".ab") continue;
    const std::string bytes = Read(f.path());
    // A larger bundle is left out of this target only; its index and payload seeds are still made
    // below.
    if (bytes.size() <= 16384) Seed("bundle_file", leaf, bytes);
    engine::ZipReader zip;
    // A file that does not open as a zip, or has no index.json, gives no further seeds.
    if (!zip.OpenMemory(std::vector<uint8_t>(bytes.begin(), bytes.end()))) continue;
    auto index = zip.Read("index.json");
    if (!index) continue;
    Seed("bundle_index", leaf, *index);
    // The payload seed starts with the index, followed by the other entries in marker form.
    std::string payload(index->begin(), index->end());
    for (size_t i = 0; i < zip.entryCount(); ++i) {
      auto entry = zip.Entry(i);
      auto data = zip.Read(i);
      if (!entry || !data || entry->name == "index.json") continue;
      // An entry that would pass the limit is skipped, but later, smaller ones may still fit:
      // after 400 bytes, one of 16,000 is left out and one of 2,000 goes in. The entry's own
      // marker and name are not counted, so a seed can end slightly above 16384. Skipped entries
      // are not tried as manifests either.
      if (payload.size() + data->size() > 16384) continue;
      payload += "\n@@entry@@\n" + entry->name + "\n" + std::string(data->begin(), data->end());
      // With exceptions off, data that is not JSON parses to a discarded value, which is not an
      // object, so binary entries simply fail the next test.
      auto json = nlohmann::json::parse(data->begin(), data->end(), nullptr, false);
      if (json.is_object() && json.contains("bundles")) Seed("bundle_manifest", leaf, *data);
    }
    Seed("bundle_payload", leaf, payload);
  }

  const std::string cipher = Read(streaming / "assets.txt");
  Seed("name_table_cipher", "assets.txt", cipher);
  // The name table has its own pass phrase, not the AppConst::KEY used for zip entries. Both its
  // enciphered and its plain form become seeds.
  auto plain = host::AesTool::Decrypt(std::vector<uint8_t>(cipher.begin(), cipher.end()), host::build::kNameTablePass);
  Seed("name_table", "assets.txt", plain);
  Seed("name_table", "names.txt", Read(game / "names.txt"));
  // Kept in a variable because the zip_extract seeds below carry the same map.
  const std::string map = Read(streaming / "map.txt");
  Seed("name_map", "map.txt", map);
  Seed("setting_xml", "Setting.xml", Read(streaming / "Setting.xml"));
  Seed("asset_config", "AssetConfig.txt", Read(game / "AssetConfig.txt"));

  for (const auto& f : fs::directory_iterator(streaming)) {
    if (f.path().extension() != ".fenwick") continue;
    const std::string zipBytes = Read(f.path());
    // The leading byte differs by layout: 0 before the raw archive, 1 before the map and the
    // entries as stored, 3 before the map and the deciphered entries.
    Seed("zip_extract", "raw_" + Leaf(f.path()), std::string(1, '\0') + zipBytes);
    engine::ZipReader zip;
    if (!zip.OpenMemory(std::vector<uint8_t>(zipBytes.begin(), zipBytes.end()))) continue;
    Seed("zip_extract", "entries_" + Leaf(f.path()), std::string(1, '\x01') + map + Entries(zip, false));
    Seed("zip_extract", "plain_" + Leaf(f.path()), std::string(1, '\x03') + map + Entries(zip, true));
  }

  for (const auto& f : fs::recursive_directory_iterator(game / "Assets")) {
    const auto ext = f.path().extension();
    if (ext == ".png" || ext == ".jpg") Seed("texture_decode", Leaf(f.path()), Read(f.path()));
    if (ext == ".wav" || ext == ".ogg") Seed("audio_decode", Leaf(f.path()), Read(f.path()));
    if (ext == ".prefab") Seed("template_json", Leaf(f.path()), Read(f.path()));
  }
  for (const auto& f : fs::directory_iterator(root / "src/player/resources")) {
    if (f.path().extension() == ".prefab") Seed("template_json", Leaf(f.path()), Read(f.path()));
    // rfind with position 0 matches only at the start, so this is a prefix test.
    if (Leaf(f.path()).rfind("scene", 0) == 0) Seed("scene_json", Leaf(f.path()), Read(f.path()));
  }

  // The server's messages: frames of a protocol number and texts, cut in two ways.
  std::string stream;
  for (int n : {1, 104, 2001}) {
    host::ByteBuffer b;
    b.WriteShort(static_cast<uint16_t>(n));
    b.WriteString("hello");
    b.WriteString("{\"id\":" + std::to_string(n) + "}");
    auto framed = host::FrameCodec::Encode(b.ToBytes());
    stream.append(framed->begin(), framed->end());
  }
  // The length is given explicitly because the literal starts with a zero byte, where a plain C
  // string would end.
  Seed("socket_receive", "three_frames", std::string("\x00\x07", 2) + stream);
  // After the three whole frames comes a tail of the bytes 0 and 5 and only three letters.
  Seed("socket_receive", "three_frames_cut", std::string("\x12\x35", 2) + stream + std::string("\x00\x05hel", 5));
  {
    host::ByteBuffer b;
    b.WriteByte(7);
    b.WriteShort(300);
    b.WriteInt(-5);
    b.WriteLong(1234567890123);
    b.WriteFloat(1.5f);
    b.WriteDouble(-2.25);
    b.WriteString("name");
    b.WriteBytes(std::vector<uint8_t>{1, 2, 3});
    // Ten codes, so the seed reads: the byte 10, these ten, then the buffer. The brace list keeps
    // the zero code as a real character.
    std::string ops = {9, 0, 1, 2, 3, 4, 5, 6, 7, 9};
    auto bytes = b.ToBytes();
    Seed("byte_buffer", "every_read", std::string(1, static_cast<char>(ops.size())) + ops + std::string(bytes.begin(), bytes.end()));
    // The same layout written by hand: a count of 3, the codes 6, 10 and 0, then the buffer.
    Seed("byte_buffer", "close", std::string("\x03\x06\x0a\x00", 4) + std::string(bytes.begin(), bytes.end()));
  }
  Seed("sdk_order", "order", std::string(1, '\0') + "{\"product_id\":\"gold_100\",\"price\":6,\"uid\":\"u1\",\"extra\":{\"a\":[1,2]}}");
  // The doubled backslash leaves the JSON escape itself in the seed, not the accented letter.
  Seed("sdk_order", "verify", "\x01{\"receipt\":\"MIIT\\u00e9\",\"order\":\"o-1\",\"sandbox\":true,\"n\":null}");
  Seed("sdk_order", "null", std::string("\x00null", 5));
  // The three messages cover one separator, two separators and none.
  Seed("sdk_message", "login", "LOGIN_SUCCEED|{\"uid\":\"42\",\"token\":\"t\"}");
  Seed("sdk_message", "pay", "PAY_FAILED|1#cancel|more");
  Seed("sdk_message", "bare", "EXIT");
  Seed("web_view_js", "echo", "echo?id=3&name=a%20b");
  Seed("web_view_js", "drop", "drop");
  Seed("web_view_js", "boom", "boom?why");
  Seed("web_view_js", "grow", "grow?later");
  return 0;
}
