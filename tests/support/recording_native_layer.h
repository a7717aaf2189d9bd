// A native layer for tests: records every call on the activity and on plugin objects
// (class, method, arguments with their types), the objects made, the clipboard and the
// opened URLs, and answers or fails as a test sets it up.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/io/native_layer.h"

namespace testing_support {

struct NativeCall {
  std::string className;  // "" for the activity (the static field's object)
  std::string method;
  engine::NativeArgs args;
  bool operator==(const NativeCall&) const = default;
};
void PrintTo(const NativeCall& call, std::ostream* os);

class RecordingNativeLayer final : public engine::NativeLayer {
 public:
  std::shared_ptr<engine::NativeObject> GetStatic(const std::string& className, const std::string& field) override;
  std::shared_ptr<engine::NativeObject> NewObject(const std::string& className, const engine::NativeArgs& args) override;
  void SetClipboard(const std::string& text) override { clipboard = text; }
  std::string GetClipboard() const override { return clipboard; }
  void OpenBrowser(const std::string& url) override { openedUrls.push_back(url); }

  // Set-up. className "" addresses the activity.
  void SetResult(const std::string& className, const std::string& method, std::optional<std::string> result);
  // The method throws engine::NativeError with this message.
  void SetFailure(const std::string& className, const std::string& method, const std::string& message);
  // NewObject of the class throws engine::NativeError.
  std::set<std::string> unknownClasses;
  // GetStatic throws engine::NativeError.
  bool noActivity = false;

  // What happened, in order.
  std::vector<NativeCall> calls;
  std::vector<NativeCall> createdObjects;  // method: always "<init>"
  std::vector<std::pair<std::string, std::string>> staticReads;
  std::vector<std::string> openedUrls;
  std::string clipboard;

  // Calls on one class only (the activity for "").
  std::vector<NativeCall> CallsOn(const std::string& className) const;
  std::vector<std::string> MethodsOn(const std::string& className) const;

 private:
  friend class RecordedObject;
  std::optional<std::string> Answer(const std::string& className, const std::string& method,
                                    const engine::NativeArgs& args);
  std::map<std::pair<std::string, std::string>, std::optional<std::string>> mResults;
  std::map<std::pair<std::string, std::string>, std::string> mFailures;
  std::shared_ptr<const int> mAlive = std::make_shared<const int>(0);
};

// Installs a fresh recording layer for its lifetime; the desktop simulation afterwards.
class ScopedRecordingNativeLayer {
 public:
  ScopedRecordingNativeLayer();
  ~ScopedRecordingNativeLayer();
  ScopedRecordingNativeLayer(const ScopedRecordingNativeLayer&) = delete;
  ScopedRecordingNativeLayer& operator=(const ScopedRecordingNativeLayer&) = delete;
  RecordingNativeLayer& operator*() const { return *mLayer; }
  RecordingNativeLayer* operator->() const { return mLayer; }

 private:
  RecordingNativeLayer* mLayer;
};

}  // namespace testing_support
