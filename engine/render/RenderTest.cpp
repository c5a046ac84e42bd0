/*
 * Tests textures, materials, meshes, tubes, terrain, quality settings, effects and the render
 * world through their public calls. Tests that need game objects keep an Engine alive for their
 * whole scope; the others work on standalone assets. Three themes recur: a copy or instance must
 * not change its shared original, refused input must leave the old state in place, and version
 * counters must move on writes. Quality settings are global state, so their test resets them at
 * both ends.
 */
#include <gtest/gtest.h>

#include "engine/base/Error.h"
#include "engine/camera/Camera.h"
#include "engine/render/Effects.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Quality.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Renderer.h"
#include "engine/render/Spline.h"
#include "engine/render/Terrain.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"

using namespace engine;

namespace {

// Red grows with x and green with y, so a mirrored or flipped image would not compare equal; alpha
// alternates between 100 and 255 by column. Both sides must be at least 2, since the steps divide
// by w - 1 and h - 1.
std::shared_ptr<Texture2D> gradient(int w, int h) {
  auto t = Texture2D::create(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      t->setPixel32(x, y, {static_cast<std::uint8_t>(x * 255 / (w - 1)), static_cast<std::uint8_t>(y * 255 / (h - 1)),
                           128, static_cast<std::uint8_t>(x % 2 ? 255 : 100)});
  return t;
}

}  // namespace

TEST(TextureTest, PngRoundTripKeepsEveryPixelAndTheOrientation) {
  auto t = gradient(17, 9);
  auto bytes = t->encodeToPNG();
  // A PNG signature alone takes eight bytes, so a real image must be longer. ASSERT is used here
  // and for the decoded texture because the lines after it depend on the result.
  ASSERT_GT(bytes.size(), 8u);
  auto back = Texture2D::fromImage(bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->width(), 17);
  EXPECT_EQ(back->height(), 9);
  EXPECT_EQ(back->pixels32(), t->pixels32());  // lossless, alpha included, row 0 still the bottom
}

TEST(TextureTest, JpegRoundTripIsCloseAndOpaque) {
  auto t = Texture2D::create(32, 16);
  // One flat colour leaves no edges for the lossy compression to smear, so a tolerance of 4 is
  // enough. The expected bytes are the fractions times 255: 0.2 gives 51, 0.6 gives 153 and 0.9
  // gives about 230.
  t->fill(Color(0.2f, 0.6f, 0.9f, 0.5f));
  auto bytes = t->encodeToJPG(95);
  auto back = Texture2D::fromImage(bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->width(), 32);
  EXPECT_EQ(back->height(), 16);
  const Color32 c = back->getPixel32(5, 7);
  EXPECT_NEAR(c.r, 51, 4);
  EXPECT_NEAR(c.g, 153, 4);
  EXPECT_NEAR(c.b, 230, 4);
  EXPECT_EQ(c.a, 255);  // JPEG has no alpha
}

TEST(TextureTest, BadBytesLeaveTheTextureUnchanged) {
  auto t = gradient(4, 4);
  const auto before = t->pixels32();
  auto png = t->encodeToPNG();
  // Half a PNG still starts with a valid signature, so the failure comes only after decoding has
  // begun. The same goes for the first 20 bytes of the JPEG below. The pixels must survive that
  // too, not just input refused at its first bytes.
  std::vector<std::uint8_t> truncated(png.begin(), png.begin() + static_cast<long>(png.size() / 2));
  auto jpg = t->encodeToJPG();
  std::vector<std::uint8_t> badJpg(jpg.begin(), jpg.begin() + 20);
  for (const auto& bytes : {std::vector<std::uint8_t>{}, std::vector<std::uint8_t>{1, 2, 3, 4, 5}, truncated, badJpg}) {
    EXPECT_FALSE(t->loadImage(bytes));
    EXPECT_EQ(t->width(), 4);
    EXPECT_EQ(t->pixels32(), before);
  }
}

TEST(TextureTest, DownscaleKeepsTheAspectAndAveragesBlocks) {
  auto t = Texture2D::create(8, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) t->setPixel(x, y, x < 4 ? Color::black() : Color::white());
  // The limit of 4 halves 8 x 4 to 4 x 2, so each new pixel averages a 2 x 2 block. The black and
  // white halves meet at x = 4, on a block border, so no block mixes them and the results are
  // exactly 0 and 255.
  auto d = t->downscaled(4);
  EXPECT_EQ(d->width(), 4);
  EXPECT_EQ(d->height(), 2);
  EXPECT_EQ(d->getPixel32(0, 0).r, 0);
  EXPECT_EQ(d->getPixel32(3, 1).r, 255);
  EXPECT_EQ(t->downscaled(100)->width(), 8);  // already small enough
}

TEST(MaterialTest, ACopyChangesWithoutTouchingTheOriginal) {
  auto original = Material::create("Car/Body", "Body");
  original->setColor("_Color", Color::red());
  original->setFloat("_Gloss", 0.5f);
  // Colours, floats and texture offsets are each set, changed on the copy and read back from the
  // original, so sharing any one of them would show.
  original->setTextureOffset("_Layer1Tex", {0, 0.25f});
  auto copy = original->copy();
  EXPECT_NE(copy, original);
  EXPECT_EQ(copy->shader(), original->shader());
  EXPECT_EQ(copy->getColor("_Color"), Color::red());
  copy->setColor("_Color", Color::blue());
  copy->setFloat("_Gloss", 1.0f);
  copy->setTextureOffset("_Layer1Tex", {0, 0.5f});
  EXPECT_EQ(original->getColor("_Color"), Color::red());
  EXPECT_EQ(original->getFloat("_Gloss"), 0.5f);
  EXPECT_EQ(original->getTextureOffset("_Layer1Tex"), Vector2(0, 0.25f));
  // Missing properties read as defaults.
  EXPECT_EQ(original->getColor("_RimColor"), Color::clear());
  EXPECT_EQ(original->getTextureScale("_Nothing"), Vector2(1, 1));
}

TEST(MaterialTest, RendererInstancesItsMaterialsOnceAndLeavesTheSharedOnes) {
  Engine engine;
  auto shared = Material::create("Standard", "Paint");
  auto& go = GameObject::create("car");
  auto& r = go.addComponent<MeshRenderer>();
  // The same material fills both slots on purpose: the renderer must still make a separate
  // instance for each slot, as the check on own[0] and own[1] demands.
  r.setSharedMaterials({shared, shared});
  auto own = r.materials();
  ASSERT_EQ(own.size(), 2u);
  EXPECT_NE(own[0], shared);
  EXPECT_NE(own[0], own[1]);
  EXPECT_EQ(own[0]->name(), "Paint (Instance)");
  EXPECT_EQ(r.materials()[0], own[0]);  // made once
  own[0]->setColor(Color::green());
  // No colour was ever set on the shared material, so it reads as the clear default; green here
  // would mean the instance wrote through to it.
  EXPECT_EQ(shared->color(), Color::clear());
  EXPECT_EQ(r.sharedMaterialAt(5), nullptr);
  // A list given back as the renderer's own is kept as it is (the rear lights swap slot 1 so).
  auto lit = Material::create("Standard", "Lit");
  auto list = r.materials();
  list[1] = lit;
  r.setMaterials(list);
  EXPECT_EQ(r.materials()[1], lit);
  // Setting shared materials again drops the renderer's own list, including the swapped slot, and
  // the next materials() call makes a new instance.
  r.setSharedMaterials({shared});
  EXPECT_NE(r.materials()[0], shared);
}

TEST(MeshTest, BoundsFollowVertexWrites) {
  auto m = Mesh::create();
  m->setVertices({{0, 0, 0}, {1, 2, 3}});
  EXPECT_EQ(m->bounds().min(), Vector3(0, 0, 0));
  EXPECT_EQ(m->bounds().max(), Vector3(1, 2, 3));
  // This is a copy of the list, as vertices() gives only a const reference. Changes to it reach
  // the mesh, and its bounds, through setVertices().
  auto v = m->vertices();
  v[1] = {-4, 1, 1};
  m->setVertices(v);
  // The old corner (1, 2, 3) is gone, so the maximum must shrink to (0, 1, 1). Bounds that only
  // grew would keep the old maximum.
  EXPECT_EQ(m->bounds().min(), Vector3(-4, 0, 0));
  EXPECT_EQ(m->bounds().max(), Vector3(0, 1, 1));
  // Bounds takes a centre and a full size, so the extents are half of 10000.
  m->setBounds(Bounds(Vector3::zero(), Vector3(10000, 10000, 10000)));
  EXPECT_EQ(m->bounds().extents.x, 5000);
}

TEST(MeshTest, SubMeshesKeepTheirTopologyAndRefuseBadIndices) {
  auto m = Mesh::create();
  m->setVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}});
  m->setTriangles({0, 2, 1, 2, 3, 1}, 0);
  // Sub-mesh 1 does not exist yet, so this write grows the list to two. Its line indices stay out
  // of triangleCount() and triangles(), which see only the six indices of sub-mesh 0.
  m->setIndices({0, 1, 1, 3}, MeshTopology::Lines, 1);
  EXPECT_EQ(m->subMeshCount(), 2);
  EXPECT_EQ(m->topology(1), MeshTopology::Lines);
  EXPECT_EQ(m->triangleCount(), 2);
  EXPECT_EQ(m->triangles().size(), 6u);
  // Three refusals: index 4 with only four vertices, a list whose length is not a multiple of
  // three, and a negative sub-mesh. The mesh must still validate afterwards, so the bad index was
  // not stored.
  EXPECT_THROW(m->setTriangles({0, 1, 4}), GameError);
  EXPECT_THROW(m->setTriangles({0, 1}), GameError);
  EXPECT_THROW(m->setTriangles({0, 1, 2}, -1), GameError);
  EXPECT_TRUE(m->indices(7).empty());
  EXPECT_TRUE(m->validate());
  // Writing vertices does not check the existing indices, so the mesh can become inconsistent for
  // a while; validate() is what reports it. The first index of sub-mesh 0 that no longer fits is
  // 2.
  m->setVertices({{0, 0, 0}, {1, 0, 0}});  // fewer vertices than the indices use
  std::string why;
  EXPECT_FALSE(m->validate(&why));
  EXPECT_NE(why.find("index 2"), std::string::npos);
  // The four vertices are put back first, since the normals are worked out from the vertices the
  // indices name. All lie at z = 0, so the normal runs along Z; its sign is left open.
  m->setVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}});
  m->recalculateNormals();
  EXPECT_NEAR(std::fabs(m->normals()[0].z), 1.0f, 1e-5f);
}

