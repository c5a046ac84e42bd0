#pragma once
// Facts about the device and the app, set from settings (a phone would ask the system), and the
// links that open the app.
#include <string>
#include <string_view>

#include "engine/base/Event.h"
#include "engine/runtime/Settings.h"

namespace engine {

struct DeviceInfo {
  std::string model = "DesktopPC";
  std::string uniqueId;
  std::string systemLanguage = "English";  // the system's language name, e.g. "Russian"
  std::string appVersion = "1.0.0";
  int platform = 0;  // runtime platform number
  int screenWidth = 1920, screenHeight = 1080;  // pixels
  std::string signingCertificate;  // raw bytes of the app's first signing certificate; empty: none
  int utcOffsetMinutes = 0;  // the time zone: local time = UTC + this (-14 h .. +14 h)
};

class Device {
 public:
  static const DeviceInfo& info();
  static void setInfo(DeviceInfo info);

  // Reads the "device" block of the settings (config/game.json). Missing fields keep their defaults;
  // a bad screen size or certificate is logged and replaced by the default. "signingCertificate" is
  // hexadecimal text of the bytes.
  static DeviceInfo fromSettings(const Settings& settings);

  // The link that launched the app; empty when it was started otherwise.
  static const std::string& launchLink();
  static void setLaunchLink(std::string url);
  // A link that arrives while the app runs (raised on the main thread).
  static Event<const std::string&>& linkOpened();
  static void openLink(const std::string& url);

  // Links longer than this are dropped with a warning.
  static constexpr std::size_t kMaxLinkLength = 8192;

  static void reset();  // defaults, no launch link, no subscribers (for tests)
};

}  // namespace engine
