// Anything that can send notifications through the facade.
#pragma once

#include <any>
#include <string>

namespace engine {

class INotifier {
 public:
  virtual ~INotifier() = default;
  virtual void SendNotification(const std::string& name, std::any body = {}, const std::string& type = {}) = 0;
};

}  // namespace engine
