// Script access to the event codes of the network manager's socket client.
#include "app/protocal.h"
#include "lua/bridge/binding_registry.h"
#include "lua/bridge/lua_class.h"

HOST_LUA_BINDING(Protocal, luab::kBindHost) {
  using host::Protocal;
  luab::Module(L, "Protocal")
      .Constant("Connect", Protocal::Connect)
      .Constant("Exception", Protocal::Exception)
      .Constant("Disconnect", Protocal::Disconnect)
      .Constant("Message", Protocal::Message)
      .Constant("ConnectFailed", Protocal::ConnectFailed);
}
