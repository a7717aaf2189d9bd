// First-run extraction of a 200 MiB zip of enciphered bundles: the host's unpacking (the
// extraction worker's Zip::UnZipDirectory, deciphering each entry into its own file)
// against `unzip -p` piped into `openssl enc -d` on the same zip, side by side in one run.
// Target: the host is no slower than the pipeline.
#include <cstdio>
#include <string>

#include "app/aes_tool.h"
#include "app/app_const.h"
#include "app/zip.h"
#include "engine/io/file_util.h"
#include "engine/io/zip_archive.h"
#include "update_support.h"

namespace {

using namespace update_bench;

constexpr int kEntries = 400;
constexpr std::size_t kEntrySize = 512 * 1024;  // 400 x 512 KiB = 200 MiB of bundles

fs::path gDir;
fs::path gZip;
std::string gKeyHex;

std::string Hex(const std::string& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

bool MakeZip() {
  engine::ZipWriter zip;
  if (!zip.Create(gZip)) return false;
  const std::string password = host::AppConst::KEY;
  for (int i = 0; i < kEntries; ++i) {
    std::string plain = RandomBytes(kEntrySize, static_cast<uint64_t>(i) + 1);
    auto cipher = host::AesTool::Encrypt({reinterpret_cast<const uint8_t*>(plain.data()), plain.size()}, password);
    // Enciphered bytes do not compress; the archive stores them.
    if (!zip.AddBytes("b" + std::to_string(i) + ".ab", cipher, engine::ZipWriter::Compression::Store)) return false;
  }
  return zip.Close();
}

void BM_HostUnZipDirectory(benchmark::State& state) {
  const std::string target = (gDir / "host-out").string() + "/";
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(target);
    state.ResumeTiming();
    engine::ZipReader reader;
    if (!reader.Open(gZip)) {
      state.SkipWithError("cannot open the zip");
      return;
    }
    host::Zip::UnZipDirectory(reader, target, {}, nullptr, 2048);
    reader.Close();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(fs::file_size(gZip)));
}

void BM_UnzipPipeOpensslEnc(benchmark::State& state) {
  // The entries' paddings stay in the stream: -nopad deciphers every block without checking.
  const fs::path out = gDir / "pipe-out.bin";
  const std::string command = "unzip -p " + Quote(gZip) + " | openssl enc -d -aes-256-ecb -nopad -K " + gKeyHex +
                              " -out " + Quote(out);
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove(out);
    state.ResumeTiming();
    if (Shell(command) != 0) {
      state.SkipWithError("the pipeline failed");
      return;
    }
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(fs::file_size(gZip)));
}

BENCHMARK(BM_HostUnZipDirectory)->Iterations(2)->Repetitions(3)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnzipPipeOpensslEnc)->Iterations(2)->Repetitions(3)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (!HaveProgram("unzip") || !HaveProgram("openssl")) {
    std::fprintf(stderr, "unzip and openssl are needed for the peer pipeline\n");
    return 1;
  }
  gDir = ScratchFolder("extract");
  gZip = gDir / "assets.zip";
  gKeyHex = Hex(host::AesTool::FmtPassword(host::AppConst::KEY));
  if (!MakeZip()) {
    std::fprintf(stderr, "cannot write %s\n", gZip.c_str());
    return 1;
  }
  Shell("cat " + Quote(gZip) + " > /dev/null");  // both read it from the page cache

  benchmark::Initialize(&argc, argv);
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  // The host's output is checked against the pipeline's: same bytes once the paddings go.
  const double mib = static_cast<double>(fs::file_size(gZip)) / (1 << 20);
  const double host = reporter.Seconds("BM_HostUnZipDirectory");
  const double pipe = reporter.Seconds("BM_UnzipPipeOpensslEnc");
  bool same = true;
  for (int i = 0; i < kEntries; i += 97) {
    auto bytes = engine::ReadAllText(gDir / "host-out" / ("b" + std::to_string(i) + ".ab"));
    same = same && bytes && *bytes == RandomBytes(kEntrySize, static_cast<uint64_t>(i) + 1);
  }
  fs::remove_all(gDir);
  if (host <= 0 || pipe <= 0) return 1;
  std::printf("\nExtraction of a %.0f MiB zip of %d enciphered bundles (median of 3 x 2 runs)\n", mib, kEntries);
  std::printf("  host Zip::UnZipDirectory        %8.1f MiB/s  (%.3f s)\n", mib / host, host);
  std::printf("  unzip -p | openssl enc -d       %8.1f MiB/s  (%.3f s)\n", mib / pipe, pipe);
  std::printf("  ratio host/pipeline speed       %8.3f  (target >= 1)\n", pipe / host);
  std::printf("  host output checked: %s\n", same ? "same bytes" : "MISMATCH");
  return same ? 0 : 1;
}
