#include "engine/base/Math.h"

#include <cctype>
#include <climits>
#include <cstring>

namespace engine {

namespace math {

float smoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * deltaTime;
  float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float originalTarget = target;
  float maxChange = maxSpeed * smoothTime;
  change = clamp(change, -maxChange, maxChange);
  target = current - change;
  float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * e;
  float output = target + (change + temp) * e;
  // Never overshoot the target.
  if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
    output = originalTarget;
    velocity = deltaTime > 0.0f ? (output - originalTarget) / deltaTime : 0.0f;
  }
  return output;
}

double roundHalfEven(double v) {
  if (!std::isfinite(v)) return v;
  return std::nearbyint(v);  // the default floating-point rounding mode is to nearest, ties to even
}

double roundHalfEven(double v, int decimals) {
  if (decimals <= 0) return roundHalfEven(v);
  double p = std::pow(10.0, decimals);
  double scaled = v * p;
  if (!std::isfinite(scaled)) return v;
  return std::nearbyint(scaled) / p;
}

int roundToInt(float v) {
  double r = roundHalfEven(static_cast<double>(v));
  if (std::isnan(r)) return 0;
  if (r >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (r <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(r);
}

}  // namespace math

float Vector2::angle(Vector2 from, Vector2 to) {
  float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
  if (denom < 1e-15f) return 0.0f;
  return std::acos(math::clamp(dot(from, to) / denom, -1.0f, 1.0f)) * math::kRad2Deg;
}

float Vector2::signedAngle(Vector2 from, Vector2 to) {
  float a = angle(from, to);
  return (from.x * to.y - from.y * to.x) >= 0.0f ? a : -a;
}

Vector3 Vector3::moveTowards(Vector3 current, Vector3 target, float maxDelta) {
  Vector3 d = target - current;
  float dist = d.magnitude();
  if (dist <= maxDelta || dist == 0.0f) return target;
  return current + d / dist * maxDelta;
}

Vector3 Vector3::clampMagnitude(Vector3 v, float maxLength) {
  float sq = v.sqrMagnitude();
  if (sq > maxLength * maxLength) return v / std::sqrt(sq) * maxLength;
  return v;
}

Vector3 Vector3::project(Vector3 v, Vector3 onNormal) {
  float sq = dot(onNormal, onNormal);
  if (sq < math::kEpsilon) return zero();
  return onNormal * (dot(v, onNormal) / sq);
}

Vector3 Vector3::projectOnPlane(Vector3 v, Vector3 planeNormal) {
  float sq = dot(planeNormal, planeNormal);
  if (sq < math::kEpsilon) return v;
  return v - planeNormal * (dot(v, planeNormal) / sq);
}

float Vector3::angle(Vector3 from, Vector3 to) {
  float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
  if (denom < 1e-15f) return 0.0f;
  return std::acos(math::clamp(dot(from, to) / denom, -1.0f, 1.0f)) * math::kRad2Deg;
}

float Vector3::signedAngle(Vector3 from, Vector3 to, Vector3 axis) {
  float a = angle(from, to);
  float s = dot(axis, cross(from, to));
  return s < 0.0f ? -a : a;
}

Vector3 Vector3::smoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float maxSpeed,
                            float deltaTime) {
  return {math::smoothDamp(current.x, target.x, velocity.x, smoothTime, maxSpeed, deltaTime),
          math::smoothDamp(current.y, target.y, velocity.y, smoothTime, maxSpeed, deltaTime),
          math::smoothDamp(current.z, target.z, velocity.z, smoothTime, maxSpeed, deltaTime)};
}

Vector3 Vector3::slerp(Vector3 a, Vector3 b, float t) {
  t = math::clamp01(t);
  float ma = a.magnitude(), mb = b.magnitude();
  if (ma < 1e-6f || mb < 1e-6f) return lerp(a, b, t);
  Vector3 na = a / ma, nb = b / mb;
  float ang = std::acos(math::clamp(dot(na, nb), -1.0f, 1.0f));
  if (ang < 1e-5f) return lerp(a, b, t);
  Vector3 axis = cross(na, nb).normalized();
  if (axis.sqrMagnitude() < 1e-10f) axis = cross(na, std::fabs(na.x) < 0.9f ? right() : up()).normalized();
  Quaternion q = Quaternion::angleAxis(ang * t * math::kRad2Deg, axis);
  return q * na * math::lerpUnclamped(ma, mb, t);
}

