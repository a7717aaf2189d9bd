// MD5 digests of bytes and of files (OpenSSL EVP), and the lower-case hex form the
// version tables carry.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace engine {

using Md5Digest = std::array<uint8_t, 16>;

Md5Digest Md5(std::span<const uint8_t> data);
Md5Digest Md5(std::string_view text);
// Reads the file in large sequential blocks. Throws std::runtime_error naming the path
// and the OS error when the file cannot be opened or read.
Md5Digest Md5File(const std::filesystem::path& path);

std::string ToHex(std::span<const uint8_t> bytes);
inline std::string Md5Hex(std::span<const uint8_t> data) { return ToHex(Md5(data)); }
inline std::string Md5Hex(std::string_view text) { return ToHex(Md5(text)); }
inline std::string Md5FileHex(const std::filesystem::path& path) { return ToHex(Md5File(path)); }

// Incremental digest, for data that arrives in pieces (downloads).
class Md5Hasher {
 public:
  Md5Hasher();
  ~Md5Hasher();
  Md5Hasher(const Md5Hasher&) = delete;
  Md5Hasher& operator=(const Md5Hasher&) = delete;

  void Update(std::span<const uint8_t> data);
  Md5Digest Finish();

 private:
  struct Context;
  std::unique_ptr<Context> mContext;
};

}  // namespace engine
