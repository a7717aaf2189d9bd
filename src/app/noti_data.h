// An event name with one parameter, passed from the extraction worker to its caller.
#pragma once

#include <any>
#include <string>

namespace host {

struct NotiData {
  NotiData(std::string name, std::any param) : evName(std::move(name)), evParam(std::move(param)) {}
  std::string evName;
  std::any evParam;
};

}  // namespace host