Quaternion Quaternion::euler(float xDeg, float yDeg, float zDeg) {
  float hx = xDeg * math::kDeg2Rad * 0.5f, hy = yDeg * math::kDeg2Rad * 0.5f, hz = zDeg * math::kDeg2Rad * 0.5f;
  Quaternion qx{std::sin(hx), 0, 0, std::cos(hx)};
  Quaternion qy{0, std::sin(hy), 0, std::cos(hy)};
  Quaternion qz{0, 0, std::sin(hz), std::cos(hz)};
  return qy * qx * qz;
}

Quaternion Quaternion::angleAxis(float angleDeg, Vector3 axis) {
  Vector3 n = axis.normalized();
  if (n.sqrMagnitude() == 0.0f) return identity();
  float h = angleDeg * math::kDeg2Rad * 0.5f;
  float s = std::sin(h);
  return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Quaternion Quaternion::normalize(Quaternion q) {
  float m = std::sqrt(dot(q, q));
  if (m < 1e-12f) return identity();
  return {q.x / m, q.y / m, q.z / m, q.w / m};
}

namespace {
Quaternion fromBasis(Vector3 right, Vector3 up, Vector3 fwd) {
  // Rotation matrix columns are the basis vectors.
  float m00 = right.x, m01 = up.x, m02 = fwd.x;
  float m10 = right.y, m11 = up.y, m12 = fwd.y;
  float m20 = right.z, m21 = up.z, m22 = fwd.z;
  float trace = m00 + m11 + m22;
  Quaternion q;
  if (trace > 0.0f) {
    float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return Quaternion::normalize(q);
}
}  // namespace

Quaternion Quaternion::lookRotation(Vector3 forward, Vector3 up) {
  Vector3 f = forward.normalized();
  if (f.sqrMagnitude() == 0.0f) return identity();
  Vector3 r = Vector3::cross(up, f).normalized();
  if (r.sqrMagnitude() == 0.0f) {
    // Forward parallel to up: any right vector perpendicular to forward will do.
    r = Vector3::cross(std::fabs(f.y) < 0.9f ? Vector3::up() : Vector3::forward(), f).normalized();
  }
  Vector3 u = Vector3::cross(f, r);
  return fromBasis(r, u, f);
}

Quaternion Quaternion::fromToRotation(Vector3 from, Vector3 to) {
  Vector3 a = from.normalized(), b = to.normalized();
  if (a.sqrMagnitude() == 0.0f || b.sqrMagnitude() == 0.0f) return identity();
  float d = Vector3::dot(a, b);
  if (d >= 1.0f - 1e-6f) return identity();
  if (d <= -1.0f + 1e-6f) {
    Vector3 axis = Vector3::cross(Vector3::right(), a);
    if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::cross(Vector3::up(), a);
    return angleAxis(180.0f, axis);
  }
  Vector3 c = Vector3::cross(a, b);
  return normalize({c.x, c.y, c.z, 1.0f + d});
}

float Quaternion::angle(Quaternion a, Quaternion b) {
  float d = std::min(std::fabs(dot(a, b)), 1.0f);
  return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * math::kRad2Deg;
}

Quaternion Quaternion::slerpUnclamped(Quaternion a, Quaternion b, float t) {
  float d = dot(a, b);
  if (d < 0.0f) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  if (d > 0.9995f) {
    return normalize({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t});
  }
  float theta = std::acos(d);
  float s = std::sin(theta);
  float wa = std::sin((1.0f - t) * theta) / s, wb = std::sin(t * theta) / s;
  return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

Quaternion Quaternion::lerp(Quaternion a, Quaternion b, float t) {
  t = math::clamp01(t);
  if (dot(a, b) < 0.0f) b = {-b.x, -b.y, -b.z, -b.w};
  return normalize({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t});
}

Quaternion Quaternion::rotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
  float ang = angle(from, to);
  if (ang == 0.0f) return to;
  return slerpUnclamped(from, to, std::min(1.0f, maxDegreesDelta / ang));
}

Vector3 Quaternion::operator*(Vector3 v) const {
  // v' = v + 2w(q x v) + 2 q x (q x v)
  Vector3 q{x, y, z};
  Vector3 t = Vector3::cross(q, v) * 2.0f;
  return v + t * w + Vector3::cross(q, t);
}

Vector3 Quaternion::eulerAngles() const {
  // Inverse of euler(): q = qy * qx * qz.
  Quaternion q = normalize(*this);
  float sinX = 2.0f * (q.w * q.x - q.y * q.z);
  float ex, ey, ez;
  if (std::fabs(sinX) >= 0.99999f) {
    ex = std::copysign(math::kPi / 2.0f, sinX);
    ey = std::atan2(-2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
    ez = 0.0f;
  } else {
    ex = std::asin(sinX);
    ey = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
    ez = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z));
  }
  auto wrap = [](float rad) {
    float d = rad * math::kRad2Deg;
    d = std::fmod(d, 360.0f);
    if (d < 0.0f) d += 360.0f;
    if (d >= 360.0f) d -= 360.0f;
    return d;
  };
  return {wrap(ex), wrap(ey), wrap(ez)};
}

void Quaternion::toAngleAxis(float& angleDeg, Vector3& axis) const {
  Quaternion q = normalize(*this);
  if (q.w < 0.0f) q = {-q.x, -q.y, -q.z, -q.w};
  angleDeg = 2.0f * std::acos(math::clamp(q.w, -1.0f, 1.0f)) * math::kRad2Deg;
  float s = std::sqrt(std::max(0.0f, 1.0f - q.w * q.w));
  axis = s < 1e-6f ? Vector3::right() : Vector3{q.x / s, q.y / s, q.z / s};
}

Matrix4x4 Matrix4x4::zero() {
  Matrix4x4 r;
  for (auto& c : r.m)
    for (float& v : c) v = 0.0f;
  return r;
}

Matrix4x4 Matrix4x4::translate(Vector3 t) {
  Matrix4x4 r;
  r.m[3][0] = t.x;
  r.m[3][1] = t.y;
  r.m[3][2] = t.z;
  return r;
}

Matrix4x4 Matrix4x4::rotate(Quaternion q) {
  Matrix4x4 r;
  Vector3 cx = q * Vector3::right(), cy = q * Vector3::up(), cz = q * Vector3::forward();
  r.m[0][0] = cx.x; r.m[0][1] = cx.y; r.m[0][2] = cx.z;
  r.m[1][0] = cy.x; r.m[1][1] = cy.y; r.m[1][2] = cy.z;
  r.m[2][0] = cz.x; r.m[2][1] = cz.y; r.m[2][2] = cz.z;
  return r;
}

Matrix4x4 Matrix4x4::scale(Vector3 s) {
  Matrix4x4 r;
  r.m[0][0] = s.x;
  r.m[1][1] = s.y;
  r.m[2][2] = s.z;
  return r;
}

Matrix4x4 Matrix4x4::trs(Vector3 t, Quaternion q, Vector3 s) { return translate(t) * rotate(q) * scale(s); }

Matrix4x4 Matrix4x4::perspective(float fovYDeg, float aspect, float zNear, float zFar) {
  Matrix4x4 r = zero();
  float f = 1.0f / std::tan(fovYDeg * math::kDeg2Rad * 0.5f);
  r.set(0, 0, f / aspect);
  r.set(1, 1, f);
  r.set(2, 2, (zFar + zNear) / (zFar - zNear));
  r.set(2, 3, -2.0f * zFar * zNear / (zFar - zNear));
  r.set(3, 2, 1.0f);
  return r;
}

Matrix4x4 Matrix4x4::ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
  Matrix4x4 r;
  r.set(0, 0, 2.0f / (right - left));
  r.set(1, 1, 2.0f / (top - bottom));
  r.set(2, 2, 2.0f / (zFar - zNear));
  r.set(0, 3, -(right + left) / (right - left));
  r.set(1, 3, -(top + bottom) / (top - bottom));
  r.set(2, 3, -(zFar + zNear) / (zFar - zNear));
  return r;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
  Matrix4x4 r = zero();
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) {
      float s = 0.0f;
      for (int k = 0; k < 4; ++k) s += m[k][row] * o.m[c][k];
      r.m[c][row] = s;
    }
  return r;
}

