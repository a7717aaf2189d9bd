/*
 * Tests AesTool: how a password becomes a key, that its output matches AES-256 in ECB mode, how
 * long padded output is, which inputs fail, and that transform objects can be reused.
 */
#include "app/aes_tool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace host {
namespace {

// Copies the characters only, without a terminating zero.
std::vector<uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

TEST(AesTool, FmtPasswordFillsOrCutsTo32) {
  EXPECT_EQ(AesTool::FmtPassword(""), std::string(32, 'X'));
  // 3 characters plus 29 of filler make the 32 bytes that an AES-256 key needs.
  EXPECT_EQ(AesTool::FmtPassword("abc"), "abc" + std::string(29, 'X'));
  const std::string exact = "0123456789abcdef0123456789ABCDEF";
  EXPECT_EQ(AesTool::FmtPassword(exact), exact);
  // 40 characters in, the first 32 kept.
  EXPECT_EQ(AesTool::FmtPassword(exact + "ghijklmn"), exact);
}

TEST(AesTool, EncryptMatchesAes256EcbWithTheFormedKey) {
  // openssl enc -aes-256-ecb with the key "abc" filled with "X" to 32 bytes.
  const std::vector<uint8_t> expected = {0xa9, 0x2e, 0xc3, 0xe8, 0x3d, 0x15, 0x3b, 0xe2, 0xfd, 0x63, 0x9d,
                                         0x0e, 0x67, 0x05, 0xa4, 0xe9, 0x79, 0xa5, 0x9a, 0xbf, 0xcf, 0x1f,
                                         0x3c, 0xb7, 0x18, 0x7e, 0x6d, 0x43, 0xcf, 0x03, 0xdb, 0x95};
  // The text is exactly 16 bytes, yet the result is 32, because padding adds a whole block to
  // input that already fills one.
  EXPECT_EQ(AesTool::Encrypt(Bytes("hello name table"), "abc"), expected);
  EXPECT_EQ(AesTool::Decrypt(expected, "abc"), Bytes("hello name table"));
}

TEST(AesTool, RoundTripAndEmptyInputIsOneBlock) {
  // The sizes sit on both sides of the block edge: 15 gives 16 bytes, 16 and 17 give 32, and 1000
  // gives 63 blocks or 1008 bytes.
  for (size_t n : {0u, 1u, 15u, 16u, 17u, 1000u}) {
    std::vector<uint8_t> plain(n);
    for (size_t i = 0; i < n; ++i) plain[i] = static_cast<uint8_t>(i * 7);
    std::vector<uint8_t> cipher = AesTool::Encrypt(plain, "pass");
    EXPECT_EQ(cipher.size(), (n / 16 + 1) * 16);
    EXPECT_EQ(AesTool::Decrypt(cipher, "pass"), plain);
  }
  EXPECT_EQ(AesTool::Encrypt({}, "pass").size(), 16u);
}

TEST(AesTool, DecryptFailuresThrowCryptoError) {
  std::vector<uint8_t> cipher = AesTool::Encrypt(Bytes("hello name table"), "right");
  // The length is valid here, so the error can only come from what the wrong key decrypts to. That
  // depends on the bytes, so other texts or passwords need not fail.
  EXPECT_THROW(AesTool::Decrypt(cipher, "wrong"), engine::CryptoError);
  EXPECT_THROW(AesTool::Decrypt(Bytes("not whole blocks"), "right"), engine::CryptoError);  // 16 bytes of garbage
  // 17 bytes are not a multiple of the block size.
  EXPECT_THROW(AesTool::Decrypt(Bytes("seventeen bytes!!"), "right"), engine::CryptoError);
}

TEST(AesTool, TransformsCanBeUsedAgain) {
  auto enc = AesTool::CreateEncryptor("k");
  auto dec = AesTool::CreateDecryptor("k");
  std::vector<uint8_t> first = enc->Transform(Bytes("one"));
  std::vector<uint8_t> second = enc->Transform(Bytes("two"));
  EXPECT_EQ(dec->Transform(first), Bytes("one"));
  EXPECT_EQ(dec->Transform(second), Bytes("two"));
  // One byte is no whole block. The failed call must leave nothing behind, which the next line
  // checks by decrypting the first message again.
  EXPECT_THROW(dec->Transform(Bytes("x")), engine::CryptoError);
  EXPECT_EQ(dec->Transform(first), Bytes("one"));
}

}  // namespace
}  // namespace host
