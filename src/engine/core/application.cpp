/*
 * Gives each language value its text name and handles a request to open a URL by recording and
 * logging it; no browser is launched.
 */
#include "engine/core/application.h"

#include "engine/core/log.h"

namespace engine {

const char* SystemLanguageName(SystemLanguage language) {
  switch (language) {
    case SystemLanguage::Unknown: return "Unknown";
    case SystemLanguage::English: return "English";
    case SystemLanguage::Korean: return "Korean";
    case SystemLanguage::Chinese: return "Chinese";
    case SystemLanguage::ChineseSimplified: return "ChineseSimplified";
    case SystemLanguage::ChineseTraditional: return "ChineseTraditional";
    case SystemLanguage::Thai: return "Thai";
    case SystemLanguage::Japanese: return "Japanese";
    case SystemLanguage::French: return "French";
    case SystemLanguage::German: return "German";
    case SystemLanguage::Spanish: return "Spanish";
    case SystemLanguage::Russian: return "Russian";
    case SystemLanguage::Portuguese: return "Portuguese";
    case SystemLanguage::Italian: return "Italian";
    case SystemLanguage::Vietnamese: return "Vietnamese";
    case SystemLanguage::Indonesian: return "Indonesian";
    case SystemLanguage::Arabic: return "Arabic";
  }
  // Reached only by a value outside the enumerators, such as static_cast<SystemLanguage>(99),
  // since the switch has no default case.
  return "Unknown";
}

// Appends without checking for duplicates, so opening the same URL twice leaves two entries in
// openedUrls.
void Application::OpenURL(const std::string& url) {
  openedUrls.push_back(url);
  Log::Info("Open URL: " + url);
}

}  // namespace engine
