// Script access to the language manager: the current code, its currency and font set, the
// player's choice, and the five language codes.
#include <string>

#include "lua/bridge/binding_registry.h"
#include "lua/bridge/lua_class.h"
#include "managers/lang_manager.h"

HOST_LUA_BINDING(LangManager, luab::kBindHost) {
  using host::LangManager;
  luab::Class<LangManager, host::Manager>(L, "LangManager")
      .Constant("ZH_CN", std::string(LangManager::ZH_CN))
      .Constant("ZH_HK", std::string(LangManager::ZH_HK))
      .Constant("ENG", std::string(LangManager::ENG))
      .Constant("TH", std::string(LangManager::TH))
      .Constant("KR", std::string(LangManager::KR))
      .Method("Change", &LangManager::Change)
      .Method("Current", &LangManager::Current)
      .Method("Currency", &LangManager::Currency)
      .Method("Font", &LangManager::Font)
      .Method("Enabled", &LangManager::Enabled);
}
