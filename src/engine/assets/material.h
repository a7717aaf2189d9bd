// A material: a shader name and named float parameters. Copies are independent.
//
// As a file (".mat"): {"shader": "UI/Default", "floats": {"_Radius": 0.5}}.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/object.h"

namespace engine {

class Material final : public Object {
 public:
  explicit Material(std::string shaderName, std::string name = "");
  // A copy with the same shader, parameters and name.
  Material(const Material& source);
  Material& operator=(const Material&) = delete;
  const char* TypeName() const override { return "Material"; }

  // Null (with `error`) for JSON that is not a material.
  static std::unique_ptr<Material> FromJson(const nlohmann::json& json, std::string name = "",
                                            std::string* error = nullptr);
  nlohmann::json ToJson() const;

  const std::string& shaderName() const { return mShaderName; }
  void set_shaderName(std::string shader) { mShaderName = std::move(shader); }

  bool HasProperty(std::string_view property) const;
  // 0 for a parameter the material does not have.
  float GetFloat(std::string_view property) const;
  void SetFloat(std::string_view property, float value);
  const std::map<std::string, float, std::less<>>& floats() const { return mFloats; }

 private:
  std::string mShaderName;
  std::map<std::string, float, std::less<>> mFloats;
};

}  // namespace engine
