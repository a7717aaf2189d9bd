/*
 * Keeps two maps of shared data, one for armatures and one for atlases, that work alike. Parsing
 * hands its result to the matching Add method, which refuses a taken key instead of replacing it,
 * so a name has to be removed before new data can use it. Erasing an entry drops the map's
 * reference, while disposing empties the object for everyone who holds it.
 */
#include "engine/services/armature/armature_factory.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/services/armature/armature_component.h"

namespace engine {

ArmatureFactory& ArmatureFactory::Shared() {
  static ArmatureFactory factory;
  return factory;
}

std::shared_ptr<ArmatureData> ArmatureFactory::ParseArmatureData(std::string_view json, const std::string& name) {
  std::shared_ptr<ArmatureData> data = ArmatureData::FromJson(json);
  // Add receives a copy of the pointer, so data is still valid to return afterwards.
  if (!data || !AddArmatureData(data, name)) return nullptr;
  return data;
}

std::shared_ptr<TextureAtlasData> ArmatureFactory::ParseTextureAtlasData(std::string_view json,
                                                                         const std::string& name) {
  std::shared_ptr<TextureAtlasData> data = TextureAtlasData::FromJson(json);
  if (!data || !AddTextureAtlasData(data, name)) return nullptr;
  return data;
}

bool ArmatureFactory::AddArmatureData(std::shared_ptr<ArmatureData> data, const std::string& name) {
  if (!data) return false;
  // Taken before data is moved into emplace, which may empty the pointer even when the key exists;
  // the warning therefore uses only key.
  const std::string key = name.empty() ? data->name() : name;
  if (!mArmatures.emplace(key, std::move(data)).second) {
    Log::Warning("Armature data '" + key + "' is already in the factory");
    return false;
  }
  return true;
}

bool ArmatureFactory::AddTextureAtlasData(std::shared_ptr<TextureAtlasData> data, const std::string& name) {
  if (!data) return false;
  const std::string key = name.empty() ? data->name() : name;
  if (!mAtlases.emplace(key, std::move(data)).second) {
    Log::Warning("Texture atlas data '" + key + "' is already in the factory");
    return false;
  }
  return true;
}

std::shared_ptr<ArmatureData> ArmatureFactory::GetArmatureData(const std::string& name) const {
  auto it = mArmatures.find(name);
  return it == mArmatures.end() ? nullptr : it->second;
}

std::shared_ptr<TextureAtlasData> ArmatureFactory::GetTextureAtlasData(const std::string& name) const {
  auto it = mAtlases.find(name);
  return it == mAtlases.end() ? nullptr : it->second;
}

void ArmatureFactory::RemoveArmatureData(const std::string& name, bool dispose) {
  auto it = mArmatures.find(name);
  if (it == mArmatures.end()) return;
  // Without dispose, a component already holding the data keeps using it, since it looks again
  // only when its data is missing or disposed.
  if (dispose) it->second->Dispose();
  mArmatures.erase(it);
}

void ArmatureFactory::RemoveTextureAtlasData(const std::string& name, bool dispose) {
  auto it = mAtlases.find(name);
  if (it == mAtlases.end()) return;
  if (dispose) it->second->Dispose();
  mAtlases.erase(it);
}

void ArmatureFactory::Clear(bool dispose) {
  if (dispose) {
    for (auto& [name, data] : mArmatures) data->Dispose();
    for (auto& [name, data] : mAtlases) data->Dispose();
  }
  mArmatures.clear();
  mAtlases.clear();
}

ArmatureComponent* ArmatureFactory::BuildArmatureComponent(const std::string& name, SceneObject* object) {
  std::shared_ptr<ArmatureData> data = GetArmatureData(name);
  // Both are checked before AddComponent, so a failed build leaves the object unchanged.
  if (!object || !data) {
    Log::Warning("Armature '" + name + "' not built: " + (object ? "no such data" : "no scene object"));
    return nullptr;
  }
  ArmatureComponent* component = object->AddComponent<ArmatureComponent>();
  // The name lets the component look up new data under it if this data is disposed later.
  component->armatureName = name;
  component->SetArmatureData(std::move(data));
  return component;
}

}  // namespace engine
