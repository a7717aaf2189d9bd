// AES-256 in ECB mode with PKCS#7 padding, as the name table and the initial bundles use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

// Raised by every cipher failure: bad padding, a wrong key, a cipher text whose
// length is not a whole number of blocks.
class CryptoError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr std::size_t kAesBlockSize = 16;
inline constexpr std::size_t kAesKeySize = 32;

std::vector<uint8_t> AesEcbEncrypt(std::span<const uint8_t> data, std::span<const uint8_t, kAesKeySize> key);
std::vector<uint8_t> AesEcbDecrypt(std::span<const uint8_t> data, std::span<const uint8_t, kAesKeySize> key);

// Streaming form for large inputs: feed pieces with Update, then Finish once. Output of
// each call is appended to `out`. Decryption holds back the last block until Finish,
// where the padding is checked. Not copyable; one instance per stream.
class AesEcbCipher {
 public:
  enum class Direction { Encrypt, Decrypt };

  AesEcbCipher(Direction direction, std::span<const uint8_t, kAesKeySize> key);
  ~AesEcbCipher();
  AesEcbCipher(const AesEcbCipher&) = delete;
  AesEcbCipher& operator=(const AesEcbCipher&) = delete;

  void Update(std::span<const uint8_t> in, std::vector<uint8_t>& out);
  void Finish(std::vector<uint8_t>& out);
  // Starts a new stream with the same key and direction.
  void Reset();

 private:
  struct Context;
  std::unique_ptr<Context> mContext;
  Direction mDirection;
  bool mFinished = false;
};

}  // namespace engine
