// hostpack on the small fixture game, its output checked with tools of its own: OpenSSL for
// digests and ciphers, libzip for the zip, pugixml for the settings.
#include "pack/packer.h"

#include <openssl/evp.h>
#include <zip.h>

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <pugixml.hpp>
#include <set>

#include "engine/assets/asset_bundle.h"
#include "engine/assets/asset_store.h"
#include "engine/assets/bundle_manifest.h"
#include "engine/assets/text_asset.h"
#include "engine/io/file_util.h"
#include "engine/io/zip_archive.h"
#include "host/build_settings.h"
#include "support/engine_fixture.h"

namespace hostpack {
namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

const fs::path kFixture = fs::path(HOST_SOURCE_DIR) / "tests/data/game_min";

std::vector<uint8_t> ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string ReadText(const fs::path& file) {
  auto b = ReadBytes(file);
  return {b.begin(), b.end()};
}

std::string OpenSslMd5(const std::vector<uint8_t>& bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_md5(), nullptr);
  static const char* hex = "0123456789abcdef";
  std::string out;
  for (unsigned int i = 0; i < size; ++i) {
    out += hex[digest[i] >> 4];
    out += hex[digest[i] & 15];
  }
  return out;
}

// AES-256-ECB with PKCS#7 padding, the key being the pass phrase cut or filled with "X" to 32.
std::optional<std::vector<uint8_t>> OpenSslDecrypt(const std::vector<uint8_t>& cipher, std::string phrase) {
  // resize does both halves of the rule: "short" gains 27 X characters, and a 40 character phrase
  // loses its last 8.
  phrase.resize(32, 'X');
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  // OpenSSL may write up to a block more than it was given, so the buffer has room beyond the
  // cipher's length; the real length is set at the end.
  std::vector<uint8_t> out(cipher.size() + 32);
  int n1 = 0, n2 = 0;
  // The final step checks the padding and fails when it is malformed, which is how a wrong key or
  // a damaged cipher usually shows. The context is freed before the result is looked at, so both
  // ways out release it.
  bool ok = EVP_DecryptInit_ex(ctx, EVP_aes_256_ecb(), nullptr, reinterpret_cast<const unsigned char*>(phrase.data()),
                               nullptr) == 1 &&
            EVP_DecryptUpdate(ctx, out.data(), &n1, cipher.data(), static_cast<int>(cipher.size())) == 1 &&
            EVP_DecryptFinal_ex(ctx, out.data() + n1, &n2) == 1;
  EVP_CIPHER_CTX_free(ctx);
  if (!ok) return std::nullopt;
  out.resize(static_cast<size_t>(n1 + n2));
  return out;
}

// Keeps empty fields: "a||b" gives three parts, "a|" gives "a" and an empty string, and empty text
// gives one empty string. A caller that wants no empty last line has to cut the final separator
// first.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    size_t end = text.find(separator, start);
    out.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return out;
    start = end + 1;
  }
}

// Directory iteration has no fixed order, so the names are sorted to be comparable. They are
// relative to root with forward slashes, and folders themselves are left out.
Names ListFiles(const fs::path& root) {
  Names out;
  for (const auto& e : fs::recursive_directory_iterator(root))
    if (e.is_regular_file()) out.push_back(fs::relative(e.path(), root).generic_string());
  std::sort(out.begin(), out.end());
  return out;
}

// Runs the packer in process, with output in the test's temporary folder. errors and notes hold
// what the last Pack call reported and are replaced by the next one, so a test reads them before
// packing again.
class PackTest : public testing_support::EngineTest {
 protected:
  ~PackTest() override { engine::AssetStore::Instance().Clear(); }

