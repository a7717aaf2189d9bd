#include "lua/bridge/lua_state.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/io/file_util.h"
#include "engine/io/path_safety.h"
#include "lua/bridge/coroutine_scheduler.h"
#include "lua/bridge/modules/pb/pb.h"
#include "lua/bridge/modules/sproto/sproto_core.h"
#include "lua/bridge/modules/struct/lua_struct.h"

// Debian's Lua 5.1 modules, linked statically.
extern "C" {
int luaopen_lpeg(lua_State* L);
int luaopen_socket_core(lua_State* L);
int luaopen_mime_core(lua_State* L);
int luaopen_cjson(lua_State* L);
int luaopen_cjson_safe(lua_State* L);
}

namespace luab {

struct LuaStateAccess {
  static const LuaState* Self(lua_State* L) {
    return static_cast<const LuaState*>(lua_touserdata(L, lua_upvalueindex(1)));
  }
};

namespace {

// Names must stay inside the script folders and name a file ("a//b" has an empty part).
bool RefusedName(const std::string& fileName) {
  if (engine::IsSafeRelativePath(fileName) && fileName.back() != '/' && fileName.find("//") == std::string::npos)
    return false;
  engine::Log::Error("Refused script name outside the script folders: \"" + fileName + "\"");
  return true;
}

// Loads file `name` through the state's loader. Pushes the chunk and returns 0, or pushes
// a message and returns 1 (not found or refused) or 2 (does not compile).
int LoadChunkFile(lua_State* L, const LuaState& state, const std::string& name) {
  std::optional<std::vector<uint8_t>> bytes = state.ReadFile(name);
  if (!bytes) {
    lua_pushfstring(L, "cannot open %s", name.c_str());
    return 1;
  }
  std::string chunkName = "@" + name;
  if (luaL_loadbuffer(L, reinterpret_cast<const char*>(bytes->data()), bytes->size(), chunkName.c_str()) != 0)
    return 2;
  return 0;
}

// package.loaders[1]: module "a.b" from file "a/b.lua".
int Searcher(lua_State* L) {
  const LuaState& state = *LuaStateAccess::Self(L);
  int status;
  {
    std::string name = ModuleFileName(luaL_checkstring(L, 1));
    status = LoadChunkFile(L, state, name);
    if (status == 1) {
      lua_pop(L, 1);
      lua_pushfstring(L, "\n\tno file '%s' in the script loader", name.c_str());
    }
  }
  if (status == 2) return lua_error(L);
  return 1;
}

// Runs file arg 1 (protected by the caller).
int RunFile(lua_State* L) {
  const LuaState& state = *LuaStateAccess::Self(L);
  int status;
  {
    std::string name = lua_tostring(L, 1);
    status = LoadChunkFile(L, state, name);
  }
  if (status != 0) return lua_error(L);
  lua_call(L, 0, 0);
  return 0;
}

struct BufferChunk {
  const char* data;
  size_t size;
  const char* name;
};

// Loads and runs the chunk of the light userdata arg 1 (protected by the caller).
int RunBuffer(lua_State* L) {
  auto* chunk = static_cast<const BufferChunk*>(lua_touserdata(L, 1));
  if (luaL_loadbuffer(L, chunk->data, chunk->size, chunk->name) != 0) return lua_error(L);
  lua_call(L, 0, 0);
  return 0;
}

int RequireModule(lua_State* L) {
  lua_getglobal(L, "require");
  lua_pushvalue(L, 1);
  lua_call(L, 1, 0);
  return 0;
}

}  // namespace

std::string ModuleFileName(const std::string& moduleName) {
  std::string file = moduleName;
  std::replace(file.begin(), file.end(), '.', '/');
  return file + ".lua";
}

LuaState::LuaState() {
  mL = luaL_newstate();
  if (!mL) throw std::runtime_error("cannot create a Lua state");
  detail::Context& ctx = detail::Ctx(mL);
  ctx.owner = this;
  mToken = ctx.token;
}

LuaState::~LuaState() { Dispose(); }

LuaState* LuaState::From(lua_State* L) { return static_cast<LuaState*>(detail::Ctx(L).owner); }

void LuaState::AddModuleOpener(std::string name, lua_CFunction opener) {
  for (auto& [n, fn] : mOpeners)
    if (n == name) {
      fn = opener;
      return;
    }
  mOpeners.emplace_back(std::move(name), opener);
}

void LuaState::OpenModule(const char* name, lua_CFunction opener) {
  lua_State* L = mL;
  lua_pushcfunction(L, opener);
  lua_pushstring(L, name);
  if (!PCall(L, 1, 1)) return;
  lua_getfield(L, LUA_REGISTRYINDEX, "_LOADED");
  lua_getfield(L, -1, name);
  bool loaded = !lua_isnil(L, -1);
  lua_pop(L, 1);
  if (!lua_isnil(L, -2)) {
    lua_pushvalue(L, -2);
    lua_setfield(L, -2, name);
  } else if (!loaded) {
    lua_pushboolean(L, 1);
    lua_setfield(L, -2, name);
  }
  lua_pop(L, 2);
}

lua_CFunction LuaState::AddedOpener(const std::string& name, lua_CFunction fallback) const {
  for (auto& [n, fn] : mOpeners)
    if (n == name) return fn;
  return fallback;
}

void LuaState::OpenLibs() {
  lua_State* L = mL;
  if (!L) return;
  struct Builtin {
    const char* name;
    lua_CFunction opener;
    bool preload;  // entered in package.preload, opened by the first require
  };
  static const Builtin kBuiltins[] = {
      {"sproto.core", luaopen_sproto_core, false},
      {"pb", luaopen_pb, false},
      {"struct", luaopen_struct, false},
      {"lpeg", luaopen_lpeg, false},
      {"socket.core", luaopen_socket_core, true},
      {"mime.core", luaopen_mime_core, true},
      {"cjson", luaopen_cjson, false},
      {"cjson.safe", luaopen_cjson_safe, false},
  };
  luaL_openlibs(L);
  for (const Builtin& b : kBuiltins) {
    lua_CFunction opener = AddedOpener(b.name, b.opener);
    if (!b.preload) {
      OpenModule(b.name, opener);
      continue;
    }
    lua_getfield(L, LUA_REGISTRYINDEX, "_LOADED");
    lua_getfield(L, -1, "package");
    lua_getfield(L, -1, "preload");
    lua_pushcfunction(L, opener);
    lua_setfield(L, -2, b.name);
    lua_pop(L, 3);
  }
  for (auto& [name, fn] : mOpeners) {
    bool builtin = false;
    for (const Builtin& b : kBuiltins) builtin = builtin || name == b.name;
    if (!builtin) OpenModule(name.c_str(), fn);
  }
  InstallSearcher();
  lua_settop(L, 0);
}

void LuaState::InstallSearcher() {
  lua_State* L = mL;
  lua_getfield(L, LUA_REGISTRYINDEX, "_LOADED");
  lua_getfield(L, -1, "package");
  lua_getfield(L, -1, "loaders");
  if (lua_istable(L, -1)) {
    lua_rawgeti(L, -1, 1);  // the preload searcher
    int n = static_cast<int>(lua_objlen(L, -2));
    for (int i = 1; i <= n; ++i) {
      lua_pushnil(L);
      lua_rawseti(L, -3, i);
    }
    lua_pushlightuserdata(L, this);
    lua_pushcclosure(L, Searcher, 1);
    lua_rawseti(L, -3, 1);
    lua_rawseti(L, -2, 2);
  }
  lua_pop(L, 3);
}

void LuaState::SetFileLoader(FileLoader loader) { mLoader = std::move(loader); }

void LuaState::AddSearchPath(std::string folder) { mSearchPaths.push_back(std::move(folder)); }

std::optional<std::vector<uint8_t>> LuaState::ReadFromSearchPaths(const std::string& fileName) const {
  if (RefusedName(fileName)) return std::nullopt;
  for (const std::string& folder : mSearchPaths) {
    std::filesystem::path path = std::filesystem::path(folder) / fileName;
    if (engine::FileExists(path)) return engine::ReadAllBytes(path);
  }
  return std::nullopt;
}

std::optional<std::vector<uint8_t>> LuaState::ReadFile(const std::string& fileName) const {
  if (RefusedName(fileName)) return std::nullopt;
  if (!mLoader) return ReadFromSearchPaths(fileName);
  try {
    return mLoader(fileName);
  } catch (const std::exception& e) {
    engine::Log::Error("Script loader failed on \"" + fileName + "\": " + e.what());
    return std::nullopt;
  }
}

bool LuaState::DoBuffer(std::string_view bytes, const std::string& chunkName) {
  if (!mL) return false;
  std::string name = "@" + chunkName;
  BufferChunk chunk{bytes.data(), bytes.size(), name.c_str()};
  lua_pushcfunction(mL, RunBuffer);
  lua_pushlightuserdata(mL, &chunk);
  return PCall(mL, 1, 0);
}

bool LuaState::DoBuffer(const std::vector<uint8_t>& bytes, const std::string& chunkName) {
  return DoBuffer(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), chunkName);
}

