/*
 * Renders small scenes through a real window and checks the pixels that come out. Each test sets
 * up a camera and objects with the fixture's helpers, runs frame(), then projects known world
 * points with worldToScreenPoint to find the pixels to read, so the expectations follow the camera
 * and not fixed coordinates. A change to the scene shows only after another frame(). The fixture
 * starts with white ambient light and no lamp of its own; tests about lights lower the ambient
 * first, so that lit and unlit can be told apart.
 */
#include "engine/window/SceneRenderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/Quality.h"
#include "engine/render/RenderWorld.h"
#include "engine/window/WindowTestSupport.h"

using namespace engine;
using engine::testing::WindowTest;

namespace {

// A square of side 2 in the XY plane facing -Z, its texture's (0, 0) at the lower left seen from -Z.
std::shared_ptr<Mesh> facingQuad() {
  auto m = Mesh::create("Quad");
  // Positions, normals and texture coordinates go by index: entry i of each list describes the
  // same corner, so the lists must stay equally long.
  m->setVertices({{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}});
  m->setNormals({{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}});
  m->setUv({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
  m->setTriangles({0, 1, 2, 0, 2, 3});  // clockwise seen from -Z
  return m;
}

class SceneRendererTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    // A fatal failure in the base leaves only the base's SetUp; without this return the next line
    // could use a window that was never made.
    if (HasFatalFailure()) return;
    window_->sceneRenderer().ambient = Color::white();  // base colours come out as they are
  }
};

}  // namespace

TEST_F(SceneRendererTest, AQuadLandsWhereTheCameraSaysAndItsBackIsCulled) {
  Camera& cam = camera({0, 0, -5}, {0, 0, 0});
  solid(facingQuad(), {0, 0, 0}, colour(Color::red()));
  frame();
  // Each edge of the quad falls within a pixel of its projected point.
  for (Vector3 edge : {Vector3{-1, 0, 0}, Vector3{1, 0, 0}, Vector3{0, 1, 0}, Vector3{0, -1, 0}}) {
    const Vector3 s = cam.worldToScreenPoint(edge);
    // Points from the edge's midpoint to the quad's centre on the screen, so the same two probes,
    // 1.5 pixels to either side, serve all four edges.
    const Vector3 inward = (cam.worldToScreenPoint({0, 0, 0}) - s).normalized();
    EXPECT_EQ(pixel(s + inward * 1.5f), (Color32{255, 0, 0, 255})) << "inside the edge at " << edge.x << "," << edge.y;
    EXPECT_EQ(pixel(s - inward * 1.5f), (Color32{0, 0, 0, 255})) << "outside the edge at " << edge.x << "," << edge.y;
  }
  // From behind only the back faces would show: nothing is drawn.
  cam.transform().setPosition({0, 0, 5});
  // Turned after the move, because the direction to the origin depends on where the camera stands.
  cam.transform().lookAt({0, 0, 0});
  frame();
  EXPECT_EQ(pixel(cam.worldToScreenPoint({0, 0, 0})), (Color32{0, 0, 0, 255}));
}

TEST_F(SceneRendererTest, ATexturesLowerLeftPixelIsDrawnLowerLeftAndAPixelWriteShowsNextFrame) {
  Camera& cam = camera({0, 0, -5}, {0, 0, 0});
  auto tex = Texture2D::create(2, 2, "Checker");
  tex->filterMode = FilterMode::Point;
  tex->fill(Color::blue());
  tex->setPixel(0, 0, Color::green());
  auto m = colour(Color::white());
  m->setMainTexture(tex);
  solid(facingQuad(), {0, 0, 0}, m);
  frame();
  // The quad spans -1 to 1 over texture coordinates 0 to 1, so -0.5 and 0.5 land at 0.25 and 0.75,
  // the middles of texels (0, 0) and (1, 1).
  const Vector3 lowerLeft = cam.worldToScreenPoint({-0.5f, -0.5f, 0}), upperRight = cam.worldToScreenPoint({0.5f, 0.5f, 0});
  EXPECT_EQ(pixel(lowerLeft), (Color32{0, 255, 0, 255}));
  EXPECT_EQ(pixel(upperRight), (Color32{0, 0, 255, 255}));
  EXPECT_GT(window_->lastFrameCost().bytesUploaded, 0u);

  // Nothing changed since the first frame, so this one must draw from the GPU copies already made.
  frame();
  EXPECT_EQ(window_->lastFrameCost().bytesUploaded, 0u) << "a steady frame uploads nothing";
  EXPECT_GT(window_->lastFrameCost().drawCalls, 0);

  // No further call announces the write: the changed pixel alone must cause the new upload.
  tex->setPixel(1, 1, Color::red());
  frame();
  EXPECT_EQ(pixel(upperRight), (Color32{255, 0, 0, 255}));
  EXPECT_GT(window_->lastFrameCost().bytesUploaded, 0u);
}

