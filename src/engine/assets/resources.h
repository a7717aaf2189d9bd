// Built-in resources: the templates the player ships, read by name from one folder
// ("UI/Toast" is <folder>/UI/Toast.prefab). A template read once is kept and handed out
// again while it lives.
#pragma once

#include <string>
#include <string_view>

namespace engine {

class Template;

class Resources {
 public:
  static void SetFolder(std::string path);
  static const std::string& folder();

  // Null (logged) for a missing or malformed template and for a name that could leave the
  // folder. A name may carry the ".prefab" extension or not.
  static Template* LoadTemplate(std::string_view name);
  // Forgets the kept templates and destroys them.
  static void UnloadAll();
};

}  // namespace engine