  // extra is a flat list of option and value pairs, applied over the defaults set here. A last
  // name without a value and a name not handled below are skipped silently. The default server
  // lets tests pack without giving one, and "--server" with "" takes it away again.
  bool Pack(const fs::path& source, const fs::path& out, std::vector<std::string> extra = {}) {
    PackOptions options;
    options.source = source;
    options.out = out;
    options.server = "http://127.0.0.1:8080/";
    for (size_t i = 0; i + 1 < extra.size(); i += 2) {
      if (extra[i] == "--name-key") options.nameKey = extra[i + 1];
      if (extra[i] == "--bundle-key") options.bundleKey = extra[i + 1];
      if (extra[i] == "--server") options.server = extra[i + 1];
    }
    Packer packer(options);
    bool ok = packer.Run();
    errors = packer.errors();
    notes = packer.notes();
    return ok;
  }
  // Uses EXPECT because ASSERT cannot return from a function with a result, so a test goes on with
  // the path even after a failed pack.
  fs::path PackFixture() {
    fs::path out = tempDir / "out";
    EXPECT_TRUE(Pack(kFixture, out)) << (errors.empty() ? "" : errors.front());
    return out;
  }
  // A copy of the fixture to change.
  fs::path CopyFixture() {
    fs::path copy = tempDir / "game";
    // Every call uses the same folder, so the earlier copy is removed first and no change from it
    // carries over. A path from an earlier call then names the new copy.
    fs::remove_all(copy);
    fs::copy(kFixture, copy, fs::copy_options::recursive);
    return copy;
  }
  static void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    // The stream is a temporary, so the file is closed by the end of this statement and can be
    // read at once. Binary mode keeps "\r\n" and "\n" as given.
    std::ofstream(file, std::ios::binary) << text;
  }

  std::vector<std::string> errors, notes;
};

TEST_F(PackTest, WritesEveryOutput) {
  fs::path out = PackFixture();
  // ListFiles sorts by byte value, which puts the capital S of "Setting.xml" before the lower-case
  // names; the expected lists have to follow that order.
  EXPECT_EQ(ListFiles(out / "streaming"), (Names{"Setting.xml", "assets.fenwick", "assets.txt", "map.txt"}));
  // config.txt lies in a folder named after the game's version, which is why a version has to be
  // one plain folder name.
  EXPECT_EQ(ListFiles(out / "server"),
            (Names{"1.0.0/config.txt",
                   "android/assetconfig.ab",
                   "android/fonts_text.ab",
                   "android/fonts_text_hk.ab",
                   "android/fonts_text_kr.ab",
                   "android/fonts_text_th.ab",
                   "android/fonts_text_zh.ab",
                   "android/icons_items_sword.ab",
                   "android/index.ab",
                   "android/lua32.ab",
                   "android/lua32_database_items.lua.lua.bytes",
                   "android/lua64_database_items.lua.lua.bytes",
                   "android/lua64_main.lua.ab",
                   "android/lua64_ui.ab",
                   "android/luaconfig.ab",
                   "android/prefabs.ab",
                   "android/shaders.ab",
                   "android/sounds_click.wav.ab",
                   "android/sprites_common.ab",
                   "android/sprites_logo.png.ab",
                   "android/ui_login.ab",
                   "android/version.txt",
                   "data/items.json",
                   "data/maps/m1.json",
                   "data/xversion.txt"}));
}

TEST_F(PackTest, VersionTablesCarryTheDigestAndSizeOfEveryFile) {
  fs::path out = PackFixture();
  for (const auto& [folder, table] : {std::pair{"server/android", "version.txt"}, std::pair{"server/data", "xversion.txt"}}) {
    fs::path dir = out / folder;
    std::string text = ReadText(dir / table);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n');
    Names listed;
    // The final newline is cut because Split would turn it into an extra empty line with one
    // field.
    for (const std::string& line : Split(text.substr(0, text.size() - 1), '\n')) {
      auto fields = Split(line, '|');
      ASSERT_EQ(fields.size(), 3u) << line;
      auto bytes = ReadBytes(dir / fields[0]);
      EXPECT_EQ(fields[1], OpenSslMd5(bytes)) << line;
      EXPECT_EQ(fields[2], std::to_string(bytes.size())) << line;
      listed.push_back(fields[0]);
    }
    // The table does not list itself, so it is taken out of the folder's files. Comparing with the
    // sorted list also proves that the table is sorted and names no file twice.
    Names files = ListFiles(dir);
    files.erase(std::remove(files.begin(), files.end(), table), files.end());
    EXPECT_EQ(listed, files) << table;
  }
}