TEST_F(SceneRendererTest, ACubeCastsItsShadowOnTheGroundUnderIt) {
  // Shadowed ground keeps this ambient light, so the factor of two below asks the sun to add more
  // than the ambient gives.
  window_->sceneRenderer().ambient = Color{0.2f, 0.2f, 0.2f, 1};
  Camera& cam = camera({0, 3, -8}, {0, 0, 0});
  solid(primitives::plane({20, 20}), {0, 0, 0}, colour(Color::white()));
  // Floats from y = 1 to 2, so the camera sees the ground beneath: its line to the origin is only
  // about 0.19 high at the cube's near face.
  solid(primitives::box({1, 1, 1}), {0, 1.5f, 0}, colour(Color::white()));
  Light& sun = light(LightType::Directional, {0, 10, 0}, {0, 0, 0});
  sun.shadows = LightShadows::Hard;
  frame();
  const int under = brightness(pixel(cam.worldToScreenPoint({0, 0, 0})));
  const int open = brightness(pixel(cam.worldToScreenPoint({3, 0, 0})));
  EXPECT_LT(under * 2, open) << "under " << under << ", in the open " << open;

  // A ground that does not receive shadows stays lit under the cube.
  for (Renderer* r : RenderWorld::current().renderers())
    if (r->gameObject().name() == "Solid" && r->bounds().size().x > 10) r->receiveShadows = false;
  frame();
  EXPECT_EQ(brightness(pixel(cam.worldToScreenPoint({0, 0, 0}))), open);
}

TEST_F(SceneRendererTest, APointLightReachesOnlyItsRange) {
  window_->sceneRenderer().ambient = Color::black();
  Camera& cam = camera({0, 6, -6}, {0, 0, 0});
  solid(primitives::plane({30, 30}, 8), {0, 0, 0}, colour(Color::white()));
  Light& bulb = light(LightType::Point, {0, 1, 0}, {0, 0, 0});
  // The bulb hangs 1 above the ground, so its light ends about 2.83 from the origin (the root of 9
  // - 1); the dark probes at 4 lie beyond that.
  bulb.range = 3;
  frame();
  EXPECT_GT(brightness(pixel(cam.worldToScreenPoint({0, 0, 0}))), 100);
  EXPECT_EQ(brightness(pixel(cam.worldToScreenPoint({4, 0, 0}))), 0);
  EXPECT_EQ(brightness(pixel(cam.worldToScreenPoint({0, 0, 4}))), 0);
}

TEST_F(SceneRendererTest, AMaskedLayerAndOneBeyondItsDistanceAreHidden) {
  Camera& cam = camera({0, 0, -10}, {0, 0, 0});
  GameObject& hidden = solid(primitives::box({1, 1, 1}), {-2, 0, 0}, colour(Color::red()));
  hidden.setLayer(8);
  GameObject& far = solid(primitives::box({1, 1, 1}), {2, 0, 0}, colour(Color::green()));
  far.setLayer(9);
  solid(primitives::box({1, 1, 1}), {0, 0, 0}, colour(Color::blue()));
  // Only layer 8 loses its bit. Layer 9 stays in the mask, so the green box can vanish only
  // through its distance limit.
  cam.cullingMask = ~Layers::bit(8);
  cam.layerCullDistances[9] = 5;  // the green box stands 10 m ahead
  frame();
  // The probes aim at the middle of each front face, half a unit nearer than the box's centre.
  EXPECT_EQ(pixel(cam.worldToScreenPoint({-2, 0, -0.5f})), (Color32{0, 0, 0, 255}));
  EXPECT_EQ(pixel(cam.worldToScreenPoint({2, 0, -0.5f})), (Color32{0, 0, 0, 255}));
  EXPECT_EQ(pixel(cam.worldToScreenPoint({0, 0, -0.5f})), (Color32{0, 0, 255, 255}));
  cam.cullingMask = Layers::kEverything;
  // Zero lifts the limit, so the green box must come back.
  cam.layerCullDistances[9] = 0;
  frame();
  EXPECT_EQ(pixel(cam.worldToScreenPoint({-2, 0, -0.5f})), (Color32{255, 0, 0, 255}));
  EXPECT_EQ(pixel(cam.worldToScreenPoint({2, 0, -0.5f})), (Color32{0, 255, 0, 255}));
}

