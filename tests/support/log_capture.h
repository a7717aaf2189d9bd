// Captures engine log lines for assertions on their exact texts.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace testing_support {

class LogCapture {
 public:
  struct Line {
    engine::LogLevel level;
    std::string text;
  };

  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<Line> lines() const;
  std::vector<std::string> texts(engine::LogLevel level) const;
  bool Has(const std::string& text) const;
  bool Has(engine::LogLevel level, const std::string& text) const;
  // Lines whose text contains the fragment.
  int Count(const std::string& fragment) const;
  void Clear();

 private:
  int mSink;
  mutable std::mutex mMutex;
  std::vector<Line> mLines;
};

}  // namespace testing_support
