#include "core/config/ConfigContainer.h"

#include <map>

#include "core/config/ConfigCheck.h"
#include "core/config/ConfigTypes.h"

#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Files.h"

ConfigContainer* ConfigContainer::_instance = nullptr;

namespace {
std::map<std::string, ConfigContainer::Factory, std::less<>>& factories() {
  static std::map<std::string, ConfigContainer::Factory, std::less<>> f;
  return f;
}
}  // namespace

void ConfigContainer::RegisterFactory(std::string typeName, Factory factory) {
  factories()[std::move(typeName)] = std::move(factory);
}

bool ConfigContainer::IsTypeRegistered(std::string_view typeName) { return factories().count(typeName) != 0; }

std::vector<std::shared_ptr<ConfigAsset>> ConfigContainer::LoadAssets(std::string_view manifestName) {
  std::vector<std::shared_ptr<ConfigAsset>> out;
  auto manifestText = engine::TextResources::load(manifestName);
  if (!manifestText) {
    engine::Log::warning("config: no manifest " + std::string(manifestName));
    return out;
  }
  auto manifest = engine::parseJson(*manifestText, manifestName);
  if (!manifest || !manifest->is_array()) {
    engine::Log::warning("config: manifest " + std::string(manifestName) + " is not a list");
    return out;
  }
  std::string folder(manifestName.substr(0, manifestName.find_last_of('/') + 1));
  for (const auto& entry : *manifest) {
    // value() would throw on a key of another kind; such an entry is skipped like an unknown one.
    auto textOf = [&entry](const char* key) {
      auto it = entry.is_object() ? entry.find(key) : entry.end();
      return it != entry.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    std::string type = textOf("type");
    std::string file = textOf("file");
    auto factory = factories().find(type);
    if (factory == factories().end()) {
      engine::Log::warning("config: unknown asset type \"" + type + "\" in " + std::string(manifestName));
      continue;
    }
    auto text = engine::isSafeRelativePath(file) ? engine::TextResources::load(folder + file) : std::nullopt;
    if (!text) {
      engine::Log::warning("config: asset file \"" + file + "\" was not found");
      continue;
    }
    auto data = engine::parseJson(*text, file);
    std::shared_ptr<ConfigAsset> asset = data ? factory->second(*data, file) : nullptr;
    if (!asset) {
      engine::Log::warning("config: asset file \"" + file + "\" could not be read");
      continue;
    }
    out.push_back(std::move(asset));
  }
  return out;
}

void ConfigContainer::InvokeConficLogicOnStart() {
  if (!_instance) return;
  for (const auto& asset : _instance->_configFiles) {
    if (auto* logic = dynamic_cast<IConfigLogicAttacher*>(asset.get())) logic->CallAwakeLogic();
  }
}

void ConfigContainer::awake() {
  if (_instance && _instance->alive()) {
    engine::GameObject::destroy(gameObject());  // the first holder stays in use
    return;
  }
  _instance = this;
  engine::Engine::current().scenes().dontDestroyOnLoad(gameObject());
  if (_configFiles.empty()) {
    RegisterConfigAssetTypes();
    _configFiles = LoadAssets();
    ConfigCheck::Run(ConfigSet::Of(_configFiles));  // designer data that breaks a rule is reported here
  }
}

void ConfigContainer::start() {
  if (_instance != this || started_) return;
  started_ = true;
  InvokeConficLogicOnStart();
}

void ConfigContainer::onDestroy() {
  if (_instance == this) _instance = nullptr;
}
