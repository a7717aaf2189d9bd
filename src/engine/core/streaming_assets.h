// Reads the application package's streaming assets: files of a folder, or entries of the
// package zip when the folder path holds "://" (such as "jar:file:///game.apk!/assets").
// Relative names that climb out of the folder are refused. A full path ("/...") names a file
// outside the package (the host's own cache) and is read from the file system.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class ZipReader;

class StreamingAssets {
 public:
  StreamingAssets();
  ~StreamingAssets();
  // Opens the reader over the application's streaming-assets path.
  void Initialize(const std::string& path);
  bool initialized() const { return mInitialized; }

  bool Exists(const std::string& name) const;
  std::optional<std::vector<uint8_t>> ReadAllBytes(const std::string& name) const;
  std::optional<std::string> ReadAllText(const std::string& name) const;

 private:
  bool mInitialized = false;
  std::string mFolder;
  std::string mZipPrefix;  // entry prefix inside the package zip
  mutable std::unique_ptr<ZipReader> mZip;  // reading moves its cursor
};

}  // namespace engine
