// Script access to the SDK adapter: the singleton, every native operation, the native
// message entry and the server requests.
#include "lua/bridge/binding_registry.h"
#include "lua/bridge/lua_class.h"
#include "platform/sdk_adapter.h"

namespace {

// The builder is a template parameter taken by value, so one chain serves both registrations
// below, with and without the Behaviour base. Initialize, the WebRequest routines and the plugin
// accessors are left out, so this chain gives scripts no direct way to them.
template <class C>
void BindSDKAdapter(C cls) {
  using host::SDKAdapter;
  // GetInstance is static: a script calls it first and runs the other operations on the object it
  // returns. Each operation is bound by its plain member pointer, so adding an overload of one in
  // the adapter would make that pointer ambiguous and stop the build here.
  cls.Static("GetInstance", &SDKAdapter::GetInstance)
      .Constant("GO_NAME", std::string(SDKAdapter::GO_NAME))
      .Constant("LUA_RECEIVER", std::string(SDKAdapter::LUA_RECEIVER))
      .Method("Login", &SDKAdapter::Login)
      .Method("Logout", &SDKAdapter::Logout)
      .Method("Bind", &SDKAdapter::Bind)
      .Method("Purchase", &SDKAdapter::Purchase)
      .Method("Upload", &SDKAdapter::Upload)
      .Method("CopyText", &SDKAdapter::CopyText)
      .Method("ShowHelp", &SDKAdapter::ShowHelp)
      .Method("PlayAD", &SDKAdapter::PlayAD)
      .Method("SetTDEvent", &SDKAdapter::SetTDEvent)
      .Method("SetTDAccount", &SDKAdapter::SetTDAccount)
      .Method("SetTDServer", &SDKAdapter::SetTDServer)
      .Method("SetTDName", &SDKAdapter::SetTDName)
      .Method("SetTDLevel", &SDKAdapter::SetTDLevel)
      .Method("SetTDReward", &SDKAdapter::SetTDReward)
      .Method("SetTDConsume", &SDKAdapter::SetTDConsume)
      .Method("GetDeviceID", &SDKAdapter::GetDeviceID)
      .Method("GetMacAddress", &SDKAdapter::GetMacAddress)
      .Method("LoadAsset", &SDKAdapter::LoadAsset)
      .Method("LoadAssetText", &SDKAdapter::LoadAssetText)
      .Method("OnMessage", &SDKAdapter::OnMessage)
      .Method("Order", &SDKAdapter::Order)
      .Method("Verify", &SDKAdapter::Verify)
      .Method("Report", &SDKAdapter::Report);
}

}  // namespace

// The test looks at the state being filled, so one state can get the adapter with its base and
// another without it.
HOST_LUA_BINDING(SDKAdapter, luab::kBindHost) {
  // Bound under Behaviour when the engine's classes are bound in this state.
  if (luab::detail::Ctx(L).classes.contains(&luab::detail::InfoOf<engine::Behaviour>()))
    BindSDKAdapter(luab::Class<host::SDKAdapter, engine::Behaviour>(L, "SDKAdapter"));
  else
    BindSDKAdapter(luab::Class<host::SDKAdapter>(L, "SDKAdapter"));
}
