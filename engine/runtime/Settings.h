#pragma once
// Settings set outside the code (config/game.json): a JSON object read once at start-up.
// Missing or wrong-typed keys give the caller's default.
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Settings {
 public:
  Settings();
  ~Settings();
  Settings(const Settings&);
  Settings& operator=(const Settings&);

  // False (with a log line) when the file is missing or not a JSON object; the settings stay empty.
  bool loadFile(const std::string& path);
  bool loadText(std::string_view json);

  bool has(std::string_view key) const;
  // Keys may name nested objects with dots: "device.model".
  std::string getString(std::string_view key, std::string def = {}) const;
  long long getInt(std::string_view key, long long def = 0) const;
  double getDouble(std::string_view key, double def = 0) const;
  bool getBool(std::string_view key, bool def = false) const;
  void set(std::string_view key, std::string_view value);
  const std::string& sourcePath() const { return path_; }

  // The process-wide settings the app loaded.
  static Settings& global();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::string path_;
};

}  // namespace engine
