// Parse and build a level of 2,000 objects from its level text and from its server form, beside the
// bare Base64 decode and inflate of the same text: the ratio shows what the format's own code costs.
#include <benchmark/benchmark.h>

#include "core/data/DataUtils.h"
#include "editor/kit/LE_Object.h"
#include "editor/levels/ExampleGame_LoadSave.h"
#include "editor/levels/LE_SaveLoad.h"
#include "editor/levels/LevelBlocks.h"
#include "engine/base/Log.h"
#include "engine/codecs/Base64.h"
#include "engine/codecs/Compression.h"
#include "engine/scene/Scene.h"

namespace {
struct Level {
  std::string text;
  std::string server;
};

const Level& level() {
  static Level l = [] {
    engine::Log::setEcho(false);
    LevelBlocks::DataBlock b;
    b.customData = R"({"BiomeType":1,"TrackType":0})";
    for (int i = 0; i < 2000; ++i) {
      LevelBlocks::ObjectRecord o;
      o.uid = i + 1;
      o.resourcePath = i % 2 ? "Track/Road_Straight" : "Track/Road_Curve";
      o.position = {static_cast<float>(i % 50) * 10, 0, static_cast<float>(i / 50) * 10};
      o.hasColor = i % 3 == 0;
      o.hasVariation = true;
      b.objects.push_back(o);
    }
    LevelBlocks::MetaBlock m;
    m.safeCustomData = R"({"CarRating":2})";
    Level out;
    out.text = engine::base64Encode(LevelBlocks::writeData(b)) + "#" + engine::base64Encode(LevelBlocks::writeMeta(m));
    out.server = DataUtils::Deflate(out.text);
    return out;
  }();
  return l;
}

void registerPieces() {
  for (const char* path : {"Track/Road_Straight", "Track/Road_Curve"})
    engine::Templates::registerTemplate(path, [](engine::GameObject& root) { root.addComponent<LE_Object>(); });
}

void buildFrom(const std::string& text, benchmark::State& state) {
  static const TerrainTextures none;
  static const std::vector<engine::Vector2> noVectors;
  LevelBytes blocks = ExampleGame_LoadSave::LoadFromStr(text);
  auto result = LE_SaveLoad::LoadLevelDataFromByteArray(&blocks->first, 0, &none, &noVectors, &noVectors);
  state.PauseTiming();
  for (auto& o : result->m_levelObjects)
    if (auto* go = o.m_gameObject.get()) engine::GameObject::destroyImmediate(go);
  state.ResumeTiming();
}
}  // namespace

static void BM_LevelFromText(benchmark::State& state) {
  engine::Engine eng;
  registerPieces();
  for (auto _ : state) buildFrom(level().text, state);
}
BENCHMARK(BM_LevelFromText)->Unit(benchmark::kMillisecond);

static void BM_LevelFromServerForm(benchmark::State& state) {
  engine::Engine eng;
  registerPieces();
  for (auto _ : state) buildFrom(TrackReaderWriter::WriteTrack(level().server), state);
}
BENCHMARK(BM_LevelFromServerForm)->Unit(benchmark::kMillisecond);

static void BM_BareBase64AndInflate(benchmark::State& state) {
  for (auto _ : state) {
    auto bytes = engine::base64Decode(level().server);
    auto text = engine::Compression::inflateRaw(*bytes);
    auto hash = std::find(text->begin(), text->end(), '#');
    auto data = engine::base64Decode(std::string_view(reinterpret_cast<const char*>(text->data()),
                                                      static_cast<size_t>(hash - text->begin())));
    benchmark::DoNotOptimize(data);
  }
}
BENCHMARK(BM_BareBase64AndInflate)->Unit(benchmark::kMillisecond);
