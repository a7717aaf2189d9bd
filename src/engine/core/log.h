// The engine log: three levels and pluggable sinks. Safe to call from any thread.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

const char* LogLevelName(LogLevel level);

class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  static void Info(std::string_view message);
  static void Warning(std::string_view message);
  static void Error(std::string_view message);
  static void Write(LogLevel level, std::string_view message);

  // Sinks get every line in order. Returns an id for RemoveSink.
  static int AddSink(Sink sink);
  static void RemoveSink(int id);
  // The console sink (stderr) is on by default; tests turn it off to keep output short.
  static void SetConsoleEnabled(bool enabled);
};

}  // namespace engine
