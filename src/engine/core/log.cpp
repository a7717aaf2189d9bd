/*
 * Writes each message to stderr and then hands it to the registered sinks. The console flag, the
 * sink list and the id counter live in one state object, and Log's methods that touch it hold its
 * mutex. Info, Warning and Error all go through Write.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <mutex>
#include <utility>
#include <vector>

namespace engine {

namespace {
struct LogState {
  // Recursive because sinks run with the lock held: a sink that logs or removes itself locks again
  // on the same thread, which would deadlock a plain mutex.
  std::recursive_mutex mutex;
  std::vector<std::pair<int, Log::Sink>> sinks;
  int nextId = 1;
  bool console = true;
};

LogState& State() {
  static LogState state;
  return state;
}
}  // namespace

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }

void Log::Write(LogLevel level, std::string_view message) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  if (s.console) {
    std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(message.size()), message.data());
  }
  // A sink may add or remove sinks; walk a copy.
  auto sinks = s.sinks;
  for (auto& [id, sink] : sinks) sink(level, message);
}

int Log::AddSink(Sink sink) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  int id = s.nextId++;
  s.sinks.emplace_back(id, std::move(sink));
  return id;
}

void Log::RemoveSink(int id) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  std::erase_if(s.sinks, [id](auto& e) { return e.first == id; });
}

void Log::SetConsoleEnabled(bool enabled) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.console = enabled;
}

}  // namespace engine
