// Helpers shared by the I/O and server tests: a temporary folder and a request runner.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/file_util.h"
#include "engine/io/web_request.h"
#include "engine/io/web_request_pump.h"

namespace iotest {

// Owns a folder for the life of the object. Copying is disabled because the first copy destroyed
// would delete the folder the other still uses.
class TempFolder {
 public:
  TempFolder() {
    // Shared by all instances in the process, so two folders alive at once get different names;
    // the process id separates test programs running in parallel.
    static std::atomic<int> counter{0};
    mPath = std::filesystem::temp_directory_path() /
            ("host-io-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(mPath);
    std::filesystem::create_directories(mPath);
  }
  ~TempFolder() {
    std::error_code ec;
    // A destructor must not throw, so a failed removal is ignored through the error_code overload.
    std::filesystem::remove_all(mPath, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return mPath; }
  // The name should be relative: joining an absolute path would replace the folder's path and lead
  // outside it.
  std::filesystem::path operator/(std::string_view name) const { return mPath / name; }

  void Write(std::string_view name, std::string_view content) const {
    std::filesystem::path file = mPath / name;
    std::filesystem::create_directories(file.parent_path());
    engine::WriteFileAtomic(file, content);
  }

  // Every name in the folder (recursive), relative, sorted.
  std::vector<std::string> List() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(mPath)) {
      // Folders are listed as well as files, so "target/inside.txt" yields both "target" and
      // "target/inside.txt".
      names.push_back(std::filesystem::relative(entry.path(), mPath).string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  std::filesystem::path mPath;
};

inline std::vector<uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

// The same size and seed give the same bytes on each run, as unsigned arithmetic wraps modulo
// 2^32. The top byte is used because the low bits of such a generator repeat quickly. With seed 1
// the first x is 1015568748 and the first byte 60.
inline std::vector<uint8_t> Pattern(std::size_t size, uint32_t seed = 1) {
  std::vector<uint8_t> bytes(size);
  uint32_t x = seed;
  for (auto& b : bytes) {
    x = x * 1664525u + 1013904223u;
    b = static_cast<uint8_t>(x >> 24);
  }
  return bytes;
}

// Steps the pump until the request is done; waits on I/O between steps, never on time.
inline bool RunUntilDone(const std::shared_ptr<engine::WebRequest>& request, int maxSteps = 400) {
  auto& pump = engine::WebRequestPump::Instance();
  for (int i = 0; i < maxSteps && !request->isDone(); ++i) {
    pump.Update();
    // Update may have finished the request, and then there might be no further activity to wait
    // for, so isDone is asked again first.
    if (!request->isDone()) pump.WaitForActivity(50);
  }
  return request->isDone();
}

}  // namespace iotest
