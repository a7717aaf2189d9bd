// Switches, names and folder paths shared by the start-up, the update manager and the
// asset manager. The computed paths are read anew on every call.
#pragma once

#include <string>

namespace host {

struct AppConst {
  // Fixed values.
  static constexpr bool BundleMode = true;
  static constexpr bool CheckVersion = true;
  static constexpr int TimerInterval = 1;
  static constexpr int GameFrameRate = 60;
  static inline const std::string FontName = "fonts_text.ab";
  static inline const std::string VerionName = "version.txt";
  static inline const std::string XVersionName = "xversion.txt";
  // Pass phrase of the entries of the zip of initial bundles (a build setting).
  static const std::string KEY;

  // Values set at start and by the update manager.
  static inline std::string OS = "android";
  static inline std::string AppVersion;
  static inline std::string AppID;
  static inline std::string AppChannel;
  static inline std::string ConfigURI;
  static inline int AppBuild = 0;
  static inline bool IsVerify = false;
  static inline bool IsLogger = true;
  static inline bool IsDebug = false;
  static inline bool IsShowSplash = false;
  static inline bool IsMultiLanguage = true;

  // Computed on every read from the engine's two folders and the values above.
  static std::string CachePath();
  static std::string DataPath();
  static std::string AssetsPath();
  static std::string SettingPath();
  static std::string ABZipPath();
  static std::string ConfigPath();
  static std::string AssetBundleURI();
  static std::string DataURI();
  // True when a native pointer is not 8 bytes wide.
  static bool Is32Bit();

  // Test seam: the pointer width Is32Bit reads; 0 restores the real one.
  static void SetPointerWidthForTesting(int bytes);
  // Test seam: puts the values that start-up changes back to their initial state.
  static void ResetForTesting();
};

}  // namespace host
