// Messages per second to a loopback echo server and back: through NetworkManager (frames
// sent from the main thread, completions on the socket I/O thread, events pumped by the
// frame loop into the script function "Network.OnMessage" of a real Lua state) against a
// plain asio client on one thread doing the same framing with one write per frame.
// Prints both rates and the ratio (target: host >= 0.7 of the plain client).
#include <benchmark/benchmark.h>

#include <lua.hpp>

#include <array>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <thread>
#include <unistd.h>

#include <asio.hpp>

#include "app/app_facade.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "lua/bridge/lua_state.h"
#include "lua/lua_manager.h"
#include "managers/byte_buffer.h"
#include "managers/network_manager.h"
#include "managers/timer_manager.h"

namespace {

// Has to fit the two-byte length in front of each frame; 32 is sent as the bytes 0 and 32.
constexpr std::size_t kPayload = 32;

// Echoes every byte back as it comes, one connection per client.
class EchoServer {
 public:
  // Port 0 lets the system pick a free port, which port() reports. The first accept is queued
  // before the thread starts, because run() returns at once when it has no work.
  EchoServer() : mAcceptor(mContext, asio::ip::tcp::endpoint(asio::ip::address_v4::loopback(), 0)) {
    Accept();
    mThread = std::thread([this] { mContext.run(); });
  }
  ~EchoServer() {
    // stop() makes run() return even with operations pending. The join must follow, as destroying
    // a joinable std::thread ends the program.
    mContext.stop();
    mThread.join();
  }
  uint16_t port() const { return mAcceptor.local_endpoint().port(); }

 private:
  // One connection, kept alive only by the shared pointer its pending handler holds. When a
  // handler returns without starting another operation, the last reference goes and the socket
  // closes.
  struct Session : std::enable_shared_from_this<Session> {
    explicit Session(asio::ip::tcp::socket s) : socket(std::move(s)) {}
    void Read() {
      auto self = shared_from_this();
      socket.async_read_some(asio::buffer(buffer), [self](const std::error_code& ec, std::size_t n) {
        if (ec) return;
        // async_write completes once all n bytes are sent, and only then does the next read start,
        // so the buffer isn't overwritten while it is being echoed.
        asio::async_write(self->socket, asio::buffer(self->buffer.data(), n),
                          [self](const std::error_code& wec, std::size_t) {
                            if (!wec) self->Read();
                          });
      });
    }
    asio::ip::tcp::socket socket;
    std::array<uint8_t, 65536> buffer{};
  };
  void Accept() {
    mAcceptor.async_accept([this](const std::error_code& ec, asio::ip::tcp::socket socket) {
      if (ec) return;
      // Without this, small echoes could be held back to be merged, which would distort the runs
      // with one message in flight.
      socket.set_option(asio::ip::tcp::no_delay(true));
      std::make_shared<Session>(std::move(socket))->Read();
      // Each accept serves one connection, so the handler queues the next. An error ends the
      // chain.
      Accept();
    });
  }
  // The acceptor is built on the context, so the context must be declared first; it is then also
  // destroyed after it.
  asio::io_context mContext;
  asio::ip::tcp::acceptor mAcceptor;
  std::thread mThread;
};

EchoServer* gServer = nullptr;

// A fixed byte pattern shared by both sides: 7, 38, 69 and so on, wrapping at 256, so the last
// byte is 968 mod 256 = 200.
std::vector<uint8_t> Payload() {
  std::vector<uint8_t> p(kPayload);
  for (std::size_t i = 0; i < p.size(); ++i) p[i] = static_cast<uint8_t>(i * 31 + 7);
  return p;
}

void BM_PlainAsioClient(benchmark::State& state) {
  // The number of messages sent before the replies are awaited.
  const int burst = static_cast<int>(state.range(0));
  asio::io_context context;
  asio::ip::tcp::socket socket(context);
  socket.connect(asio::ip::tcp::endpoint(asio::ip::address_v4::loopback(), gServer->port()));
  socket.set_option(asio::ip::tcp::no_delay(true));
  const std::vector<uint8_t> payload = Payload();
  std::array<uint8_t, 8192> chunk{};
  // Holds bytes of a frame that hasn't fully arrived, since TCP keeps no message boundaries.
  std::vector<uint8_t> pending;
  std::size_t delivered = 0;
  for (auto _ : state) {
    for (int i = 0; i < burst; ++i) {
      std::vector<uint8_t> frame;
      frame.reserve(2 + payload.size());
      // The length goes high byte first, matching the decoding below.
      frame.push_back(static_cast<uint8_t>(payload.size() >> 8));
      frame.push_back(static_cast<uint8_t>(payload.size()));
      frame.insert(frame.end(), payload.begin(), payload.end());
      asio::write(socket, asio::buffer(frame));
    }
    int got = 0;
    while (got < burst) {
      std::size_t n = socket.read_some(asio::buffer(chunk));
      pending.insert(pending.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(n));
      std::size_t pos = 0;
      // Takes out each complete frame. With 80 bytes pending and 34-byte frames, two are taken,
      // pos is 68, and the third stops the loop because only 10 of its 32 payload bytes are there.
      while (pending.size() - pos > 2) {
        std::size_t length = (std::size_t{pending[pos]} << 8) | pending[pos + 1];
        if (pending.size() - pos - 2 < length) break;
        std::vector<uint8_t> message(pending.begin() + static_cast<std::ptrdiff_t>(pos + 2),
                                     pending.begin() + static_cast<std::ptrdiff_t>(pos + 2 + length));
        delivered += message.size();
        benchmark::DoNotOptimize(message.data());
        pos += 2 + length;
        ++got;
      }
      // Drops the consumed frames in one go after the loop, so the remainder moves to the front
      // once per read, not once per message.
      pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(pos));
    }
  }
  benchmark::DoNotOptimize(delivered);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * burst);
}

