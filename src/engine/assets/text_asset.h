// A text asset: the bytes of a file, readable as UTF-8 text.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"

namespace engine {

class TextAsset final : public Object {
 public:
  TextAsset(std::string name, std::vector<uint8_t> bytes) : Object(std::move(name)), mBytes(std::move(bytes)) {}
  TextAsset(std::string name, std::string_view text)
      : Object(std::move(name)), mBytes(text.begin(), text.end()) {}
  const char* TypeName() const override { return "TextAsset"; }

  const std::vector<uint8_t>& bytes() const { return mBytes; }
  // The bytes as text, without a leading UTF-8 byte-order mark.
  std::string text() const;

 private:
  std::vector<uint8_t> mBytes;
};

}  // namespace engine