TEST_F(PackTest, NameTableDeciphersToTheNamesFile) {
  fs::path out = PackFixture();
  auto plain = OpenSslDecrypt(ReadBytes(out / "streaming/assets.txt"), host::build::kNameTablePass);
  ASSERT_TRUE(plain.has_value());
  EXPECT_EQ(std::string(plain->begin(), plain->end()), "Debug|dbg\nLog|lg");
}

TEST_F(PackTest, InitialZipEntriesDecipherToTheServedFiles) {
  fs::path out = PackFixture();
  std::map<std::string, std::string> written;  // entry -> written name
  for (const std::string& line : Split(ReadText(out / "streaming/map.txt"), '\n')) {
    auto fields = Split(line, '|');
    ASSERT_EQ(fields.size(), 2u) << line;
    // A map line is the served name, a bar and the zip entry. emplace reports false for an entry
    // seen before, so two names for one entry fail here.
    EXPECT_TRUE(written.emplace(fields[1], fields[0]).second) << line;
  }
  int error = 0;
  zip_t* z = zip_open((out / "streaming/assets.fenwick").c_str(), ZIP_RDONLY, &error);
  ASSERT_NE(z, nullptr);
  Names names;
  for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) {
    zip_stat_t st;
    ASSERT_EQ(zip_stat_index(z, static_cast<zip_uint64_t>(i), 0, &st), 0);
    ASSERT_TRUE(written.count(st.name)) << st.name;
    EXPECT_GT(st.comp_size, 0u) << st.name;  // a zero-sized entry would end the extraction
    std::vector<uint8_t> cipher(st.size);
    zip_file_t* f = zip_fopen_index(z, static_cast<zip_uint64_t>(i), 0);
    ASSERT_NE(f, nullptr);
    // st.size is the unpacked size, so a full read returns the whole cipher text; each entry is a
    // cipher of its own with its own padding.
    ASSERT_EQ(zip_fread(f, cipher.data(), st.size), static_cast<zip_int64_t>(st.size));
    zip_fclose(f);
    const std::string& name = written[st.name];
    auto plain = OpenSslDecrypt(cipher, host::build::kBundleKey);
    ASSERT_TRUE(plain.has_value()) << name;
    EXPECT_EQ(*plain, ReadBytes(out / "server/android" / name)) << name;
    names.push_back(name);
  }
  zip_close(z);
  Names served = ListFiles(out / "server/android");
  served.erase(std::remove(served.begin(), served.end(), "version.txt"), served.end());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, served);
  // The comparison above shows that the zip holds exactly the served files; this one shows that
  // the map has no line beyond them.
  EXPECT_EQ(written.size(), served.size());
}

TEST_F(PackTest, SettingsAndConfiguration) {
  fs::path out = PackFixture();
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_file((out / "streaming/Setting.xml").c_str()));
  auto setting = doc.select_node("//setting").node();
  ASSERT_TRUE(setting);
  EXPECT_STREQ(setting.attribute("version").value(), "1.0.0");
  // The address was given with a slash at the end and is stored without it, while the ASSET line
  // of config.txt keeps the slash.
  EXPECT_STREQ(setting.attribute("server").value(), "http://127.0.0.1:8080");
  EXPECT_STREQ(setting.attribute("server2").value(), "http://127.0.0.1:8080");
  EXPECT_STREQ(setting.attribute("channel").value(), "test");
  EXPECT_STREQ(setting.attribute("build").value(), "3");
  EXPECT_EQ(ReadText(out / "server/1.0.0/config.txt"), "LOGGER#1\nDEBUG#0\nBUILD#2\nASSET#http://127.0.0.1:8080/\n");
}