TEST(MeshTest, FilterCopyIsPerObjectAndRendererBoundsAreWorld) {
  Engine engine;
  auto shared = Mesh::create("Cube");
  shared->setVertices({{-1, -1, -1}, {1, 1, 1}});
  auto& a = GameObject::create("a");
  auto& b = GameObject::create("b");
  a.addComponent<MeshFilter>().setSharedMesh(shared);
  b.addComponent<MeshFilter>().setSharedMesh(shared);
  // The first mesh() call gives this object its own copy, and later calls must return that same
  // one. The other filter goes on using the shared mesh.
  auto& own = a.getComponent<MeshFilter>()->mesh();
  own.setVertices({{0, 0, 0}});
  EXPECT_EQ(shared->vertexCount(), 2);
  EXPECT_EQ(b.getComponent<MeshFilter>()->sharedMesh(), shared);
  EXPECT_EQ(&a.getComponent<MeshFilter>()->mesh(), &own);

  b.transform().setPosition({10, 0, 0});
  b.transform().setLocalScale({2, 2, 2});
  auto& r = b.addComponent<MeshRenderer>();
  // The local box has centre 0 and extents 1. Scale 2 and position x = 10 turn that into extents 2
  // around (10, 0, 0) in the world.
  EXPECT_EQ(r.bounds().center, Vector3(10, 0, 0));
  EXPECT_EQ(r.bounds().extents, Vector3(2, 2, 2));
}

