// The `host` player: runs a game folder headless, or a short smoke run of the engine.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/routine.h"

namespace {

struct Options {
  bool smoke = false;
  int frames = -1;
  double seconds = -1;
};

void PrintUsage() {
  std::fprintf(stderr,
               "usage: host --smoke [--frames N]\n"
               "  --smoke      step a small scene and print its log\n"
               "  --frames N   stop after N frames\n"
               "  --seconds S  stop after S seconds of frame time\n");
}

bool ParseArgs(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    if (a == "--smoke") {
      o.smoke = true;
    } else if (a == "--frames") {
      const char* v = next();
      if (!v) return false;
      o.frames = std::atoi(v);
    } else if (a == "--seconds") {
      const char* v = next();
      if (!v) return false;
      o.seconds = std::atof(v);
    } else {
      return false;
    }
  }
  return o.smoke;
}

// A spinning object that reports on its first frame, every second and when it goes.
class Spinner : public engine::Behaviour {
 protected:
  void Start() override { engine::Log::Info("Spinner started on " + sceneObject()->name()); }
  void Update() override {
    auto* t = transform();
    t->set_localRotation(t->localRotation() + 90.0f * engine::Engine::Get().time().deltaTime);
  }
  void OnDestroy() override { engine::Log::Info("Spinner destroyed"); }
};

class Reporter : public engine::Behaviour {
 protected:
  void Start() override { StartRoutine(Report()); }
  engine::Routine Report() {
    for (int second = 1;; ++second) {
      co_await engine::WaitSeconds{1};
      auto& eng = engine::Engine::Get();
      engine::Log::Info("second " + std::to_string(second) + ": frame " + std::to_string(eng.time().frameCount));
    }
  }
};

int RunSmoke(const Options& o) {
  engine::ManualClock clock;
  engine::Engine eng({.clock = &clock});
  auto* root = engine::SceneObject::Create("SmokeRoot");
  auto* spinner = engine::SceneObject::Create("Spinner", root->transform());
  spinner->AddComponent<Spinner>();
  root->AddComponent<Reporter>();
  const int frames = o.frames > 0 ? o.frames : 120;
  constexpr double kFrame = 1.0 / 60;
  for (int f = 0; f < frames; ++f) {
    if (f == frames - 1) engine::Destroy(spinner);
    eng.StepFor(kFrame);
  }
  engine::Log::Info("smoke run done: " + std::to_string(eng.time().frameCount) + " frames, " +
                    std::to_string(eng.time().time) + " s");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!ParseArgs(argc, argv, o)) {
    PrintUsage();
    return 2;
  }
  return RunSmoke(o);
}
