#include "engine/codecs/GhostWire.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/codecs/Base64.h"
#include "engine/codecs/Compression.h"

namespace engine {

namespace {
std::nullopt_t refuse(const std::string& why) {
  Log::warning("Ghost data: " + why);
  return std::nullopt;
}

// Digits only: the recorder writes plain decimal frame numbers.
std::optional<int> frameNumber(std::string_view text) {
  if (text.empty() || text.size() > 6) return std::nullopt;
  int v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  if (v > GhostWire::kMaxFrame) return std::nullopt;
  return v;
}
}  // namespace

std::string GhostWire::zip(std::string_view ghostText) {
  auto cut = ghostText.find('_');
  std::string out = base64Encode(Compression::gzip(ghostText.substr(0, cut)));
  if (cut != std::string_view::npos) out.append(ghostText.substr(cut));
  return out;
}

std::optional<std::string> GhostWire::unzip(std::string_view wire) {
  auto pieces = text::split(wire, '_');
  if (pieces.size() > 2) return refuse("more than one \"_\" in a wire form");
  auto packed = base64Decode(pieces[0]);
  if (!packed) return refuse("the wire form is not Base64");
  auto inner = Compression::gunzip(*packed, kMaxText);
  if (!inner) return refuse("the wire form is not GZip of at most " + std::to_string(kMaxText) + " bytes");
  std::string ghost = toText(*inner);
  if (!ghostBytes(ghost)) return std::nullopt;
  if (pieces.size() == 2) {
    if (!parseNitroList(pieces[1])) return std::nullopt;
    ghost += "_";
    ghost += pieces[1];
  }
  return ghost;
}

std::optional<Bytes> GhostWire::ghostBytes(std::string_view base64Part) {
  if (base64Part.size() > kMaxText) return refuse("ghost text longer than " + std::to_string(kMaxText));
  auto bytes = base64Decode(base64Part);
  if (!bytes) return refuse("ghost text is not Base64");
  if (bytes->size() > kMaxBytes) return refuse("ghost longer than " + std::to_string(kMaxBytes) + " bytes");
  return bytes;
}

std::optional<GhostWire::NitroUses> GhostWire::parseNitroList(std::string_view list) {
  NitroUses uses;
  for (const std::string& piece : text::split(list, ';', true)) {
    auto comma = piece.find(',');
    if (comma == std::string::npos) return refuse("nitro use without \",\": \"" + piece + "\"");
    auto start = frameNumber(std::string_view(piece).substr(0, comma));
    auto end = frameNumber(std::string_view(piece).substr(comma + 1));
    if (!start || !end) return refuse("nitro use that is no pair of frame numbers: \"" + piece + "\"");
    uses.emplace_back(*start, *end);
  }
  return uses;
}

std::string GhostWire::nitroListText(const NitroUses& uses) {
  std::string out;
  for (const auto& [start, end] : uses) {
    if (!out.empty()) out += ';';
    out += std::to_string(start) + "," + std::to_string(end);
  }
  return out;
}

std::optional<GhostWire::Summary> GhostWire::inspect(std::string_view wire) {
  auto ghost = unzip(wire);
  if (!ghost) return std::nullopt;
  auto cut = ghost->find('_');
  auto bytes = ghostBytes(std::string_view(*ghost).substr(0, cut));
  if (!bytes) return std::nullopt;
  if (bytes->size() < kHeaderBytes) return refuse("ghost without its header");
  Summary s;
  s.version = (*bytes)[0];
  s.rate = (*bytes)[1];
  s.frames = static_cast<int>((bytes->size() - kHeaderBytes) / kFrameBytes);
  if (cut != std::string::npos) s.nitro = *parseNitroList(std::string_view(*ghost).substr(cut + 1));
  return s;
}

bool GhostWire::framesFitTime(const Summary& ghost, double seconds) {
  if (!(seconds > 0) || ghost.rate <= 0) return false;
  // A full buffer stops recording: a longer race keeps its first kMaxFrame - 1 frames.
  double needed = std::min(std::floor(seconds * ghost.rate) - 2, static_cast<double>(kMaxFrame - 1));
  return ghost.frames >= needed;
}

}  // namespace engine
