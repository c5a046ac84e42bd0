#include "engine/input/InputPath.h"

#include <cctype>
#include <functional>

namespace engine {

bool wildcardMatch(std::string_view p, std::string_view t) {
  // Iterative glob with one backtrack point: linear enough for short control names.
  size_t pi = 0, ti = 0, star = std::string_view::npos, mark = 0;
  auto eq = [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
  };
  while (ti < t.size()) {
    if (pi < p.size() && p[pi] == '*') {
      star = pi++;
      mark = ti;
    } else if (pi < p.size() && eq(p[pi], t[ti])) {
      ++pi;
      ++ti;
    } else if (star != std::string_view::npos) {
      pi = star + 1;
      ti = ++mark;
    } else {
      return false;
    }
  }
  while (pi < p.size() && p[pi] == '*') ++pi;
  return pi == p.size();
}

InputPath InputPath::parse(std::string_view path) {
  InputPath out;
  if (path.empty()) return out;
  size_t slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  if (head.size() >= 2 && head.front() == '<' && head.back() == '>') {
    out.layout = std::string(head.substr(1, head.size() - 2));
    if (out.layout.empty()) return out;
  } else if (head != "*") {
    return out;
  }
  std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  while (!rest.empty()) {
    size_t s = rest.find('/');
    std::string_view part = rest.substr(0, s);
    rest = s == std::string_view::npos ? std::string_view{} : rest.substr(s + 1);
    if (part.empty()) return out;
    Part p;
    if (part.front() == '{') {
      if (part.size() < 3 || part.back() != '}') return out;
      p.text = std::string(part.substr(1, part.size() - 2));
      p.usage = true;
    } else {
      p.text = std::string(part);
    }
    out.parts.push_back(std::move(p));
  }
  out.valid = true;
  return out;
}

void InputPath::match(InputDevice& device, std::vector<InputControl*>& out) const {
  if (!valid) return;
  if (!layout.empty() && !device.isLayout(layout)) return;
  std::function<void(InputControl&, size_t)> walk = [&](InputControl& node, size_t i) {
    if (i == parts.size()) {
      if (&node != &device.root()) out.push_back(&node);
      return;
    }
    const Part& part = parts[i];
    if (part.usage) {
      std::function<void(InputControl&)> search = [&](InputControl& c) {
        for (auto& ch : c.children()) {
          if (ch->hasUsage(part.text)) walk(*ch, i + 1);
          search(*ch);
        }
      };
      search(node);
      return;
    }
    for (auto& ch : node.children())
      if (wildcardMatch(part.text, ch->name())) walk(*ch, i + 1);
  };
  walk(device.root(), 0);
}

}  // namespace engine
