// A raw image showing a picture from outside the bundles: downloaded from a URL or read
// from the package's streaming assets. A failed load hides the object; a successful one
// shows it at the picture's native size.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/ui/raw_image.h"

namespace host {

class UIStreamImage final : public engine::Behaviour {
 public:
  const char* TypeName() const override { return "UIStreamImage"; }

  // Loaded on the first frame: downloaded when it holds "://", else read from the
  // streaming assets; nothing when empty.
  std::string path;

  // Starts the download; the object must be active to run it.
  void LoadURL(const std::string& url);
  // Reads streaming-assets folder + "/" + path through the SDK adapter, at once.
  void LoadStream(const std::string& path);
  // Shows the picture in bytes (PNG or JPEG), or hides the object for null.
  void SetTexture(const std::optional<std::vector<uint8_t>>& bytes);
  // The download routine.
  engine::Routine LoadTexture(std::string url);

 protected:
  void Start() override;

 private:
  engine::Ref<engine::RawImage> mImage;
};

}  // namespace host
