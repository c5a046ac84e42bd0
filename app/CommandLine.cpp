/*
 * Turns the argument words into GameOptions in one pass, then checks the rules that join several
 * options, so their order on the line does not matter. Values go straight into the caller's
 * options as they are read, so after a failure the earlier ones have already been changed.
 */
#include "app/CommandLine.h"

#include <cstdlib>

#include "engine/window/Window.h"

namespace CommandLine {

namespace {
constexpr int kMaxSide = 8192;

// Digits only, so signs and spaces are refused. Nine digits at most keep the value to 999999999,
// which fits a 32-bit int and makes the later casts lossless.
bool number(const std::string& text, long& out) {
  if (text.empty() || text.size() > 9) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  out = std::strtol(text.c_str(), nullptr, 10);
  return true;
}

// Splits at the first x: "1920x1080x2" leaves "1080x2" for the height, which is not all digits.
// The width and height are written only once both pass.
bool size(const std::string& text, int& w, int& h) {
  const auto x = text.find('x');
  long a = 0, b = 0;
  if (x == std::string::npos || !number(text.substr(0, x), a) || !number(text.substr(x + 1), b)) return false;
  if (a < engine::WindowOptions::kMinWidth || b < engine::WindowOptions::kMinHeight || a > kMaxSide || b > kMaxSide) return false;
  w = static_cast<int>(a);
  h = static_cast<int>(b);
  return true;
}
}  // namespace

bool Parse(const std::vector<std::string>& args, GameOptions& o, std::string* error) {
  auto fail = [&](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  bool sized = false, autoplay = false, careerGiven = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Moves i onto the value, so the loop does not read that word again as an option.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--window") {
      o.headless = false;
    } else if (a == "--size") {
      if (!value(v) || !size(v, o.width, o.height)) return fail("bad --size (WxH, from 640x360 to 8192x8192)");
      sized = true;
    } else if (a == "--autoplay") {
      autoplay = true;
    } else if (a == "--screenshot") {
      if (!value(o.screenshot) || o.screenshot.empty()) return fail("--screenshot needs a file");
    } else if (a == "--config") {
      if (!value(o.config)) return fail("--config needs a file");
    } else if (a == "--data") {
      if (!value(o.data)) return fail("--data needs a folder");
    } else if (a == "--link") {
      if (!value(o.link)) return fail("--link needs an address");
    } else if (a == "--career") {
      // A career level (track id) to play after the tutorial; again for more, in that order.
      long id = 0;
      if (!value(v) || !number(v, id)) return fail("bad --career (a track id)");
      // The first --career drops the tracks already held and later ones append: {1} with 3 and
      // then 6 becomes {3, 6}.
      if (!careerGiven) o.careerTracks.clear();
      careerGiven = true;
      o.careerTracks.push_back(static_cast<int>(id));
    } else if (a == "--editor") {
      o.editor = true;
    } else if (a == "--find-code") {
      if (!value(o.findCode) || o.findCode.empty()) return fail("--find-code needs a share code");
    } else if (a == "--likes") {
      if (!value(o.likesOf) || o.likesOf.empty()) return fail("--likes needs an own track's name");
    } else if (a == "--frames") {
      long n = 0;
      if (!value(v) || !number(v, n)) return fail("bad --frames");
      o.frames = n;
    } else {
      return fail("unknown argument " + a);
    }
  }
  // Checked after the loop because --window may stand after --size.
  if (o.headless && (sized || autoplay || !o.screenshot.empty())) return fail("--size, --autoplay and --screenshot need --window");
  // Also catches --frames 0, which names no frame to write.
  if (!o.screenshot.empty() && o.frames < 1) return fail("--screenshot needs --frames N (the frame written)");
  // Assigned even without the flag, so a true already in the options does not survive.
  o.autoplay = autoplay;
  // Only a window without a screenshot runs on the real clock.
  o.realClock = !o.headless && o.screenshot.empty();
  return true;
}

}  // namespace CommandLine
