// The asset types' members beyond those the asset manager's binding gives them
// (managers/asset_manager_lua.cpp binds the classes and their basic readers): texels,
// sprite sizes, clip samples and template copies.
#include <cstdint>
#include <vector>

#include "engine/assets/audio_clip.h"
#include "engine/assets/sprite.h"
#include "engine/assets/texture.h"
#include "engine/core/scene_loader.h"
#include "engine/core/transform.h"
#include "lua/bridge/binding_registry.h"
#include "lua/bridge/bindings/enum_table.h"
#include "lua/bridge/lua_class.h"

// One stage after the asset manager's binding, which names the classes.
HOST_LUA_BINDING(EngineAssets, luab::kBindEngineDerived) {
  using namespace engine;

  luab::Class<Texture, Object>(L, "Texture")
      .Property("format", &Texture::format)
      .Property("isReadable", &Texture::isReadable)
      .Property("uploadCount", &Texture::uploadCount)
      .Method("GetPixel", &Texture::GetPixel)
      .Method("SetPixel", &Texture::SetPixel)
      .Method("LoadImage", [](Texture& t, std::vector<uint8_t> bytes) { return t.LoadImage(bytes); })
      .Method("Resize", &Texture::Resize)
      .Method("Apply", &Texture::Apply);
  luab::BindEnum<TextureFormat>(L, "Texture.Format",
                                {{"RGBA32", TextureFormat::RGBA32},
                                 {"RGB24", TextureFormat::RGB24},
                                 {"Alpha8", TextureFormat::Alpha8}});

  luab::Class<Sprite, Object>(L, "Sprite").Property("boundsSize", &Sprite::boundsSize);

  luab::Class<AudioClip, Object>(L, "AudioClip").Property("samples", &AudioClip::samples);

  luab::Class<Template, Object>(L, "Template")
      .Method("Instantiate", [](Template& t) { return t.Instantiate(); })
      .Method("Instantiate", [](Template& t, Transform* parent) { return t.Instantiate(parent); });
}
