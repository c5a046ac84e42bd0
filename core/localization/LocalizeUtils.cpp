#include "core/localization/LocalizeUtils.h"

#include <map>

#include "core/localization/Localize.h"
#include "engine/base/Log.h"

std::vector<std::string_view> LocalizeUtils::Lines(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  std::vector<std::string_view> lines;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c != '\n' && c != '\r') continue;
    lines.push_back(text.substr(start, i - start));
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

bool LocalizeUtils::SplitIndexedKey(std::string_view key, std::string& name, int& index) {
  size_t open = key.find('[');
  if (open == std::string_view::npos) {
    name = std::string(key);
    index = 0;
    return false;
  }
  name = std::string(key.substr(0, open));
  // Every digit after the "[" counts, anything else is skipped; capped so a long run cannot wrap.
  long long v = 0;
  for (char c : key.substr(open + 1)) {
    if (c < '0' || c > '9') continue;
    v = v * 10 + (c - '0');
    if (v > kMaxListIndex) {
      index = -1;
      return true;
    }
  }
  index = static_cast<int>(v);
  return true;
}

namespace {

std::string unescapeBreaks(std::string_view v) {
  std::string out;
  out.reserve(v.size());
  for (size_t i = 0; i < v.size(); ++i) {
    if (v[i] == '\\' && i + 1 < v.size() && v[i + 1] == 'n') {
      out += '\n';
      ++i;
    } else {
      out += v[i];
    }
  }
  return out;
}

}  // namespace

void LocalizeUtils::load(std::span<const std::uint8_t> csv, bool add) {
  load(std::string_view(reinterpret_cast<const char*>(csv.data()), csv.size()), add);
}

void LocalizeUtils::load(std::string_view csv, bool add) {
  auto lines = Lines(csv);
  auto& dict = Localize::dict();
  size_t first = 0;
  if (!add) {
    first = 1;
    dict.clear();
  }
  std::map<std::string, std::vector<std::string>, std::less<>> working;
  for (size_t li = first; li < lines.size(); ++li) {
    std::string_view line = lines[li];
    size_t semi = line.find(';');
    if (semi == std::string_view::npos) continue;
    std::string_view key = line.substr(0, semi);
    std::string value = unescapeBreaks(line.substr(semi + 1));
    std::string name;
    int index = 0;
    bool indexed = SplitIndexedKey(key, name, index);
    if (indexed && index < 0) {
      engine::Log::warning("Locale key index above " + std::to_string(kMaxListIndex) + " skipped: " +
                           std::string(key));
      continue;
    }
    Localize::BuiltIn* b = Localize::FindBuiltIn(name);
    if (!b) {
      std::string stored = indexed ? name + "[" + std::to_string(index) + "]" : std::string(key);
      auto [it, inserted] = dict.try_emplace(stored, value);
      if (!inserted) {
        engine::Log::error("Duplicate locale " + stored);
        it->second = std::move(value);
      }
    } else if (!b->isList) {
      b->text = std::move(value);
    } else {
      auto it = working.find(name);
      if (it == working.end()) it = working.emplace(name, add ? b->list : std::vector<std::string>{}).first;
      auto& list = it->second;
      if (list.size() <= static_cast<size_t>(index)) list.resize(static_cast<size_t>(index) + 1);
      if (!value.empty()) list[static_cast<size_t>(index)] = std::move(value);
    }
  }
  for (auto& [name, list] : working) Localize::FindBuiltIn(name)->list = std::move(list);
}

void LocalizeUtils::LoadAdd(std::string_view csv) {
  auto& dict = Localize::dict();
  for (std::string_view line : Lines(csv)) {
    size_t semi = line.find(';');
    if (semi == std::string_view::npos) continue;
    dict[extractString(line.substr(0, semi))] = extractString(line.substr(semi + 1));
  }
}

std::string LocalizeUtils::extractString(std::string_view str) {
  if (str.empty() || str.front() != '"') return std::string(str);
  if (str.size() < 2) return {};  // a lone quote: nothing inside it
  std::string_view inner = str.substr(1, str.size() - 2);
  std::string out;
  out.reserve(inner.size());
  for (size_t i = 0; i < inner.size(); ++i) {
    out += inner[i];
    if (inner[i] == '"' && i + 1 < inner.size() && inner[i + 1] == '"') ++i;
  }
  return out;
}

namespace {

// Cells between the commas that stand outside quotes and not at the very first position.
std::vector<std::string_view> sheetCells(std::string_view line) {
  std::vector<std::string_view> cells;
  bool inside = false;
  size_t start = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') {
      inside = !inside;
    } else if (line[i] == ',' && !inside && i != 0) {
      cells.push_back(line.substr(start, i - start));
      start = i + 1;
    }
  }
  cells.push_back(line.substr(start));
  return cells;
}

}  // namespace

LocalizeStruct LocalizeUtils::ParseDataLocalize(std::string_view csvBytes) {
  LocalizeStruct out;
  auto lines = Lines(csvBytes);
  if (lines.empty()) return out;
  auto head = sheetCells(lines[0]);
  for (size_t j = 0; j + 1 < head.size(); ++j) {
    std::string name = extractString(head[j + 1]);
    out.LocalizeArray.push_back(std::string(head[0]) + ";" + name);
    out.LocalizeNamesArray.push_back(std::move(name));
  }
  for (size_t li = 1; li < lines.size(); ++li) {
    auto cells = sheetCells(lines[li]);
    for (size_t j = 0; j < out.LocalizeArray.size(); ++j) {
      // A short row gives empty texts for the columns it lacks.
      std::string_view cell = j + 1 < cells.size() ? cells[j + 1] : std::string_view{};
      out.LocalizeArray[j] += "\n" + std::string(cells[0]) + ";" + extractString(cell);
    }
  }
  return out;
}
