/*
 * Turns the JSON text of a track into a TrackDescription, or logs what is wrong and gives nothing.
 * Parse walks the top-level keys once, in whatever order they come, and checks each value as it
 * stores it; road steps go through roadText or roadObject into a Step. Faults go through one
 * Reader, whose ok flag is only ever cleared, so reading goes on after a fault and one run can
 * report several. Rules that join several keys wait until the walk is over, and the result leaves
 * Parse only if ok still holds.
 */
#include "editor/levels/TrackDescription.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/codecs/Json.h"

namespace {

using engine::Json;

// Holds the file name by reference, so the string must outlive the Reader; here it is Parse's own
// argument.
struct Reader {
  const std::string& file;
  bool ok = true;

  void fail(const std::string& where, const std::string& what) {
    engine::Log::error(file + ": " + where + ": " + what);
    ok = false;
  }
  // Leaves out as it was when the value is refused, so a field keeps its default.
  bool number(const Json& j, const std::string& where, float& out) {
    if (!j.is_number() || !std::isfinite(j.get<double>())) {
      fail(where, "is not a number");
      return false;
    }
    out = static_cast<float>(j.get<double>());
    return true;
  }
  bool text(const Json& j, const std::string& where, std::string& out) {
    if (!j.is_string()) {
      fail(where, "is not a text");
      return false;
    }
    out = j.get<std::string>();
    return true;
  }
  // A piece or prop name: letters and digits only, so it can only name a template of its folder.
  bool pieceName(const std::string& name, const std::string& where) {
    // The name is later joined to a folder path, so the empty name must go too: it would leave the
    // bare folder.
    bool good = !name.empty() && name.size() <= 64;
    // Plain ASCII ranges, so the locale has no say and the bytes of accented letters are refused.
    for (char c : name) good = good && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'));
    if (!good) fail(where, "\"" + name + "\" is not a piece name");
    return good;
  }
};

// Exact, lower-case words. An unknown word gives nothing instead of a default, so that the caller
// can report it.
std::optional<TrackDescription::Walls> wallsOf(const std::string& s) {
  using W = TrackDescription::Walls;
  if (s == "none") return W::None;
  if (s == "both") return W::Both;
  if (s == "left") return W::Left;
  if (s == "right") return W::Right;
  if (s == "outer") return W::Outer;
  if (s == "inner") return W::Inner;
  return std::nullopt;
}

// "Straight" or "Straight*3".
bool roadText(Reader& r, const std::string& s, const std::string& where, TrackDescription::Step& step) {
  using Kind = TrackDescription::Step::Kind;
  // The comma sets the kind and then yields true. These three words are taken before any piece
  // name, so the text form cannot lay a piece called "start", while "Start" is read as a piece.
  if (s == "start") return step.kind = Kind::Start, true;
  if (s == "checkpoint") return step.kind = Kind::Checkpoint, true;
  if (s == "finish") return step.kind = Kind::Finish, true;
  std::string name = s;
  auto star = s.find('*');
  if (star != std::string::npos) {
    name = s.substr(0, star);
    const std::string n = s.substr(star + 1);
    int count = 0;
    // "12" goes 1, 12; "3x" goes 3, -1, and the check below refuses it.
    for (char c : n) count = (c >= '0' && c <= '9' && count < 1000) ? count * 10 + (c - '0') : -1;
    // An empty n is the text "Straight*"; a count below 1 covers "Straight*0" as well as bad
    // characters.
    if (n.empty() || count < 1) {
      r.fail(where, "\"" + s + "\" does not end in a count of 1 or more");
      return false;
    }
    step.count = count;
  }
  // The step is filled in before the name is checked; Parse drops it when this returns false.
  step.piece = name;
  return r.pieceName(name, where);
}

// Stops at the first fault of its step, since Parse goes on with the next step anyway.
bool roadObject(Reader& r, const Json& j, const std::string& where, TrackDescription::Step& step) {
  using Kind = TrackDescription::Step::Kind;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    const std::string at = where + "." + key;
    if (key == "piece") {
      if (!r.text(*it, at, step.piece) || !r.pieceName(step.piece, at)) return false;
    } else if (key == "prop") {
      step.kind = Kind::Prop;
      if (!r.text(*it, at, step.piece) || !r.pieceName(step.piece, at)) return false;
    } else if (key == "count") {
      // Compared as long long before narrowing: 4294967297 cut to 32 bits first would pass as 1. A
      // fraction fails the integer test.
      if (!it->is_number_integer() || it->get<long long>() < 1 || it->get<long long>() > 1000) {
        r.fail(at, "is not a count of 1 to 1000");
        return false;
      }
      step.count = static_cast<int>(it->get<long long>());
    } else if (key == "walls") {
      std::string w;
      if (!r.text(*it, at, w)) return false;
      auto walls = wallsOf(w);
      if (!walls) {
        r.fail(at, "\"" + w + "\" is none of none, both, left, right, outer, inner");
        return false;
      }
      step.walls = *walls;
    } else if (key == "offset") {
      if (!it->is_array() || it->size() != 3) {
        r.fail(at, "is not a list of three numbers");
        return false;
      }
      for (int i = 0; i < 3; ++i)
        if (!r.number((*it)[static_cast<std::size_t>(i)], at, step.offset[i])) return false;
    } else if (key == "yaw") {
      if (!r.number(*it, at, step.yaw)) return false;
    } else {
      r.fail(at, "is not a key of a road step (piece, count, walls, prop, offset, yaw)");
      return false;
    }
  }
  // Reached by an empty object or one with, say, only "walls".
  if (step.piece.empty()) {
    r.fail(where, "names no piece or prop");
    return false;
  }
  // Checked after the loop because "count" may stand before "prop". Values equal to the defaults
  // pass, so a prop with "count": 1 is accepted.
  if (step.kind == Kind::Prop && (step.count != 1 || step.walls != TrackDescription::Walls::None)) {
    r.fail(where, "a prop takes no count or walls");
    return false;
  }
  return true;
}

}  // namespace

