// Driver of the extraction of the zip of initial bundles into a folder: whatever the
// archive and the name map say, nothing may be written outside the target folder.
#include <cmath>
#include <filesystem>
#include <stdexcept>

#include "app/aes_tool.h"
#include "app/app_const.h"
#include "app/name_map.h"
#include "app/zip.h"
#include "engine/io/zip_archive.h"
#include "fuzz_regressions/fuzz_drivers.h"
#include "fuzz_regressions/fuzz_world.h"

namespace fuzz_drivers {

namespace {
bool Inside(const std::filesystem::path& path, const std::filesystem::path& folder) {
  auto rel = path.lexically_relative(folder);
  return !rel.empty() && *rel.begin() != "..";
}
}  // namespace

// Input: one mode byte, then either a zip archive as it is (even modes) or (odd modes) the
// text of a name map and entries, each "name\n" and the data, separated by the marker line.
// Mode bit 1 enciphers the data of entries that are not ".txt" as the packer does; bits 2-3
// choose the size of the pieces read.
int ZipExtract(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t mode = data[0];
  std::vector<uint8_t> archive;
  host::Zip::NameMap map;
  if ((mode & 1) == 0) {
    archive.assign(data + 1, data + size);
  } else {
    std::vector<std::string_view> parts = SplitParts(TextOf(data + 1, size - 1), "\n@@entry@@\n");
    map = host::ParseNameMap(parts[0]);
    std::vector<std::pair<std::string, std::string>> entries;
    for (size_t i = 1; i < parts.size(); ++i) {
      size_t nl = parts[i].find('\n');
      if (nl == std::string_view::npos) continue;
      std::string name(parts[i].substr(0, nl));
      std::string body(parts[i].substr(nl + 1));
      if ((mode & 2) && !(name.size() >= 4 && name.compare(name.size() - 4, 4, ".txt") == 0)) {
        std::vector<uint8_t> cipher = host::AesTool::Encrypt(BytesOf(body), host::AppConst::KEY);
        body.assign(cipher.begin(), cipher.end());
      }
      entries.emplace_back(std::move(name), std::move(body));
    }
    archive = StoredZip(entries);
  }

  const std::filesystem::path box = FuzzWorld::Get().scratch / "zip";
  const std::filesystem::path target = box / "inner" / "target";
  std::filesystem::remove_all(box);
  std::filesystem::create_directories(target);
  engine::ZipReader reader;
  if (!reader.OpenMemory(std::move(archive))) return 0;
  float last = 0;
  try {
    const size_t pieces[] = {1, 7, 2048, 65536};
    host::Zip::UnZipDirectory(reader, target.string() + "/", map, [&](float progress) {
      CheckThat(std::isfinite(progress) && progress >= 0 && progress >= last, "progress goes back");
      last = progress;
    }, pieces[(mode >> 2) & 3]);
  } catch (const std::exception&) {
    // Damaged data or an unwritable target: a failure the worker logs.
  }
  for (const auto& found : std::filesystem::recursive_directory_iterator(box)) {
    CheckThat(Inside(found.path(), target) || found.path() == target || found.path() == target.parent_path(),
              "the extraction wrote outside its folder");
    CheckThat(!found.is_symlink(), "the extraction made a link");
  }
  return 0;
}

}  // namespace fuzz_drivers
