/*
 * Records what the host asks of the native side and replies as a test has arranged. GetStatic and
 * NewObject hand out small objects that know only their class name and the layer; a Call on one
 * goes back to Answer, which notes the call and picks the reply. The scoped helper passes
 * ownership of a fresh layer to the engine and keeps a raw pointer for the test to work with.
 */
#include "support/recording_native_layer.h"

namespace testing_support {

// GoogleTest finds this by argument-dependent lookup and prints calls with it when an assertion
// fails. Types are spelled out because int 1 and string "1" are different arguments and would
// otherwise look alike.
void PrintTo(const NativeCall& call, std::ostream* os) {
  *os << (call.className.empty() ? "" : call.className + ".") << call.method << "(";
  for (size_t i = 0; i < call.args.size(); ++i) {
    if (i) *os << ", ";
    if (auto* n = std::get_if<int>(&call.args[i]))
      *os << "int " << *n;
    else
      *os << "string \"" << std::get<std::string>(call.args[i]) << "\"";
  }
  *os << ")";
}

class RecordedObject final : public engine::NativeObject {
 public:
  RecordedObject(RecordingNativeLayer& layer, std::string className)
      : mLayer(layer), mLayerAlive(layer.mAlive), mClass(std::move(className)) {}
  std::optional<std::string> Call(const std::string& method, const engine::NativeArgs& args) override {
    // The weak pointer expires together with the layer's mAlive, so an object kept longer than its
    // layer throws here instead of following a dangling reference.
    if (mLayerAlive.expired()) throw engine::NativeError("the recording layer is gone");
    return mLayer.Answer(mClass, method, args);
  }

 private:
  RecordingNativeLayer& mLayer;
  std::weak_ptr<const int> mLayerAlive;
  std::string mClass;
};

std::shared_ptr<engine::NativeObject> RecordingNativeLayer::GetStatic(const std::string& className,
                                                                      const std::string& field) {
  // Noted before the check, so a read that throws is still listed; NewObject does the same with
  // its creations.
  staticReads.emplace_back(className, field);
  if (noActivity) throw engine::NativeError("no class " + className);
  return std::make_shared<RecordedObject>(*this, "");
}

std::shared_ptr<engine::NativeObject> RecordingNativeLayer::NewObject(const std::string& className,
                                                                      const engine::NativeArgs& args) {
  createdObjects.push_back({className, "<init>", args});
  if (unknownClasses.count(className)) throw engine::NativeError("no class " + className);
  return std::make_shared<RecordedObject>(*this, className);
}

void RecordingNativeLayer::SetResult(const std::string& className, const std::string& method,
                                     std::optional<std::string> result) {
  mResults[{className, method}] = std::move(result);
}

void RecordingNativeLayer::SetFailure(const std::string& className, const std::string& method,
                                      const std::string& message) {
  mFailures[{className, method}] = message;
}

std::optional<std::string> RecordingNativeLayer::Answer(const std::string& className, const std::string& method,
                                                        const engine::NativeArgs& args) {
  // The call is recorded first, so one that fails is listed too. A failure set for the same class
  // and method wins over a result, and with neither the answer is nullopt.
  calls.push_back({className, method, args});
  if (auto f = mFailures.find({className, method}); f != mFailures.end()) throw engine::NativeError(f->second);
  if (auto r = mResults.find({className, method}); r != mResults.end()) return r->second;
  return std::nullopt;
}

std::vector<NativeCall> RecordingNativeLayer::CallsOn(const std::string& className) const {
  std::vector<NativeCall> out;
  for (const auto& c : calls)
    if (c.className == className) out.push_back(c);
  return out;
}

std::vector<std::string> RecordingNativeLayer::MethodsOn(const std::string& className) const {
  std::vector<std::string> out;
  for (const auto& c : CallsOn(className)) out.push_back(c.method);
  return out;
}

ScopedRecordingNativeLayer::ScopedRecordingNativeLayer() {
  auto layer = std::make_unique<RecordingNativeLayer>();
  mLayer = layer.get();
  engine::InstallNativeLayer(std::move(layer));
}

ScopedRecordingNativeLayer::~ScopedRecordingNativeLayer() { engine::InstallNativeLayer(nullptr); }

}  // namespace testing_support