bool LuaState::DoString(std::string_view code, const std::string& chunkName) { return DoBuffer(code, chunkName); }

bool LuaState::DoFile(const std::string& fileName) {
  if (!mL) return false;
  lua_pushlightuserdata(mL, this);
  lua_pushcclosure(mL, RunFile, 1);
  lua_pushlstring(mL, fileName.data(), fileName.size());
  return PCall(mL, 1, 0);
}

bool LuaState::Require(const std::string& moduleName) {
  if (!mL) return false;
  lua_pushcfunction(mL, RequireModule);
  lua_pushlstring(mL, moduleName.data(), moduleName.size());
  return PCall(mL, 1, 0);
}

void LuaState::PushGlobal(std::string_view path) const {
  lua_State* L = mL;
  size_t dot = path.find('.');
  std::string_view part = path.substr(0, dot);
  lua_pushlstring(L, part.data(), part.size());
  lua_rawget(L, LUA_GLOBALSINDEX);
  while (dot != std::string_view::npos) {
    path.remove_prefix(dot + 1);
    if (lua_type(L, -1) != LUA_TTABLE) {
      lua_pop(L, 1);
      lua_pushnil(L);
      return;
    }
    dot = path.find('.');
    part = path.substr(0, dot);
    lua_pushlstring(L, part.data(), part.size());
    lua_rawget(L, -2);
    lua_replace(L, -2);
  }
}

int LuaState::Prepare(std::string_view path) const {
  if (!mL) return 0;
  detail::PushTraceback(mL);
  int handler = lua_gettop(mL);
  PushGlobal(path);
  if (lua_isfunction(mL, -1)) return handler;
  lua_pop(mL, 2);
  return 0;
}

bool LuaState::Abandon(int handler) const {
  if (handler) lua_settop(mL, handler - 1);
  return false;
}

LuaFunction LuaState::GetFunction(std::string_view path) const {
  if (!mL) return {};
  PushGlobal(path);
  LuaFunction f = lua_isfunction(mL, -1) ? LuaFunction(mL, -1) : LuaFunction();
  lua_pop(mL, 1);
  return f;
}

CoroutineScheduler& LuaState::scheduler() {
  if (!mL) throw std::logic_error("the Lua state is disposed");
  return CoroutineScheduler::Of(mL);
}

void LuaState::RegisterWaitFunctions() {
  if (mL) CoroutineScheduler::Register(mL);
}

void LuaState::Dispose() {
  if (!mL) return;
  lua_State* L = mL;
  mL = nullptr;
  mToken->L = nullptr;  // before close, so finalisers that drop handles touch nothing
  lua_close(L);
}

}  // namespace luab
