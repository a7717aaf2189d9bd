// hostserve <folder> [--port N] [--port-file F] [--verbose]
//           [--fail PATH=N:STATUS] [--cut PATH=N:BYTES] [--wrong-body PATH=N:TEXT]
//           [--delay PATH=N:MS]
// Serves the folder on 127.0.0.1 until SIGINT or SIGTERM.
#include <pthread.h>
#include <signal.h>

#include <charconv>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "engine/io/file_util.h"
#include "serve/server.h"

namespace {

int Usage() {
  std::cerr << "usage: hostserve <folder> [--port N] [--port-file F] [--verbose]\n"
               "                 [--fail PATH=N:STATUS] [--cut PATH=N:BYTES] [--wrong-body PATH=N:TEXT]\n"
               "                 [--delay PATH=N:MS]\n";
  return 2;
}

template <class T>
std::optional<T> ParseNumber(std::string_view text) {
  T value{};
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// "PATH=N:REST" -> path, count, rest.
struct FaultSpec {
  std::string path;
  int count = 0;
  std::string rest;
};

std::optional<FaultSpec> ParseFault(std::string_view text) {
  std::size_t equals = text.rfind('=');
  if (equals == std::string_view::npos || equals == 0) return std::nullopt;
  std::string_view tail = text.substr(equals + 1);
  std::size_t colon = tail.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  auto count = ParseNumber<int>(tail.substr(0, colon));
  if (!count || *count <= 0) return std::nullopt;
  return FaultSpec{std::string(text.substr(0, equals)), *count, std::string(tail.substr(colon + 1))};
}

}  // namespace

int main(int argc, char** argv) {
  std::optional<std::string> folder;
  uint16_t port = 0;
  std::string portFile;
  bool verbose = false;
  hostserve::Server server;

  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    auto value = [&]() -> std::optional<std::string_view> {
      if (i + 1 >= argc) return std::nullopt;
      return std::string_view(argv[++i]);
    };
    if (arg == "--port") {
      auto text = value();
      auto number = text ? ParseNumber<uint16_t>(*text) : std::nullopt;
      if (!number) return Usage();
      port = *number;
    } else if (arg == "--port-file") {
      auto text = value();
      if (!text) return Usage();
      portFile = std::string(*text);
    } else if (arg == "--verbose") {
      verbose = true;
    } else if (arg == "--fail" || arg == "--cut" || arg == "--wrong-body" || arg == "--delay") {
      auto text = value();
      auto spec = text ? ParseFault(*text) : std::nullopt;
      if (!spec) return Usage();
      if (arg == "--fail") {
        auto status = ParseNumber<int>(spec->rest);
        if (!status || *status < 100 || *status > 599) return Usage();
        server.FailRequests(spec->path, spec->count, *status);
      } else if (arg == "--cut") {
        auto bytes = ParseNumber<std::size_t>(spec->rest);
        if (!bytes) return Usage();
        server.CutBody(spec->path, spec->count, *bytes);
      } else if (arg == "--delay") {
        auto ms = ParseNumber<int>(spec->rest);
        if (!ms || *ms < 0) return Usage();
        server.HoldBody(spec->path, spec->count, 0, std::chrono::milliseconds(*ms));
      } else {
        server.ServeWrongBody(spec->path, spec->count, spec->rest);
      }
    } else if (!arg.empty() && arg.front() != '-' && !folder) {
      folder = std::string(arg);
    } else {
      return Usage();
    }
  }
  if (!folder) return Usage();

  // Signals are taken by sigwait below; the server's thread inherits the mask.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  if (verbose) {
    server.SetAccessLog([](const std::string& line) {
      std::printf("%s\n", line.c_str());
      std::fflush(stdout);
    });
  }
  uint16_t bound = 0;
  try {
    bound = server.Start(*folder, port);
  } catch (const std::exception& e) {
    std::cerr << e.what() << "\n";
    return 1;
  }
  if (!portFile.empty()) {
    std::string error;
    if (!engine::WriteFileAtomic(portFile, std::to_string(bound) + "\n", &error)) {
      std::cerr << "hostserve: " << error << "\n";
      return 1;
    }
  }
  std::printf("hostserve listening on http://127.0.0.1:%u/\n", static_cast<unsigned>(bound));
  std::fflush(stdout);

  int received = 0;
  sigwait(&signals, &received);
  server.Stop();
  return 0;
}