Vector4 Matrix4x4::operator*(Vector4 v) const {
  Vector4 r;
  for (int row = 0; row < 4; ++row) r[row] = m[0][row] * v.x + m[1][row] * v.y + m[2][row] * v.z + m[3][row] * v.w;
  return r;
}

Vector3 Matrix4x4::multiplyPoint(Vector3 p) const {
  Vector4 r = *this * Vector4(p, 1.0f);
  float w = r.w != 0.0f ? r.w : 1.0f;
  return {r.x / w, r.y / w, r.z / w};
}

Vector3 Matrix4x4::multiplyPoint3x4(Vector3 p) const {
  return {m[0][0] * p.x + m[1][0] * p.y + m[2][0] * p.z + m[3][0],
          m[0][1] * p.x + m[1][1] * p.y + m[2][1] * p.z + m[3][1],
          m[0][2] * p.x + m[1][2] * p.y + m[2][2] * p.z + m[3][2]};
}

Vector3 Matrix4x4::multiplyVector(Vector3 v) const {
  return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z, m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z,
          m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z};
}

Matrix4x4 Matrix4x4::transpose() const {
  Matrix4x4 r;
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) r.m[c][row] = m[row][c];
  return r;
}

Matrix4x4 Matrix4x4::inverse() const {
  // Gauss-Jordan on a row-major copy; a singular matrix gives the zero matrix.
  double a[4][8];
  for (int row = 0; row < 4; ++row)
    for (int c = 0; c < 4; ++c) {
      a[row][c] = m[c][row];
      a[row][c + 4] = row == c ? 1.0 : 0.0;
    }
  for (int col = 0; col < 4; ++col) {
    int pivot = col;
    for (int row = col + 1; row < 4; ++row)
      if (std::fabs(a[row][col]) > std::fabs(a[pivot][col])) pivot = row;
    if (std::fabs(a[pivot][col]) < 1e-12) return zero();
    if (pivot != col)
      for (int k = 0; k < 8; ++k) std::swap(a[pivot][k], a[col][k]);
    double inv = 1.0 / a[col][col];
    for (int k = 0; k < 8; ++k) a[col][k] *= inv;
    for (int row = 0; row < 4; ++row) {
      if (row == col) continue;
      double f = a[row][col];
      for (int k = 0; k < 8; ++k) a[row][k] -= f * a[col][k];
    }
  }
  Matrix4x4 r;
  for (int row = 0; row < 4; ++row)
    for (int c = 0; c < 4; ++c) r.m[c][row] = static_cast<float>(a[row][c + 4]);
  return r;
}

