// A message sent through the facade: a name that commands and mediators listen for, an
// optional body of any type and an optional type text that tells variants apart.
#pragma once

#include <any>
#include <string>
#include <utility>

namespace engine {

class Notification {
 public:
  explicit Notification(std::string name, std::any body = {}, std::string type = {})
      : mName(std::move(name)), mBody(std::move(body)), mType(std::move(type)) {}

  const std::string& name() const { return mName; }
  const std::any& body() const { return mBody; }
  const std::string& type() const { return mType; }
  void set_body(std::any body) { mBody = std::move(body); }
  void set_type(std::string type) { mType = std::move(type); }

  // The body as a T, or null when the body holds something else (or nothing).
  template <class T>
  const T* BodyAs() const {
    return std::any_cast<T>(&mBody);
  }

 private:
  std::string mName;
  std::any mBody;
  std::string mType;
};

}  // namespace engine
