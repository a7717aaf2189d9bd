// The shared store of armature data and texture atlas data, by name. Components built
// from it look their data up here; removing a name with dispose empties the data so
// nothing new can be played from it, while armatures already playing keep their current
// animation. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/services/armature/armature_data.h"
#include "engine/services/armature/texture_atlas_data.h"

namespace engine {

class ArmatureComponent;
class SceneObject;

class ArmatureFactory {
 public:
  static ArmatureFactory& Shared();

  // Parse the JSON text and add it under name (the data's own name when empty).
  // Null, logged, when the text is malformed or the name is taken.
  std::shared_ptr<ArmatureData> ParseArmatureData(std::string_view json, const std::string& name = "");
  std::shared_ptr<TextureAtlasData> ParseTextureAtlasData(std::string_view json, const std::string& name = "");

  // False, with a warning, for null data or a name already taken.
  bool AddArmatureData(std::shared_ptr<ArmatureData> data, const std::string& name = "");
  bool AddTextureAtlasData(std::shared_ptr<TextureAtlasData> data, const std::string& name = "");

  std::shared_ptr<ArmatureData> GetArmatureData(const std::string& name) const;
  std::shared_ptr<TextureAtlasData> GetTextureAtlasData(const std::string& name) const;

  // Nothing happens for an unknown name.
  void RemoveArmatureData(const std::string& name, bool dispose = true);
  void RemoveTextureAtlasData(const std::string& name, bool dispose = true);
  void Clear(bool dispose = true);

  // Adds an ArmatureComponent for the armature data under name to object; null (logged)
  // when the object is null or the name unknown.
  ArmatureComponent* BuildArmatureComponent(const std::string& name, SceneObject* object);

 private:
  ArmatureFactory() = default;
  std::unordered_map<std::string, std::shared_ptr<ArmatureData>> mArmatures;
  std::unordered_map<std::string, std::shared_ptr<TextureAtlasData>> mAtlases;
};

}  // namespace engine
