/*
 * Reads whole files through POSIX calls and replaces files by writing a temporary neighbour and
 * renaming it over the target. The reading functions share ReadInto and differ only in the buffer
 * type and in how they report a failure. WriteFileAtomic runs a fixed sequence of write, fsync,
 * close, rename and folder sync, and gives up before the rename if an earlier step fails. The
 * remaining helpers turn file system errors into false or nullopt.
 */
#include "engine/io/file_util.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace engine {
namespace {

// The error number is passed in because errno may be overwritten by calls made before the text is
// built.
std::string OsError(const char* what, const std::filesystem::path& path, int error) {
  return std::string(what) + " " + path.string() + ": " + std::strerror(error);
}

// Reads the whole file into `out`; returns an error text, empty on success.
template <class Buffer>
std::string ReadInto(const std::filesystem::path& path, Buffer& out) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return OsError("cannot open", path, errno);
  constexpr std::size_t kChunk = 1 << 16;
  struct stat info {};
  // The size is only a hint for the reserve. The loop reads until end of file, so files that
  // report size 0 or grow meanwhile are still read through.
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
    // Room for the whole file plus the final empty read, so nothing is copied twice.
    out.reserve(static_cast<std::size_t>(info.st_size) + kChunk);
  }
  for (;;) {
    std::size_t start = out.size();
    // A 100000-byte file reserves 165536, reads 65536 and then 34464, and the last, empty read
    // fits exactly into the remaining capacity.
    out.resize(start + kChunk);
    ssize_t n = ::read(fd, out.data() + start, kChunk);
    if (n < 0) {
      // Saved at once, since the close below can change errno.
      int e = errno;
      out.resize(start);
      // A signal interrupted the read before any data arrived. The buffer is back at its old
      // length, so the retry continues at the same place.
      if (e == EINTR) continue;
      ::close(fd);
      return OsError("cannot read", path, e);
    }
    out.resize(start + static_cast<std::size_t>(n));
    if (n == 0) break;
  }
  ::close(fd);
  return {};
}

bool WriteAll(int fd, const uint8_t* data, std::size_t size, int& error) {
  while (size > 0) {
    // write may accept only part of the data, so the pointer and the remaining size advance by
    // what was taken.
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = errno;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

std::optional<std::vector<uint8_t>> ReadAllBytes(const std::filesystem::path& path, std::string* error) {
  std::vector<uint8_t> bytes;
  std::string failure = ReadInto(path, bytes);
  // Success is judged by the error text, not by the size, so an empty file gives an empty vector
  // rather than nullopt.
  if (!failure.empty()) {
    if (error != nullptr) *error = std::move(failure);
    return std::nullopt;
  }
  return bytes;
}

std::optional<std::string> ReadAllText(const std::filesystem::path& path, std::string* error) {
  std::string text;
  std::string failure = ReadInto(path, text);
  if (!failure.empty()) {
    if (error != nullptr) *error = std::move(failure);
    return std::nullopt;
  }
  return text;
}

std::vector<uint8_t> ReadAllBytesOrThrow(const std::filesystem::path& path) {
  std::vector<uint8_t> bytes;
  std::string failure = ReadInto(path, bytes);
  if (!failure.empty()) throw std::runtime_error(failure);
  return bytes;
}

std::string ReadAllTextOrThrow(const std::filesystem::path& path) {
  std::string text;
  std::string failure = ReadInto(path, text);
  if (!failure.empty()) throw std::runtime_error(failure);
  return text;
}

std::filesystem::path TemporaryPathBeside(const std::filesystem::path& target) {
  // Shared by all threads of the process, so two concurrent calls never try the same number; the
  // process id in the name separates processes. A target "save.json" gives something like
  // ".save.json.tmp1234-0".
  static std::atomic<unsigned> counter{0};
  std::filesystem::path folder = target.parent_path();
  // Built by appending: GCC 12 warns falsely (-Wrestrict) on "literal" + std::string.
  std::string stem(".");
  stem += target.filename().string();
  stem += ".tmp";
  stem += std::to_string(::getpid());
  stem += '-';
  for (;;) {
    std::filesystem::path candidate = folder / (stem + std::to_string(counter.fetch_add(1)));
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link still counts as a taken name.
    if (!std::filesystem::exists(std::filesystem::symlink_status(candidate, ec))) return candidate;
  }
}

void SyncDirectory(const std::filesystem::path& folder) {
  // parent_path() of a bare file name is empty, which here means the current folder. Being unable
  // to open the folder is silently ignored.
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

bool WriteFileAtomic(const std::filesystem::path& path, std::span<const uint8_t> bytes, std::string* error) {
  auto fail = [&](std::string text) {
    if (error != nullptr) *error = std::move(text);
    return false;
  };
  std::filesystem::path temp;
  int fd = -1;
  // O_EXCL guards against a name taken between the check and the open.
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temp = TemporaryPathBeside(path);
    // The file's permissions come from 0666 and the process umask, not from the file about to be
    // replaced.
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    // Only a taken name is worth another attempt; other errors, such as a missing folder, end the
    // call at once.
    if (fd < 0 && errno != EEXIST) return fail(OsError("cannot create", temp, errno));
  }
  if (fd < 0) return fail(OsError("cannot create", temp, EEXIST));

  int e = 0;
  bool ok = WriteAll(fd, bytes.data(), bytes.size(), e);
  // The data must reach the disk before the rename, or a power cut could leave the target's name
  // on incomplete content.
  if (ok && ::fsync(fd) != 0) {
    e = errno;
    ok = false;
  }
  // The descriptor is closed even after a failed write, but a close error is recorded only if
  // nothing failed earlier, so the first cause is reported.
  if (::close(fd) != 0 && ok) {
    e = errno;
    ok = false;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    return fail(OsError("cannot write", temp, e));
  }
  // Replaces the target in a single step, so readers see either the old or the new file. If the
  // target is a symlink, the link itself is replaced.
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    e = errno;
    ::unlink(temp.c_str());
    return fail(OsError("cannot replace", path, e));
  }
  // The new content is already in place, so the result stays true whatever happens to this flush.
  SyncDirectory(path.parent_path());
  return true;
}

bool WriteFileAtomic(const std::filesystem::path& path, std::string_view text, std::string* error) {
  return WriteFileAtomic(path, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()),
                         error);
}

bool CreateDirectories(const std::filesystem::path& path) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  // create_directories returns false for a folder that already exists, so success is judged by
  // whether a directory is there afterwards.
  return !ec && std::filesystem::is_directory(path, ec);
}

bool FileExists(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

bool DirectoryExists(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::is_directory(path, ec);
}

std::optional<uint64_t> FileSize(const std::filesystem::path& path) {
  std::error_code ec;
  auto size = std::filesystem::file_size(path, ec);
  if (ec) return std::nullopt;
  return static_cast<uint64_t>(size);
}

bool DeleteFile(const std::filesystem::path& path) {
  std::error_code ec;
  std::filesystem::remove(path, ec);
  // A file that was already missing counts as deleted. For a symlink the link is removed and its
  // target stays.
  return !ec && !std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

}  // namespace engine
