// One engine frame with 10,000 sprite-list animations advancing, against the same
// per-animation work as a plain loop over plain structs, side by side in one run, at two
// frame rates: 60 frames per second (a new sprite on every engine frame, the worst case)
// and 8 (the usual walking animation). Prints both figures, the ratio (target: at most 2)
// and the allocations made per frame by the animation step alone (target: none).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/assets/asset_store.h"
#include "engine/assets/sprite.h"
#include "engine/assets/texture.h"
#include "engine/core/clock.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/world/sprite_renderer.h"
#include "ui/ui_sprite_render_animation.h"

namespace {

// Measures a full engine frame, the animation step by itself and a bare loop, then compares their
// medians. The replaced global operator new counts allocations in one shared counter, and the
// benchmarks read it before and after the measured work. A Scene sets up the engine with its
// animated objects outside the timed loop. RecordingReporter keeps the medians by benchmark name
// and argument while the normal table prints, and main looks them up after the run to print the
// ratio.
std::atomic<long long> gAllocations{0};

}  // namespace

// The replacements pair malloc with free themselves; GCC cannot see that through inlining.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
  // Relaxed order is enough: the counter is only a tally and no other data is published through
  // it.
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, which would look like a failure here, so an empty request asks for
  // one byte.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
// Plain and sized delete must both be replaced, since either may receive a block that came from
// malloc above.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr int kCount = 10'000;
constexpr int kFrames = 4;
constexpr double kDelta = 1.0 / 60;

// Exposes the per-frame step so it can be counted on its own.
class SteppedAnimation final : public host::UISpriteRenderAnimation {
 public:
  // Update() cannot be called from outside the class, so this forwards to it without the rest of
  // the frame.
  void Tick() { Update(); }
};

// The options keep plain pointers to both clocks, so the caller's clocks must live as long as the
// engine that uses them.
engine::EngineOptions BenchOptions(engine::ManualClock& clock, engine::PinnedWallClock& wall) {
  engine::EngineOptions options;
  options.clock = &clock;
  options.wallClock = &wall;
  options.persistentDataPath = "/tmp/host-bench-ui-sprite-animation";
  options.streamingAssetsPath = "/tmp/host-bench-ui-sprite-animation";
  return options;
}

// Member order matters: the clocks are declared before the engine, so they are constructed before
// it and destroyed after it.
struct Scene {
  engine::ManualClock clock;
  engine::PinnedWallClock wall;
  std::unique_ptr<engine::Engine> eng;
  std::vector<SteppedAnimation*> animations;

  explicit Scene(int fps) {
    engine::Log::SetConsoleEnabled(false);
    eng = std::make_unique<engine::Engine>(BenchOptions(clock, wall));
    auto& store = engine::AssetStore::Instance();
    engine::Texture* sheet = store.Adopt(std::make_unique<engine::Texture>(64, 16));
    host::UISpriteRenderAnimation::SpriteList frames;
    // Cuts the 64 × 16 sheet into four 16 × 16 sprites at x = 0, 16, 32 and 48. All animations are
    // given this same list.
    for (int i = 0; i < kFrames; ++i)
      frames.emplace_back(store.Adopt(std::make_unique<engine::Sprite>(
          engine::Ref<engine::Texture>(sheet), engine::Rect(16.0f * i, 0, 16, 16))));
    for (int i = 0; i < kCount; ++i) {
      auto* o = engine::SceneObject::Create("character");
      o->AddComponent<engine::SpriteRenderer>();
      auto* anim = o->AddComponent<SteppedAnimation>();
      anim->set_fps(fps);
      anim->SetSprites(frames);
      animations.push_back(anim);
    }
    eng->StepFor(kDelta);  // first frame: the start steps
  }
  ~Scene() {
    // The engine goes first, while the sprites its objects show still exist. The store is a
    // process-wide instance, so without the Clear the assets of each Scene would pile up over the
    // repetitions.
    eng.reset();
    engine::AssetStore::Instance().Clear();
  }
};

void BM_AnimationFrame(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)));
  long long allocations = 0;
  for (auto _ : state) {
    // Taking the difference around the step leaves out what building the Scene allocated. The
    // counter is global, so allocations made by other threads during the step are included.
    long long before = gAllocations.load(std::memory_order_relaxed);
    scene.eng->StepFor(kDelta);
    allocations += gAllocations.load(std::memory_order_relaxed) - before;
  }
  // An average over the iterations: 30 allocations in 10 frames show as 3.
  state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
  state.SetItemsProcessed(state.iterations() * kCount);
}

