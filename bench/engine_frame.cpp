// One engine frame with 10,000 behaviours whose update does nothing, against a plain loop
// of 10,000 virtual calls, side by side in one run. Prints both and the ratio
// (target: at most 1.5).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace {

constexpr int kCount = 10'000;

class IdleBehaviour : public engine::Behaviour {
 public:
  // Lets the informational peer call into the same objects without the engine.
  virtual void Tick() { benchmark::ClobberMemory(); }

 protected:
  void Update() override {}
};

class OtherIdleBehaviour final : public IdleBehaviour {
 public:
  void Tick() override { benchmark::ClobberMemory(); }
};

[[gnu::noinline]] IdleBehaviour* AddIdle(engine::SceneObject* go, int kind) {
  if (kind < 0) return go->AddComponent<OtherIdleBehaviour>();
  return go->AddComponent<IdleBehaviour>();
}

engine::EngineOptions BenchOptions(engine::ManualClock& clock, engine::PinnedWallClock& wall) {
  engine::EngineOptions options;
  options.clock = &clock;
  options.wallClock = &wall;
  options.persistentDataPath = "/tmp/host-bench-engine-frame";
  options.streamingAssetsPath = "/tmp/host-bench-engine-frame";
  return options;
}

// The peer: the same number of empty virtual calls through base pointers.
struct Updatable {
  virtual ~Updatable() = default;
  virtual void Update() = 0;
};
struct Idle final : Updatable {
  void Update() override { benchmark::ClobberMemory(); }
};
// A second implementation keeps the compiler from guessing the target: every call stays a
// real indirect call, as the engine's are.
struct OtherIdle final : Updatable {
  void Update() override { benchmark::ClobberMemory(); }
};

[[gnu::noinline]] std::unique_ptr<Updatable> MakeUpdatable(int kind) {
  if (kind < 0) return std::make_unique<OtherIdle>();
  return std::make_unique<Idle>();
}

void BM_EngineFrame(benchmark::State& state) {
  engine::Log::SetConsoleEnabled(false);
  engine::ManualClock clock;
  engine::PinnedWallClock wall;
  engine::Engine eng(BenchOptions(clock, wall));
  for (int i = 0; i < kCount; ++i) engine::SceneObject::Create("o")->AddComponent<IdleBehaviour>();
  eng.StepFor(1.0 / 60);  // first frame: the start steps
  for (auto _ : state) eng.StepFor(1.0 / 60);
  state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_PlainVirtualLoop(benchmark::State& state) {
  std::vector<std::unique_ptr<Updatable>> owned;
  std::vector<Updatable*> items;
  for (int i = 0; i < kCount; ++i) {
    owned.push_back(MakeUpdatable(i));
    items.push_back(owned.back().get());
  }
  benchmark::DoNotOptimize(items.data());
  for (auto _ : state) {
    for (Updatable* u : items) u->Update();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}

// Informational: one plain virtual call on each of the engine's own behaviours, so the
// cost of where the objects lie in memory shows apart from the frame's own work.
void BM_PlainLoopOverBehaviours(benchmark::State& state) {
  engine::Log::SetConsoleEnabled(false);
  engine::ManualClock clock;
  engine::PinnedWallClock wall;
  engine::Engine eng(BenchOptions(clock, wall));
  std::vector<IdleBehaviour*> items;
  for (int i = 0; i < kCount; ++i) items.push_back(AddIdle(engine::SceneObject::Create("o"), i));
  benchmark::DoNotOptimize(items.data());
  for (auto _ : state) {
    for (IdleBehaviour* b : items) b->Tick();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}

BENCHMARK(BM_EngineFrame)->Repetitions(5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainVirtualLoop)->Repetitions(5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainLoopOverBehaviours)->Repetitions(5)->Unit(benchmark::kMicrosecond);

class RecordingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& run : runs)
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
        micros[run.run_name.function_name] = run.GetAdjustedCPUTime();
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> micros;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  auto frame = reporter.micros.find("BM_EngineFrame");
  auto loop = reporter.micros.find("BM_PlainVirtualLoop");
  if (frame == reporter.micros.end() || loop == reporter.micros.end() || loop->second <= 0) return 0;
  std::printf("\nengine frame (10,000 idle behaviours): %.1f us\n", frame->second);
  std::printf("plain loop (10,000 virtual calls):     %.1f us\n", loop->second);
  std::printf("ratio: %.2f (target <= 1.5)\n", frame->second / loop->second);
  auto same = reporter.micros.find("BM_PlainLoopOverBehaviours");
  if (same != reporter.micros.end())
    std::printf("for reference, one virtual call on each engine behaviour: %.1f us\n", same->second);
  return 0;
}
