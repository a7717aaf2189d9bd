// Calls across the Lua bridge, each side by side with the raw Lua C API in one run:
//   Util::CallLuaFunction("a.b", s1, s2) from C++ against the raw look-up and protected
//   call of the same function (target: at most 1.3 times);
//   a bound method called from a Lua loop against a plain lua_CFunction doing the same
//   work through a metatable (target: at most 1.5 times).
// Prints both figures of each pair and their ratio. The machine may be busy with other
// work, so the ratios come from rounds that alternate the two sides, best round of each;
// the benchmark table above them is for reference.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "app/app_const.h"
#include "app/app_facade.h"
#include "app/noti_const.h"
#include "engine/core/clock.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "lua/bridge/lua_class.h"
#include "lua/bridge/lua_state.h"
#include "lua/lua_manager.h"
#include "managers/util.h"

namespace {

// The Lua host as the game runs it: the facade's main object with the Lua manager, whose
// state has every binding registered.
class Host {
 public:
  Host() {
    engine::Log::SetConsoleEnabled(false);
    engine::EngineOptions options;
    options.clock = &mClock;
    options.wallClock = &mWall;
    options.persistentDataPath = "/tmp/host-bench-lua-calls";
    options.streamingAssetsPath = "/tmp/host-bench-lua-calls";
    mEngine = std::make_unique<engine::Engine>(options);
    host::AppFacade& app = host::AppFacade::Instance();
    app.RemoveCommand(host::NotiConst::SPLASH);
    app.Startup(engine::SceneObject::Create("Main"));
    mLua = app.AddManager<host::LuaManager>();
  }
  ~Host() {
    host::AppFacade::ResetForTesting();
    mEngine.reset();
  }
  luab::LuaState& state() { return *mLua->state(); }
  lua_State* L() { return mLua->state()->L(); }

 private:
  engine::ManualClock mClock;
  engine::PinnedWallClock mWall;
  std::unique_ptr<engine::Engine> mEngine;
  host::LuaManager* mLua = nullptr;
};

// Two texts of the size of a native message ("sdk_mgr.message" gets a name and a payload).
const std::string kS1 = "purchase_result";
const std::string kS2 = "{\"order\":\"A1B2C3D4\",\"state\":1,\"sign\":\"0123456789abcdef\"}";
constexpr const char* kTarget = "a = { b = function(s1, s2) n = (n or 0) + #s2 end }";

void RawCall(lua_State* L) {
  lua_getfield(L, LUA_GLOBALSINDEX, "a");
  lua_getfield(L, -1, "b");
  lua_pushlstring(L, kS1.data(), kS1.size());
  lua_pushlstring(L, kS2.data(), kS2.size());
  if (lua_pcall(L, 2, 0, 0) != 0) lua_pop(L, 1);
  lua_pop(L, 1);
}

void BM_UtilCallLuaFunction(benchmark::State& state) {
  Host host;
  host.state().DoString(kTarget);
  for (auto _ : state) host::Util::CallLuaFunction("a.b", kS1, kS2);
}

void BM_RawCallByName(benchmark::State& state) {
  Host host;
  host.state().DoString(kTarget);
  for (auto _ : state) RawCall(host.L());
}

// Informational: the raw call with the traceback handler that a call needs to log where a
// script error happened, as the host's calls do.
void RawCallWithTraceback(lua_State* L) {
  luab::detail::PushTraceback(L);
  lua_getfield(L, LUA_GLOBALSINDEX, "a");
  lua_getfield(L, -1, "b");
  lua_remove(L, -2);
  lua_pushlstring(L, kS1.data(), kS1.size());
  lua_pushlstring(L, kS2.data(), kS2.size());
  if (lua_pcall(L, 2, 0, -4) != 0) lua_pop(L, 1);
  lua_pop(L, 1);
}

void BM_RawCallByNameWithTraceback(benchmark::State& state) {
  Host host;
  host.state().DoString(kTarget);
  for (auto _ : state) RawCallWithTraceback(host.L());
}

struct Counter {
  double total = 0;
  void Add(double v) { total += v; }
};

constexpr int kLoop = 1000;
constexpr const char* kLoopChunk = "local c, n = ... for i = 1, n do c:Add(1) end";

// Pushes a counter of the bound class Counter; it lives as long as the proxy.
std::shared_ptr<Counter> PushBoundCounter(lua_State* L) {
  luab::Class<Counter>(L, "Counter").Method("Add", &Counter::Add);
  auto counter = std::make_shared<Counter>();
  luab::Push(L, counter);
  return counter;
}

int PlainAdd(lua_State* L) {
  auto* c = *static_cast<Counter**>(luaL_checkudata(L, 1, "PlainCounter"));
  c->Add(luaL_checknumber(L, 2));
  return 0;
}

// Pushes a plain userdata over counter whose metatable's __index holds PlainAdd as "Add".
void PushPlainCounter(lua_State* L, Counter* counter) {
  *static_cast<Counter**>(lua_newuserdata(L, sizeof(Counter*))) = counter;
  luaL_newmetatable(L, "PlainCounter");
  lua_newtable(L);
  lua_pushcfunction(L, PlainAdd);
  lua_setfield(L, -2, "Add");
  lua_setfield(L, -2, "__index");
  lua_setmetatable(L, -2);
}

// Runs the loop chunk (at chunk) over the counter at counter: kLoop method calls.
bool RunLoopOnce(lua_State* L, int chunk, int counter) {
  lua_pushvalue(L, chunk);
  lua_pushvalue(L, counter);
  lua_pushinteger(L, kLoop);
  if (lua_pcall(L, 2, 0, 0) == 0) return true;
  std::fprintf(stderr, "loop failed: %s\n", lua_tostring(L, -1));
  lua_pop(L, 1);
  return false;
}

// Runs the loop over the counter on top of the stack once per iteration.
void RunLoop(benchmark::State& state, lua_State* L) {
  const int counter = lua_gettop(L);
  luaL_loadstring(L, kLoopChunk);
  const int chunk = lua_gettop(L);
  for (auto _ : state) {
    if (!RunLoopOnce(L, chunk, counter)) {
      state.SkipWithError("the loop failed");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * kLoop);
  lua_settop(L, counter - 1);
}

void BM_BoundMethodFromLua(benchmark::State& state) {
  Host host;
  auto counter = PushBoundCounter(host.L());
  RunLoop(state, host.L());
  benchmark::DoNotOptimize(counter->total);
}

void BM_PlainCFunctionFromLua(benchmark::State& state) {
  Host host;
  Counter counter;
  PushPlainCounter(host.L(), &counter);
  RunLoop(state, host.L());
  benchmark::DoNotOptimize(counter.total);
}

BENCHMARK(BM_UtilCallLuaFunction)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_RawCallByName)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_RawCallByNameWithTraceback)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_BoundMethodFromLua)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainCFunctionFromLua)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

