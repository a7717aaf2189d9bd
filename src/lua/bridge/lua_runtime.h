// The bridge's shared runtime: the name mapper, the error types that bindings throw,
// protected calls that log errors with their traceback, and the per-state context kept
// in the Lua registry.
//
// Error discipline: C++ code run for a script throws luab::Error (or any std::exception);
// the binding edge catches it and raises a Lua error only after every C++ object of that
// call is gone. Lua errors stop at PCall and become one log line with the traceback.
#pragma once

#include <lua.hpp>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace luab {

class CoroutineScheduler;

// Every function and variable name the bridge registers goes through the mapper
// (class and module names do not). The default keeps names as they are.
using NameMapper = std::function<std::string(const std::string&)>;
void SetNameMapper(NameMapper mapper);
std::string MapName(const std::string& name);

// Thrown by C++ code serving a script; becomes a Lua error at the binding edge.
class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A script argument that does not fit. Formatted at the edge with the function's name:
// "bad argument #2 to 'SetName' (string expected, got nil)".
class ArgError : public Error {
 public:
  ArgError(int index, const std::string& detail) : Error(detail), index(index) {}
  ArgError(int index, const std::string& expected, const std::string& got)
      : Error(expected + " expected, got " + got), index(index) {}
  int index;
};

// Absolute stack index (for indexes relative to the top).
inline int AbsIndex(lua_State* L, int idx) {
  return idx > 0 || idx <= LUA_REGISTRYINDEX ? idx : lua_gettop(L) + idx + 1;
}

// Type name of the value at idx for messages: Lua's type name, or the bound class of a proxy.
std::string TypeNameAt(lua_State* L, int idx);

// Calls the function below nargs arguments in protected mode. On success leaves nresults
// values; on error logs the message and traceback as one error line, leaves nothing and
// returns false.
bool PCall(lua_State* L, int nargs, int nresults);
// The same with the traceback handler already pushed at handlerIndex, below the function;
// the handler is popped too. For hot paths that push the handler first.
bool PCallWithHandler(lua_State* L, int nargs, int nresults, int handlerIndex);
// Logs the error value on top of L (with the traceback of thread co when given) and pops it.
void LogErrorOnTop(lua_State* L, lua_State* co = nullptr);
// Message text of an error value (strings as they are, others through tostring).
std::string ErrorText(lua_State* L, int idx);

namespace detail {

struct Context;

// Shared by a state and every handle into it; L reads null once the state is disposed.
struct StateToken {
  lua_State* L = nullptr;
  Context* context = nullptr;
};

struct ClassInfo;

// Per-state bridge data, a userdata in the registry, destroyed when the state closes.
struct Context {
  std::shared_ptr<StateToken> token;
  lua_State* main = nullptr;
  void* owner = nullptr;  // the LuaState, when one made this state
  int tracebackRef = LUA_NOREF;
  int globalsRef = LUA_NOREF;
  int objectsRef = LUA_NOREF;  // weak-valued: instance id -> proxy
  int sharedRef = LUA_NOREF;   // weak-valued: object address -> proxy (non-engine classes)
  struct ClassRecord {
    int metatableRef = LUA_NOREF;
    int classTableRef = LUA_NOREF;
    int methodsRef = LUA_NOREF;
    int gettersRef = LUA_NOREF;
    int settersRef = LUA_NOREF;
    int staticGettersRef = LUA_NOREF;
    int staticSettersRef = LUA_NOREF;
  };
  std::unordered_map<const ClassInfo*, ClassRecord> classes;
  std::unordered_map<std::string, ClassRecord> modules;  // by module name
  std::vector<const ClassInfo*> objectClasses;  // engine-object classes registered here
  std::unordered_map<std::type_index, const ClassInfo*> resolved;  // dynamic type -> class
  std::unique_ptr<CoroutineScheduler> scheduler;  // made on first use
  ~Context();
};

// The context of L's state, made on first use.
Context& Ctx(lua_State* L);
// Pushes the traceback message handler (kept in the registry).
void PushTraceback(lua_State* L);

}  // namespace detail
}  // namespace luab
