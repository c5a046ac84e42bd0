/*
 * Draws a track's racing line as a row of tube meshes, built from a file that holds one JSON
 * string of Base64 points. CreateTrajectory starts a routine that loads the file; its text then
 * passes through LineOfFile, GetMotionData and PieceStarts, and BuildTrajectory makes one child
 * object per piece. Bad data at any of these steps is logged and leaves the track without a line.
 * The children are the only record of what was built, so DeleteTrajectory destroys every child of
 * this object, whatever it is.
 */
#include "race/ghosts/Trajectory.h"

#include <filesystem>

#include "core/config/ConfigContainer.h"
#include "core/config/LocalLevelsContainer.h"
#include "engine/base/Log.h"
#include "engine/codecs/Base64.h"
#include "engine/codecs/Binary.h"
#include "engine/codecs/Json.h"
#include "engine/render/Mesh.h"
#include "engine/render/Spline.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/storage/Files.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Unicode.h"
#include "race/ghosts/ShadowFrames.h"
#include "race/records/PlayerPath.h"
#include "race/run/TrackDataBus.h"

engine::Ptr<Trajectory> Trajectory::Instance;

namespace {
std::string lineFile() {
  const auto* levels = ConfigContainer::GetConfigFile<LocalLevelsContainer>();
  const std::string name = levels ? levels->GetTrajectory(TrackDataBus::Instance().Data.TrackID).name() : std::string();
  return PlayerPath::SAPath() + "/" + name + ".json";
}
}  // namespace

void Trajectory::awake() {
  Instance = this;
  const TrackLoaderCaller caller = TrackDataBus::Instance().Data.TrackLoaderCaller;
  // For other callers no line appears until something calls CreateTrajectory.
  if (caller == TrackLoaderCaller::Menu || caller == TrackLoaderCaller::Daily) CreateTrajectory();
}

void Trajectory::CreateTrajectory() {
  if (engine::KeyValueStore::global().getInt("setTraj", 1) != 1) return;
  // A load still under way is stopped first, or both would build their pieces. Pieces already
  // built stay; DeleteTrajectory removes those.
  _load.stop();
  _load = startRoutine(LoadTrajectory(this), "LoadTrajectory");
}

void Trajectory::DeleteTrajectory() {
  // Stopped before the pieces go, so a load still waiting cannot add new ones afterwards.
  _load.stop();
  for (engine::Transform* piece : transform().children())
    if (!piece->gameObject().destroyPending()) engine::GameObject::destroy(&piece->gameObject());
}

engine::Routine Trajectory::LoadTrajectory(Trajectory* self) {
  // Worked out before the wait, so a change of TrackID during it does not change which file is
  // read.
  const std::string address = lineFile();
  co_await engine::nextFrame();  // a file request completes on a later frame
  engine::FileResult file = engine::FileRequest::get(address);
  if (!file.ok) {
    std::string path = address.rfind("file://", 0) == 0 ? address.substr(7) : address;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) engine::Log::info("No trajectory found for this track");
    co_return;
  }
  engine::Log::info("Trajectory found and loaded");
  std::optional<std::string> line = LineOfFile(file.text(), address);
  if (line && !line->empty()) self->BuildTrajectory(*line);
}

// Blank text gives an empty string, which is no error; text that is not a JSON string gives
// nullopt after a log entry. The loader builds no line in either case.
std::optional<std::string> Trajectory::LineOfFile(std::string_view text, std::string_view what) {
  if (engine::ui::isNullOrWhiteSpace(text)) return std::string();
  std::optional<engine::Json> json = engine::parseJson(text, what);
  if (!json || !json->is_string()) {
    engine::Log::error("Trajectory: " + std::string(what) + " is not a JSON string; no racing line");
    return std::nullopt;
  }
  return json->get<std::string>();
}

