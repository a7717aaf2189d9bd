/*
 * Computes MD5 digests through OpenSSL's EVP interface for byte spans, text, files and input that
 * comes in pieces, and formats bytes as hex. Each route uses an RAII context that is initialised
 * on construction, fed by Update and ended by Final; the one-shot functions keep it on the stack,
 * the hasher behind a pointer. Final is not followed by a new init, so each digest needs a fresh
 * context. OpenSSL failures become std::runtime_error.
 */
#include "engine/io/md5.h"

#include <fcntl.h>
#include <unistd.h>

#include <openssl/evp.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace engine {
namespace {

// Fetched once; the implicit fetch of EVP_md5() on every init costs a lookup.
const EVP_MD* Md5Algorithm() {
  static EVP_MD* md = EVP_MD_fetch(nullptr, "MD5", nullptr);
  if (md == nullptr) throw std::runtime_error("MD5 is not available in this OpenSSL");
  return md;
}

struct MdContext {
  EVP_MD_CTX* ctx;
  MdContext() : ctx(EVP_MD_CTX_new()) {
    if (ctx == nullptr || EVP_DigestInit_ex(ctx, Md5Algorithm(), nullptr) != 1) {
      // The destructor does not run for an object whose constructor throws, so the context is
      // freed here; EVP_MD_CTX_free accepts null.
      EVP_MD_CTX_free(ctx);
      throw std::runtime_error("MD5: cannot initialise digest");
    }
  }
  ~MdContext() { EVP_MD_CTX_free(ctx); }
  MdContext(const MdContext&) = delete;
  MdContext& operator=(const MdContext&) = delete;

  void Update(const void* data, std::size_t size) {
    if (EVP_DigestUpdate(ctx, data, size) != 1) throw std::runtime_error("MD5: digest update failed");
  }
  Md5Digest Final() {
    Md5Digest digest{};
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(ctx, digest.data(), &length) != 1 || length != digest.size()) {
      throw std::runtime_error("MD5: digest final failed");
    }
    return digest;
  }
};

std::runtime_error FileError(const char* what, const std::filesystem::path& path, int error) {
  return std::runtime_error(std::string(what) + " " + path.string() + ": " + std::strerror(error));
}

}  // namespace

struct Md5Hasher::Context : MdContext {};

Md5Hasher::Md5Hasher() : mContext(std::make_unique<Context>()) {}
// Defaulted here because unique_ptr can only delete a complete Context, which the header merely
// declares.
Md5Hasher::~Md5Hasher() = default;

void Md5Hasher::Update(std::span<const uint8_t> data) { mContext->Update(data.data(), data.size()); }

Md5Digest Md5Hasher::Finish() { return mContext->Final(); }

Md5Digest Md5(std::span<const uint8_t> data) {
  MdContext context;
  context.Update(data.data(), data.size());
  return context.Final();
}

Md5Digest Md5(std::string_view text) {
  MdContext context;
  context.Update(text.data(), text.size());
  return context.Final();
}

Md5Digest Md5File(const std::filesystem::path& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw FileError("cannot open", path, errno);
  // Closes the descriptor on each way out, including exceptions from the read loop or the digest.
  struct FdCloser {
    int fd;
    ~FdCloser() { ::close(fd); }
  } closer{fd};
  ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);

  constexpr std::size_t kBufferSize = std::size_t{1} << 20;
  // Not value-initialised: the buffer is only ever read after read() filled it.
  std::unique_ptr<uint8_t[]> buffer(new uint8_t[kBufferSize]);
  MdContext context;
  for (;;) {
    ssize_t n = ::read(fd, buffer.get(), kBufferSize);
    if (n < 0) {
      // A signal interrupted the read before it took any bytes, so it is tried again.
      if (errno == EINTR) continue;
      throw FileError("cannot read", path, errno);
    }
    if (n == 0) break;
    context.Update(buffer.get(), static_cast<std::size_t>(n));
  }
  return context.Final();
}

std::string ToHex(std::span<const uint8_t> bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out(bytes.size() * 2, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // High nibble first: 0x3c gives '3' (0x3c >> 4 = 3), then 'c' (0x3c & 0x0f = 12).
    out[2 * i] = kDigits[bytes[i] >> 4];
    out[2 * i + 1] = kDigits[bytes[i] & 0x0f];
  }
  return out;
}

}  // namespace engine
