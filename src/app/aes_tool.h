// AES helper of the name table and the initial bundles: AES-256-ECB with PKCS#7 padding,
// the key formed from a pass phrase by FmtPassword.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/aes.h"

namespace host {

// One direction of the cipher under one key. Transform pushes the whole input through
// and gives the output; it can be used again for another input.
class AesTransform {
 public:
  AesTransform(engine::AesEcbCipher::Direction direction, std::string_view password);
  // Throws engine::CryptoError on bad padding or a length that is not whole blocks.
  std::vector<uint8_t> Transform(std::span<const uint8_t> bytes);

 private:
  engine::AesEcbCipher mCipher;
};

class AesTool {
 public:
  static constexpr int AESKeyLength = 32;
  static constexpr char AESFillChar = 'X';

  // The pass phrase cut to, or filled with AESFillChar up to, AESKeyLength characters.
  static std::string FmtPassword(std::string_view passPhrase);

  static std::vector<uint8_t> Encrypt(std::span<const uint8_t> bytes, std::string_view password);
  // Throws engine::CryptoError (wrong key, bad padding, partial block).
  static std::vector<uint8_t> Decrypt(std::span<const uint8_t> bytes, std::string_view password);

  static std::unique_ptr<AesTransform> CreateEncryptor(std::string_view password);
  static std::unique_ptr<AesTransform> CreateDecryptor(std::string_view password);
};

}  // namespace host
