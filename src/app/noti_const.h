// Names of the facade's notifications.
#pragma once

namespace host {

struct NotiConst {
  static constexpr const char* SPLASH = "Splash";
  static constexpr const char* PRELOAD = "Preload";
  static constexpr const char* STARTUP = "Startup";
  static constexpr const char* UPDATE_PROGRESS = "UpdateProgress";
  static constexpr const char* UPDATE_FINISH = "UpdateFinish";
  static constexpr const char* EXTRACT_FILE = "ExtractFile";
  static constexpr const char* EXTRACT_UPDATE = "ExtractUpdate";
  static constexpr const char* EXTRACT_FINISH = "ExtractFinish";
  static constexpr const char* EXTRACT_STREAM = "ExtractStream";
};

}  // namespace host
