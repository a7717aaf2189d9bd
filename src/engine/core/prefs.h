// Stored preferences: string and int values by key, kept in one file under the
// persistent-data folder. Every change is written at once, atomically (temporary file,
// then rename), so a crash never loses or corrupts them.
#pragma once

#include <map>
#include <string>

namespace engine {

class Prefs {
 public:
  // Loads the file when it exists; a damaged file is logged and starts empty.
  explicit Prefs(std::string filePath);

  std::string GetString(const std::string& key, const std::string& def = "") const;
  int GetInt(const std::string& key, int def = 0) const;
  bool HasKey(const std::string& key) const;
  void SetString(const std::string& key, const std::string& value);
  void SetInt(const std::string& key, int value);
  void DeleteKey(const std::string& key);
  void DeleteAll();

  const std::string& filePath() const { return mPath; }

 private:
  void Save() const;
  std::string mPath;
  std::map<std::string, std::string> mStrings;
  std::map<std::string, int> mInts;
};

}  // namespace engine
