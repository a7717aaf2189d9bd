/*
 * Replaces each name given to the mapper with MixHelper::GetValue's result.
 */
#include "lua/mix_names.h"

#include "app/mix_helper.h"
#include "lua/bridge/lua_runtime.h"

namespace host {

void InstallMixNames() {
  luab::SetNameMapper([](const std::string& name) { return MixHelper::GetValue(name); });
}

}  // namespace host