std::optional<std::vector<engine::Vector3>> Trajectory::GetMotionData(std::string_view shadowData) {
  std::optional<engine::Bytes> bytes = engine::base64Decode(shadowData);
  if (!bytes) {
    engine::Log::error("Trajectory: the racing line is not Base64; no racing line");
    return std::nullopt;
  }
  // The loop reads three 16-bit numbers a point, so kPointBytes has to be six to match: 20 bytes
  // then hold 3 points and 2 spare bytes.
  const std::size_t count = bytes->size() / kPointBytes;  // a trailing partial point is ignored
  // Checked before the reserve, so an oversized file cannot claim memory for its points.
  if (count > kMaxPoints) {
    engine::Log::error("Trajectory: the racing line holds " + std::to_string(count) + " points, more than " +
                       std::to_string(kMaxPoints) + "; no racing line");
    return std::nullopt;
  }
  std::vector<engine::Vector3> points;
  points.reserve(count);
  engine::BinaryReader in(*bytes);
  for (std::size_t i = 0; i < count; ++i) {
    // Each read moves the reader on, so the three must stay in the order x, y, z.
    const float x = ShadowFrames::PositionFromStored(in.u16());
    const float y = ShadowFrames::PositionFromStored(in.u16());
    const float z = ShadowFrames::PositionFromStored(in.u16());
    points.push_back({x, y, z});
  }
  return points;
}

// Neighbouring pieces share two points, so they overlap by one segment. With 10 points and 5 per
// piece the starts are 0, 3 and 6: points 0 to 4, 3 to 7 and 6 to 9. Below 3 points per piece the
// step would be zero or negative and the loop might never end, hence the early return.
std::vector<int> Trajectory::PieceStarts(int points, int pointsPerSpline) {
  std::vector<int> starts;
  if (points <= 0 || pointsPerSpline < 3) return starts;
  for (int s = 0;; s += pointsPerSpline - 2) {
    starts.push_back(s);
    if (s + pointsPerSpline >= points) break;  // this piece holds the last point
  }
  return starts;
}

void Trajectory::BuildTrajectory(std::string_view tjyRun) {
  // PieceStarts would return an empty list for this setting without a word; the check here puts
  // the reason in the log.
  if (_pointsPerSpline < 3) {
    engine::Log::error("Trajectory: " + std::to_string(_pointsPerSpline) +
                       " points per piece; a piece needs at least 3 (two are shared); no racing line");
    return;
  }
  std::optional<std::vector<engine::Vector3>> points = GetMotionData(tjyRun);
  if (!points) return;
  const int n = static_cast<int>(points->size());
  for (int s : PieceStarts(n, _pointsPerSpline)) {
    engine::GameObject& piece = engine::GameObject::createChild(gameObject(), "Spline");
    piece.setLayer(kLayer);
    std::vector<engine::SplineKnot> knots;
    // The last piece may be shorter, so its end is capped at the number of points.
    for (int i = s; i < std::min(n, s + _pointsPerSpline); ++i) knots.emplace_back((*points)[static_cast<std::size_t>(i)]);
    piece.addComponent<engine::SplineComponent>().spline = engine::Spline(std::move(knots), false);
    auto& tube = piece.addComponent<engine::TubeGenerator>();
    tube.settings.radius = 0.5f;
    // Three sides are the fewest a tube can have, which keeps the triangle count of a long line
    // low.
    tube.settings.sides = 3;
    tube.settings.segmentsPerUnit = 1;
    tube.material = _mat;
    tube.castShadows = false;
    tube.meshName = "RuntimeSplineMesh";
    // Comes last, so the mesh is built from the settings above.
    tube.rebuild();
  }
}

int Trajectory::CheckTrianglesCount() const {
  int triangles = 0;
  for (engine::Transform* piece : transform().children())
    if (auto* tube = piece->gameObject().getComponent<engine::TubeGenerator>(); tube && tube->mesh())
      triangles += static_cast<int>(tube->mesh()->triangles().size() / 3);
  engine::Log::info("Trajectory: " + std::to_string(triangles) + " triangles");
  return triangles;
}
