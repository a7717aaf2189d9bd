#include "engine/io/zip_archive.h"

#include <zip.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "engine/io/path_safety.h"

namespace engine {
namespace {

std::string ErrorText(zip_error_t* error) {
  const char* text = zip_error_strerror(error);
  return text != nullptr ? text : "unknown zip error";
}

std::string ArchiveErrorText(::zip* archive) {
  return ErrorText(zip_get_error(archive));
}

// Reading a damaged entry must not reserve whatever size its header claims.
constexpr uint64_t kMaxReserve = uint64_t{64} << 20;

}  // namespace

// ---- ZipReader ----------------------------------------------------------------

ZipReader::~ZipReader() { Close(); }

ZipReader::ZipReader(ZipReader&& other) noexcept
    : mArchive(std::exchange(other.mArchive, nullptr)),
      mBuffer(std::move(other.mBuffer)),
      mSourceSize(std::exchange(other.mSourceSize, 0)),
      mError(std::move(other.mError)) {}

ZipReader& ZipReader::operator=(ZipReader&& other) noexcept {
  if (this != &other) {
    Close();
    mArchive = std::exchange(other.mArchive, nullptr);
    mBuffer = std::move(other.mBuffer);
    mSourceSize = std::exchange(other.mSourceSize, 0);
    mError = std::move(other.mError);
  }
  return *this;
}

bool ZipReader::Fail(std::string text) {
  mError = std::move(text);
  return false;
}

bool ZipReader::Open(const std::filesystem::path& path) {
  Close();
  int code = 0;
  mArchive = zip_open(path.c_str(), ZIP_RDONLY, &code);
  if (mArchive == nullptr) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = path.string() + ": " + ErrorText(&error);
    zip_error_fini(&error);
    return Fail(std::move(text));
  }
  std::error_code ec;
  auto size = std::filesystem::file_size(path, ec);
  mSourceSize = ec ? 0 : static_cast<uint64_t>(size);
  mError.clear();
  return true;
}

bool ZipReader::OpenMemory(std::vector<uint8_t> bytes) {
  Close();
  // libzip takes an empty buffer for an empty archive; a real one has its end record.
  if (bytes.empty()) return Fail("zip in memory: Not a zip archive");
  mBuffer = std::move(bytes);
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(mBuffer.data(), mBuffer.size(), 0, &error);
  if (source == nullptr) {
    std::string text = "zip in memory: " + ErrorText(&error);
    zip_error_fini(&error);
    mBuffer.clear();
    return Fail(std::move(text));
  }
  mArchive = zip_open_from_source(source, ZIP_RDONLY, &error);
  if (mArchive == nullptr) {
    zip_source_free(source);
    std::string text = "zip in memory: " + ErrorText(&error);
    zip_error_fini(&error);
    mBuffer.clear();
    return Fail(std::move(text));
  }
  zip_error_fini(&error);
  mSourceSize = mBuffer.size();
  mError.clear();
  return true;
}

void ZipReader::Close() {
  if (mArchive != nullptr) {
    zip_discard(mArchive);
    mArchive = nullptr;
  }
  mBuffer.clear();
  mBuffer.shrink_to_fit();
  mSourceSize = 0;
}

std::size_t ZipReader::entryCount() const {
  if (mArchive == nullptr) return 0;
  zip_int64_t count = zip_get_num_entries(mArchive, 0);
  return count > 0 ? static_cast<std::size_t>(count) : 0;
}

std::optional<ZipEntryInfo> ZipReader::Entry(std::size_t index) const {
  if (mArchive == nullptr) return std::nullopt;
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat_index(mArchive, index, 0, &stat) != 0) return std::nullopt;
  ZipEntryInfo info;
  info.index = index;
  if (stat.valid & ZIP_STAT_NAME) info.name = stat.name;
  if (stat.valid & ZIP_STAT_SIZE) info.size = stat.size;
  if (stat.valid & ZIP_STAT_COMP_SIZE) info.compressedSize = stat.comp_size;
  info.isDirectory = !info.name.empty() && info.name.back() == '/';
  return info;
}

std::optional<std::size_t> ZipReader::IndexOf(std::string_view name) const {
  if (mArchive == nullptr) return std::nullopt;
  std::string key(name);
  zip_int64_t index = zip_name_locate(mArchive, key.c_str(), 0);
  if (index < 0) return std::nullopt;
  return static_cast<std::size_t>(index);
}

std::vector<std::string> ZipReader::Names() const {
  std::vector<std::string> names;
  std::size_t count = entryCount();
  names.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    const char* name = zip_get_name(mArchive, i, 0);
    names.emplace_back(name != nullptr ? name : "");
  }
  return names;
}

bool ZipReader::ReadChunks(std::size_t index, std::size_t bufferSize,
                           const std::function<bool(std::span<const uint8_t>)>& sink) {
  if (mArchive == nullptr) return Fail("zip is not open");
  if (index >= entryCount()) return Fail("no zip entry at index " + std::to_string(index));
  zip_file_t* file = zip_fopen_index(mArchive, index, 0);
  if (file == nullptr) return Fail("cannot open zip entry " + std::to_string(index) + ": " + ArchiveErrorText(mArchive));
  std::vector<uint8_t> buffer(std::max<std::size_t>(bufferSize, 1));
  bool ok = true;
  for (;;) {
    zip_int64_t n = zip_fread(file, buffer.data(), buffer.size());
    if (n < 0) {
      ok = Fail("cannot read zip entry " + std::to_string(index) + ": " + ErrorText(zip_file_get_error(file)));
      break;
    }
    if (n == 0) break;
    if (!sink(std::span<const uint8_t>(buffer.data(), static_cast<std::size_t>(n)))) {
      ok = Fail("reading zip entry " + std::to_string(index) + " was stopped");
      break;
    }
  }
  zip_fclose(file);
  return ok;
}

