// Script access to the network manager: connect, send ByteBuffer messages, disconnect,
// and queue events. Scripts receive events through the "Network.*" functions.
#include <memory>

#include "lua/bridge/binding_registry.h"
#include "lua/bridge/lua_class.h"
#include "managers/byte_buffer.h"
#include "managers/network_manager.h"

HOST_LUA_BINDING(NetworkManager, luab::kBindHost) {
  using host::ByteBuffer;
  using host::NetworkManager;
  // AddEvent is static in the host; scripts may call it on the class or on the manager,
  // with or without its data.
  luab::Class<NetworkManager, host::Manager>(L, "NetworkManager")
      .Method("Connect", &NetworkManager::Connect)
      .Method("Disconnect", &NetworkManager::Disconnect)
      .Method("SendMessage", &NetworkManager::SendMessage)
      .Method("IsConnected", &NetworkManager::IsConnected)
      .Method("AddEvent",
              [](NetworkManager&, int code, std::shared_ptr<ByteBuffer> data) {
                NetworkManager::AddEvent(code, std::move(data));
              })
      .Method("AddEvent", [](NetworkManager&, int code) { NetworkManager::AddEvent(code, nullptr); })
      .Static("AddEvent",
              [](int code, std::shared_ptr<ByteBuffer> data) { NetworkManager::AddEvent(code, std::move(data)); })
      .Static("AddEvent", [](int code) { NetworkManager::AddEvent(code, nullptr); });
}
