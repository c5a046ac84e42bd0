#pragma once
// The platform registry: the platform object (SN) and the game-parameters object (GPS) through which
// the platform layer asks the game for what only the game knows.
#include <memory>
#include <string>
#include <string_view>

#include "core/platform/IPlatform.h"
#include "core/platform/SystemLanguage.h"
#include "engine/scene/Component.h"

namespace engine {
class GameObject;
}

class GPSClass {
 public:
  virtual ~GPSClass() = default;
  // The base logs "override with id" and answers 0.
  virtual int playerId();
  // The scene object of the component registered in SN; nullptr while none is.
  virtual engine::GameObject* gameObject();
  virtual void SetLocale(SystemLanguage language) {}
  // The login kind for a device language.
  virtual std::string bestPlatfrom(SystemLanguage language) { return "mob"; }
  std::string T(std::string_view key) { return std::string(key); }
};

class PlatformGlobals {
 public:
  // The registered platform object; nullptr until one registers and after it is destroyed.
  static IPlatform* SN;
  // A plain GPSClass at process start; the game installs its own before the first scene loads.
  static GPSClass& GPS();
  static void SetGPS(std::unique_ptr<GPSClass> gps);
  // Broadcast by method name to every active scene object (the framework broadcast's rule).
  static void SendMonoMessage(std::string_view method, const engine::MessageArgs& args = {});
};
