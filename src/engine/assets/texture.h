// A texture: texels in memory (RGBA, 8 bits a channel), readable and writable, with an
// upload count standing for the transfers to the graphics device that Apply would make.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

struct Color32 {
  uint8_t r = 0, g = 0, b = 0, a = 255;
  constexpr bool operator==(const Color32&) const = default;
};

enum class TextureFormat { RGBA32, RGB24, Alpha8 };

class Texture final : public Object {
 public:
  Texture(int width, int height, TextureFormat format = TextureFormat::RGBA32, std::string name = "");
  const char* TypeName() const override { return "Texture"; }

  // Largest width or height an image file may have: what the largest device textures hold.
  static constexpr int kMaxDecodedSize = 16384;

  // Decodes PNG or JPEG bytes (stb_image); null on bytes that are not an image or whose
  // header gives a side over kMaxDecodedSize.
  static std::unique_ptr<Texture> Decode(std::span<const uint8_t> bytes, std::string name = "");

  int width() const { return mWidth; }
  int height() const { return mHeight; }
  TextureFormat format() const { return mFormat; }
  bool isReadable() const { return mReadable; }
  void set_readable(bool readable) { mReadable = readable; }

  // Texel access; (0,0) is the lower-left corner. Out-of-range reads give clear black,
  // out-of-range writes are ignored.
  Color32 GetPixel32(int x, int y) const;
  void SetPixel32(int x, int y, Color32 c);
  Color GetPixel(int x, int y) const;
  void SetPixel(int x, int y, Color c);
  const std::vector<Color32>& pixels() const { return mPixels; }
  std::vector<Color32>& mutablePixels() { return mPixels; }
  // Replaces size and texels (loading new image bytes into an existing texture).
  bool LoadImage(std::span<const uint8_t> bytes);
  void Resize(int width, int height);

  // Sends the texels to the device; here it counts the uploads.
  void Apply() { ++mUploadCount; }
  int uploadCount() const { return mUploadCount; }

 private:
  int mWidth;
  int mHeight;
  TextureFormat mFormat;
  bool mReadable = true;
  int mUploadCount = 0;
  std::vector<Color32> mPixels;
};

}  // namespace engine