TEST_F(PackTest, GameValuesWinOverTheCommandLine) {
  fs::path game = CopyFixture();
  Write(game / "game.json", R"({"version": "2.0", "server": "http://a.example/cfg/", "server2": "http://b.example",
                               "config": {"ASSET": "http://cdn.example/", "VERIFY": true, "BUILD": 7}})");
  ASSERT_TRUE(Pack(game, tempDir / "out")) << errors.front();
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_file((tempDir / "out/streaming/Setting.xml").c_str()));
  auto setting = doc.select_node("//setting").node();
  EXPECT_STREQ(setting.attribute("server").value(), "http://a.example/cfg");
  EXPECT_STREQ(setting.attribute("server2").value(), "http://b.example");
  // This game.json has no "build" at its top level, so the setting falls back to 0; the BUILD of 7
  // inside "config" does not feed it.
  EXPECT_STREQ(setting.attribute("build").value(), "0");
  // Pairs come out in the order of the source, not sorted, and true becomes 1.
  EXPECT_EQ(ReadText(tempDir / "out/server/2.0/config.txt"), "ASSET#http://cdn.example/\nVERIFY#1\nBUILD#7\n");
}

TEST_F(PackTest, OutputIsTheSameEveryRun) {
  fs::path a = tempDir / "a", b = tempDir / "b";
  ASSERT_TRUE(Pack(kFixture, a));
  // A file left from an earlier run is gone after the next one.
  Write(b / "server/android/stale.ab", "old");
  ASSERT_TRUE(Pack(kFixture, b));
  Names files = ListFiles(a);
  // Comparing the lists first catches a stale file left in b, and makes the loop below cover both
  // folders.
  EXPECT_EQ(files, ListFiles(b));
  for (const auto& f : files) EXPECT_EQ(ReadBytes(a / f), ReadBytes(b / f)) << f;
}

TEST_F(PackTest, KeysFromTheCommandLine) {
  fs::path out = tempDir / "out";
  // One key is shorter than 32 characters and the other longer, so both the filling and the
  // cutting are exercised.
  ASSERT_TRUE(Pack(kFixture, out, {"--name-key", "short", "--bundle-key", std::string(40, 'k')}));
  auto wrong = OpenSslDecrypt(ReadBytes(out / "streaming/assets.txt"), host::build::kNameTablePass);
  // A wrong key can by chance give well-formed padding, so a plain text is accepted as long as it
  // is not the right one.
  EXPECT_TRUE(!wrong || std::string(wrong->begin(), wrong->end()) != "Debug|dbg\nLog|lg");
  auto names = OpenSslDecrypt(ReadBytes(out / "streaming/assets.txt"), "short");
  ASSERT_TRUE(names.has_value());
  EXPECT_EQ(std::string(names->begin(), names->end()), "Debug|dbg\nLog|lg");

  engine::ZipReader zip;
  ASSERT_TRUE(zip.Open(out / "streaming/assets.fenwick"));
  auto first = zip.Read(0);
  ASSERT_TRUE(first.has_value());
  // A result here means that the padding came out well-formed under the cut key; the content is
  // not compared.
  EXPECT_TRUE(OpenSslDecrypt(*first, std::string(40, 'k')).has_value());
}

