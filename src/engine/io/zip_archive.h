// Zip archives on libzip: a reader over a file or a memory buffer, and a writer.
//
// Neither class is safe for use from two threads at once; one archive, one thread.
// Entry names are reported as stored; callers that join them to a folder check them
// with IsSafeRelativePath first.
#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct zip;

namespace engine {

struct ZipEntryInfo {
  std::size_t index = 0;
  std::string name;
  uint64_t size = 0;            // uncompressed
  uint64_t compressedSize = 0;
  bool isDirectory = false;     // name ends with "/"
};

class ZipReader {
 public:
  ZipReader() = default;
  ~ZipReader();
  ZipReader(ZipReader&& other) noexcept;
  ZipReader& operator=(ZipReader&& other) noexcept;
  ZipReader(const ZipReader&) = delete;
  ZipReader& operator=(const ZipReader&) = delete;

  // False for a missing, damaged or foreign file; error() tells why.
  bool Open(const std::filesystem::path& path);
  // The reader keeps the bytes for as long as it stays open.
  bool OpenMemory(std::vector<uint8_t> bytes);
  void Close();

  bool isOpen() const { return mArchive != nullptr; }
  const std::string& error() const { return mError; }
  // Bytes of the archive itself (file or buffer).
  uint64_t sourceSize() const { return mSourceSize; }

  std::size_t entryCount() const;
  std::optional<ZipEntryInfo> Entry(std::size_t index) const;
  std::optional<std::size_t> IndexOf(std::string_view name) const;
  std::vector<std::string> Names() const;

  // The whole entry; nullopt (error() set) for an unknown entry or damaged data.
  std::optional<std::vector<uint8_t>> Read(std::size_t index);
  std::optional<std::vector<uint8_t>> Read(std::string_view name);
  // Streams the entry in pieces of at most `bufferSize` bytes. The sink returns false
  // to stop early. Returns false (error() set) on damaged data or when stopped.
  bool ReadChunks(std::size_t index, std::size_t bufferSize,
                  const std::function<bool(std::span<const uint8_t>)>& sink);

 private:
  bool Fail(std::string text);

  ::zip* mArchive = nullptr;
  std::vector<uint8_t> mBuffer;
  uint64_t mSourceSize = 0;
  std::string mError;
};

class ZipWriter {
 public:
  enum class Compression { Store, Deflate };

  ZipWriter() = default;
  ~ZipWriter();  // discards an archive that was not closed
  ZipWriter(const ZipWriter&) = delete;
  ZipWriter& operator=(const ZipWriter&) = delete;

  // Starts a new archive at `path` (replacing any file there when Close succeeds).
  bool Create(const std::filesystem::path& path);
  bool AddBytes(std::string_view name, std::span<const uint8_t> bytes, Compression compression = Compression::Deflate);
  bool AddText(std::string_view name, std::string_view text, Compression compression = Compression::Deflate);
  // The source file is read when Close runs.
  bool AddFile(std::string_view name, const std::filesystem::path& source,
               Compression compression = Compression::Deflate);
  bool AddDirectory(std::string_view name);
  // Writes the archive. False (error() set) when it cannot be written.
  bool Close();
  void Discard();

  // Entries added from now on carry this time (reproducible archives).
  void SetModificationTime(std::time_t time) { mModificationTime = time; }
  // Names are refused unless IsSafeRelativePath holds; tests that build hostile
  // archives turn that off.
  void SetAllowUnsafeNames(bool allow) { mAllowUnsafeNames = allow; }

  bool isOpen() const { return mArchive != nullptr; }
  const std::string& error() const { return mError; }

 private:
  bool Fail(std::string text);
  bool CheckName(std::string_view name);
  bool Finish(int64_t index, Compression compression);

  ::zip* mArchive = nullptr;
  std::string mError;
  std::optional<std::time_t> mModificationTime;
  bool mAllowUnsafeNames = false;
};

}  // namespace engine
