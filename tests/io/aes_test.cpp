/*
 * Checks AES-256 in ECB mode with padding against published vectors, against itself and against
 * the openssl command. The one-shot functions are tested first, on known blocks, on empty input
 * and on lengths around the block size; their output then serves as the reference for the
 * streaming cipher. The failure cases expect a CryptoError for input that cannot be deciphered.
 * The tests share one constant key and are otherwise independent of each other.
 */
#include "engine/io/aes.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

#include "engine/io/file_util.h"
#include "io/io_test_util.h"

namespace {

// Reads two digits at a time; a single digit left at the end is dropped, so "603" gives the one
// byte 0x60. std::stoi throws when a pair does not start with a hex digit.
std::vector<uint8_t> FromHex(std::string_view hex) {
  std::vector<uint8_t> out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    out.push_back(static_cast<uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
  }
  return out;
}

// The array has room for 32 bytes, so hex may hold at most 64 digits; a shorter text would leave
// zeros at the end of the key.
std::array<uint8_t, 32> Key(std::string_view hex) {
  auto bytes = FromHex(hex);
  std::array<uint8_t, 32> key{};
  std::copy(bytes.begin(), bytes.end(), key.begin());
  return key;
}

const auto kNistKey = Key("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");

// AES-256 ECB vectors of NIST SP 800-38A, F.1.5.
struct Vector {
  const char* plain;
  const char* cipher;
};
const Vector kNistVectors[] = {
    {"6bc1bee22e409f96e93d7e117393172a", "f3eed1bdb5d2a03c064b5a7e3db181f8"},
    {"ae2d8a571e03ac9c9eb76fac45af8e51", "591ccb10d410ed26dc5ba74a31362870"},
    {"30c81c46a35ce411e5fbc1191a0a52ef", "b6ed21b99ca6f4f9f153e7b1beafed1d"},
    {"f69f2445df4f9b17ad2b417be66c3710", "23304b7a39f9f3ff067d8d8f9e24ecc7"},
};

// ECB enciphers each block independently, so the four vectors can be joined into one 64-byte input
// and still give their own cipher blocks. The result is 80 bytes, of which the first 64 are
// compared.
TEST(Aes, MatchesNistVectorsBlockByBlock) {
  std::vector<uint8_t> plain;
  std::vector<uint8_t> expected;
  for (const auto& v : kNistVectors) {
    auto p = FromHex(v.plain);
    auto c = FromHex(v.cipher);
    plain.insert(plain.end(), p.begin(), p.end());
    expected.insert(expected.end(), c.begin(), c.end());
  }
  auto cipher = engine::AesEcbEncrypt(plain, kNistKey);
  // Whole blocks get one more block of padding; the data blocks are the vectors.
  ASSERT_EQ(cipher.size(), plain.size() + 16);
  EXPECT_EQ(std::vector<uint8_t>(cipher.begin(), cipher.begin() + 64), expected);
  EXPECT_EQ(engine::AesEcbDecrypt(cipher, kNistKey), plain);
}

TEST(Aes, EmptyInputEnciphersToOnePaddingBlock) {
  auto cipher = engine::AesEcbEncrypt({}, kNistKey);
  ASSERT_EQ(cipher.size(), 16u);
  // Round brackets matter: this is sixteen bytes of value 16, while braces would make a vector of
  // two elements. Being a whole block, it gets a padding block of its own, hence the comparison of
  // the first 16 bytes alone.
  std::vector<uint8_t> padding(16, 16);
  auto padded = engine::AesEcbEncrypt(padding, kNistKey);
  // ECB: the padding block of an empty input equals the first block of sixteen 0x10 bytes.
  EXPECT_EQ(cipher, std::vector<uint8_t>(padded.begin(), padded.begin() + 16));
  EXPECT_TRUE(engine::AesEcbDecrypt(cipher, kNistKey).empty());
}

TEST(Aes, RoundTripsEveryLengthAroundTheBlockSize) {
  for (std::size_t length : {0u, 1u, 15u, 16u, 17u, 31u, 32u, 33u, 1000u, 65537u}) {
    auto plain = iotest::Pattern(length, static_cast<uint32_t>(length) + 7);
    auto cipher = engine::AesEcbEncrypt(plain, kNistKey);
    // Padding adds between 1 and 16 bytes, never none: 15 bytes become 16, 16 become 32 and 17
    // become 32 as well.
    EXPECT_EQ(cipher.size(), (length / 16 + 1) * 16) << length;
    EXPECT_EQ(engine::AesEcbDecrypt(cipher, kNistKey), plain) << length;
  }
}

TEST(Aes, StreamingInUnevenPiecesEqualsOneShot) {
  auto plain = iotest::Pattern(10000, 3);
  auto oneShot = engine::AesEcbEncrypt(plain, kNistKey);
  for (auto direction : {engine::AesEcbCipher::Direction::Encrypt, engine::AesEcbCipher::Direction::Decrypt}) {
    const auto& input = direction == engine::AesEcbCipher::Direction::Encrypt ? plain : oneShot;
    const auto& expected = direction == engine::AesEcbCipher::Direction::Encrypt ? oneShot : plain;
    engine::AesEcbCipher cipher(direction, kNistKey);
    std::vector<uint8_t> out;
    std::size_t pos = 0;
    // The piece sizes run 1, 4, 13, 40, 121 and so on, never above 2053. The first three already
    // end at 1, 5 and 18, so a block is put together from several calls and a piece crosses a
    // block border.
    for (std::size_t piece = 1; pos < input.size(); piece = piece * 3 % 2053 + 1) {
      std::size_t n = std::min(piece, input.size() - pos);
      cipher.Update(std::span<const uint8_t>(input.data() + pos, n), out);
      pos += n;
    }
    // Finish must follow the last Update: when enciphering it adds the padding block, when
    // deciphering it checks and strips it. Both calls append to out.
    cipher.Finish(out);
    EXPECT_EQ(out, expected);
  }
}

TEST(Aes, DecryptFailuresThrowCryptoError) {
  auto cipher = engine::AesEcbEncrypt(iotest::Bytes("name|key\nother|value\n"), kNistKey);
  auto wrongKey = kNistKey;
  wrongKey[0] ^= 0x01;
  auto tampered = cipher;
  // The 21 bytes of text are padded to two blocks. Changing one cipher byte garbles the whole last
  // block, and with it the padding. A garbled block can still end in valid padding by chance,
  // about once in 256, so a change to the text, the key or the flipped bits may need another
  // choice here.
  tampered.back() ^= 0x5a;
  const std::vector<std::pair<const char*, std::vector<uint8_t>>> cases = {
      {"empty", {}},
      {"not whole blocks", std::vector<uint8_t>(cipher.begin(), cipher.end() - 1)},
      {"tampered last block", tampered},
  };
  for (const auto& [label, data] : cases) {
    EXPECT_THROW(engine::AesEcbDecrypt(data, kNistKey), engine::CryptoError) << label;
  }
  EXPECT_THROW(engine::AesEcbDecrypt(cipher, wrongKey), engine::CryptoError);
  try {
    engine::AesEcbDecrypt(std::vector<uint8_t>(15), kNistKey);
    // Reached when the call above returns normally, so a missing exception fails the test rather
    // than passing unnoticed.
    FAIL() << "no exception";
  } catch (const engine::CryptoError& e) {
    EXPECT_NE(std::string(e.what()).find("multiple of 16"), std::string::npos) << e.what();
  }
}

TEST(Aes, AgreesWithOpenSslCommandLine) {
  iotest::TempFolder folder;
  auto plain = iotest::Pattern(777, 9);
  ASSERT_TRUE(engine::WriteFileAtomic(folder / "plain.bin", plain));
  // Must spell the same key as kNistKey, since the command gets this text and the engine gets the
  // array. With -K the digits are the key itself, with no derivation from a password.
  std::string hexKey = "603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4";
  std::string command = "openssl enc -aes-256-ecb -K " + hexKey + " -in '" + (folder / "plain.bin").string() +
                        "' -out '" + (folder / "cipher.bin").string() + "' 2>/dev/null";
  if (std::system(command.c_str()) != 0) GTEST_SKIP() << "openssl command line not available";
  auto theirs = engine::ReadAllBytes(folder / "cipher.bin");
  // The assertion has to come before the dereference below, because a failed read gives an empty
  // result.
  ASSERT_TRUE(theirs);
  EXPECT_EQ(engine::AesEcbEncrypt(plain, kNistKey), *theirs);
}

}  // namespace
