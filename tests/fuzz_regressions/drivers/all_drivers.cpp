/*
 * Lists the fuzz drivers in one table that pairs a text name with the function to run.
 */
#include <array>

#include "fuzz_regressions/fuzz_drivers.h"

namespace fuzz_drivers {

std::span<const Driver> AllDrivers() {
  // Static storage keeps the returned span valid after the call. The array size must change
  // together with the list: too many entries do not compile, and too few leave empty ones at the
  // end.
  static const std::array<Driver, 21> drivers = {{
      {"config_set", ConfigSet},
      {"version_file", VersionFile},
      {"name_table", NameTable},
      {"name_table_cipher", NameTableCipher},
      {"name_map", NameMap},
      {"asset_config", AssetConfig},
      {"setting_xml", SettingXml},
      {"bundle_index", BundleIndex},
      {"bundle_file", BundleFile},
      {"bundle_payload", BundlePayload},
      {"bundle_manifest", BundleManifest},
      {"zip_extract", ZipExtract},
      {"socket_receive", SocketReceive},
      {"byte_buffer", ByteBufferReads},
      {"sdk_order", SdkOrder},
      {"sdk_message", SdkMessage},
      {"web_view_js", WebViewJs},
      {"scene_json", SceneJson},
      {"template_json", TemplateJson},
      {"texture_decode", TextureDecode},
      {"audio_decode", AudioDecode},
  }};
  return drivers;
}

}  // namespace fuzz_drivers