std::optional<std::vector<uint8_t>> ZipReader::Read(std::size_t index) {
  auto info = Entry(index);
  if (!info) {
    Fail("no zip entry at index " + std::to_string(index));
    return std::nullopt;
  }
  std::vector<uint8_t> out;
  out.reserve(static_cast<std::size_t>(std::min(info->size, kMaxReserve)));
  bool ok = ReadChunks(index, std::size_t{1} << 16, [&](std::span<const uint8_t> piece) {
    out.insert(out.end(), piece.begin(), piece.end());
    return true;
  });
  if (!ok) return std::nullopt;
  if (out.size() != info->size) {
    Fail("zip entry " + info->name + " is " + std::to_string(out.size()) + " bytes, its header says " +
         std::to_string(info->size));
    return std::nullopt;
  }
  return out;
}

std::optional<std::vector<uint8_t>> ZipReader::Read(std::string_view name) {
  auto index = IndexOf(name);
  if (!index) {
    Fail("no zip entry named " + std::string(name));
    return std::nullopt;
  }
  return Read(*index);
}

// ---- ZipWriter ----------------------------------------------------------------

ZipWriter::~ZipWriter() { Discard(); }

bool ZipWriter::Fail(std::string text) {
  mError = std::move(text);
  return false;
}

bool ZipWriter::Create(const std::filesystem::path& path) {
  Discard();
  int code = 0;
  mArchive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  if (mArchive == nullptr) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = path.string() + ": " + ErrorText(&error);
    zip_error_fini(&error);
    return Fail(std::move(text));
  }
  mError.clear();
  return true;
}

bool ZipWriter::CheckName(std::string_view name) {
  if (mArchive == nullptr) return Fail("zip is not open for writing");
  if (name.empty() || std::memchr(name.data(), '\0', name.size()) != nullptr) {
    return Fail("invalid zip entry name");
  }
  if (!mAllowUnsafeNames && !IsSafeRelativePath(name)) {
    return Fail("unsafe zip entry name refused: " + std::string(name));
  }
  return true;
}

bool ZipWriter::Finish(int64_t index, Compression compression) {
  auto entry = static_cast<zip_uint64_t>(index);
  zip_int32_t method = compression == Compression::Deflate ? ZIP_CM_DEFLATE : ZIP_CM_STORE;
  if (zip_set_file_compression(mArchive, entry, method, 0) != 0) {
    return Fail("cannot set compression: " + ArchiveErrorText(mArchive));
  }
  if (mModificationTime && zip_file_set_mtime(mArchive, entry, *mModificationTime, 0) != 0) {
    return Fail("cannot set modification time: " + ArchiveErrorText(mArchive));
  }
  return true;
}

bool ZipWriter::AddBytes(std::string_view name, std::span<const uint8_t> bytes, Compression compression) {
  if (!CheckName(name)) return false;
  // libzip frees the copy when the archive is written or discarded.
  void* copy = nullptr;
  if (!bytes.empty()) {
    copy = std::malloc(bytes.size());
    if (copy == nullptr) return Fail("out of memory");
    std::memcpy(copy, bytes.data(), bytes.size());
  }
  zip_source_t* source = zip_source_buffer(mArchive, copy, bytes.size(), 1);
  if (source == nullptr) {
    std::free(copy);
    return Fail("cannot add " + std::string(name) + ": " + ArchiveErrorText(mArchive));
  }
  std::string key(name);
  zip_int64_t index = zip_file_add(mArchive, key.c_str(), source, ZIP_FL_ENC_UTF_8);
  if (index < 0) {
    zip_source_free(source);
    return Fail("cannot add " + key + ": " + ArchiveErrorText(mArchive));
  }
  return Finish(index, compression);
}

bool ZipWriter::AddText(std::string_view name, std::string_view text, Compression compression) {
  return AddBytes(name, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()),
                  compression);
}

bool ZipWriter::AddFile(std::string_view name, const std::filesystem::path& source, Compression compression) {
  if (!CheckName(name)) return false;
  zip_source_t* fileSource = zip_source_file(mArchive, source.c_str(), 0, -1);
  if (fileSource == nullptr) {
    return Fail("cannot add " + source.string() + ": " + ArchiveErrorText(mArchive));
  }
  std::string key(name);
  zip_int64_t index = zip_file_add(mArchive, key.c_str(), fileSource, ZIP_FL_ENC_UTF_8);
  if (index < 0) {
    zip_source_free(fileSource);
    return Fail("cannot add " + key + ": " + ArchiveErrorText(mArchive));
  }
  return Finish(index, compression);
}

bool ZipWriter::AddDirectory(std::string_view name) {
  if (!CheckName(name)) return false;
  std::string key(name);
  if (key.back() != '/') key += '/';
  zip_int64_t index = zip_dir_add(mArchive, key.c_str(), ZIP_FL_ENC_UTF_8);
  if (index < 0) return Fail("cannot add folder " + key + ": " + ArchiveErrorText(mArchive));
  if (mModificationTime) zip_file_set_mtime(mArchive, static_cast<zip_uint64_t>(index), *mModificationTime, 0);
  return true;
}

bool ZipWriter::Close() {
  if (mArchive == nullptr) return Fail("zip is not open for writing");
  if (zip_close(mArchive) != 0) {
    std::string text = "cannot write zip: " + ArchiveErrorText(mArchive);
    zip_discard(mArchive);
    mArchive = nullptr;
    return Fail(std::move(text));
  }
  mArchive = nullptr;
  return true;
}

void ZipWriter::Discard() {
  if (mArchive != nullptr) {
    zip_discard(mArchive);
    mArchive = nullptr;
  }
}

}  // namespace engine