void BM_NetworkManager(benchmark::State& state) {
  const int burst = static_cast<int>(state.range(0));
  const bool sleepBetweenFrames = state.range(1) != 0;
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("bench-net-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  engine::ManualClock clock;
  engine::EngineOptions options;
  // The clock lives outside the inner block, so it outlasts the engine that holds its address.
  options.clock = &clock;
  options.persistentDataPath = dir.string();
  options.streamingAssetsPath = dir.string();
  {
    engine::Engine eng(options);
    host::AppFacade& facade = host::AppFacade::Instance();
    facade.Startup(engine::SceneObject::Create("Main"));
    host::LuaManager* lua = facade.AddManager<host::LuaManager>();
    lua_State* L = lua->state()->L();
    // The script functions are defined before Connect, so they exist when the first event is
    // dispatched.
    lua->state()->DoString("received = 0\nNetwork = {}\nfunction Network.OnMessage(b) received = received + 1 end\n"
                           "function Network.OnConnected() connected = true end");
    facade.AddManager<host::TimerManager>();
    host::NetworkManager* net = facade.AddManager<host::NetworkManager>();
    net->Initialize();
    eng.StepFor(1.0 / 60);
    // Reads the script's counter and pops it again, leaving the Lua stack as it was.
    auto received = [L] {
      lua_getglobal(L, "received");
      auto n = static_cast<long>(lua_tonumber(L, -1));
      lua_pop(L, 1);
      return n;
    };
    net->Connect("127.0.0.1", gServer->port());
    // The connection completes asynchronously, so frames have to be stepped while waiting. The
    // bound of 1000 rounds keeps a failed connect from hanging the run.
    for (int i = 0; i < 1000 && !net->IsConnected(); ++i) {
      host::NetworkManager::WaitForEvent(10);
      eng.StepFor(1.0 / 60);
    }
    if (!net->IsConnected()) {
      // Only marks the run as failed; control still reaches the shared teardown below.
      state.SkipWithError("not connected");
    } else {
      const std::vector<uint8_t> payload = Payload();
      // The counter is not reset between iterations, so the target is a running total: from 0 with
      // a burst of 64 it becomes 64, then 128.
      long target = received();
      for (auto _ : state) {
        for (int i = 0; i < burst; ++i) {
          host::ByteBuffer buffer;
          buffer.WriteBytes(payload);
          net->SendMessage(buffer);
        }
        target += burst;
        if (sleepBetweenFrames) {
          // A headless runner: between frames it sleeps until a socket event is queued.
          for (;;) {
            // Steps before waiting, so events already queued are handled without a sleep. The wait
            // has a limit, after which another frame runs.
            eng.StepFor(1.0 / 60);
            if (received() >= target) break;
            host::NetworkManager::WaitForEvent(5);
          }
        } else {
          // A frame loop that never sleeps, as a game's does while it renders.
          while (received() < target) eng.StepFor(1.0 / 60);
        }
      }
      state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * burst);
    }
    // Must run inside this block, while the engine is still alive. The directory is removed only
    // after the engine is gone.
    host::AppFacade::ResetForTesting();
  }
  fs::remove_all(dir);
}

BENCHMARK(BM_PlainAsioClient)->Arg(64)->Arg(1)->MinTime(0.5)->Repetitions(5)->UseRealTime();
// The pairs are burst and sleep mode. Real time is used because work on other threads would not
// show in the main thread's CPU time.
BENCHMARK(BM_NetworkManager)->Args({64, 0})->Args({64, 1})->Args({1, 0})->Args({1, 1})->MinTime(0.5)->Repetitions(5)->UseRealTime();

class RecordingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& run : runs)
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
        auto it = run.counters.find("items_per_second");
        // Builds keys such as "BM_NetworkManager/64/1", which main puts together in the same way.
        // A run without the counter leaves no entry.
        if (it != run.counters.end()) rates[run.run_name.function_name + "/" + run.run_name.args] = it->second;
      }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> rates;
};

}  // namespace

int main(int argc, char** argv) {
  engine::Log::SetConsoleEnabled(false);
  EchoServer server;
  // Points at a local of main, so the benchmarks may run only while main is in scope.
  gServer = &server;
  benchmark::Initialize(&argc, argv);
  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::printf("\nMessages per second, %zu-byte payloads, loopback echo (median of 5)\n", kPayload);
  for (std::string burst : {"64", "1"}) {
    double plain = reporter.rates["BM_PlainAsioClient/" + burst];
    // A rate of 0 means the run was filtered out or has no result. Without the plain rate there is
    // nothing to divide by, so the whole group is skipped.
    if (plain <= 0) continue;
    std::printf("  %2s in flight: plain asio client                 %10.0f/s\n", burst.c_str(), plain);
    for (auto [mode, label] : {std::pair{"0", "frame loop"}, {"1", "frames sleeping on the queue"}}) {
      double hosted = reporter.rates["BM_NetworkManager/" + burst + "/" + mode];
      if (hosted <= 0) continue;
      std::printf("      NetworkManager into Lua, %-28s %10.0f/s  ratio %.3f%s\n", label, hosted, hosted / plain,
                  burst == "64" ? "  (target >= 0.7)" : "");
    }
  }
  gServer = nullptr;
  return 0;
}
