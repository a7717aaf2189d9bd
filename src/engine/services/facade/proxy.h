// A proxy: holds a piece of application data under a name in the model.
#pragma once

#include <any>
#include <string>
#include <utility>

#include "engine/services/facade/notifier.h"

namespace engine {

class Proxy : public Notifier {
 public:
  explicit Proxy(std::string name, std::any data = {}) : mProxyName(std::move(name)), mData(std::move(data)) {}
  virtual ~Proxy() = default;

  const std::string& proxyName() const { return mProxyName; }
  const std::any& data() const { return mData; }
  void set_data(std::any data) { mData = std::move(data); }

  virtual void OnRegister() {}
  virtual void OnRemove() {}

 private:
  std::string mProxyName;
  std::any mData;
};

}  // namespace engine
