// Script access to the asset bundle manager, and to the asset types it hands over:
// bundles, templates, textures, sprites, text assets, materials and audio clips.
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/asset_bundle.h"
#include "engine/assets/audio_clip.h"
#include "engine/assets/material.h"
#include "engine/assets/sprite.h"
#include "engine/assets/text_asset.h"
#include "engine/assets/texture.h"
#include "engine/core/scene_loader.h"
#include "lua/bridge/binding_registry.h"
#include "lua/bridge/lua_class.h"
#include "managers/asset_manager.h"

// The engine layer knows nothing of Lua, so its asset types are bound here, where scripts
// first receive them. Bundles are opened and closed by the manager only: scripts read them.
HOST_LUA_BINDING(AssetTypes, luab::kBindEngineCore) {
  using namespace engine;
  // LoadAsset is bound through a lambda that takes just a name, so the C++ call follows the normal
  // overload and default-argument rules. The other two methods are bound by member pointer and
  // expose exactly their C++ parameters.
  luab::Class<AssetBundle, Object>(L, "AssetBundle")
      .Method("GetAllAssetNames", &AssetBundle::GetAllAssetNames)
      .Method("Contains", &AssetBundle::Contains)
      .Method("LoadAsset", [](AssetBundle& b, std::string_view name) { return b.LoadAsset(name); });
  // Bound with no members of its own: a script can hold a template and pass it on, but reads
  // nothing specific from it.
  luab::Class<Template, Object>(L, "Template");
  // These properties get a getter and no setter, unlike MEnable in the audio manager's binding,
  // which passes both.
  luab::Class<Texture, Object>(L, "Texture")
      .Property("width", &Texture::width)
      .Property("height", &Texture::height);
  luab::Class<Sprite, Object>(L, "Sprite")
      .Property("texture", &Sprite::texture)
      .Property("rect", &Sprite::rect)
      .Property("pivot", &Sprite::pivot)
      .Property("pixelsPerUnit", &Sprite::pixelsPerUnit);
  luab::Class<TextAsset, Object>(L, "TextAsset")
      .Property("text", &TextAsset::text)
      .Property("bytes", &TextAsset::bytes);
  // The lambda's deduced return type drops any reference, so shaderName reaches the bridge by
  // value. SetFloat acts on the Material object itself, so other users of that same object are
  // affected too.
  luab::Class<Material, Object>(L, "Material")
      .Property("shaderName", [](Material& m) { return m.shaderName(); })
      .Method("HasProperty", &Material::HasProperty)
      .Method("GetFloat", &Material::GetFloat)
      .Method("SetFloat", &Material::SetFloat);
  // length is in seconds: AudioManager::PlayRoutine divides it by the pitch and hands the result
  // to WaitSeconds.
  luab::Class<AudioClip, Object>(L, "AudioClip")
      .Property("length", &AudioClip::length)
      .Property("channels", &AudioClip::channels)
      .Property("frequency", &AudioClip::frequency);
}

HOST_LUA_BINDING(AssetManager, luab::kBindHost) {
  using host::AssetManager;
  // Most loaders are bound by member pointer, so a changed C++ signature changes the script call
  // as well. The LoadAsset lambda pins the script form to one path.
  luab::Class<AssetManager, host::Manager>(L, "AssetManager")
      .Method("GetAssetBundleName", &AssetManager::GetAssetBundleName)
      .Method("LoadAssetBundle", &AssetManager::LoadAssetBundle)
      .Method("UnloadAssetBundle", &AssetManager::UnloadAssetBundle)
      .Method("UnloadAllAssetBundle", &AssetManager::UnloadAllAssetBundle)
      .Method("GetAssetBundle", &AssetManager::GetAssetBundle)
      .Method("LoadAsset", [](AssetManager& m, std::string path) { return m.LoadAsset(path); })
      .Method("LoadSprite", &AssetManager::LoadSprite)
      .Method("LoadTexture", &AssetManager::LoadTexture)
      .Method("LoadText", &AssetManager::LoadText)
      .Method("LoadMaterial", &AssetManager::LoadMaterial)
      .Method("LoadAudioClip", &AssetManager::LoadAudioClip)
      .Method("LoadAll", &AssetManager::LoadAll)
      .Method("LoadSprites", &AssetManager::LoadSprites)
      .Method("LoadUncachedAsset", &AssetManager::LoadUncachedAsset)
      .Method("AddAssetFlag", &AssetManager::AddAssetFlag)
      .Method("UnloadAsset", &AssetManager::UnloadAsset)
      .Method("UnloadUnusedAssets", &AssetManager::UnloadUnusedAssets);
}
