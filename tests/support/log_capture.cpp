/*
 * Collects engine log lines through a sink that lives as long as the object. The sink and the
 * readers take the same mutex, and the readers return copies, flags or counts, so no reference to
 * the guarded list escapes.
 */
#include "support/log_capture.h"

namespace testing_support {

LogCapture::LogCapture() {
  engine::Log::SetConsoleEnabled(false);
  mSink = engine::Log::AddSink([this](engine::LogLevel level, std::string_view text) {
    std::lock_guard lock(mMutex);
    mLines.push_back({level, std::string(text)});
  });
}

// The sink captures this, so it is removed in the destructor body, before the mutex and the lines
// are destroyed.
LogCapture::~LogCapture() { engine::Log::RemoveSink(mSink); }

std::vector<LogCapture::Line> LogCapture::lines() const {
  std::lock_guard lock(mMutex);
  return mLines;
}

std::vector<std::string> LogCapture::texts(engine::LogLevel level) const {
  std::lock_guard lock(mMutex);
  std::vector<std::string> out;
  for (auto& l : mLines)
    if (l.level == level) out.push_back(l.text);
  return out;
}

bool LogCapture::Has(const std::string& text) const {
  std::lock_guard lock(mMutex);
  for (auto& l : mLines)
    if (l.text == text) return true;
  return false;
}

bool LogCapture::Has(engine::LogLevel level, const std::string& text) const {
  std::lock_guard lock(mMutex);
  for (auto& l : mLines)
    if (l.level == level && l.text == text) return true;
  return false;
}

// A line that holds the fragment twice counts once.
int LogCapture::Count(const std::string& fragment) const {
  std::lock_guard lock(mMutex);
  int n = 0;
  for (auto& l : mLines)
    if (l.text.find(fragment) != std::string::npos) ++n;
  return n;
}

void LogCapture::Clear() {
  std::lock_guard lock(mMutex);
  mLines.clear();
}

}  // namespace testing_support
