/*
 * Keeps preferences in two maps, one for strings and one for ints, filled once from a JSON file by
 * the constructor. Getters read only the maps. Setters and deletes change the maps first and then
 * rewrite the whole file through Save, which logs a failed write and leaves the new values in
 * memory.
 */
#include "engine/core/prefs.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/io/file_util.h"

namespace engine {

Prefs::Prefs(std::string filePath) : mPath(std::move(filePath)) {
  auto text = ReadAllText(mPath);
  if (!text) return;
  // The last argument turns parse exceptions off, so bad JSON comes back as a discarded value to
  // test for.
  auto j = nlohmann::json::parse(*text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    Log::Warning("Stored preferences are damaged; starting empty: " + mPath);
    return;
  }
  try {
    if (auto it = j.find("strings"); it != j.end() && it->is_object())
      for (auto& [k, v] : it->items())
        if (v.is_string()) mStrings[k] = v.get<std::string>();
    if (auto it = j.find("ints"); it != j.end() && it->is_object())
      for (auto& [k, v] : it->items())
        if (v.is_number_integer()) mInts[k] = v.get<int>();
  } catch (const std::exception& e) {
    Log::Warning(std::string("Stored preferences are damaged: ") + e.what());
  }
}

std::string Prefs::GetString(const std::string& key, const std::string& def) const {
  auto it = mStrings.find(key);
  return it == mStrings.end() ? def : it->second;
}

int Prefs::GetInt(const std::string& key, int def) const {
  auto it = mInts.find(key);
  return it == mInts.end() ? def : it->second;
}

bool Prefs::HasKey(const std::string& key) const { return mStrings.count(key) || mInts.count(key); }

void Prefs::SetString(const std::string& key, const std::string& value) {
  // Removing the key from the other map gives it one type at a time: after SetInt("a", 1) and
  // SetString("a", "x"), GetInt("a") returns its default.
  mInts.erase(key);
  mStrings[key] = value;
  Save();
}

void Prefs::SetInt(const std::string& key, int value) {
  mStrings.erase(key);
  mInts[key] = value;
  Save();
}

void Prefs::DeleteKey(const std::string& key) {
  // erase returns how many entries went, so deleting an unknown key writes no file.
  if (mStrings.erase(key) + mInts.erase(key)) Save();
}

void Prefs::DeleteAll() {
  mStrings.clear();
  mInts.clear();
  Save();
}

void Prefs::Save() const {
  nlohmann::json j = {{"strings", mStrings}, {"ints", mInts}};
  std::string error;
  std::filesystem::path path(mPath);
  if (path.has_parent_path()) CreateDirectories(path.parent_path());
  if (!WriteFileAtomic(path, j.dump(1), &error)) Log::Error("Cannot store preferences: " + error);
}

}  // namespace engine
