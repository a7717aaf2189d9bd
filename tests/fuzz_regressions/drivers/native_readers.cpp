// Drivers of what the native side and the web hand to the host: messages to SDKAdapter,
// the request data of orders and verifications, and calls from a web page.
#include <lua.hpp>

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>

#include "app/app_facade.h"
#include "engine/io/native_layer.h"
#include "engine/io/web_request_pump.h"
#include "fuzz_regressions/fuzz_drivers.h"
#include "fuzz_regressions/fuzz_world.h"
#include "lua/bridge/lua_state.h"
#include "lua/lua_manager.h"
#include "platform/sdk_adapter.h"
#include "platform/ui_web_view.h"
#include "support/facade_support.h"
#include "support/recording_native_layer.h"

namespace fuzz_drivers {

namespace {

// The facade's Lua host with a script receiver that keeps the last call, and the adapter.
struct NativeSide {
  NativeSide() {
    FuzzWorld& world = FuzzWorld::Get();
    engine::InstallNativeLayer(std::make_unique<testing_support::RecordingNativeLayer>());
    engine::SceneObject* main = engine::SceneObject::Create("Main");
    world.Keep(main);
    testing_support::StartFacadeWithoutRoad(main);
    lua = host::AppFacade::Instance().AddManager<host::LuaManager>();
    CheckThat(lua->state()->DoString(R"(
      sdk_mgr = { calls = 0 }
      function sdk_mgr.message(...)
        sdk_mgr.calls = sdk_mgr.calls + 1
        sdk_mgr.n, sdk_mgr.name, sdk_mgr.payload = select("#", ...), ...
      end
    )"), "the receiver script does not load");
    adapter = host::SDKAdapter::GetInstance();
    world.Keep(adapter->sceneObject());
    engine::SceneObject* page = engine::SceneObject::Create("WebPage");
    world.Keep(page);
    view = page->AddComponent<host::UIWebView>();
    view->Show();
    world.Step();
  }

  // The last call of sdk_mgr.message since the count was `before`, as name and payload.
  bool LastCall(int before, std::string& name, std::string& payload) {
    lua_State* L = lua->state()->L();
    lua_getglobal(L, "sdk_mgr");
    lua_getfield(L, -1, "calls");
    const int calls = static_cast<int>(lua_tointeger(L, -1));
    lua_getfield(L, -2, "n");
    const int n = static_cast<int>(lua_tointeger(L, -1));
    lua_getfield(L, -3, "name");
    lua_getfield(L, -4, "payload");
    size_t len = 0;
    const char* s = lua_tolstring(L, -2, &len);
    name.assign(s ? s : "", s ? len : 0);
    s = lua_tolstring(L, -1, &len);
    payload.assign(s ? s : "", s ? len : 0);
    const bool strings = lua_type(L, -2) == LUA_TSTRING && lua_type(L, -1) == LUA_TSTRING;
    lua_pop(L, 5);
    CheckThat(calls <= before + 1, "one message reached the script twice");
    if (calls == before) return false;
    CheckThat(n == 2 && strings, "the script got other than two texts");
    return true;
  }
  int Calls() {
    lua_State* L = lua->state()->L();
    lua_getglobal(L, "sdk_mgr");
    lua_getfield(L, -1, "calls");
    const int calls = static_cast<int>(lua_tointeger(L, -1));
    lua_pop(L, 2);
    return calls;
  }

  host::LuaManager* lua = nullptr;
  host::SDKAdapter* adapter = nullptr;
  host::UIWebView* view = nullptr;
};

NativeSide* gSide = nullptr;

NativeSide& Native() {
  if (!gSide) {
    gSide = new NativeSide();
    FuzzWorld::Get().AtShutdown([] {
      engine::WebRequestPump::Instance().AbortAll();
      host::AppFacade::ResetForTesting();
      engine::InstallNativeLayer(nullptr);
      delete gSide;
      gSide = nullptr;
    });
  }
  return *gSide;
}

// What OnMessage must hand over for a message: the texts before the first and second "|".
bool Expected(const std::string& message, std::string& name, std::string& payload) {
  size_t bar = message.find('|');
  if (bar == std::string::npos) return false;
  name = message.substr(0, bar);
  size_t next = message.find('|', bar + 1);
  payload = message.substr(bar + 1, next == std::string::npos ? std::string::npos : next - bar - 1);
  return true;
}

void CheckDelivered(NativeSide& side, int before, const std::string& message) {
  std::string wantName, wantPayload, name, payload;
  const bool want = Expected(message, wantName, wantPayload);
  const bool got = side.LastCall(before, name, payload);
  CheckThat(want == got, "a message reached the script when it should not, or did not when it should");
  if (got) CheckThat(name == wantName && payload == wantPayload, "the script got other texts than the message");
}

}  // namespace

// Input: the message, sent once directly and once the native way, through a frame.
int SdkMessage(const uint8_t* data, size_t size) {
  NativeSide& side = Native();
  const std::string message(TextOf(data, size));
  int before = side.Calls();
  side.adapter->OnMessage(message);
  CheckDelivered(side, before, message);
  before = side.Calls();
  engine::NativeMessages::Send(host::SDKAdapter::GO_NAME, "OnMessage", message);
  FuzzWorld::Get().Step();
  CheckDelivered(side, before, message);
  return 0;
}

// Input: one byte choosing Order or Verify, then the request data. The request goes to an
// address that fails at once, so the failure message must come back to the script.
int SdkOrder(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  NativeSide& side = Native();
  const bool order = (data[0] & 1) == 0;
  const std::string param(TextOf(data + 1, size - 1));
  const int before = side.Calls();
  bool sent = true;
  try {
    if (order)
      side.adapter->Order("http://127.0.0.1:0/order", param);
    else
      side.adapter->Verify("http://127.0.0.1:0/verify", param);
  } catch (const std::invalid_argument&) {
    sent = false;
  }
  for (int i = 0; i < 200 && !engine::WebRequestPump::Instance().Idle(); ++i) {
    FuzzWorld::Get().Step();
    engine::WebRequestPump::Instance().WaitForActivity(5);
  }
  FuzzWorld::Get().Step(2);
  CheckThat(engine::WebRequestPump::Instance().Idle(), "a failing request does not end");
  std::string name, payload;
  const bool got = side.LastCall(before, name, payload);
  // The JSON text null (the parser also ends a text at a NUL byte) sends nothing.
  if (!sent || nlohmann::ordered_json::parse(param, nullptr, false).is_null()) {
    CheckThat(!got, "a refused request answered the script");
    return 0;
  }
  CheckThat(got, "a failed request did not answer the script");
  if (order) {
    std::string wantName, wantPayload;
    Expected("ORDER_FAILED|" + param, wantName, wantPayload);
    CheckThat(name == wantName && payload == wantPayload, "an order failure with other texts");
  } else {
    CheckThat(name == "VERIFY_FAILED" && payload == "0#", "a verify failure with other texts");
  }
  return 0;
}

// Input: a page call ("name?argument"), made directly and through the native messages.
int WebViewJs(const uint8_t* data, size_t size) {
  NativeSide& side = Native();
  host::UIWebView* view = side.view;
  const std::string message(TextOf(data, size));
  int echoes = 0;
  std::optional<std::string> echoed;
  view->RegistJS("echo", [&](const std::optional<std::string>& arg) {
    ++echoes;
    echoed = arg;
  });
  view->RegistJS("drop", [view](const std::optional<std::string>&) { view->UnregistJS("drop"); });
  view->RegistJS("boom", [](const std::optional<std::string>& arg) { throw std::runtime_error(arg.value_or("boom")); });
  view->RegistJS("grow", [view](const std::optional<std::string>& arg) {
    view->RegistJS(arg.value_or(""), [](const std::optional<std::string>&) {});
  });
  std::string name = message;
  std::optional<std::string> arg;
  if (size_t mark = message.find('?'); mark != std::string::npos) {
    name = message.substr(0, mark);
    arg = message.substr(mark + 1);
  }
  view->OnJsCall(message);
  engine::NativeMessages::Send(view->GetFullName(), "OnJsCall", message);
  FuzzWorld::Get().Step();
  if (name == "echo") {
    CheckThat(echoes == 2 && echoed == arg, "the handler got another argument");
  } else {
    CheckThat(echoes == 0, "a call reached a handler of another name");
  }
  for (const char* n : {"echo", "drop", "boom", "grow"}) view->UnregistJS(n);
  if (name == "grow" && arg) view->UnregistJS(*arg);
  return 0;
}

}  // namespace fuzz_drivers