TEST_F(PackTest, BundlesHoldWhatTheSourceNames) {
  fs::path out = PackFixture();
  fs::path android = out / "server/android";
  engine::AssetBundle* index = engine::AssetBundle::LoadFromFile(android / "index.ab");
  ASSERT_NE(index, nullptr);
  auto* manifest = index->LoadAsset<engine::BundleManifest>("AssetBundleManifest");
  ASSERT_NE(manifest, nullptr);
  // The list is transitive and puts a bundle after what it needs: prefabs.ab itself needs
  // shaders.ab and sprites_common.ab, so it comes last, and sprites_common.ab, needed by both, is
  // listed once.
  EXPECT_EQ(manifest->GetAllDependencies("ui_login.ab"), (Names{"shaders.ab", "sprites_common.ab", "prefabs.ab"}));
  EXPECT_EQ(manifest->GetDirectDependencies("ui_login.ab"), (Names{"prefabs.ab", "sprites_common.ab"}));
  EXPECT_EQ(manifest->GetAllDependencies("prefabs.ab"), (Names{"shaders.ab", "sprites_common.ab"}));
  EXPECT_TRUE(manifest->GetAllDependencies("sprites_common.ab").empty());
  auto all = manifest->GetAllAssetBundles();
  EXPECT_EQ(std::count(all.begin(), all.end(), "index.ab"), 0);
  EXPECT_EQ(std::count(all.begin(), all.end(), "lua64_ui.ab"), 1);

  auto text = [&](const char* bundle, const char* asset) {
    engine::AssetBundle* b = engine::AssetBundle::LoadFromFile(android / bundle);
    EXPECT_NE(b, nullptr) << bundle;
    if (!b) return std::string();
    auto* t = b->LoadAsset<engine::TextAsset>(asset);
    std::string s = t ? t->text() : "<none>";
    b->Unload(true);
    return s;
  };
  EXPECT_EQ(text("assetconfig.ab", "AssetConfig"), ReadText(kFixture / "AssetConfig.txt"));
  // Only bundles are listed: the database script is served as a loose .bytes file and does not
  // appear.
  EXPECT_EQ(text("luaconfig.ab", "LuaConfig"), "lua32.ab\nlua64_main.lua.ab\nlua64_ui.ab");
  EXPECT_EQ(text("lua64_ui.ab", "login.lua.bytes"), ReadText(kFixture / "Lua/ui/login.lua"));
  EXPECT_EQ(text("lua32.ab", "main.lua.bytes"), ReadText(kFixture / "Lua/main.lua"));
  EXPECT_EQ(ReadText(android / "lua64_database_items.lua.lua.bytes"), ReadText(kFixture / "Lua/database/items.lua"));
  EXPECT_EQ(text("fonts_text.ab", "default.ttf"), "FONT-COMMON");
  EXPECT_EQ(text("fonts_text_zh.ab", "default.ttf"), "FONT-COMMON");
  EXPECT_EQ(text("fonts_text_th.ab", "default.ttf"), "FONT-THAI");
}

TEST_F(PackTest, ScriptPrefixesGetAFolderKeyWhenTheGameHasNone) {
  fs::path game = CopyFixture();
  // The keys leave out both script prefixes and the lines end in "\r\n", which the packed text
  // below no longer has.
  Write(game / "AssetConfig.txt", "Sprites|3\r\nUI/login|1\r\nIcons|2\r\nPrefabs|1\r\nShaders|1\r\nSounds|3\r\n");
  ASSERT_TRUE(Pack(game, tempDir / "out")) << errors.front();
  EXPECT_NE(std::find(notes.begin(), notes.end(), "AssetConfig.txt has no folder key Lua64; packed with Lua64|1"),
            notes.end());
  engine::AssetBundle* b = engine::AssetBundle::LoadFromFile(tempDir / "out/server/android/assetconfig.ab");
  ASSERT_NE(b, nullptr);
  // The added keys go after the game's own ones, and the text ends without a newline.
  EXPECT_EQ(b->LoadAsset<engine::TextAsset>("AssetConfig")->text(),
            "Sprites|3\nUI/login|1\nIcons|2\nPrefabs|1\nShaders|1\nSounds|3\nLua32|1\nLua64|1");
  // Lua64|1 puts scripts into a bundle named after the folder key alone, unlike lua64_ui.ab in the
  // fixture's output.
  EXPECT_TRUE(fs::exists(tempDir / "out/server/android/lua64.ab"));
}

