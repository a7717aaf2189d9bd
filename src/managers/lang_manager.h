// Decides the game's language at start, keeps it, stores the player's choice and answers
// the current code, its currency sign and its font set.
#pragma once

#include <map>
#include <string>

#include "app/manager.h"

namespace host {

class LangManager : public Manager {
 public:
  static constexpr const char* kTypeName = "LangManager";
  const char* TypeName() const override { return kTypeName; }

  static constexpr const char* ZH_CN = "zh";
  static constexpr const char* ZH_HK = "hk";
  static constexpr const char* ENG = "en";
  static constexpr const char* TH = "th";
  static constexpr const char* KR = "kr";
  static constexpr const char* DEFAULT = "en";
  static constexpr const char* SAVE_KEY = "LANGUAGE";

  // Fills the tables and picks the start language; leaves isInit as it is.
  void Initialize() override;
  std::string GetDefaultLang();
  // Keeps and stores any code; nothing else is refreshed.
  void Change(const std::string& val);
  std::string Current() const;
  std::string Currency() const;
  std::string Font() const;
  bool Enabled() const;

 private:
  // The entry of Current(), else the entry of "en" (empty before Initialize).
  std::string Lookup(const std::map<std::string, std::string>& table) const;

  std::map<std::string, std::string> mFonts;
  std::map<std::string, std::string> mCurrency;
  std::string mValue;
};

}  // namespace host