std::optional<TrackDescription> TrackDescription::Parse(std::string_view json, const std::string& file) {
  auto parsed = engine::parseJson(json, file);
  Reader r{file};
  // Without an object there are no keys to walk, so this fault ends the reading at once.
  if (!parsed || !parsed->is_object()) {
    r.fail("the description", "is not a JSON object");
    return std::nullopt;
  }
  TrackDescription d;
  bool haveRoad = false;
  for (auto it = parsed->begin(); it != parsed->end(); ++it) {
    const std::string& key = it.key();
    const Json& v = *it;
    std::string s;
    if (key == "name") {
      // Slashes and dots are refused because the name becomes a file name by adding an extension.
      // The second test runs only on a name that was read.
      if (r.text(v, key, d.name) && (d.name.empty() || d.name.find_first_of("/\\.") != std::string::npos))
        r.fail(key, "is not a level name (no folders or dots)");
    } else if (key == "biome") {
      if (r.text(v, key, s)) {
        if (s == "Day") d.biome = BiomeType::Day;
        else if (s == "Night") d.biome = BiomeType::Night;
        else r.fail(key, "\"" + s + "\" is neither Day nor Night");
      }
    } else if (key == "type") {
      if (r.text(v, key, s)) {
        if (s == "Race") d.type = TrackType::Race;
        else if (s == "Drift") d.type = TrackType::Drift;
        else r.fail(key, "\"" + s + "\" is neither Race nor Drift");
      }
    } else if (key == "class") {
      if (r.text(v, key, s)) {
        auto letter = ParseCarRatingLetter(s);
        // The letter parser's answer is not enough: "0" is refused, and so is any text longer than
        // one character except "ALL", even if the parser gives a letter for it.
        if (letter && s != "0" && (s.size() == 1 || s == "ALL")) d.letter = *letter;
        else r.fail(key, "\"" + s + "\" is not a class letter (C, B, A, S, X, ALL)");
      }
    } else if (key == "loop") {
      if (v.is_boolean()) d.loop = v.get<bool>();
      else r.fail(key, "is not true or false");
    } else if (key == "seed") {
      // The unsigned test refuses negative numbers and fractions; the limit is compared at full
      // width before the cast to 32 bits.
      if (v.is_number_unsigned() && v.get<unsigned long long>() <= 0xFFFFFFFFull) d.seed = static_cast<std::uint32_t>(v.get<unsigned long long>());
      else r.fail(key, "is not a whole number from 0 to 4294967295");
    } else if (key == "grassMargin") {
      // The value is stored before its range is checked, which does no harm because a fault
      // discards the whole description.
      if (r.number(v, key, d.grassMargin) && (d.grassMargin < 0 || d.grassMargin > 500)) r.fail(key, "is outside 0..500 m");
    } else if (key == "props") {
      if (!v.is_object()) {
        r.fail(key, "is not an object with every and kinds");
        // Goes to the next key, so faults further on are still reported.
        continue;
      }
      for (auto p = v.begin(); p != v.end(); ++p) {
        const std::string at = "props." + p.key();
        if (p.key() == "every") {
          // 0 switches scattering off and passes, 1.5 is refused, 2 passes. Lay steps along the
          // road by this distance, so it must not be tiny.
          if (r.number(*p, at, d.propsEvery) && (d.propsEvery < 0 || (d.propsEvery > 0 && d.propsEvery < 2)))
            r.fail(at, "is below 2 m");
        } else if (p.key() == "kinds") {
          if (!p->is_array()) {
            r.fail(at, "is not a list of prop names");
            continue;
          }
          for (std::size_t i = 0; i < p->size(); ++i) {
            std::string kind;
            const std::string where = at + "[" + std::to_string(i) + "]";
            // Repeated names are kept and weigh the draw, as Lay picks an index: with Tree, Tree,
            // Rock a tree comes up two times in three.
            if (r.text((*p)[i], where, kind) && r.pieceName(kind, where)) d.propKinds.push_back(kind);
          }
        } else {
          r.fail(at, "is not a key of props (every, kinds)");
        }
      }
    } else if (key == "medals") {
      if (!v.is_array() || v.size() != 3) {
        r.fail(key, "is not a list of three records (bronze, silver, gold)");
        continue;
      }
      // All three are read even if one fails. The order matters: MedalsText copies them by index.
      for (std::size_t i = 0; i < 3; ++i) r.number(v[i], key + "[" + std::to_string(i) + "]", d.medals[i]);
    } else if (key == "road") {
      // Set before the type check, so a road of the wrong type is not also reported as missing.
      haveRoad = true;
      if (!v.is_array()) {
        r.fail(key, "is not a list of steps");
        continue;
      }
      for (std::size_t i = 0; i < v.size(); ++i) {
        const std::string where = "road[" + std::to_string(i) + "]";
        // A fresh step each time, so no count or walls carry over from the step before.
        Step step;
        // A false result has already been reported, in the last branch by the comma expression
        // itself.
        bool good = v[i].is_string()   ? roadText(r, v[i].get<std::string>(), where, step)
                    : v[i].is_object() ? roadObject(r, v[i], where, step)
                                       : (r.fail(where, "is neither a text nor an object"), false);
        if (good) d.road.push_back(step);
      }
    } else {
      r.fail(key, "is not a key of a track description");
    }
  }
  // The keys come in any order, so what is missing is known only now.
  if (d.name.empty()) r.fail("name", "is missing");
  if (!haveRoad) r.fail("road", "is missing");
  if (d.propsEvery > 0 && d.propKinds.empty()) r.fail("props", "scatters props but names no kinds");
  if (!r.ok) return std::nullopt;
  return d;
}