TEST_F(PackTest, SourceProblemsStopThePackWithAClearError) {
  // Each case starts from a fresh copy of the fixture and spoils one thing, so the first error has
  // to be about that.
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> change;
    const char* error;  // a fragment of the first error
  };
  // A real image, so that the bar in the file's name is the one thing wrong in the case that uses
  // it.
  const std::string png = ReadText(kFixture / "Assets/Sprites/logo.png");
  const Case cases[] = {
      {"no game.json", [](const fs::path& g) { fs::remove(g / "game.json"); }, "no game.json"},
      {"game.json a list", [](const fs::path& g) { Write(g / "game.json", "[]"); }, "not a JSON object"},
      {"no version", [](const fs::path& g) { Write(g / "game.json", "{}"); }, "has no \"version\""},
      {"version climbs", [](const fs::path& g) { Write(g / "game.json", R"({"version": "../x"})"); },
       "one plain folder name"},
      {"build not a number", [](const fs::path& g) { Write(g / "game.json", R"({"version": "1", "build": "x"})"); },
       "\"build\" is not a whole number"},
      {"config with #",
       [](const fs::path& g) { Write(g / "game.json", R"({"version": "1", "config": {"A": "b#c"}})"); },
       "config pair A"},
      {"config with blank",
       [](const fs::path& g) { Write(g / "game.json", R"({"version": "1", "config": {"A": "b c"}})"); },
       "config pair A"},
      {"no AssetConfig.txt", [](const fs::path& g) { fs::remove(g / "AssetConfig.txt"); }, "no AssetConfig.txt"},
      {"bad config line", [](const fs::path& g) { Write(g / "AssetConfig.txt", "Sprites|3\nBroken"); },
       "without \"|\": Broken"},
      {"asset outside every key", [](const fs::path& g) { Write(g / "Assets/Other/x.txt", "x"); },
       "Assets/Other/x.txt: no folder key"},
      {"asset bundle named like scripts",
       [](const fs::path& g) {
         // The other keys stay, since an asset without a folder key could raise a different error
         // first.
         Write(g / "AssetConfig.txt", "LuaUI|1\nSprites|3\nUI/login|1\nIcons|2\nPrefabs|1\nShaders|1\nSounds|3");
         Write(g / "Assets/LuaUI/x.txt", "x");
       },
       "kept for scripts"},
      {"broken template", [](const fs::path& g) { Write(g / "Assets/Prefabs/Bad.prefab", "{nope"); },
       "Bad.prefab is not an object tree"},
      {"broken material", [](const fs::path& g) { Write(g / "Assets/Shaders/Bad.mat", R"({"floats": 1})"); },
       "Bad.mat is not a material"},
      {"broken image", [](const fs::path& g) { Write(g / "Assets/Sprites/common/bad.png", "text"); },
       "not a readable image"},
      {"broken sound", [](const fs::path& g) { Write(g / "Assets/Sounds/bad.wav", "RIFF"); }, "not a readable sound"},
      {"sprite outside its texture",
       [](const fs::path& g) {
         // The rectangle starts at 0 and is 5 wide and high, one more than the 4x4 texture offers.
         Write(g / "Assets/Sprites/common/ok.png.sprites.json", R"([{"name": "big", "rect": [0, 0, 5, 5]}])");
       },
       "does not lie inside its 4x4 texture"},
      {"sprite list without image",
       [](const fs::path& g) { Write(g / "Assets/Sprites/common/gone.png.sprites.json", "[]"); },
       "has no image beside it"},
      {"asset name with a bar", [&](const fs::path& g) { Write(g / "Assets/Sprites/common/a|b.png", png); },
       "cannot go into a bundle"},
      {"data named like a bundle", [](const fs::path& g) { Write(g / "Data/index.ab", "x"); },
       "has the name of a file"},
      {"data named like scripts", [](const fs::path& g) { Write(g / "Data/lua_tables.json", "x"); },
       "never fetched"},
      {"names line without bar", [](const fs::path& g) { Write(g / "names.txt", "Debug|dbg\nplain\n"); },
       "not value|key: plain"},
      {"names key twice", [](const fs::path& g) { Write(g / "names.txt", "A|k\nB|k"); }, "the key k is twice"},
  };
  for (const Case& c : cases) {
    fs::path game = CopyFixture();
    c.change(game);
    EXPECT_FALSE(Pack(game, tempDir / "out")) << c.what;
    ASSERT_FALSE(errors.empty()) << c.what;
    EXPECT_NE(errors.front().find(c.error), std::string::npos) << c.what << ": " << errors.front();
  }
}

TEST_F(PackTest, ServerAddressAndOutputFolderAreChecked) {
  fs::path game = CopyFixture();
  EXPECT_FALSE(Pack(game, tempDir / "out", {"--server", ""}));
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors.front().find("no server address"), std::string::npos);
  // The output folder may not lie inside the source; the last check shows that the refusal comes
  // before the folder is made.
  EXPECT_FALSE(Pack(game, game / "out"));
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors.front().find("outside the game source folder"), std::string::npos);
  EXPECT_FALSE(Pack(tempDir / "missing", tempDir / "out"));
  EXPECT_FALSE(fs::exists(game / "out"));
}

}  // namespace
}  // namespace hostpack