// The expected count is segments * sides * 2, where the segments are the length times the segments
// per unit, with at least one for a line that has any length. Ten metres at 0.5 per unit with six
// sides give 5 * 6 * 2 = 60.
TEST(TubeTest, TriangleCountFollowsLengthSidesAndSegments) {
  struct Case {
    std::vector<Vector3> points;
    int sides;
    float perUnit;
    int triangles;
  };
  const Case cases[] = {
      {{{0, 0, 0}, {0, 0, 10}}, 3, 1.0f, 10 * 3 * 2},      // straight 10 m
      {{{0, 0, 0}, {0, 0, 10}}, 6, 0.5f, 5 * 6 * 2},
      {{{0, 0, 0}, {0, 0, 0.2f}}, 3, 1.0f, 1 * 3 * 2},     // at least one segment
      {{{0, 0, 0}}, 3, 1.0f, 0},                           // one point: nothing
      {{{0, 0, 0}, {0, 0, 0}}, 3, 1.0f, 0},                // no length: nothing
  };
  for (const auto& c : cases) {
    Mesh mesh;
    buildTube(Spline::through(c.points), TubeSettings{0.5f, c.sides, c.perUnit}, mesh);
    EXPECT_EQ(mesh.triangleCount(), c.triangles);
    if (c.triangles) {
      const int segments = c.triangles / (2 * c.sides);
      // There is one more ring than segments, and each ring has one more vertex than sides. Ten
      // segments with three sides give 11 * 4 = 44.
      EXPECT_EQ(mesh.vertexCount(), (segments + 1) * (c.sides + 1));
    }
  }
}

