// Unpacks the zip of initial bundles: entries renamed through a name map, the script
// bundles of the other processor width left out, every entry that is not a ".txt" file
// deciphered on the way to disk.
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <string>

namespace engine {
class ZipReader;
}

namespace host {

class Zip {
 public:
  using NameMap = std::map<std::string, std::string>;  // entry name -> written name

  // Unpacks every entry of `reader` under `unZipDirecotyPath` (which ends with "/").
  // `action` gets the share of the source read so far after each entry. `cancel`, when
  // given, stops the work between pieces. Throws on damaged data or unwritable targets.
  static void UnZipDirectory(engine::ZipReader& reader, const std::string& unZipDirecotyPath, const NameMap& map,
                             const std::function<void(float)>& action, size_t buffSize,
                             const std::atomic<bool>* cancel = nullptr);
};

}  // namespace host