TEST_F(SceneRendererTest, ADecalPaintsOnlyInsideItsBox) {
  Camera& cam = camera({0, 8, -4}, {0, 0, 0});
  solid(primitives::plane({20, 20}), {0, 0, 0}, colour(Color::white()));
  GameObject& o = GameObject::create("Decal");
  o.transform().setPosition({0, 1, 0});
  o.transform().lookAt({0, 0, 0});  // projecting down
  DecalProjector& d = o.addComponent<DecalProjector>();
  d.size = {2, 2, 3};
  d.pivot = {0, 0, 0.5f};
  d.material = colour(Color::red());
  frame();
  EXPECT_EQ(pixel(cam.worldToScreenPoint({0, 0, 0})), (Color32{255, 0, 0, 255}));
  // The footprint reaches 1 to each side. This point is about 1.13 from the centre, so it also
  // shows that the corners are painted, not just a disc.
  EXPECT_EQ(pixel(cam.worldToScreenPoint({0.8f, 0, 0.8f})), (Color32{255, 0, 0, 255}));
  EXPECT_EQ(pixel(cam.worldToScreenPoint({1.5f, 0, 0})), (Color32{255, 255, 255, 255}));
  EXPECT_EQ(pixel(cam.worldToScreenPoint({0, 0, 2})), (Color32{255, 255, 255, 255}));
}

TEST_F(SceneRendererTest, AMeshThatFailsValidationIsLeftOutWithOneWarning) {
  Camera& cam = camera({0, 0, -5}, {0, 0, 0});
  auto broken = facingQuad();
  broken->setNormals({{0, 0, -1}});  // one normal for four vertices
  solid(broken, {0, 0, 0}, colour(Color::red()));
  std::vector<std::string> warnings;
  const int id = Log::addReceiver([&](const std::string& m, const std::string&, LogLevel level) {
    if (level == LogLevel::Warning) warnings.emplace_back(m);
  });
  // Two frames, so that a warning repeated on every frame would be counted twice.
  frame();
  frame();
  // Removed before the checks: the receiver writes to a local vector, and a failing ASSERT would
  // leave the function with it still registered.
  Log::removeReceiver(id);
  EXPECT_EQ(pixel(cam.worldToScreenPoint({0, 0, 0})), (Color32{0, 0, 0, 255}));
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("Quad"), std::string::npos);
}

TEST_F(SceneRendererTest, TheRenderScaleSizesTheSceneButNotTheFrame) {
  QualitySettings::setRenderScale(QualitySettings::level(), 0.5f);
  Camera& cam = camera({0, 0, -5}, {0, 0, 0});
  solid(facingQuad(), {0, 0, 0}, colour(Color::red()));
  frame();
  EXPECT_EQ(window_->lastFrame()->width(), kWidth);
  EXPECT_EQ(pixel(cam.worldToScreenPoint({0, 0, 0})), (Color32{255, 0, 0, 255}));
  // At half scale one scene pixel covers two screen pixels, so the probes stand 3 pixels off the
  // edge instead of 1.5.
  const Vector3 edge = cam.worldToScreenPoint({1, 0, 0});
  EXPECT_EQ(pixel(edge + Vector3{3, 0, 0}), (Color32{0, 0, 0, 255}));
  EXPECT_EQ(pixel(edge - Vector3{3, 0, 0}), (Color32{255, 0, 0, 255}));
}

TEST_F(SceneRendererTest, AHighlightedObjectGetsAnOutline) {
  Camera& cam = camera({0, 0, -5}, {0, 0, 0});
  GameObject& o = solid(facingQuad(), {0, 0, 0}, colour(Color::red()));
  HighlightEffect& h = o.addComponent<HighlightEffect>();
  HighlightProfiles::add(HighlightProfile{"Test", Color::green(), 4.0f});
  h.setProfile("Test");
  // Two pixels past the right edge: background without the outline, inside it once the 4-wide
  // outline is drawn.
  const Vector3 justOutside = cam.worldToScreenPoint({1, 0, 0}) + Vector3{2, 0, 0};
  frame();
  EXPECT_EQ(pixel(justOutside), (Color32{0, 0, 0, 255}));
  h.highlighted = true;
  frame();
  EXPECT_EQ(pixel(justOutside), (Color32{0, 255, 0, 255}));
  EXPECT_EQ(pixel(cam.worldToScreenPoint({0, 0, 0})), (Color32{255, 0, 0, 255}));
  // The profiles are held outside the scene, so "Test" is taken out here and not left for later
  // tests.
  HighlightProfiles::clear();
}
