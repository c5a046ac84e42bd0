#pragma once
// The configuration holder: one persistent component with the list of configuration assets, handed
// out by exact type. The assets are read from the JSON files that the manifest lists, in order:
//
//   assets/config/manifest.json: [ {"type": "CarsContainer", "file": "CarsContainer.json"}, ... ]
//
// Each type name is registered with the holder (RegisterType<T>("CarsContainer")) before the holder
// loads; an asset is a ConfigAsset with fields() (engine/codecs/Fields.h).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "core/config/ConfigAsset.h"
#include "engine/base/Log.h"
#include "engine/codecs/Fields.h"
#include "engine/scene/Component.h"

class ConfigContainer : public engine::Component {
 public:
  // The manifest, relative to the asset folder.
  static constexpr const char* kManifest = "config/manifest.json";

  // In list order; a fetch takes the first asset of the asked type.
  std::vector<std::shared_ptr<ConfigAsset>> _configFiles;

  // The live holder; nullptr until the first holder is created.
  static ConfigContainer* _instance;

  // The first asset whose run-time type is exactly T (a subclass does not match); its CallLogic runs
  // when it has one. Nothing, with the warning "Config file was not found", on a miss or without a
  // holder.
  template <class T>
  static T* GetConfigFile() {
    if (_instance) {
      for (const auto& asset : _instance->_configFiles) {
        if (!asset) continue;
        const ConfigAsset& held = *asset;
        if (typeid(held) != typeid(T)) continue;
        T* found = static_cast<T*>(asset.get());
        if (auto* logic = dynamic_cast<IConfigLogicAttacher*>(asset.get())) InvokeConfigLogicAttachment(*logic);
        return found;
      }
    }
    engine::Log::warning("Config file was not found");
    return nullptr;
  }

  // CallAwakeLogic of every listed asset that has logic, in list order.
  static void InvokeConficLogicOnStart();
  static void InvokeConfigLogicAttachment(IConfigLogicAttacher& attacher) { attacher.CallLogic(); }

  // --- reading the assets ----------------------------------------------------------------------
  using Factory = std::function<std::shared_ptr<ConfigAsset>(const engine::Json& data, std::string_view file)>;
  template <class T>
  static void RegisterType(std::string typeName) {
    RegisterFactory(std::move(typeName), [](const engine::Json& data, std::string_view file) -> std::shared_ptr<ConfigAsset> {
      auto asset = std::make_shared<T>();
      if (!engine::readJson(data, *asset, file)) return nullptr;
      return asset;
    });
  }
  static void RegisterFactory(std::string typeName, Factory factory);
  static bool IsTypeRegistered(std::string_view typeName);

  // Reads the manifest and every file it lists (names relative to the manifest's folder). An unknown
  // type, a missing or unreadable file is skipped with a warning; the others still load. Returns the
  // assets in manifest order.
  static std::vector<std::shared_ptr<ConfigAsset>> LoadAssets(std::string_view manifestName = kManifest);

  // The holder of the first scene loads the manifest when its list is empty (a test may fill it
  // first), persists across scene loads and runs the start hooks once; a later holder destroys itself.
  void awake() override;
  void start() override;
  void onDestroy() override;

 private:
  bool started_ = false;
};
