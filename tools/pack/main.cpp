// hostpack <game-source> <out> [--server URL] [--name-key PHRASE] [--bundle-key PHRASE]
#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>

#include "pack/packer.h"

namespace {

int Usage() {
  std::cerr << "usage: hostpack <game-source> <out> [--server URL] [--name-key PHRASE] [--bundle-key PHRASE]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  hostpack::PackOptions options;
  int positional = 0;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    std::string v;
    if (arg == "--server") {
      if (!value(options.server)) return Usage();
    } else if (arg == "--name-key") {
      if (!value(v)) return Usage();
      options.nameKey = v;
    } else if (arg == "--bundle-key") {
      if (!value(v)) return Usage();
      options.bundleKey = v;
    } else if (arg == "-h" || arg == "--help") {
      return Usage();
    } else if (!arg.empty() && arg.front() == '-') {
      std::cerr << "hostpack: unknown option " << arg << "\n";
      return Usage();
    } else if (positional == 0) {
      options.source = argv[i];
      ++positional;
    } else if (positional == 1) {
      options.out = argv[i];
      ++positional;
    } else {
      return Usage();
    }
  }
  if (positional != 2) return Usage();

  hostpack::Packer packer(options);
  bool ok = packer.Run();
  for (const auto& note : packer.notes()) std::cout << "hostpack: " << note << "\n";
  for (const auto& error : packer.errors()) std::cerr << "hostpack: error: " << error << "\n";
  return ok ? 0 : 1;
}
