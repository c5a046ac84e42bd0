/*
 * Builds levels from track descriptions and writes them to disk. Main parses each file and hands
 * it to Build, where Lay turns the steps into a list of placements and a route, MedalsText
 * supplies the records, the placements stand in the scene just long enough to be saved as level
 * text, and MapPicture draws the route; Write then stores the three outputs. Lay moves one pose
 * along the road, checks the finished road, and only then adds walls, grass and props, each
 * relying on what was added before. Build borrows the shared TrackDataBus data and puts it back.
 */
#include "editor/levels/TrackTool.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <set>

#include "editor/kit/LE_Object.h"
#include "editor/levels/ExampleGame_LoadSave.h"
#include "editor/levels/LE_SaveLoad.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/codecs/Base64.h"
#include "engine/codecs/Fields.h"
#include "engine/codecs/Json.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Files.h"
#include "race/records/MedalCalculator.h"
#include "race/records/SaveLoadSystem.h"
#include "race/records/TrackSaveRun.h"
#include "race/run/TrackDataBus.h"
#include "race/run/TrackPieces.h"

namespace TrackTool {

namespace {

using engine::Log;
using engine::Quaternion;
using engine::Vector3;
using Pose = TrackMeshes::Pose;

constexpr float kWallOffset = 5.7f;    // m from the centre line: on the road's edge
// A piece must have exactly this length to get the one long wall in wallsAlong.
constexpr float kWallLength = 20.0f;   // m, the long wall
constexpr float kBarrierLength = 4.0f; // m
constexpr float kGrassTile = 50.0f;    // m, the grass tile's side
constexpr float kPropClearance = 9.0f; // m from the centre line of any road
constexpr float kPropSpacing = 4.0f;   // m between props
constexpr float kCrossingApart = 30.0f;    // m along the road: closer samples are neighbours
// A metre more than two of the 6 m half widths that MapPicture draws.
constexpr float kCrossingGap = 13.0f;      // m: two roads nearer than this overlap
constexpr float kCrossingHeadroom = 4.0f;  // m: a road this far above another passes over it

// Lay keeps the shape pointer long after the probe object is destroyed, so the shape must not
// belong to the probe.
struct RoadGeometry {
  const TrackMeshes::RoadShape* shape = nullptr;
  Pose exit;
};

// A road piece's shape and exit, read off its template: its mesh and its "Exit" child.
std::optional<RoadGeometry> geometryOf(const std::string& path) {
  // Stays empty when the template, its road shape or its exit is absent; Lay reports all of these
  // as a piece that does not exist.
  std::optional<RoadGeometry> out;
  if (engine::Templates::has(path)) {
    engine::GameObject* probe = engine::Templates::instantiate(path);
    if (probe) {
      auto* filter = probe->getComponent<engine::MeshFilter>();
      engine::Transform* exit = probe->transform().find(TrackPieces::kExit);
      const TrackMeshes::RoadShape* shape = filter ? TrackMeshes::ShapeOf(filter->sharedMesh().get()) : nullptr;
      // The exit pose is copied by value here because the next line destroys the object it is read
      // from.
      if (shape && exit) out = RoadGeometry{shape, {exit->localPosition(), exit->localRotation()}};
      // Removed at once, so no probe is left standing in the scene when Build saves the level.
      engine::GameObject::destroyImmediate(probe);
    }
  }
  return out;
}

// Puts a pose given in the frame of another into the outer frame. With at in (0, 0, 20) and turned
// so that its z axis points along +x, a local exit of (0, 0, 20) lands in (20, 0, 20). Normalizing
// keeps rounding errors from growing over a long chain of pieces.
Pose then(const Pose& at, const Pose& local) {
  return {at.position + at.rotation * local.position, Quaternion::normalize(at.rotation * local.rotation)};
}

// One entry per piece laid, not per step, kept so that walls can wait until the road has passed
// its checks.
struct LaidPiece {
  const TrackMeshes::RoadShape* shape;
  Pose entry;
  TrackDescription::Walls walls;
};

void wallsAlong(const LaidPiece& p, std::vector<Placement>& out) {
  using W = TrackDescription::Walls;
  const TrackMeshes::RoadShape& shape = *p.shape;
  std::vector<float> sides;
  // Side -1 is left and 1 is right. A positive radius bends to the right, so for radius 30 the
  // outer side is -1, the left. On a straight, turn is 0 and outer or inner walls give nothing.
  const float turn = shape.radius > 0 ? 1.0f : (shape.radius < 0 ? -1.0f : 0.0f);
  switch (p.walls) {
    case W::None: break;
    case W::Both: sides = {-1, 1}; break;
    case W::Left: sides = {-1}; break;
    case W::Right: sides = {1}; break;
    case W::Outer: if (turn != 0) sides = {-turn}; break;
    case W::Inner: if (turn != 0) sides = {turn}; break;
  }
  const bool plain = shape.radius == 0 && shape.rise == 0 && shape.bankDeg == 0;
  for (float side : sides) {
    // One long wall fits only a flat straight of exactly its own length; it is placed by its
    // middle, 10 m in. Everything else gets barriers.
    if (plain && shape.length == kWallLength) {
      TrackMeshes::Frame f = TrackMeshes::FrameAt(shape, shape.length / 2);
      out.push_back({TrackPieces::kWall, p.entry.position + p.entry.rotation * (f.position + f.right * (side * kWallOffset)),
                     p.entry.rotation});
      continue;
    }
    // Barriers follow the edge: curves, slopes, banks and short straights.
    const float edge = shape.radius == 0 ? shape.length
                                         : shape.length * std::fabs(1 - side * kWallOffset / shape.radius);
    // The edge is longer than the centre line outside a curve and shorter inside. For 47.1 m at
    // radius 30, the outside edge is 47.1 * 1.19 = 56 m and takes 14 barriers, the inside 47.1 *
    // 0.81 = 38.2 m and takes 10. At least one is placed, however short the piece.
    const int n = std::max(1, static_cast<int>(std::lround(edge / kBarrierLength)));
    for (int k = 0; k < n; ++k) {
      // The middle of the k-th of n equal shares, measured on the centre line: 12 m with 3
      // barriers gives 2, 6 and 10 m.
      const float s = shape.length * (static_cast<float>(k) + 0.5f) / static_cast<float>(n);
      TrackMeshes::Frame f = TrackMeshes::FrameAt(shape, s);
      Vector3 at = p.entry.rotation * (f.position + f.right * (side * kWallOffset));
      // Using the frame's own up makes a barrier lean with a bank and tilt with a slope.
      Quaternion along = Quaternion::lookRotation(p.entry.rotation * f.forward, p.entry.rotation * f.up);
      out.push_back({TrackPieces::kBarrier, p.entry.position + at, along});
    }
  }
}

// Leaves height out: the crossing check compares heights by itself, and props stand on the ground
// whatever the road does.
float horizontalDistance(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// The map is drawn in whole pixels: integer steps between the road's points, so its bytes never depend
// on how the compiler rounds in between.
struct Pixel {
  int x = 0, y = 0;
};

void disc(engine::Texture2D& picture, Pixel at, int radius, engine::Color32 colour) {
  // The largest radius asked for is 10 (a road of 6 plus 4), half of MapPicture's margin, so discs
  // around the road's points stay within the picture.
  for (int dy = -radius; dy <= radius; ++dy)
    for (int dx = -radius; dx <= radius; ++dx)
      if (dx * dx + dy * dy <= radius * radius) picture.setPixel32(at.x + dx, at.y + dy, colour);
}

void stroke(engine::Texture2D& picture, const std::vector<Pixel>& line, bool closed, int radius, engine::Color32 colour) {
  const std::size_t n = line.size();
  for (std::size_t i = 0; i < n; ++i) {
    // Each stretch draws its first point but not its last, which the next stretch draws. An open
    // line has no next stretch at its end, so that point is drawn here.
    if (i + 1 == n && !closed) {
      disc(picture, line[i], radius, colour);
      break;
    }
    const Pixel a = line[i], b = line[(i + 1) % n];
    // One step per pixel of the longer axis leaves no gaps: from (0, 0) to (4, 2) the 4 steps have
    // y 0, 0, 1, 1. The minimum of 1 still draws a point when two neighbours fall on the same
    // pixel.
    const int steps = std::max({std::abs(b.x - a.x), std::abs(b.y - a.y), 1});
    for (int k = 0; k < steps; ++k)
      disc(picture, {a.x + (b.x - a.x) * k / steps, a.y + (b.y - a.y) * k / steps}, radius, colour);
  }
}

}  // namespace

engine::Bytes MapPicture(const TrackDescription& d, const Layout& layout) {
  constexpr int kMargin = 20;        // px of ground around the road
  constexpr float kRoadHalf = 6.0f;  // m: half the road's width
  const bool night = d.biome == BiomeType::Night;
  const engine::Color32 ground = night ? engine::Color32{26, 38, 46, 255} : engine::Color32{92, 146, 70, 255};
  const engine::Color32 edge{236, 236, 228, 255}, asphalt{62, 62, 70, 255};
  const engine::Color32 start{46, 204, 84, 255}, finish{222, 52, 52, 255};
  engine::Texture2D picture(kPictureSide, kPictureSide, d.name);
  picture.fill(ground.toColor());
  const auto& samples = layout.route.samples();
  // With no samples there are no bounds to measure, so the picture is bare ground.
  if (samples.empty()) return picture.encodeToPNG();
  float minX = samples[0].position.x, maxX = minX, minZ = samples[0].position.z, maxZ = minZ;
  for (const auto& s : samples) {
    minX = std::min(minX, s.position.x), maxX = std::max(maxX, s.position.x);
    minZ = std::min(minZ, s.position.z), maxZ = std::max(maxZ, s.position.z);
  }
  const float room = static_cast<float>(kPictureSide - 2 * kMargin);
  // One scale for both axes keeps the road's proportions. The wider span fills the room, and the 1
  // m minimum avoids dividing by zero when all points coincide.
  const float scale = room / std::max({maxX - minX, maxZ - minZ, 1.0f});
  // Centres the shorter axis: a road of 300 by 200 m fills the room one way and leaves a sixth of
  // it free on either side the other way.
  const float left = kMargin + (room - (maxX - minX) * scale) / 2, bottom = kMargin + (room - (maxZ - minZ) * scale) / 2;
  // Rows count from the bottom, so north is up.
  auto pixel = [&](Vector3 p) {
    return Pixel{static_cast<int>(std::lround(left + (p.x - minX) * scale)),
                 static_cast<int>(std::lround(bottom + (p.z - minZ) * scale))};
  };
  std::vector<Pixel> line;
  for (const auto& s : samples) line.push_back(pixel(s.position));
  // At 0.5 px per metre this is 3 px. The limits keep the road visible on a huge track and slim on
  // a tiny one.
  const int road = std::clamp(static_cast<int>(std::lround(kRoadHalf * scale)), 2, 6);
  // The whole light line goes down before the whole dark one, which leaves a 1 px rim along the
  // sides and none across the road where it crosses itself.
  stroke(picture, line, layout.route.closed(), road + 1, edge);
  stroke(picture, line, layout.route.closed(), road, asphalt);
  // The finish under the start, so a start beside it stays seen.
  for (const auto* kind : {TrackPieces::kFinish, TrackPieces::kStart})
    for (const Placement& p : layout.objects)
      if (p.path == kind) {
        disc(picture, pixel(p.position), road + 4, edge);
        // Compared as text through string_view, since kind is a bare pointer. The smaller disc
        // leaves a 2 px light ring.
        disc(picture, pixel(p.position), road + 2, std::string_view(kind) == TrackPieces::kStart ? start : finish);
      }
  return picture.encodeToPNG();
}

// Gathers the faults of all road steps before giving up, so a designer sees them together. The
// order of layout.objects matters to the caller: Build numbers the objects by it.
std::optional<Layout> Lay(const TrackDescription& d) {
  using Kind = TrackDescription::Step::Kind;
  Layout layout;
  bool ok = true;
  auto fail = [&](const std::string& what) {
    Log::error("Track " + d.name + ": " + what);
    ok = false;
  };
  // The road begins at the origin, which is also what the loop check measures against.
  Pose at{{0, 0, 0}, Quaternion::identity()};
  std::optional<Pose> start;
  std::vector<LaidPiece> laid;
  for (std::size_t i = 0; i < d.road.size(); ++i) {
    const TrackDescription::Step& step = d.road[i];
    const std::string where = "road[" + std::to_string(i) + "]: ";
    switch (step.kind) {
      case Kind::Road: {
        const std::string path = std::string(TrackPieces::kRoadFolder) + step.piece;
        auto geometry = geometryOf(path);
        if (!geometry) {
          fail(where + "there is no road piece \"" + step.piece + "\"");
          // Leaves the switch, not the loop: later steps are still checked, though the pose has
          // not moved and the layout will be thrown away.
          break;
        }
        for (int n = 0; n < step.count; ++n) {
          // The placement, the route and the wall entry all use the pose at the piece's entry, so
          // they must come before at moves on.
          layout.objects.push_back({path, at.position, at.rotation});
          layout.route.Append(*geometry->shape, at);
          laid.push_back({geometry->shape, at, step.walls});
          ++layout.roadPieces;
          // The one place where the pose moves. Run objects and props therefore stand at the end
          // of the piece before them, and do not shift the road.
          at = then(at, geometry->exit);
        }
        break;
      }
      case Kind::Start:
        if (start) fail(where + "a second start");
        // Kept only to know that a start was seen.
        start = at;
        layout.objects.push_back({TrackPieces::kStart, at.position, at.rotation});
        break;
      case Kind::Checkpoint:
        ++layout.checkpoints;
        layout.objects.push_back({TrackPieces::kCheckpoint, at.position, at.rotation});
        break;
      case Kind::Finish:
        ++layout.finishes;
        layout.objects.push_back({TrackPieces::kFinish, at.position, at.rotation});
        break;
      case Kind::Prop: {
        const std::string path = std::string(TrackPieces::kPropsFolder) + step.piece;
        if (!engine::Templates::has(path)) {
          fail(where + "there is no prop \"" + step.piece + "\"");
          break;
        }
        // The offset is turned into the road's frame and the yaw is added to its heading, so a
        // prop keeps its place beside the road when earlier pieces change.
        layout.objects.push_back({path, at.position + at.rotation * step.offset,
                                  Quaternion::normalize(at.rotation * Quaternion::euler(0, step.yaw, 0))});
        break;
      }
    }
  }
  // The checks below need the complete road; with pieces left out they would report faults that
  // are not there.
  if (!ok) return std::nullopt;
  if (!start) fail("the road has no start");
  if (d.type == TrackType::Race && layout.finishes == 0) fail("a race track without a finish");
  if (d.loop) {
    const float gap = Vector3::distance(at.position, Vector3{});
    const float turn = Quaternion::angle(at.rotation, Quaternion::identity());
    // The small tolerance takes in the rounding that adds up from piece to piece.
    if (gap > 0.05f || turn > 0.5f)
      fail("the loop ends " + std::to_string(gap) + " m and " + std::to_string(turn) + " degrees from its start");
    layout.route.SetClosed(true);
  }
  const auto& samples = layout.route.samples();
  // The grass lies at height 0, so a lower road would vanish under it. The 1 cm allows for
  // rounding, and only the first such spot is reported.
  for (const auto& s : samples)
    if (s.position.y < -0.01f) {
      fail("the road goes below the ground at " + std::to_string(static_cast<int>(s.distance)) + " m");
      break;
    }
  // Two stretches of road that meet anywhere but end to end would drive into each other.
  const float total = layout.route.length();
  // Compares each pair of samples once. The inner break leaves one loop and the ok test ends the
  // other, so a single crossing is reported; the scan is skipped altogether if a check above
  // failed.
  for (std::size_t i = 0; i < samples.size() && ok; ++i)
    for (std::size_t j = i + 1; j < samples.size(); ++j) {
      float apart = samples[j].distance - samples[i].distance;
      // On a loop the shorter way round counts: with 600 m in all, samples at 5 m and 595 m are 10
      // m apart, not 590, and so are neighbours across the seam.
      if (d.loop) apart = std::min(apart, total - apart);
      // All three must hold, so a bridge at least 4 m above the lower road passes.
      if (apart > kCrossingApart && horizontalDistance(samples[i].position, samples[j].position) < kCrossingGap &&
          std::fabs(samples[i].position.y - samples[j].position.y) < kCrossingHeadroom) {
        fail("the road at " + std::to_string(static_cast<int>(samples[j].distance)) + " m runs into the road at " +
             std::to_string(static_cast<int>(samples[i].distance)) + " m");
        break;
      }
    }
  if (!ok) return std::nullopt;

  // Before the props, because the scatter below keeps its distance from the walls as well.
  for (const LaidPiece& p : laid) wallsAlong(p, layout.objects);

  // Grass under and around the road, on a fixed grid so that tiles never overlap.
  std::set<std::pair<int, int>> cells;
  // Tiles are placed by their centres, so half a tile is added to reach each one that touches the
  // margin. With a margin of 40 m the reach is 65 m, and a sample at x = 0 takes cells -1 to 1,
  // grass from -75 to 75 m.
  const float reach = d.grassMargin + kGrassTile / 2;
  for (const auto& s : layout.route.samples()) {
    const int x0 = static_cast<int>(std::ceil((s.position.x - reach) / kGrassTile));
    const int x1 = static_cast<int>(std::floor((s.position.x + reach) / kGrassTile));
    const int z0 = static_cast<int>(std::ceil((s.position.z - reach) / kGrassTile));
    const int z1 = static_cast<int>(std::floor((s.position.z + reach) / kGrassTile));
    // Neighbouring samples find mostly the same cells; the set keeps each once and hands them back
    // sorted, so the placing order is the same in every run.
    for (int x = x0; x <= x1; ++x)
      for (int z = z0; z <= z1; ++z) cells.insert({x, z});
  }
  for (auto [x, z] : cells)
    layout.objects.push_back({TrackPieces::kGrass, {x * kGrassTile, 0, z * kGrassTile}, Quaternion::identity()});

  // Scattered props beside the road, never on it or on another prop, and only where there is grass.
  if (d.propsEvery > 0 && !d.propKinds.empty()) {
    // Seeded from the description, so the same description scatters the same way again.
    engine::Random random(d.seed);
    std::vector<Vector3> taken;
    // Run objects, walls and the designer's own props. Road pieces are left out because their
    // distance is measured against the route's samples instead, and grass because props stand on
    // it.
    for (const Placement& p : layout.objects)
      if (p.path != TrackPieces::kGrass && p.path.rfind(TrackPieces::kRoadFolder, 0) != 0) taken.push_back(p.position);
    // Begins half a spacing in: every 20 m on a 100 m road tries 10, 30, 50, 70 and 90 m.
    for (float along = d.propsEvery / 2; along < layout.route.length(); along += d.propsEvery) {
      TrackRoute::Sample s = layout.route.At(along);
      // All four draws are made before the spot is judged, so a spot that is refused does not
      // change the draws of those after it. Moving a draw or adding one would rearrange the
      // scenery of existing tracks.
      const float side = random.value() < 0.5f ? -1.0f : 1.0f;
      const float lateral = random.range(12.0f, 26.0f);
      // The index stays inside the list only as long as range leaves out its upper bound for whole
      // numbers.
      const std::string kind = d.propKinds[static_cast<std::size_t>(random.range(0, static_cast<int>(d.propKinds.size())))];
      const float yaw = random.range(0.0f, 360.0f);
      // The level direction to the right of the road: forward (0, 0, 1) gives (1, 0, 0). On a
      // slope the flat part of forward is shorter than 1, hence the normalizing.
      Vector3 across{s.forward.z, 0, -s.forward.x};
      across = across.normalized();
      Vector3 pos = s.position + across * (side * lateral);
      // Down to the grass, even beside a raised road.
      pos.y = 0;
      // On a straight the 12 m minimum already clears the prop's own stretch; this catches bends
      // and other stretches that come close.
      bool clear = std::none_of(samples.begin(), samples.end(),
                                [&](const TrackRoute::Sample& r) { return horizontalDistance(r.position, pos) < kPropClearance; });
      clear = clear && std::none_of(taken.begin(), taken.end(),
                                    [&](Vector3 t) { return horizontalDistance(t, pos) < kPropSpacing; });
      // Rounding finds the tile whose centre is nearest, the one the prop stands on: x = 60 gives
      // 1.2, so cell 1, which covers 25 to 75 m.
      const int cx = static_cast<int>(std::lround(pos.x / kGrassTile)), cz = static_cast<int>(std::lround(pos.z / kGrassTile));
      clear = clear && cells.count({cx, cz}) > 0;
      const std::string path = std::string(TrackPieces::kPropsFolder) + kind;
      // Looked up before the spot is judged, so a drawn kind with no template is reported even if
      // its spot is taken.
      if (!engine::Templates::has(path)) {
        fail("props: there is no prop \"" + kind + "\"");
        return std::nullopt;
      }
      if (!clear) continue;
      // Later props must keep clear of this one too.
      taken.push_back(pos);
      layout.objects.push_back({path, pos, Quaternion::euler(0, yaw, 0)});
    }
  }
  return layout;
}

std::string RunsFolder() { return engine::TextResources::root() + "/tracks/runs"; }

// Gives the medal runs as JSON, from the recorded runs if their file exists and otherwise from the
// description. A file that exists but does not read is an error, not a reason to fall back.
std::optional<std::string> MedalsText(const TrackDescription& d, const std::string& runsFolder) {
  const std::string file = runsFolder + "/" + d.name + ".json";
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) {
    // The medal runs hold records only until runs are recorded for them.
    std::array<TrackSaveRun, 3> medals = SaveLoadSystem::InitMedalsRequirments();
    for (std::size_t i = 0; i < 3; ++i) medals[i].Record = d.medals[i];
    engine::Json list = engine::Json::array();
    for (const TrackSaveRun& medal : medals) list.push_back(engine::toJson(medal));
    return engine::jsonDump(list);
  }
  auto text = engine::readTextFile(file);
  auto runs = text ? SaveLoadSystem::ReadMedalsText(*text, file) : std::nullopt;
  if (!runs) {
    Log::error("Track " + d.name + ": the recorded runs in " + file + " do not read");
    return std::nullopt;
  }
  for (std::size_t i = 0; i < 3; ++i) {
    const TrackSaveRun& run = (*runs)[i];
    // The roles count down as the medals get better: bronze at index 0 must have role 2, silver 1,
    // gold 0. A record of 0 is refused, and each run must beat the one before under the track
    // type's own rule.
    if (run.EntryRole != static_cast<EntryRole>(2 - static_cast<int>(i)) || run.Record == 0 ||
        (i > 0 && !MedalCalculator::IsNewRecord((*runs)[i - 1], run.Record, d.type))) {
      Log::error("Track " + d.name + ": the recorded runs in " + file +
                 " are not a bronze, a silver and a gold run, each better than the one before");
      return std::nullopt;
    }
  }
  // Written out again from the parsed runs instead of copying the file's text, so both ways out of
  // this function give the same form.
  engine::Json list = engine::Json::array();
  for (const TrackSaveRun& run : *runs) list.push_back(engine::toJson(run));
  return engine::jsonDump(list);
}

// The layout and medals come first because they can fail before the shared track data is touched.
std::optional<Result> Build(const TrackDescription& d, const std::string& runsFolder) {
  auto layout = Lay(d);
  if (!layout) return std::nullopt;
  auto medalsText = MedalsText(d, runsFolder);
  if (!medalsText) return std::nullopt;
  TrackData& run = TrackDataBus::Instance().Data;
  // A copy by value, while run is a reference to the shared data that is overwritten below.
  const TrackData saved = run;
  run.CustomData.BiomeType = d.biome;
  run.CustomData.TrackType = d.type;
  run.SafeCustomData.CarRating = d.letter;
  run.TrackName = d.name;

  // As the editor places them: named by resource path, numbered from 1 in placing order.
  std::vector<engine::GameObject*> placed;
  bool ok = true;
  for (std::size_t i = 0; i < layout->objects.size(); ++i) {
    const Placement& p = layout->objects[i];
    engine::GameObject* object = engine::Templates::instantiate(p.path, p.position, p.rotation);
    if (!object) {
      // The loop goes on, and whatever was placed is destroyed below together with the rest.
      ok = false;
      continue;
    }
    object->setName(p.path);
    // Follows the index in the layout, so the first object is 1 and the same layout gives the same
    // numbers.
    if (auto* le = object->getComponent<LE_Object>()) le->SetUID(static_cast<std::int32_t>(i) + 1);
    placed.push_back(object);
  }
  Result result;
  if (ok) {
    // Must happen while the objects still stand and the shared data describes this track.
    engine::Bytes data = LE_SaveLoad::SaveCurrentLevelDataToByteArray({}, true);
    engine::Bytes meta = LE_SaveLoad::SaveCurrentLevelMetaToByteArray(nullptr, {});
    // The mark is not in the base64 alphabet, so it parts the two halves without doubt.
    result.levelText = engine::base64Encode(data) + "#" + engine::base64Encode(meta);
  }
  // Clearing up comes before the failure return, so the objects are gone and the shared data is
  // restored either way.
  for (engine::GameObject* o : placed) engine::GameObject::destroyImmediate(o);
  run = saved;
  if (!ok) {
    Log::error("Track " + d.name + ": a piece could not be placed");
    return std::nullopt;
  }

  result.medalsText = std::move(*medalsText);
  // Drawn before the next line moves the layout away.
  result.picture = MapPicture(d, *layout);
  result.layout = std::move(*layout);
  return result;
}

// Writes level, medals and picture in that order and stops at the first failure; files already
// written stay.
bool Write(const TrackDescription& d, const Result& result, const std::string& folder) {
  // Takes apart the text that Build joined, so a level that does not read back is not written.
  auto data = ExampleGame_LoadSave::LoadFromStr(result.levelText);
  if (!data) return false;
  if (ExampleGame_LoadSave::SaveByFilePath(folder + "/" + d.name, data->first, data->second).empty()) return false;
  if (!engine::writeFileAtomic(folder + "/" + d.name + ".json", result.medalsText)) {
    Log::error("Track " + d.name + ": cannot write " + folder + "/" + d.name + ".json");
    return false;
  }
  // An empty picture means that encoding gave nothing, and counts as a failure.
  if (result.picture.empty() || !engine::writeFileAtomic(folder + "/" + d.name + ".png", result.picture)) {
    Log::error("Track " + d.name + ": cannot write " + folder + "/" + d.name + ".png");
    return false;
  }
  return true;
}

// Returns 0 when all files were written, 1 when some were not and 2 when none was named.
int Main(const std::vector<std::string>& args) {
  std::string out = engine::TextResources::root() + "/streaming";
  std::vector<std::string> files;
  for (std::size_t i = 0; i < args.size(); ++i) {
    // The arguments are read to the end before any track is built, so --out holds for files named
    // before it too, and the last one wins.
    if (args[i] == "--out" && i + 1 < args.size()) out = args[++i];
    else files.push_back(args[i]);
  }
  if (files.empty()) {
    Log::error("usage: tracktool [--out FOLDER] DESCRIPTION.json...");
    return 2;
  }
  int failed = 0;
  for (const std::string& file : files) {
    auto text = engine::readTextFile(file);
    auto d = text ? TrackDescription::Parse(*text, file) : std::nullopt;
    // Each stage runs only if the one before gave something, so a result implies that d is set,
    // which the next line relies on.
    auto result = d ? Build(*d) : std::nullopt;
    if (!result || !Write(*d, *result, out)) {
      Log::error("tracktool: " + file + " was not written");
      // Counted, and the remaining files are still built.
      ++failed;
      continue;
    }
    Log::info("tracktool: " + out + "/" + d->name + ".txt: " + std::to_string(result->layout.objects.size()) +
              " objects, " + std::to_string(result->layout.roadPieces) + " road pieces, " +
              std::to_string(result->layout.checkpoints) + " checkpoints, " +
              std::to_string(static_cast<int>(result->layout.route.length())) + " m of road");
  }
  return failed == 0 ? 0 : 1;
}

}  // namespace TrackTool
