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
  // The name of a bound host class when it is registered, else empty (scripts use the
  // class tables themselves).
  static std::string GetType(const std::string& classname);
  static LangManager* GetLangManager();
  static LayerManager* GetLayerManager();
  static AssetManager* GetAssetManager();
  static NetworkManager* GetNetManager();
  static AudioManager* GetAudioManager();
  static GameManager* GetGameManager();
};

}  // namespace host
