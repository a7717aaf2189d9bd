/*
 * Wraps OpenSSL's AES-256-ECB cipher as a stream that appends its output to the caller's vector.
 * The constructor stores the key and calls Reset, Update may then run many times, and Finish
 * closes the stream, after which both throw until Reset is called. The one-shot functions run that
 * sequence once over a single buffer. Failures surface as CryptoError.
 */
#include "engine/io/aes.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/crypto.h>

#include <algorithm>
#include <array>

namespace engine {
namespace {

std::string OpenSslErrorText() {
  unsigned long code = ERR_get_error();
  // Takes the oldest queued error and drops the rest, so they cannot be reported for a later,
  // unrelated failure.
  ERR_clear_error();
  if (code == 0) return "unknown error";
  std::array<char, 256> buffer{};
  ERR_error_string_n(code, buffer.data(), buffer.size());
  return buffer.data();
}

}  // namespace

struct AesEcbCipher::Context {
  EVP_CIPHER_CTX* ctx = nullptr;
  // Kept for the life of the cipher because Reset initialises the context with it again.
  std::array<uint8_t, kAesKeySize> key{};
  ~Context() {
    EVP_CIPHER_CTX_free(ctx);
    // A plain memset just before destruction could be optimised away; OPENSSL_cleanse is not.
    OPENSSL_cleanse(key.data(), key.size());
  }
};

AesEcbCipher::AesEcbCipher(Direction direction, std::span<const uint8_t, kAesKeySize> key)
    : mContext(std::make_unique<Context>()), mDirection(direction) {
  std::copy(key.begin(), key.end(), mContext->key.begin());
  mContext->ctx = EVP_CIPHER_CTX_new();
  // Throwing here still destroys mContext, which wipes the key copy; freeing a null context does
  // nothing.
  if (mContext->ctx == nullptr) throw CryptoError("AES: cannot create cipher context");
  Reset();
}

AesEcbCipher::~AesEcbCipher() = default;

void AesEcbCipher::Reset() {
  int encrypt = mDirection == Direction::Encrypt ? 1 : 0;
  if (EVP_CipherInit_ex(mContext->ctx, EVP_aes_256_ecb(), nullptr, mContext->key.data(), nullptr, encrypt) != 1) {
    throw CryptoError("AES: cannot initialise cipher: " + OpenSslErrorText());
  }
  EVP_CIPHER_CTX_set_padding(mContext->ctx, 1);
  // Cleared only once initialisation has succeeded, so a failed Reset does not reopen a finished
  // stream.
  mFinished = false;
}

void AesEcbCipher::Update(std::span<const uint8_t> in, std::vector<uint8_t>& out) {
  if (mFinished) throw CryptoError("AES: stream already finished");
  // EVP takes int lengths; feed very large inputs in slices.
  constexpr std::size_t kSlice = std::size_t{1} << 30;
  while (!in.empty()) {
    std::size_t n = std::min(in.size(), kSlice);
    std::size_t start = out.size();
    // Bytes held over from an earlier call can complete an extra block, hence the additional 16.
    // The resize may move the storage, so `in` must not point into `out`.
    out.resize(start + n + kAesBlockSize);
    int written = 0;
    if (EVP_CipherUpdate(mContext->ctx, out.data() + start, &written, in.data(), static_cast<int>(n)) != 1) {
      out.resize(start);
      throw CryptoError("AES: cipher update failed: " + OpenSslErrorText());
    }
    // Trims to what was really produced. Encrypting 10 bytes and then 10 more writes 0 and then
    // 16, with 4 held back for Finish.
    out.resize(start + static_cast<std::size_t>(written));
    in = in.subspan(n);
  }
}

void AesEcbCipher::Finish(std::vector<uint8_t>& out) {
  if (mFinished) throw CryptoError("AES: stream already finished");
  // Set before the final step, so a failed Finish also ends the stream.
  mFinished = true;
  std::size_t start = out.size();
  out.resize(start + kAesBlockSize);
  int written = 0;
  if (EVP_CipherFinal_ex(mContext->ctx, out.data() + start, &written) != 1) {
    out.resize(start);
    // The queue is emptied here because these messages do not go through OpenSslErrorText, which
    // would otherwise clear it.
    ERR_clear_error();
    if (mDirection == Direction::Decrypt) {
      throw CryptoError("AES: decryption failed (bad padding, wrong key or truncated cipher text)");
    }
    throw CryptoError("AES: encryption failed");
  }
  out.resize(start + static_cast<std::size_t>(written));
}

std::vector<uint8_t> AesEcbEncrypt(std::span<const uint8_t> data, std::span<const uint8_t, kAesKeySize> key) {
  AesEcbCipher cipher(AesEcbCipher::Direction::Encrypt, key);
  std::vector<uint8_t> out;
  // Padding adds 1 to 16 bytes, so 16 bytes of input become 32 and empty input becomes 16. The
  // reserve also covers the spare block that Update asks for.
  out.reserve(data.size() + kAesBlockSize);
  cipher.Update(data, out);
  cipher.Finish(out);
  return out;
}

std::vector<uint8_t> AesEcbDecrypt(std::span<const uint8_t> data, std::span<const uint8_t, kAesKeySize> key) {
  // Padded cipher text holds at least one block, so empty input is rejected along with partial
  // blocks.
  if (data.empty() || data.size() % kAesBlockSize != 0) {
    throw CryptoError("AES: cipher text length " + std::to_string(data.size()) +
                      " is not a positive multiple of 16");
  }
  AesEcbCipher cipher(AesEcbCipher::Direction::Decrypt, key);
  std::vector<uint8_t> out;
  out.reserve(data.size());
  cipher.Update(data, out);
  cipher.Finish(out);
  return out;
}

}  // namespace engine
