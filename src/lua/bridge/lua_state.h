// LuaState: one Lua state (LuaJIT) with the bridge's libraries, chunk loading through a
// host file loader, and protected calls everywhere: a script error becomes one error line
// with its traceback and the host goes on.
//
// Libraries, in this order (OpenLibs): the base libraries; "sproto.core"; "pb"; struct;
// lpeg; "socket.core" and "mime.core" as package.preload entries; "cjson" and
// "cjson.safe" in package.loaded; then any opener added under another name. An opener
// added under one of the names above replaces that module's. Every opened module is
// entered in package.loaded under its name.
//
// require("a.b") asks the file loader for "a/b.lua" first, then package.preload. The
// searchers of the disk paths (package.path, package.cpath) are removed: scripts come
// from the host's loader, and native code never loads from a script-chosen path. Names
// that are absolute or climb out ("..") are refused with a log line.
//
// After Dispose() (or destruction) every handle into the state does nothing.
#pragma once

#include <lua.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "lua/bridge/lua_convert.h"
#include "lua/bridge/lua_function.h"
#include "lua/bridge/lua_runtime.h"

namespace luab {

class CoroutineScheduler;

class LuaState {
 public:
  using FileLoader = std::function<std::optional<std::vector<uint8_t>>(const std::string& fileName)>;

  LuaState();
  ~LuaState();
  LuaState(const LuaState&) = delete;
  LuaState& operator=(const LuaState&) = delete;

  // The main thread; null once disposed.
  lua_State* L() const { return mL; }
  bool IsDisposed() const { return mL == nullptr; }
  // The LuaState that made L's state, or null.
  static LuaState* From(lua_State* L);

  // An opener of a native module; add it before OpenLibs. It is called with the module
  // name like require would, and replaces the bridge's opener of the same name.
  void AddModuleOpener(std::string name, lua_CFunction opener);
  void OpenLibs();

  // Where chunks come from: require, DoFile. Without a loader, the search paths are used.
  void SetFileLoader(FileLoader loader);
  void AddSearchPath(std::string folder);
  // The bytes of a chunk file from the search paths; null when not found.
  std::optional<std::vector<uint8_t>> ReadFromSearchPaths(const std::string& fileName) const;
  // The bytes of a chunk file from the loader (or the search paths); null when not found
  // or when the name is refused.
  std::optional<std::vector<uint8_t>> ReadFile(const std::string& fileName) const;

  // Run a chunk in protected mode; false (and one error line) when it fails to load or run.
  bool DoString(std::string_view code, const std::string& chunkName = "chunk");
  bool DoBuffer(std::string_view bytes, const std::string& chunkName);
  bool DoBuffer(const std::vector<uint8_t>& bytes, const std::string& chunkName);
  bool DoFile(const std::string& fileName);
  // require(moduleName) in protected mode.
  bool Require(const std::string& moduleName);

  // Pushes the value at a dotted global path ("a.b.c"), nil when any part is missing.
  // Looks tables up without metamethods.
  void PushGlobal(std::string_view path) const;
  // The function at a dotted global path; null when absent, not a function or disposed.
  LuaFunction GetFunction(std::string_view path) const;

  // Calls the function at a dotted global path without keeping a handle (the cheap way
  // for a one-off call). False when there is no such function (nothing is logged) or
  // when it raises an error (logged with its traceback).
  template <class... A>
  bool Call(std::string_view path, const A&... args) {
    int handler = Prepare(path);
    if (!handler || !PushArgs(handler, args...)) return Abandon(handler);
    return PCallWithHandler(mL, sizeof...(A), 0, handler);
  }
  // Like Call, converting the first result; R{} when absent, failing or of the wrong kind.
  template <class R, class... A>
  R Invoke(std::string_view path, const A&... args) {
    int handler = Prepare(path);
    if (!handler || !PushArgs(handler, args...)) {
      Abandon(handler);
      return R{};
    }
    if (!PCallWithHandler(mL, sizeof...(A), 1, handler)) return R{};
    R result{};
    try {
      result = Stack<R>::Read(mL, -1);
    } catch (const std::exception& e) {
      engine::Log::Error(std::string("Lua function result: ") + e.what());
    }
    lua_pop(mL, 1);
    return result;
  }

  // The scheduler of script coroutines waiting in WaitForSeconds and friends.
  CoroutineScheduler& scheduler();
  // Registers the waiting functions (names through the name mapper).
  void RegisterWaitFunctions();

  // Closes the state. Handles (LuaFunction, proxies held by C++) do nothing from here on.
  void Dispose();
  const std::shared_ptr<detail::StateToken>& token() const { return mToken; }

 private:
  friend struct LuaStateAccess;
  void OpenModule(const char* name, lua_CFunction opener);
  lua_CFunction AddedOpener(const std::string& name, lua_CFunction fallback) const;
  void InstallSearcher();
  // Pushes the traceback handler and the function at path; returns the handler's index,
  // or 0 (nothing left pushed) when there is no such function.
  int Prepare(std::string_view path) const;
  // Pops the handler of a call that will not happen; false.
  bool Abandon(int handler) const;
  // Pushes the arguments of a call prepared at handler; false (logged) when one cannot be.
  template <class... A>
  bool PushArgs(int handler, const A&... args) {
    try {
      (luab::Push(mL, args), ...);
      return true;
    } catch (const std::exception& e) {
      lua_settop(mL, handler + 1);
      engine::Log::Error(std::string("Lua function arguments: ") + e.what());
      return false;
    }
  }

  lua_State* mL = nullptr;
  std::shared_ptr<detail::StateToken> mToken;
  FileLoader mLoader;
  std::vector<std::string> mSearchPaths;
  std::vector<std::pair<std::string, lua_CFunction>> mOpeners;
};

// File name of a module: "a.b" -> "a/b.lua".
std::string ModuleFileName(const std::string& moduleName);

}  // namespace luab
