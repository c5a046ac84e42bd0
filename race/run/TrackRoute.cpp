/*
 * Turns road pieces into one list of samples and answers where a point or a distance lies on it.
 * FromScene collects the pieces, picks the one nearest the start and follows exits to entries,
 * handing each to Append, which adds its samples in world space. Nearest and At only read that
 * list, relying on distances that never decrease along it.
 */
#include "race/run/TrackRoute.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "race/run/TrackPieces.h"

using engine::Vector3;

void TrackRoute::Append(const TrackMeshes::RoadShape& shape, const TrackMeshes::Pose& entry) {
  // Rounding up keeps samples at most kStep apart along the shape and puts the last one exactly on
  // the exit: 47.1 m gives 24 steps of about 1.96 m.
  const int steps = std::max(1, static_cast<int>(std::ceil(shape.length / kStep)));
  const float curvature = shape.radius == 0 ? 0.0f : 1.0f / shape.radius;
  // The first sample of a piece is the last of the one before.
  for (int i = samples_.empty() ? 0 : 1; i <= steps; ++i) {
    const float s = shape.length * static_cast<float>(i) / static_cast<float>(steps);
    TrackMeshes::Frame f = TrackMeshes::FrameAt(shape, s);
    Sample out;
    out.position = entry.position + entry.rotation * f.position;
    out.forward = entry.rotation * f.forward;
    out.right = entry.rotation * f.right;
    out.up = entry.rotation * f.up;
    out.curvature = curvature;
    // Distance is the sum of straight lines between samples, so on a curve it falls slightly short
    // of the shape's length.
    out.distance = samples_.empty() ? 0.0f : samples_.back().distance + Vector3::distance(samples_.back().position, out.position);
    samples_.push_back(out);
  }
  ++pieces_;
}

namespace {

// Only the exit's position is kept, as pieces are joined by position and not by heading.
struct ScenePiece {
  const TrackMeshes::RoadShape* shape;
  TrackMeshes::Pose entry;
  Vector3 exit;
  bool used = false;
};

}  // namespace

std::optional<TrackRoute> TrackRoute::FromScene(Vector3 start) {
  std::vector<ScenePiece> pieces;
  for (auto* filter : engine::findObjectsOfType<engine::MeshFilter>()) {
    engine::Transform& t = filter->transform();
    engine::Transform* exit = t.find(TrackPieces::kExit);
    const TrackMeshes::RoadShape* shape = TrackMeshes::ShapeOf(filter->sharedMesh().get());
    if (!exit || !shape) continue;
    pieces.push_back({shape, {t.position(), t.rotation()}, exit->position()});
  }
  constexpr float kStartRadius = 30.0f, kJoin = 0.05f;
  int first = -1;
  // Starting from the radius rather than from infinity rejects pieces too far away in the same
  // comparison.
  float best = kStartRadius;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    float d = Vector3::distance(pieces[i].entry.position, start);
    if (d < best) best = d, first = static_cast<int>(i);
  }
  if (first < 0) return std::nullopt;
  TrackRoute route;
  int at = first;
  while (at >= 0) {
    ScenePiece& p = pieces[static_cast<std::size_t>(at)];
    p.used = true;
    route.Append(*p.shape, p.entry);
    int next = -1;
    // Takes the first match in scene order. Used pieces are skipped, so the walk ends after at
    // most one visit to each; the first piece stays eligible because reaching it again is what
    // closes the loop.
    for (std::size_t i = 0; i < pieces.size(); ++i)
      if (Vector3::distance(pieces[i].entry.position, p.exit) < kJoin &&
          (!pieces[i].used || static_cast<int>(i) == first)) {
        next = static_cast<int>(i);
        break;
      }
    if (next == first) {
      route.SetClosed(true);
      break;
    }
    at = next;
  }
  return route;
}

int TrackRoute::Nearest(Vector3 p, int hint, int window) const {
  const int n = static_cast<int>(samples_.size());
  if (n == 0) return -1;
  auto sqr = [&](int i) { return (samples_[static_cast<std::size_t>(i)].position - p).sqrMagnitude(); };
  int best = 0;
  if (hint < 0) {
    for (int i = 1; i < n; ++i)
      if (sqr(i) < sqr(best)) best = i;
    return best;
  }
  // Searching only around the hint keeps the result on the current stretch where another part of
  // the road passes close by.
  best = std::clamp(hint, 0, n - 1);
  for (int k = -4; k <= window; ++k) {
    int i = hint + k;
    // The second modulo handles negative indices: with 100 samples, -3 becomes 97.
    if (closed_) i = ((i % n) + n) % n;
    else if (i < 0 || i >= n) continue;
    if (sqr(i) < sqr(best)) best = i;
  }
  return best;
}

TrackRoute::Sample TrackRoute::At(float distance) const {
  if (samples_.empty()) return {};
  const float total = length();
  // Using floor also wraps negative distances: -10 on a 377 m loop becomes 367.
  if (closed_ && total > 0) distance = distance - std::floor(distance / total) * total;
  distance = std::clamp(distance, 0.0f, total);
  auto it = std::lower_bound(samples_.begin(), samples_.end(), distance,
                             [](const Sample& s, float d) { return s.distance < d; });
  if (it == samples_.begin()) return *it;
  if (it == samples_.end()) return samples_.back();
  const Sample& b = *it;
  const Sample& a = *(it - 1);
  const float span = b.distance - a.distance;
  // Between samples at 2 m and 4 m, a distance of 2.5 gives t = 0.25. Coincident samples would
  // divide by zero, so they give 0.
  const float t = span > 0 ? (distance - a.distance) / span : 0.0f;
  // Curvature is taken from the sample ahead and not blended.
  Sample out = b;
  out.position = Vector3::lerpUnclamped(a.position, b.position, t);
  out.forward = Vector3::lerpUnclamped(a.forward, b.forward, t).normalized();
  out.right = Vector3::lerpUnclamped(a.right, b.right, t).normalized();
  out.up = Vector3::lerpUnclamped(a.up, b.up, t).normalized();
  out.distance = distance;
  return out;
}
