// The menu's music show: one frame of the analyser with its three bar groups and 40 effect components,
// beside the bare 512-bin spectrum of the same samples and an engine frame with the music alone.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/render/Effects.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "progression/audio/SpectrumEffects.h"
#include "progression/audio/SpectrumKernel.h"
#include "progression/audio/SpectrumVis.h"

using engine::GameObject;

namespace {

// Ten seconds of a looping chord with some noise (seeded), so every bin has something.
engine::AudioSource& music() {
  constexpr int rate = 44100;
  engine::Random random(27);
  std::vector<float> data(rate * 10);
  for (std::size_t i = 0; i < data.size(); ++i) {
    const float t = static_cast<float>(i) / rate;
    data[i] = 0.2f * std::sin(6.2831853f * 110 * t) + 0.15f * std::sin(6.2831853f * 277 * t) +
              0.1f * std::sin(6.2831853f * 659 * t) + 0.05f * random.range(-1.0f, 1.0f);
  }
  auto& source = GameObject::create("Music").addComponent<engine::AudioSource>();
  source.setClip(std::make_shared<engine::AudioClip>("chord", 1, rate, std::move(data), engine::AudioType::Unknown));
  source.loop = true;
  source.play();
  return source;
}

void row(SpectrumVis::KernelSize size, int bars) {
  auto& go = GameObject::create("Row" + std::to_string(bars));
  auto& vis = go.addComponent<SpectrumVis>();
  vis._kernelSize = size;
  for (int i = 0; i < bars; ++i) {
    auto& bar = GameObject::createChild(go, "Bar" + std::to_string(i));
    bar.addComponent<engine::MeshFilter>();
    bar.addComponent<engine::MeshRenderer>().setSharedMaterial(engine::Material::create("Standard", "Bar"));
    vis.cubes.emplace_back(&bar);
  }
}

// Ten of each beat component.
void effects() {
  for (int i = 0; i < 10; ++i) {
    auto& go = GameObject::create("Beat" + std::to_string(i));
    go.addComponent<engine::Light>();
    auto& light = go.addComponent<SpectrumLight>();
    light.audioChannel = i;
    auto& size = go.addComponent<SpectrumSize>();
    size.theObject = &go;
    size.audioChannel = i + 1;
    auto& ps = go.addComponent<engine::ParticleSystem>();
    go.addComponent<SpectrumPartStartColor>().partEmitter = &ps;
    go.addComponent<SpectrumPartVelZ>().partEmitter = &ps;
  }
}

}  // namespace

static void BM_AnalyserFrame(benchmark::State& state) {
  engine::Log::setEcho(false);
  engine::Engine engine;
  auto& source = music();
  auto& kernel = GameObject::create("SpectrumKernel").addComponent<SpectrumKernel>();
  kernel.source = &source;
  row(SpectrumVis::KernelSize::Three, 3);
  row(SpectrumVis::KernelSize::Eight, 8);
  row(SpectrumVis::KernelSize::Ten, 10);
  effects();
  engine.runFrames(5);
  for (auto _ : state) {
    engine.runFrame();
    benchmark::DoNotOptimize(kernel.sizedDownSpectsTen.data());
  }
}
BENCHMARK(BM_AnalyserFrame);

// The same engine frame with the music playing and nothing reading it.
static void BM_MusicFrameAlone(benchmark::State& state) {
  engine::Log::setEcho(false);
  engine::Engine engine;
  music();
  engine.runFrames(5);
  for (auto _ : state) engine.runFrame();
}
BENCHMARK(BM_MusicFrameAlone);

// The analyser's own read: 512 bins of the samples up to the play position.
static void BM_BareSpectrum512(benchmark::State& state) {
  engine::Log::setEcho(false);
  engine::Engine engine;
  auto& source = music();
  engine.runFrames(5);
  std::vector<float> spectrum(512);
  for (auto _ : state) {
    source.getSpectrumData(spectrum, 0, engine::FftWindow::BlackmanHarris);
    benchmark::DoNotOptimize(spectrum.data());
  }
}
BENCHMARK(BM_BareSpectrum512);
