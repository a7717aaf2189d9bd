#include "app/zip.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "app/aes_tool.h"
#include "app/app_const.h"
#include "engine/core/log.h"
#include "engine/io/file_util.h"
#include "engine/io/path_safety.h"
#include "engine/io/zip_archive.h"

namespace host {

namespace {
bool EndsWith(const std::string& s, const std::string& suffix) {
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

void Replace(std::string& s, char from, char to) {
  for (char& c : s)
    if (c == from) c = to;
}
}  // namespace

void Zip::UnZipDirectory(engine::ZipReader& reader, const std::string& unZipDirecotyPath, const NameMap& map,
                         const std::function<void(float)>& action, size_t buffSize, const std::atomic<bool>* cancel) {
  const std::string skipped = AppConst::Is32Bit() ? "lua64" : "lua32";
  std::string key = AesTool::FmtPassword(AppConst::KEY);
  std::array<uint8_t, engine::kAesKeySize> keyBytes{};
  std::copy_n(key.begin(), keyBytes.size(), keyBytes.begin());
  engine::AesEcbCipher decryptor(engine::AesEcbCipher::Direction::Decrypt, keyBytes);
  const double sourceSize = static_cast<double>(std::max<uint64_t>(1, reader.sourceSize()));
  uint64_t position = 0;
  if (buffSize == 0) buffSize = 2048;

  const size_t count = reader.entryCount();
  for (size_t i = 0; i < count; ++i) {
    if (cancel && cancel->load()) return;
    auto entry = reader.Entry(i);
    if (!entry) throw std::runtime_error("damaged zip entry " + std::to_string(i) + ": " + reader.error());
    position += entry->compressedSize;
    std::string name = entry->name;
    Replace(name, '\\', '/');
    const bool folder = name.empty() || name.back() == '/';
    if (!folder) {
      // An entry stored with no data ends the unpacking; later entries are not written.
      if (entry->compressedSize == 0) break;
      if (auto it = map.find(name); it != map.end()) name = it->second;
      if (name.rfind(skipped, 0) == 0) continue;
      if (!engine::IsSafeRelativePath(name)) {
        engine::Log::Error("Refused zip entry outside the target folder: " + name);
      } else {
        std::filesystem::path target = unZipDirecotyPath + name;
        std::filesystem::create_directories(target.parent_path());
        // Written beside the target and renamed in place once whole.
        std::filesystem::path temp = engine::TemporaryPathBeside(target);
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) throw std::runtime_error("cannot write " + target.string());
        const bool plain = EndsWith(name, ".txt");
        decryptor.Reset();
        std::vector<uint8_t> piece;
        bool ok = reader.ReadChunks(i, buffSize, [&](std::span<const uint8_t> chunk) {
          if (cancel && cancel->load()) return false;
          if (plain) {
            out.write(reinterpret_cast<const char*>(chunk.data()), static_cast<std::streamsize>(chunk.size()));
          } else {
            piece.clear();
            decryptor.Update(chunk, piece);
            out.write(reinterpret_cast<const char*>(piece.data()), static_cast<std::streamsize>(piece.size()));
          }
          return static_cast<bool>(out);
        });
        if (ok && !plain) {
          piece.clear();
          try {
            decryptor.Finish(piece);
          } catch (...) {
            out.close();
            engine::DeleteFile(temp);
            throw;
          }
          out.write(reinterpret_cast<const char*>(piece.data()), static_cast<std::streamsize>(piece.size()));
        }
        out.close();
        if (!ok || !out) {
          engine::DeleteFile(temp);
          if (cancel && cancel->load()) return;
          throw std::runtime_error("cannot unpack " + name + ": " + reader.error());
        }
        std::error_code ec;
        std::filesystem::rename(temp, target, ec);
        if (ec) {
          engine::DeleteFile(temp);
          throw std::runtime_error("cannot write " + target.string() + ": " + ec.message());
        }
      }
    }
    if (action) action(static_cast<float>(static_cast<double>(position) / sourceSize));
  }
}

}  // namespace host
