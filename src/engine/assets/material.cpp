/*
 * Keeps float parameters in a sorted map and converts them to and from JSON. FromJson fills the
 * map through SetFloat, and ToJson writes the same two keys that FromJson reads.
 */
#include "engine/assets/material.h"

namespace engine {

Material::Material(std::string shaderName, std::string name)
    : Object(std::move(name)), mShaderName(std::move(shaderName)) {}

Material::Material(const Material& source)
    : Object(source.name()), mShaderName(source.mShaderName), mFloats(source.mFloats) {}

// Both keys are optional, so {} gives a material with an empty shader name. A bad value drops the
// half-filled material and returns null.
std::unique_ptr<Material> Material::FromJson(const nlohmann::json& json, std::string name, std::string* error) {
  auto fail = [error](std::string text) -> std::unique_ptr<Material> {
    if (error) *error = std::move(text);
    return nullptr;
  };
  if (!json.is_object()) return fail("a material is a JSON object");
  std::string shader;
  if (auto it = json.find("shader"); it != json.end()) {
    if (!it->is_string()) return fail("\"shader\" is not a text");
    shader = it->get<std::string>();
  }
  auto material = std::make_unique<Material>(std::move(shader), std::move(name));
  if (auto it = json.find("floats"); it != json.end()) {
    if (!it->is_object()) return fail("\"floats\" is not an object");
    for (const auto& [key, value] : it->items()) {
      if (!value.is_number()) return fail("parameter \"" + key + "\" is not a number");
      material->SetFloat(key, value.get<float>());
    }
  }
  return material;
}

nlohmann::json Material::ToJson() const {
  // An explicit object, since a default value would be written as null when there are no
  // parameters, and FromJson refuses that.
  nlohmann::json floats = nlohmann::json::object();
  for (const auto& [key, value] : mFloats) floats[key] = value;
  return {{"shader", mShaderName}, {"floats", floats}};
}

bool Material::HasProperty(std::string_view property) const { return mFloats.find(property) != mFloats.end(); }

// A stored 0 looks the same as a missing parameter; HasProperty tells them apart.
float Material::GetFloat(std::string_view property) const {
  auto it = mFloats.find(property);
  return it == mFloats.end() ? 0.0f : it->second;
}

void Material::SetFloat(std::string_view property, float value) {
  // Looking up by view first means a string is built just for a new name.
  auto it = mFloats.find(property);
  if (it == mFloats.end())
    mFloats.emplace(std::string(property), value);
  else
    it->second = value;
}

}  // namespace engine
