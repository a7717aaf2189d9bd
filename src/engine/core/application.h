// Application and device values the game reads: folders, identity, language,
// reachability, frame rate, screen. The runner sets them; tests set what they need.
#pragma once

#include <string>
#include <vector>

namespace engine {

enum class SystemLanguage {
  Unknown, English, Korean, Chinese, ChineseSimplified, ChineseTraditional, Thai, Japanese,
  French, German, Spanish, Russian, Portuguese, Italian, Vietnamese, Indonesian, Arabic
};
const char* SystemLanguageName(SystemLanguage language);

enum class NetworkReachability { NotReachable, ViaCarrierDataNetwork, ViaLocalAreaNetwork };

// The sleep time-out value meaning "never dim the screen".
inline constexpr int kSleepTimeoutNever = -1;

struct Screen {
  int width = 720;
  int height = 1280;
  float dpi = 320;
  int sleepTimeout = 0;  // seconds; kSleepTimeoutNever turns dimming off
};

struct Application {
  std::string persistentDataPath;
  std::string streamingAssetsPath;
  std::string identifier;
  SystemLanguage systemLanguage = SystemLanguage::English;
  NetworkReachability internetReachability = NetworkReachability::ViaLocalAreaNetwork;
  int targetFrameRate = -1;
  bool isPaused = false;
  bool quitRequested = false;
  Screen screen;
  std::vector<std::string> openedUrls;  // what OpenURL was asked to open, in order

  void Quit() { quitRequested = true; }
  void OpenURL(const std::string& url);
};

}  // namespace engine
