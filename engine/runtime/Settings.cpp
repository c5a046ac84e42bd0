#include "engine/runtime/Settings.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/base/Log.h"

namespace engine {

struct Settings::Impl {
  nlohmann::ordered_json root = nlohmann::ordered_json::object();
  const nlohmann::ordered_json* find(std::string_view key) const {
    const nlohmann::ordered_json* cur = &root;
    while (true) {
      size_t dot = key.find('.');
      std::string part(key.substr(0, dot));
      if (!cur->is_object()) return nullptr;
      auto it = cur->find(part);
      if (it == cur->end()) return nullptr;
      cur = &*it;
      if (dot == std::string_view::npos) return cur;
      key.remove_prefix(dot + 1);
    }
  }
};

Settings::Settings() : impl_(std::make_unique<Impl>()) {}
Settings::~Settings() = default;
Settings::Settings(const Settings& o) : impl_(std::make_unique<Impl>(*o.impl_)), path_(o.path_) {}
Settings& Settings::operator=(const Settings& o) {
  *impl_ = *o.impl_;
  path_ = o.path_;
  return *this;
}

bool Settings::loadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::error("Settings file not found: " + path);
    return false;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  path_ = path;
  return loadText(ss.str());
}

bool Settings::loadText(std::string_view json) {
  auto parsed = nlohmann::ordered_json::parse(json, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) {
    Log::error("Settings are not a JSON object" + (path_.empty() ? std::string() : ": " + path_));
    return false;
  }
  impl_->root = std::move(parsed);
  return true;
}

bool Settings::has(std::string_view key) const { return impl_->find(key) != nullptr; }

std::string Settings::getString(std::string_view key, std::string def) const {
  auto* v = impl_->find(key);
  if (!v) return def;
  if (v->is_string()) return v->get<std::string>();
  if (v->is_null()) return def;
  return v->dump();
}

long long Settings::getInt(std::string_view key, long long def) const {
  auto* v = impl_->find(key);
  if (v && v->is_number_unsigned()) {
    auto u = v->get<unsigned long long>();
    if (u <= static_cast<unsigned long long>(std::numeric_limits<long long>::max())) return static_cast<long long>(u);
  } else if (v && v->is_number_integer()) {
    return v->get<long long>();
  } else if (v && v->is_number_float()) {
    // Converting a double outside the range is undefined: such a value counts as a wrong type.
    double d = std::trunc(v->get<double>());
    if (d >= -9223372036854775808.0 && d < 9223372036854775808.0) return static_cast<long long>(d);
  }
  return def;
}

double Settings::getDouble(std::string_view key, double def) const {
  auto* v = impl_->find(key);
  return v && v->is_number() ? v->get<double>() : def;
}

bool Settings::getBool(std::string_view key, bool def) const {
  auto* v = impl_->find(key);
  if (v && v->is_boolean()) return v->get<bool>();
  if (v && v->is_number_integer()) return v->get<long long>() != 0;
  return def;
}

void Settings::set(std::string_view key, std::string_view value) {
  // Dots name nested objects, as in the getters.
  nlohmann::ordered_json* cur = &impl_->root;
  while (true) {
    size_t dot = key.find('.');
    std::string part(key.substr(0, dot));
    if (!cur->is_object()) *cur = nlohmann::ordered_json::object();
    cur = &(*cur)[part];
    if (dot == std::string_view::npos) break;
    key.remove_prefix(dot + 1);
  }
  *cur = std::string(value);
}

Settings& Settings::global() {
  static Settings s;
  return s;
}

}  // namespace engine
