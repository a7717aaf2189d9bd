// The sorting layers renderers draw in, back to front. "Default" is layer 0 and always
// present; a name not seen before is added after the others on first use, so scenes can
// name the layers they draw in without a project table.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SortingLayer {
 public:
  static constexpr int kDefaultId = 0;

  // The id of a layer by name, adding the layer when it is new. An empty name is "Default".
  static int IdOf(std::string_view name);
  // The id of an existing layer, or -1.
  static int NameToID(std::string_view name);
  // The name of a layer id; "" for an id that names no layer.
  static std::string IDToName(int id);
  // Drawing position of the layer (0 is drawn first); -1 for an unknown id.
  static int GetLayerValueFromID(int id);
  static std::vector<std::string> layers();
};

}  // namespace engine
