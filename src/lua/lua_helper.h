// Gives scripts the managers.
#pragma once

#include <string>

namespace host {

class LangManager;
class LayerManager;
class AssetManager;
class NetworkManager;
class AudioManager;
class GameManager;

class LuaHelper {
 public:
  // The simple name of the host class ("host.Util" and "Util" give "Util") when the Lua
  // host's state has it bound, else empty. Scripts get the class table itself.
  static std::string GetType(const std::string& classname);
  static LangManager* GetLangManager();
  static LayerManager* GetLayerManager();
  static AssetManager* GetAssetManager();
  static NetworkManager* GetNetManager();
  static AudioManager* GetAudioManager();
  static GameManager* GetGameManager();
};

}  // namespace host
