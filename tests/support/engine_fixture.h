// A running engine on a manual clock and a pinned wall clock, with its own temporary
// persistent-data and streaming-assets folders, removed afterwards.
#pragma once

#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "support/log_capture.h"

namespace testing_support {

class EngineTest : public ::testing::Test {
 protected:
  EngineTest();
  ~EngineTest() override;

  engine::Engine& eng() { return *mEngine; }
  // Steps one frame of dt seconds (default: a 60 Hz frame).
  void Step(double dt = 1.0 / 60) { mEngine->StepFor(dt); }
  void StepFrames(int n, double dt = 1.0 / 60) { mEngine->StepFrames(n, dt); }

  std::filesystem::path tempDir;  // root of this test's folders
  std::filesystem::path dataDir;  // persistent data
  std::filesystem::path streamingDir;
  engine::ManualClock clock;
  engine::PinnedWallClock wallClock{1'700'000'000'000};
  LogCapture log;

 private:
  std::unique_ptr<engine::Engine> mEngine;
};

}  // namespace testing_support