TEST(TubeTest, TubeFollowsACurveAtItsRadius) {
  auto spline = Spline::through({{0, 0, 0}, {10, 0, 10}, {20, 0, 0}, {30, 0, 10}});
  Mesh mesh;
  buildTube(spline, TubeSettings{0.5f, 3, 1.0f}, mesh);
  const int segments = static_cast<int>(std::ceil(spline.length()));
  EXPECT_EQ(mesh.triangleCount(), segments * 3 * 2);
  // Neighbouring knots are sqrt(10 * 10 + 10 * 10) apart and there are three such gaps. A curve
  // through the knots cannot be shorter than these straight lines.
  EXPECT_GT(spline.length(), 3 * std::sqrt(200.0f) - 0.01f);  // at least the chords
  // Every ring vertex lies at the radius from the curve point of its ring.
  for (int s = 0; s <= segments; s += 7) {
    const Vector3 centre = spline.positionAtDistance(spline.length() * s / segments);
    // Three sides give four vertices per ring, so s * 4 is the first vertex of ring s. Rings are
    // evenly spaced by distance along the curve, hence the lookup by distance.
    EXPECT_NEAR(Vector3::distance(mesh.vertices()[s * 4], centre), 0.5f, 1e-3f);
  }
  EXPECT_EQ(spline.evaluate(1.0f), Vector3(30, 0, 10));  // passes through its knots
}

TEST(TubeTest, RepeatedPointsOfAStandingCarGiveNoNaN) {
  // A recorded line repeats its point while the car stands still.
  Mesh mesh;
  // A repeated point makes a stretch of zero length, which has no direction to normalise. The
  // repeats add no length either, so the tube still has ten segments for its ten metres.
  buildTube(Spline::through({{0, 0, 0}, {0, 0, 0}, {0, 0, 5}, {0, 0, 5}, {0, 0, 10}}), TubeSettings{}, mesh);
  EXPECT_EQ(mesh.triangleCount(), 10 * 3 * 2);
  for (const Vector3& v : mesh.vertices()) {
    ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
    // The line runs along Z, so the distance from it is just the length of the x and y parts.
    EXPECT_NEAR(std::hypot(v.x, v.y), 0.5f, 1e-3f);  // still round the straight line
  }
}