// Nanoseconds per call of fn over n calls.
template <class F>
double TimePerCall(F& fn, int n) {
  auto begin = std::chrono::steady_clock::now();
  for (int i = 0; i < n; ++i) fn();
  std::chrono::duration<double, std::nano> elapsed = std::chrono::steady_clock::now() - begin;
  return elapsed.count() / n;
}

// Alternates the sides round by round and keeps each side's best round, so that load from
// elsewhere on the machine, which only slows rounds down, weighs on neither side.
template <class... F>
std::array<double, sizeof...(F)> BestOfRounds(int callsPerRound, F... sides) {
  std::array<double, sizeof...(F)> best;
  best.fill(1e300);
  for (int round = 0; round < 40; ++round) {
    size_t i = 0;
    ((best[i] = std::min(best[i], TimePerCall(sides, callsPerRound)), ++i), ...);
  }
  return best;
}

void PrintRatio(const char* what, const char* ours, double a, const char* peer, double b, const char* unit,
                double target) {
  std::printf("\n%s (best of 40 alternating rounds)\n  %-34s %8.1f %s\n  %-34s %8.1f %s\n  ratio: %.2f (target <= %.1f)\n",
              what, ours, a, unit, peer, b, unit, a / b, target);
}

void CompareCallByName() {
  Host host;
  host.state().DoString(kTarget);
  lua_State* L = host.L();
  auto t = BestOfRounds(
      20000, [] { host::Util::CallLuaFunction("a.b", kS1, kS2); }, [L] { RawCall(L); },
      [L] { RawCallWithTraceback(L); });
  PrintRatio("Util::CallLuaFunction(\"a.b\", s1, s2), per call", "Util::CallLuaFunction", t[0],
             "raw look-up and lua_pcall", t[1], "ns", 1.3);
  std::printf("  for reference, the raw call with a traceback handler: %.1f ns (ratio %.2f)\n", t[2], t[0] / t[2]);
}

void CompareMethods() {
  Host host;
  lua_State* L = host.L();
  auto bound = PushBoundCounter(L);
  const int boundAt = lua_gettop(L);
  Counter plain;
  PushPlainCounter(L, &plain);
  const int plainAt = lua_gettop(L);
  luaL_loadstring(L, kLoopChunk);
  const int chunk = lua_gettop(L);
  auto t = BestOfRounds(200, [=] { RunLoopOnce(L, chunk, boundAt); }, [=] { RunLoopOnce(L, chunk, plainAt); });
  PrintRatio("obj:Add(1) from a Lua loop, per 1000 calls", "bound method", t[0] / 1000, "plain lua_CFunction",
             t[1] / 1000, "us", 1.5);
  benchmark::DoNotOptimize(bound->total + plain.total);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  CompareCallByName();
  CompareMethods();
  return 0;
}
