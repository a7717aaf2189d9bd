// Whole-file reads and writes. Writes that matter go through WriteFileAtomic, so an
// interrupted run leaves either the old file or the new one, never a mix.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// nullopt when the file cannot be opened or read; `error` (optional) gets the reason.
std::optional<std::vector<uint8_t>> ReadAllBytes(const std::filesystem::path& path, std::string* error = nullptr);
std::optional<std::string> ReadAllText(const std::filesystem::path& path, std::string* error = nullptr);
// Throwing forms: std::runtime_error "cannot open <path>: <OS message>".
std::vector<uint8_t> ReadAllBytesOrThrow(const std::filesystem::path& path);
std::string ReadAllTextOrThrow(const std::filesystem::path& path);

// Writes a temporary file in the target's folder, flushes it to disk and renames it
// over the target. On failure the target is untouched, the temporary file is removed,
// false is returned and `error` (optional) gets the reason.
bool WriteFileAtomic(const std::filesystem::path& path, std::span<const uint8_t> bytes, std::string* error = nullptr);
bool WriteFileAtomic(const std::filesystem::path& path, std::string_view text, std::string* error = nullptr);

// A unique, not yet existing name beside `target` (same folder, so a rename is atomic).
std::filesystem::path TemporaryPathBeside(const std::filesystem::path& target);
// Flushes the folder's entry table, so a finished rename survives a power cut.
void SyncDirectory(const std::filesystem::path& folder);

// Small wrappers that never throw.
bool CreateDirectories(const std::filesystem::path& path);
bool FileExists(const std::filesystem::path& path);  // a regular file (after symlinks)
bool DirectoryExists(const std::filesystem::path& path);
std::optional<uint64_t> FileSize(const std::filesystem::path& path);
bool DeleteFile(const std::filesystem::path& path);  // true when no file is left there

}  // namespace engine
