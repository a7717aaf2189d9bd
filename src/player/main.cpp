// The `host` player: runs a game folder headless, or a short smoke run of the engine.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include <filesystem>
#include <unistd.h>

#include "engine/assets/resources.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/io/file_util.h"
#include "engine/io/native_layer.h"
#include "engine/io/web_request_pump.h"
#include "host/build_settings.h"

namespace {

// The defaults hold for whatever the command line leaves out. A negative frames or seconds means
// no such limit in a game run.
struct Options {
  bool smoke = false;
  std::string game;
  std::string data;
  int frames = -1;
  double seconds = -1;
  int width = 720;
  int height = 1280;
  engine::SystemLanguage language = engine::SystemLanguage::English;
};

void PrintUsage() {
  std::fprintf(stderr,
               "usage: host --game <folder> --data <folder> [--frames N | --seconds S]\n"
               "            [--screen WxH] [--language NAME]\n"
               "       host --smoke [--frames N]\n"
               "  --game F      the game's streaming-assets folder (as hostpack writes it)\n"
               "  --data F      the persistent-data folder (cache, preferences, log file)\n"
               "  --frames N    stop after N frames\n"
               "  --seconds S   stop after S seconds\n"
               "  --screen WxH  screen size in pixels (default 720x1280)\n"
               "  --language L  system language, such as English, Korean, Thai, ChineseSimplified\n"
               "  --smoke       step a small scene and print its log\n");
}

// Tries the enum values from 0 up to Arabic, so a language with a higher value would not be found.
// The name must match exactly, including case; on failure out keeps its old value.
bool ParseLanguage(const std::string& name, engine::SystemLanguage& out) {
  for (int i = 0; i <= static_cast<int>(engine::SystemLanguage::Arabic); ++i) {
    auto lang = static_cast<engine::SystemLanguage>(i);
    if (name == engine::SystemLanguageName(lang)) {
      out = lang;
      return true;
    }
  }
  return false;
}

// Reads the options from left to right, a repeated one replacing the earlier value. An unknown
// option or a missing value gives false, which makes main print the usage.
bool ParseArgs(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Moves i on to the value, so that the loop does not read it again as an option; null when the
    // arguments have run out.
    auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    if (a == "--smoke") {
      o.smoke = true;
    } else if (a == "--game" || a == "--data") {
      const char* v = next();
      if (!v) return false;
      (a == "--game" ? o.game : o.data) = v;
    } else if (a == "--screen") {
      const char* v = next();
      // "1280x720" gives width 1280 and height 720; both numbers must be present and above zero.
      if (!v || std::sscanf(v, "%dx%d", &o.width, &o.height) != 2 || o.width <= 0 || o.height <= 0) return false;
    } else if (a == "--language") {
      const char* v = next();
      if (!v || !ParseLanguage(v, o.language)) return false;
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
  // A smoke run needs no folders; a game run needs both.
  return o.smoke || (!o.game.empty() && !o.data.empty());
}

// A spinning object that reports on its first frame, every second and when it goes.
class Spinner : public engine::Behaviour {
 protected:
  void Start() override { engine::Log::Info("Spinner started on " + sceneObject()->name()); }
  void Update() override {
    auto* t = transform();
    // Scaled by the frame time, the turn is 90 degrees per second at any frame rate: 1.5 degrees
    // in a frame of 1/60 s.
    t->set_localRotation(t->localRotation() + 90.0f * engine::Engine::Get().time().deltaTime);
  }
  void OnDestroy() override { engine::Log::Info("Spinner destroyed"); }
};

class Reporter : public engine::Behaviour {
 protected:
  void Start() override { StartRoutine(Report()); }
  // Waits before it logs, so the first line comes after one second. The loop has no end of its own
  // and counts its waits, not the clock.
  engine::Routine Report() {
    for (int second = 1;; ++second) {
      co_await engine::WaitSeconds{1};
      auto& eng = engine::Engine::Get();
      engine::Log::Info("second " + std::to_string(second) + ": frame " + std::to_string(eng.time().frameCount));
    }
  }
};

// Steps the engine on a manual clock, 1/60 s per frame, so the run does not depend on real time:
// the default 120 frames make 2 s of engine time. The clock is declared before the engine, which
// is given its address, and so is destroyed after it.
int RunSmoke(const Options& o) {
  engine::ManualClock clock;
  engine::EngineOptions options;
  options.clock = &clock;
  engine::Engine eng(options);
  auto* root = engine::SceneObject::Create("SmokeRoot");
  auto* spinner = engine::SceneObject::Create("Spinner", root->transform());
  spinner->AddComponent<Spinner>();
  root->AddComponent<Reporter>();
  // Zero and negative counts take the default too, unlike in a game run, where 0 stops before the
  // first step.
  const int frames = o.frames > 0 ? o.frames : 120;
  constexpr double kFrame = 1.0 / 60;
  for (int f = 0; f < frames; ++f) {
    // Destroyed before the last step and not after the loop, so that one more frame runs with the
    // destruction requested.
    if (f == frames - 1) engine::Destroy(spinner);
    eng.StepFor(kFrame);
  }
  engine::Log::Info("smoke run done: " + std::to_string(eng.time().frameCount) + " frames, " +
                    std::to_string(eng.time().time) + " s");
  return 0;
}

// Follows the link that Linux keeps to the running program, so the result does not depend on where
// the player was started. If the link cannot be read, the current folder is used.
std::filesystem::path ExecutableFolder() {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::current_path() : exe.parent_path();
}

// The game's own built-in resources and first scene win over the player's.
std::filesystem::path PlayerFile(const std::filesystem::path& game, const std::string& name) {
  // Each name is decided by itself: a game may bring its own scene0.json and still use the
  // player's resources.
  if (std::filesystem::exists(game / name)) return game / name;
  return ExecutableFolder() / name;
}

// Sets up in a fixed order: folders, engine, screen and language, native layer, resources, then
// the first scene, whose objects may rely on all the others. Returns 1 if the game folder or the
// scene fails, 0 after a normal stop.
int RunGame(const Options& o) {
  namespace fs = std::filesystem;
  if (!fs::is_directory(o.game)) {
    std::fprintf(stderr, "host: no game folder at %s\n", o.game.c_str());
    return 1;
  }
  fs::create_directories(o.data);
  engine::RealClock clock;
  engine::EngineOptions options;
  options.clock = &clock;
  // Both paths are made absolute, so a later change of the working folder does not move them.
  options.persistentDataPath = fs::absolute(o.data).lexically_normal().string();
  options.streamingAssetsPath = fs::absolute(o.game).lexically_normal().string();
  engine::Engine eng(options);
  eng.app().screen.width = o.width;
  eng.app().screen.height = o.height;
  eng.app().systemLanguage = o.language;

  auto native = std::make_unique<engine::SimulatedNativeLayer>();
  // The web-view plugin class this build's scripts ask for answers as a web view on the
  // desktop too; a game's rules may add others.
  native->AddWebViewClass(host::build::kWebViewClass, host::build::kWebViewCallback);
  // The rules file is optional; without it the layer keeps just the class added above.
  if (auto rules = engine::ReadAllText(fs::path(o.game) / "native_rules.json")) native->LoadRules(*rules);
  engine::InstallNativeLayer(std::move(native));

  engine::Resources::SetFolder(PlayerFile(o.game, "resources").string());
  eng.SetBuildList({PlayerFile(o.game, "scene0.json").string()});
  if (!eng.LoadSceneNow(0)) {
    std::fprintf(stderr, "host: cannot load the first scene\n");
    return 1;
  }

  using Seconds = std::chrono::duration<double>;
  // The steady clock does not jump when the system time is set, so neither the time limit nor the
  // frame pace is disturbed.
  const auto started = std::chrono::steady_clock::now();
  auto nextFrame = started;
  for (int64_t frame = 0;; ++frame) {
    // The limits are tested before the step, and whichever is reached first ends the run.
    if (o.frames >= 0 && frame >= o.frames) break;
    if (o.seconds >= 0 && Seconds(std::chrono::steady_clock::now() - started).count() >= o.seconds) break;
    if (eng.app().quitRequested) break;
    eng.Step();
    // Read anew after each step, so a rate changed by the game takes effect at once; zero or less
    // means 60. A rate of 30 gives about 33.3 ms per frame.
    const int rate = eng.app().targetFrameRate > 0 ? eng.app().targetFrameRate : 60;
    // Counted from the previous deadline and not from now, so small oversleeps do not add up.
    nextFrame += std::chrono::duration_cast<std::chrono::steady_clock::duration>(Seconds(1.0 / rate));
    auto now = std::chrono::steady_clock::now();
    if (nextFrame < now) nextFrame = now;  // a slow frame does not make the next ones rush
    // Waits for the frame time, waking early for network activity.
    while ((now = std::chrono::steady_clock::now()) < nextFrame) {
      // Rounds down, so a rest of 0.4 ms becomes 0; the max below turns that into 1 and keeps the
      // loop from spinning without a wait.
      int ms = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(nextFrame - now).count());
      if (engine::WebRequestPump::Instance().Idle()) {
        std::this_thread::sleep_until(nextFrame);
      } else {
        engine::WebRequestPump::Instance().WaitForActivity(std::max(1, ms));
        // Handles the network activity between frames; the loop then checks the time again and
        // waits for the rest.
        engine::WebRequestPump::Instance().Update();
      }
    }
  }
  engine::Log::Info("host stopped after " + std::to_string(eng.time().frameCount) + " frames");
  return 0;
}

}  // namespace

// Exit codes: 2 for a wrong command line, 1 for a game that could not start, 0 for a finished run.
int main(int argc, char** argv) {
  Options o;
  if (!ParseArgs(argc, argv, o)) {
    PrintUsage();
    return 2;
  }
  // The log goes to standard output, line by line.
  engine::Log::SetConsoleEnabled(false);
  engine::Log::AddSink([](engine::LogLevel level, std::string_view text) {
    // A string_view need not end in a null character, so the length is passed along with the text.
    std::printf("[%s] %.*s\n", engine::LogLevelName(level), static_cast<int>(text.size()), text.data());
    // Flushed per line, so the log also shows up promptly when the output goes to a pipe or file.
    std::fflush(stdout);
  });
  return o.smoke ? RunSmoke(o) : RunGame(o);
}
