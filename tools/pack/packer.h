// hostpack: turns a game's source folder into everything the host and its servers read.
//
// Source folder:
//   game.json        "version", "channel", "build", "server", "server2" (Setting.xml) and
//                    "config" (the pairs of config.txt)
//   AssetConfig.txt  folder keys and packing kinds
//   Assets/          assets by the paths scripts use; ".prefab" templates, ".mat"
//                    materials, images (with an optional "<file>.sprites.json"), sounds,
//                    any other file a text asset
//   Lua/             scripts, packed under "Lua32" and "Lua64"
//   Fonts/           optional: files for every font set, and <code>/ folders per font set
//   Data/            data files served beside the bundles
//   names.txt        optional plain name table (value "|" key lines)
//
// Output: <out>/streaming/ (Setting.xml, assets.txt, map.txt, the zip of initial bundles)
// and <out>/server/ (<version>/config.txt, android/ with version.txt and the bundles,
// data/ with xversion.txt and the data files). Both folders are rebuilt from scratch.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace hostpack {

struct PackOptions {
  std::filesystem::path source;
  std::filesystem::path out;
  std::string server;                    // --server; game.json's "server" wins
  std::optional<std::string> nameKey;    // --name-key; default: the build setting
  std::optional<std::string> bundleKey;  // --bundle-key; default: the build setting
};

class Packer {
 public:
  explicit Packer(PackOptions options);
  ~Packer();

  // Writes the whole output. False when anything is wrong; errors() says what.
  bool Run();

  const std::vector<std::string>& errors() const { return mErrors; }
  // What was written or assumed, one line each, for the command line.
  const std::vector<std::string>& notes() const { return mNotes; }

 private:
  struct State;
  bool Error(std::string text);

  PackOptions mOptions;
  std::vector<std::string> mErrors;
  std::vector<std::string> mNotes;
};

}  // namespace hostpack
