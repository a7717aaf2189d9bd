/*
 * Chooses the language at Initialize and answers font and currency lookups for it. Initialize
 * fills both tables and then takes the start language from the system or the preferences; Change
 * replaces it and stores the choice.
 */
#include "managers/lang_manager.h"

#include "app/app_const.h"
#include "engine/core/engine.h"
#include "engine/core/prefs.h"
#include "managers/util.h"

namespace host {

void LangManager::Initialize() {
  mFonts = {{ZH_CN, "zh"}, {ZH_HK, "hk"}, {ENG, "zh"}, {TH, "th"}, {KR, "kr"}};
  mCurrency = {{ZH_CN, "$"}, {ZH_HK, "$"}, {ENG, "$"}, {TH, "$"}, {KR, "$"}};
  mValue = GetDefaultLang();
  Util::Log("Current Language: " + mValue);
}

std::string LangManager::GetDefaultLang() {
  engine::Engine& eng = engine::Engine::Get();
  engine::SystemLanguage language = eng.app().systemLanguage;
  Util::Log(std::string("System Language: ") + engine::SystemLanguageName(language));
  // Decided before the preferences are read, so a Korean system starts in KR whatever Change has
  // stored.
  if (language == engine::SystemLanguage::Korean) return KR;

  std::string stored = eng.prefs().GetString(SAVE_KEY, "");
  if (!stored.empty()) return stored;

  switch (language) {
    case engine::SystemLanguage::Chinese:
    case engine::SystemLanguage::ChineseSimplified:
    case engine::SystemLanguage::ChineseTraditional:
      return ZH_CN;
    case engine::SystemLanguage::Thai:
      return TH;
    default:
      return ENG;
  }
}

void LangManager::Change(const std::string& val) {
  mValue = val;
  engine::Engine::Get().prefs().SetString(SAVE_KEY, val);
}

// With multi-language off this is ENG, while mValue still keeps the chosen language.
std::string LangManager::Current() const { return AppConst::IsMultiLanguage ? mValue : std::string(ENG); }

std::string LangManager::Lookup(const std::map<std::string, std::string>& table) const {
  auto it = table.find(Current());
  // A language without an entry falls back to ENG; before Initialize the tables are empty and the
  // result is an empty string.
  if (it == table.end()) it = table.find(ENG);
  return it == table.end() ? std::string() : it->second;
}

std::string LangManager::Currency() const { return Lookup(mCurrency); }
std::string LangManager::Font() const { return Lookup(mFonts); }
bool LangManager::Enabled() const { return AppConst::IsMultiLanguage; }

}  // namespace host
