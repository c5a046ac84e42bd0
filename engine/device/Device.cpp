#include "engine/device/Device.h"

#include <cstdint>

#include "engine/base/Log.h"

namespace engine {

namespace {
constexpr int kMaxUtcOffsetMinutes = 14 * 60;

struct State {
  DeviceInfo info;
  std::string launchLink;
  Event<const std::string&> linkOpened;
};
State& state() {
  static State s;
  return s;
}

bool linkAcceptable(const std::string& url) {
  if (url.size() <= Device::kMaxLinkLength) return true;
  Log::warning("Link dropped: longer than " + std::to_string(Device::kMaxLinkLength) + " characters");
  return false;
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

const DeviceInfo& Device::info() { return state().info; }
void Device::setInfo(DeviceInfo info) { state().info = std::move(info); }

DeviceInfo Device::fromSettings(const Settings& settings) {
  DeviceInfo d;
  auto text = [&](const char* key, std::string& out) { out = settings.getString(key, out); };
  auto number = [&](const char* key, int& out) {
    long long v = settings.getInt(key, out);
    if (v < INT32_MIN || v > INT32_MAX) {
      Log::warning(std::string("Device settings: \"") + key + "\" is out of range; default kept");
      return;
    }
    out = static_cast<int>(v);
  };
  text("device.model", d.model);
  text("device.uniqueId", d.uniqueId);
  text("device.systemLanguage", d.systemLanguage);
  text("device.appVersion", d.appVersion);
  number("device.platform", d.platform);
  number("device.screenWidth", d.screenWidth);
  number("device.screenHeight", d.screenHeight);
  if (d.screenWidth <= 0 || d.screenHeight <= 0) {
    Log::warning("Device settings: screen size must be positive; 1920 x 1080 used");
    d.screenWidth = 1920;
    d.screenHeight = 1080;
  }
  number("device.utcOffsetMinutes", d.utcOffsetMinutes);
  if (d.utcOffsetMinutes < -kMaxUtcOffsetMinutes || d.utcOffsetMinutes > kMaxUtcOffsetMinutes) {
    Log::warning("Device settings: \"utcOffsetMinutes\" is no time zone; UTC used");
    d.utcOffsetMinutes = 0;
  }
  std::string hex = settings.getString("device.signingCertificate");
  std::string bytes;
  bool ok = hex.size() % 2 == 0;
  for (std::size_t i = 0; ok && i < hex.size(); i += 2) {
    int hi = hexValue(hex[i]), lo = hexValue(hex[i + 1]);
    ok = hi >= 0 && lo >= 0;
    if (ok) bytes.push_back(static_cast<char>(hi * 16 + lo));
  }
  if (ok)
    d.signingCertificate = std::move(bytes);
  else
    Log::warning("Device settings: \"signingCertificate\" is not hexadecimal; no certificate");
  return d;
}

const std::string& Device::launchLink() { return state().launchLink; }
void Device::setLaunchLink(std::string url) {
  state().launchLink = linkAcceptable(url) ? std::move(url) : std::string();
}
Event<const std::string&>& Device::linkOpened() { return state().linkOpened; }
void Device::openLink(const std::string& url) {
  if (url.empty() || !linkAcceptable(url)) return;
  state().linkOpened.invoke(url);
}

void Device::reset() {
  State& s = state();
  s.info = DeviceInfo{};
  s.launchLink.clear();
  s.linkOpened.clear();
}

}  // namespace engine