TEST(TubeTest, GeneratorBuildsIntoItsOwnMeshAndRenderer) {
  Engine engine;
  auto& go = GameObject::create("Spline");
  go.addComponent<SplineComponent>().spline = Spline::through({{0, 0, 0}, {0, 0, 4}});
  auto& tube = go.addComponent<TubeGenerator>();
  tube.meshName = "RuntimeSplineMesh";
  tube.castShadows = false;
  tube.material = Material::create("Line");
  // The settings are made before rebuild(), which has to carry them into the mesh, the filter and
  // the renderer. The test adds neither a filter nor a renderer itself, so both must come with the
  // generator.
  tube.rebuild();
  auto* filter = go.getComponent<MeshFilter>();
  ASSERT_TRUE(filter);
  EXPECT_EQ(filter->sharedMesh()->name(), "RuntimeSplineMesh");
  EXPECT_EQ(filter->sharedMesh()->triangleCount(), 4 * 3 * 2);
  EXPECT_EQ(go.getComponent<MeshRenderer>()->shadowCastingMode, ShadowCastingMode::Off);
  EXPECT_EQ(go.getComponent<MeshRenderer>()->sharedMaterial(), tube.material);
}

TEST(TerrainTest, HeightsAndSplatMapsAreRangeChecked) {
  TerrainData data;
  data.setHeightmapResolution(5);
  data.size = {100, 50, 100};
  // The arguments are x, y, width, height and one value per sample. Heights are stored as
  // fractions of size.y: 0.5 reads back as 0.5 * 50 = 25, and 2.0 is held at 1, giving 50.
  data.setHeights(1, 1, 2, 1, {0.5f, 2.0f});
  EXPECT_FLOAT_EQ(data.getHeight(1, 1), 25.0f);
  EXPECT_FLOAT_EQ(data.getHeight(2, 1), 50.0f);  // clamped to 1
  EXPECT_EQ(data.getHeights(0, 1, 3, 1), (std::vector<float>{0, 0.5f, 1.0f}));
  // Columns 4 and 5 are asked for, but a resolution of 5 ends at column 4. The calls below start
  // below 0 and pass one value for a 2 x 2 block.
  EXPECT_THROW(data.getHeights(4, 0, 2, 1), GameError);
  EXPECT_THROW(data.setHeights(-1, 0, 1, 1, {0}), GameError);
  EXPECT_THROW(data.setHeights(0, 0, 2, 2, {0}), GameError);

  data.setAlphamapSize(2, 2, 2);
  // A new splat map gives the first layer full weight everywhere, so each cell reads {1, 0} before
  // anything is painted.
  EXPECT_EQ(data.getAlphamaps(1, 1, 1, 1), (std::vector<float>{1, 0}));
  data.setAlphamaps(1, 1, 1, 1, {0.25f, 0.75f});
  EXPECT_EQ(data.getAlphamaps(1, 1, 1, 1), (std::vector<float>{0.25f, 0.75f}));
  EXPECT_THROW(data.getAlphamaps(0, 0, 3, 1), GameError);
}

TEST(QualityTest, LevelsAndRenderScale) {
  QualitySettings::resetToDefaults();
  EXPECT_EQ(QualitySettings::count(), 5);
  QualitySettings::setRenderScale(2, 0.8f);
  QualitySettings::setLevel(2);
  // Without an argument the scale of the current level is read, which ties setLevel() and
  // setRenderScale() together.
  EXPECT_FLOAT_EQ(QualitySettings::renderScale(), 0.8f);
  QualitySettings::setLevel(9);  // ignored
  EXPECT_EQ(QualitySettings::level(), 2);
  QualitySettings::setRenderScale(1, 50.0f);
  EXPECT_FLOAT_EQ(QualitySettings::renderScale(1), QualitySettings::kMaxRenderScale);
  // Level -1 does not exist and reads as 1, not as the scale of the nearest level.
  EXPECT_FLOAT_EQ(QualitySettings::renderScale(-1), 1.0f);
  QualitySettings::resetToDefaults();
}

