// The entry functions of the fuzz targets: each takes one input of outside bytes, hands it
// to one reader of the host and aborts (through a sanitizer or CheckThat) when the reader
// misbehaves. fuzz/<name>.cpp wraps one of them for libFuzzer; test_fuzz_regressions
// replays fuzz/crashers/<name>/ and fuzz/seeds/<name>/ through the same functions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace fuzz_drivers {

using DriverFn = int (*)(const uint8_t* data, size_t size);

struct Driver {
  std::string_view name;  // the target's name, its binary fuzz_<name> and its folders
  DriverFn run;
};

int ConfigSet(const uint8_t* data, size_t size);
int VersionFile(const uint8_t* data, size_t size);
int NameTable(const uint8_t* data, size_t size);
int NameTableCipher(const uint8_t* data, size_t size);
int NameMap(const uint8_t* data, size_t size);
int AssetConfig(const uint8_t* data, size_t size);
int SettingXml(const uint8_t* data, size_t size);
int BundleIndex(const uint8_t* data, size_t size);
int BundleFile(const uint8_t* data, size_t size);
int BundlePayload(const uint8_t* data, size_t size);
int BundleManifest(const uint8_t* data, size_t size);
int ZipExtract(const uint8_t* data, size_t size);
int SocketReceive(const uint8_t* data, size_t size);
int ByteBufferReads(const uint8_t* data, size_t size);
int SdkOrder(const uint8_t* data, size_t size);
int SdkMessage(const uint8_t* data, size_t size);
int WebViewJs(const uint8_t* data, size_t size);
int SceneJson(const uint8_t* data, size_t size);
int TemplateJson(const uint8_t* data, size_t size);
int TextureDecode(const uint8_t* data, size_t size);
int AudioDecode(const uint8_t* data, size_t size);

std::span<const Driver> AllDrivers();

// Turns the engine's console log off unless FUZZ_LOG is set.
void QuietLog();

}  // namespace fuzz_drivers
