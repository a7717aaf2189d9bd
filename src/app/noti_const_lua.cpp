// Script access to the names of the facade's notifications.
#include <string>

#include "app/noti_const.h"
#include "lua/bridge/binding_registry.h"
#include "lua/bridge/lua_class.h"

HOST_LUA_BINDING(NotiConst, luab::kBindHost) {
  using host::NotiConst;
  luab::Module(L, "NotiConst")
      .Constant("SPLASH", std::string(NotiConst::SPLASH))
      .Constant("PRELOAD", std::string(NotiConst::PRELOAD))
      .Constant("STARTUP", std::string(NotiConst::STARTUP))
      .Constant("UPDATE_PROGRESS", std::string(NotiConst::UPDATE_PROGRESS))
      .Constant("UPDATE_FINISH", std::string(NotiConst::UPDATE_FINISH))
      .Constant("EXTRACT_FILE", std::string(NotiConst::EXTRACT_FILE))
      .Constant("EXTRACT_UPDATE", std::string(NotiConst::EXTRACT_UPDATE))
      .Constant("EXTRACT_FINISH", std::string(NotiConst::EXTRACT_FINISH))
      .Constant("EXTRACT_STREAM", std::string(NotiConst::EXTRACT_STREAM));
}