// The animation step alone on every animation, without the rest of the frame.
void BM_AnimationStepOnly(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)));
  long long allocations = 0;
  for (auto _ : state) {
    long long before = gAllocations.load(std::memory_order_relaxed);
    for (SteppedAnimation* a : scene.animations) a->Tick();
    allocations += gAllocations.load(std::memory_order_relaxed) - before;
    // Makes the compiler treat the stored results as read, so the writes of the loop cannot be
    // dropped.
    benchmark::ClobberMemory();
  }
  state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
  state.SetItemsProcessed(state.iterations() * kCount);
}

// The peer: the same gathering of time, comparison, index step and frame store per
// animation, over plain structs.
struct PlainAnimation {
  float deltaTime = 0;
  float step = 0;
  int index = 0;
  const void* shown = nullptr;
};

void BM_BareAccumulation(benchmark::State& state) {
  std::vector<PlainAnimation> items(kCount);
  for (PlainAnimation& a : items) a.step = 1.0f / static_cast<float>(state.range(0));
  std::vector<const void*> frames(kFrames);
  // Each entry is simply a distinct address to store; nothing dereferences it.
  for (int i = 0; i < kFrames; ++i) frames[static_cast<size_t>(i)] = &frames[static_cast<size_t>(i)];
  benchmark::DoNotOptimize(items.data());
  // Read through a volatile so the compiler cannot fold the frame time into the loop as a
  // constant.
  volatile float delta = static_cast<float>(kDelta);
  for (auto _ : state) {
    const float dt = delta;
    for (PlainAnimation& a : items) {
      a.deltaTime += dt;
      // With argument 8 the step is 0.125 s: seven frames gather about 0.117 and skip, the eighth
      // reaches 0.133 and steps. With argument 60 the frame time equals the step, so every frame
      // moves the index.
      if (a.deltaTime < a.step) continue;
      // Subtracting instead of zeroing carries the rest over (0.133 leaves about 0.008), which
      // keeps the average at 7.5 frames per sprite for argument 8.
      a.deltaTime -= a.step;
      if (++a.index >= kFrames) a.index = 0;
      a.shown = frames[static_cast<size_t>(a.index)];
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}

// Repetitions are required, not just nicer: the median that the reporter records exists only as an
// aggregate over them. The microsecond unit is what main prints as us.
BENCHMARK(BM_AnimationFrame)->Arg(60)->Arg(8)->Repetitions(5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AnimationStepOnly)->Arg(60)->Arg(8)->Repetitions(5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareAccumulation)->Arg(60)->Arg(8)->Repetitions(5)->Unit(benchmark::kMicrosecond);

class RecordingReporter : public benchmark::ConsoleReporter {
 public:
  // Keeps only the median rows, under keys such as "BM_AnimationFrame/60", the form main searches
  // for. The time is per iteration in the unit of the registration. The bare loop sets no
  // allocation counter, hence the find.
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& run : runs)
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
        const std::string key = run.run_name.function_name + "/" + run.run_name.args;
        micros[key] = run.GetAdjustedCPUTime();
        if (auto it = run.counters.find("allocs/frame"); it != run.counters.end()) allocs[key] = it->second;
      }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> micros;
  std::map<std::string, double> allocs;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  // These strings must match the registered Arg values, as they form the end of the lookup keys.
  for (const char* fps : {"60", "8"}) {
    const std::string arg = std::string("/") + fps;
    auto frame = reporter.micros.find("BM_AnimationFrame" + arg);
    auto bare = reporter.micros.find("BM_BareAccumulation" + arg);
    auto step = reporter.micros.find("BM_AnimationStepOnly" + arg);
    // A benchmark filter on the command line can leave some of the three out; that frame rate is
    // then skipped. The last test also keeps the ratio from dividing by zero.
    if (frame == reporter.micros.end() || bare == reporter.micros.end() || step == reporter.micros.end() ||
        bare->second <= 0)
      continue;
    std::printf("\nat %s frames per second:\n", fps);
    std::printf("  engine frame (10,000 sprite-list animations): %.1f us\n", frame->second);
    std::printf("  bare loop (10,000 accumulations and steps):   %.1f us\n", bare->second);
    std::printf("  ratio: %.2f (target <= 2)\n", frame->second / bare->second);
    std::printf("  animation step alone: %.1f us, %.0f allocations per frame (target 0)\n", step->second,
                reporter.allocs["BM_AnimationStepOnly" + arg]);
    std::printf("  whole frame: %.0f allocations per frame\n", reporter.allocs["BM_AnimationFrame" + arg]);
  }
  return 0;
}
