/*
 * Finds, adds and removes slot entries by working on the file's whole text. Parse, Find, Append
 * and Remove are pure text functions; the three file functions read the text, pass it through one
 * of them and write the result back whole. Nothing is cached, so each call sees what the file
 * holds at that moment.
 */
#include "editor/sharing/SlotsFile.h"

#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/storage/Files.h"
#include "race/records/LocalPaths.h"

namespace SlotsFile {

namespace {
std::string entryOf(int slot, std::string_view name) { return std::to_string(slot) + "=" + std::string(name); }
std::string readFileText() { return engine::readTextFile(Path()).value_or(std::string()); }
bool writeFileText(const std::string& text) {
  // The write is atomic, so a failure should leave the old entries and not half a list.
  if (engine::writeFileAtomic(Path(), text)) return true;
  engine::Log::error("SlotsFile: " + Path() + " was not written");
  return false;
}
}  // namespace

std::string Path() { return LocalPaths::PathToSlotsFile(); }

std::vector<std::pair<std::string, std::string>> Parse(std::string_view text) {
  std::vector<std::pair<std::string, std::string>> out;
  for (const std::string& piece : engine::text::split(text, ',', true)) {
    auto eq = piece.find('=');
    if (eq == std::string::npos)
      out.emplace_back(piece, std::string());
    else
      out.emplace_back(piece.substr(0, eq), piece.substr(eq + 1));
  }
  return out;
}

// A later match replaces an earlier one, but a bad slot does not: "1=Hill,x=Hill," still gives 1.
int Find(std::string_view text, std::string_view name) {
  int found = -1;
  for (const auto& [slot, entryName] : Parse(text)) {
    int n = 0;
    if (entryName == name && engine::text::tryParse(slot, n) && n >= 0) found = n;
  }
  return found;
}

std::optional<std::string> Append(std::string_view text, int slot, std::string_view name) {
  const std::string entry = entryOf(slot, name);
  for (const auto& [s, n] : Parse(text))
    if (s + "=" + n == entry) return std::nullopt;
  // A text whose last entry lost its "," (written elsewhere, cut short) must not swallow the new one.
  std::string out(text);
  if (!out.empty() && out.back() != ',') out += ",";
  return out + entry + ",";
}

std::optional<std::string> Remove(std::string_view text, int slot, std::string_view name) {
  const std::string entry = entryOf(slot, name);
  std::string out;
  bool removed = false;
  for (const std::string& piece : engine::text::split(text, ',', true)) {
    // Compares the text of the piece, so every exact copy of the entry goes, and other pieces stay
    // as they are, even those without "=".
    if (piece == entry) {
      removed = true;
      continue;
    }
    out += piece + ",";
  }
  if (!removed) return std::nullopt;
  return out;
}

int FindInFile(std::string_view name) { return Find(readFileText(), name); }

bool AppendToFile(int slot, std::string_view name) {
  auto text = Append(readFileText(), slot, name);
  // No text means no write. False therefore stands for an unchanged file as well as for a failed
  // write.
  return text && writeFileText(*text);
}

bool RemoveFromFile(int slot, std::string_view name) {
  auto text = Remove(readFileText(), slot, name);
  return text && writeFileText(*text);
}

}  // namespace SlotsFile