TEST(EffectsTest, ParticlesPlayAndStopWithChildrenAndVolumesAreFound) {
  Engine engine;
  auto& root = GameObject::create("smoke");
  auto& child = GameObject::create("sparks");
  child.transform().setParent(&root.transform());
  auto& a = root.addComponent<ParticleSystem>();
  auto& b = child.addComponent<ParticleSystem>();
  EXPECT_TRUE(a.isPlaying());  // plays on awake by default
  // stop() and play() on the parent reach the child system by default; passing false, as further
  // down, limits the call to one system.
  a.stop();
  EXPECT_TRUE(b.isStopped());
  b.emission.enabled = false;
  a.play();
  EXPECT_TRUE(b.isPlaying());
  // Playing and emitting are separate: with its emission off, the child runs but sends out no
  // particles.
  EXPECT_FALSE(b.isEmitting());
  b.stop(false);
  EXPECT_TRUE(a.isPlaying());

  auto& v = GameObject::create("volume").addComponent<PostProcessVolume>();
  v.setEffectActive("Bloom", true);
  EXPECT_TRUE(v.effectActive("Bloom"));
  EXPECT_FALSE(v.effectActive("Vignette"));
  // The volume list is shared by the whole process, so a count of one also shows that no volume
  // from elsewhere is still listed as active.
  EXPECT_EQ(PostProcessVolume::all().size(), 1u);
  v.gameObject().setActive(false);
  EXPECT_TRUE(PostProcessVolume::all().empty());
}

TEST(RenderWorldTest, DrawablesJoinWhileEnabledOnAnActiveObjectInCreationOrder) {
  Engine engine;
  GameObject& a = GameObject::create("a");
  MeshRenderer& first = a.addComponent<MeshRenderer>();
  GameObject& b = GameObject::create("b");
  b.setActive(false);
  // Adding components to an inactive object must not make them join. The checks below therefore
  // find only the first renderer, and neither the light nor the camera.
  MeshRenderer& second = b.addComponent<MeshRenderer>();
  Light& lamp = b.addComponent<Light>();
  Camera& cam = b.addComponent<Camera>();
  RenderWorld& world = RenderWorld::current();
  EXPECT_EQ(world.renderers(), std::vector<Renderer*>{&first});
  EXPECT_TRUE(world.lights().empty());
  EXPECT_TRUE(Camera::allCameras().empty());
  first.setEnabled(false);
  b.setActive(true);
  first.setEnabled(true);  // enabled after the second, still listed before it
  // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
  EXPECT_EQ(world.renderers(), (std::vector<Renderer*>{&first, &second}));
  EXPECT_EQ(world.lights(), std::vector<Light*>{&lamp});
  EXPECT_EQ(Camera::allCameras(), std::vector<Camera*>{&cam});
  GameObject::destroy(b);
  // The removal is checked only after a frame has run, by which time the destroyed object's
  // renderer, light and camera must all have left the world.
  engine.runFrame();
  EXPECT_EQ(world.renderers(), std::vector<Renderer*>{&first});
  EXPECT_TRUE(world.lights().empty());
  EXPECT_TRUE(world.cameras().empty());
}

TEST(RenderWorldTest, VersionsGrowAtEveryWriteSoGpuCopiesCanWait) {
  auto m = Material::create("Standard");
  // Each check takes the current version first and asks only that it grows, so the size of the
  // step stays free.
  auto v = m->version();
  m->setColor(Color::red());
  EXPECT_GT(m->version(), v);
  v = m->version();
  auto copy = m->copy();
  copy->setTextureOffset(Material::kMainTex, {0.5f, 0});
  EXPECT_EQ(m->version(), v) << "a copy's writes leave the original";
  auto t = Texture2D::create(4, 4);
  v = t->version();
  t->setPixel(1, 1, Color::red());
  EXPECT_GT(t->version(), v);
  v = t->version();
  t->setPixel(10, 10, Color::red());  // outside: nothing written
  // A write outside the texture and a failed load change no pixels, so the version must stay put;
  // a renderer that compares versions then has no reason to upload again.
  EXPECT_EQ(t->version(), v);
  EXPECT_FALSE(t->loadImage({1, 2, 3}));
  EXPECT_EQ(t->version(), v);
  TerrainData data;
  v = data.version();
  data.setHeights(0, 0, 1, 1, {0.5f});
  EXPECT_GT(data.version(), v);
  auto mesh = Mesh::create();
  v = mesh->version();
  // The version grows even though the normals were already empty: the setter counts the write
  // without comparing the contents.
  mesh->setNormals({});
  EXPECT_GT(mesh->version(), v);
}