bool Matrix4x4::operator==(const Matrix4x4& o) const { return std::memcmp(m, o.m, sizeof(m)) == 0; }

bool Color::fromHtml(const char* text, Color& out) {
  if (!text) return false;
  if (*text == '#') ++text;
  size_t n = std::strlen(text);
  if (n != 6 && n != 8) return false;
  unsigned v[4] = {0, 0, 0, 255};
  for (size_t i = 0; i < n / 2; ++i) {
    unsigned byte = 0;
    for (int k = 0; k < 2; ++k) {
      char ch = text[i * 2 + k];
      if (!std::isxdigit(static_cast<unsigned char>(ch))) return false;
      byte = byte * 16 + static_cast<unsigned>(std::isdigit(static_cast<unsigned char>(ch))
                                                   ? ch - '0'
                                                   : std::tolower(static_cast<unsigned char>(ch)) - 'a' + 10);
    }
    v[i] = byte;
  }
  out = {v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, v[3] / 255.0f};
  return true;
}

Color32 Color32::from(Color c) {
  auto ch = [](float f) { return static_cast<std::uint8_t>(math::roundToInt(math::clamp01(f) * 255.0f)); };
  return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
}

bool Plane::raycast(const Ray& ray, float& enter) const {
  float vdot = Vector3::dot(ray.direction, normal);
  float ndot = -Vector3::dot(ray.origin, normal) - distance;
  if (std::fabs(vdot) < 1e-7f) {
    enter = 0.0f;
    return false;
  }
  enter = ndot / vdot;
  return enter > 0.0f;
}

}  // namespace engine
