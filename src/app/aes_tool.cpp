/*
 * Turns a pass phrase into a fixed-length AES key and enciphers or deciphers whole buffers in ECB
 * mode. The one-call methods of AesTool build an AesTransform for a single buffer, while the
 * Create methods hand one to the caller to keep. Both directions derive the key in the same way,
 * so data must be deciphered with the phrase that enciphered it.
 */
#include "app/aes_tool.h"

#include <algorithm>

namespace host {

namespace {
std::array<uint8_t, engine::kAesKeySize> KeyBytes(std::string_view password) {
  std::string key = AesTool::FmtPassword(password);
  std::array<uint8_t, engine::kAesKeySize> bytes{};
  std::copy(key.begin(), key.end(), bytes.begin());
  return bytes;
}
}  // namespace

// KeyBytes copies AESKeyLength characters into an array of kAesKeySize bytes; a longer key would
// run past its end.
static_assert(AesTool::AESKeyLength == static_cast<int>(engine::kAesKeySize));

AesTransform::AesTransform(engine::AesEcbCipher::Direction direction, std::string_view password)
    : mCipher(direction, KeyBytes(password)) {}

std::vector<uint8_t> AesTransform::Transform(std::span<const uint8_t> bytes) {
  std::vector<uint8_t> out;
  out.reserve(bytes.size() + engine::kAesBlockSize);
  // Clears what an earlier call left, so one transform can serve several buffers in turn.
  mCipher.Reset();
  mCipher.Update(bytes, out);
  mCipher.Finish(out);
  return out;
}

// The key is counted in bytes: pass phrases are printable ASCII, where bytes and
// characters agree, and a byte count always gives a 32-byte AES-256 key.
std::string AesTool::FmtPassword(std::string_view passPhrase) {
  // A 3-character phrase gets 29 fill characters; one of 40 keeps its first 32.
  std::string key(passPhrase.substr(0, std::min<size_t>(passPhrase.size(), AESKeyLength)));
  key.resize(AESKeyLength, AESFillChar);
  return key;
}

std::vector<uint8_t> AesTool::Encrypt(std::span<const uint8_t> bytes, std::string_view password) {
  return CreateEncryptor(password)->Transform(bytes);
}

std::vector<uint8_t> AesTool::Decrypt(std::span<const uint8_t> bytes, std::string_view password) {
  return CreateDecryptor(password)->Transform(bytes);
}

std::unique_ptr<AesTransform> AesTool::CreateEncryptor(std::string_view password) {
  return std::make_unique<AesTransform>(engine::AesEcbCipher::Direction::Encrypt, password);
}

std::unique_ptr<AesTransform> AesTool::CreateDecryptor(std::string_view password) {
  return std::make_unique<AesTransform>(engine::AesEcbCipher::Direction::Decrypt, password);
}

}  // namespace host
