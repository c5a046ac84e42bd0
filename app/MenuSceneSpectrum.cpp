// The menu's music show: bars, a light and particles that follow the music player's spectrum.
#include <string>

#include "app/Scenes.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Effects.h"
#include "engine/render/Material.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "progression/audio/PlayRandomClip.h"
#include "progression/audio/SpectrumEffects.h"
#include "progression/audio/SpectrumKernel.h"
#include "progression/audio/SpectrumVis.h"

using engine::GameObject;

namespace Scenes {

void BuildMenuSpectrum() {
  // Its own root object: a menu loaded again removes this one and keeps the analyser it already has.
  auto& kernel = GameObject::create("SpectrumKernel").addComponent<SpectrumKernel>();
  if (PlayRandomClip* music = PlayRandomClip::S.get()) kernel.source = music->_audio;
  kernel.SpectTenBar.channel = SpectrumChannelColour::all;

  // Ten thin bars in a row behind the menu, growing upwards with the ten bands.
  auto& bars = GameObject::create("SpectrumBars");
  bars.transform().setPosition({0, -2, 12});
  auto& vis = bars.addComponent<SpectrumVis>();
  vis._kernelSize = SpectrumVis::KernelSize::Ten;
  vis.stretchAxis = SpectrumVis::axisStrech::dy;
  vis.sizeMax = 20;
  const auto mesh = engine::primitives::box({0.4f, 0.25f, 0.4f});
  for (int i = 0; i < 10; ++i) {
    auto& bar = GameObject::createChild(bars, "Bar" + std::to_string(i));
    bar.transform().setLocalPosition({(i - 4.5f) * 0.6f, 0, 0});
    bar.addComponent<engine::MeshFilter>().setSharedMesh(mesh);
    auto material = engine::Material::create("Standard", "SpectrumBar");
    material->setColor(kernel.SpectTenBar.barColor);
    bar.addComponent<engine::MeshRenderer>().setSharedMaterial(std::move(material));
    vis.cubes.emplace_back(&bar);
  }

  auto& lightGo = GameObject::create("BeatLight");
  lightGo.transform().setPosition({0, 3, 8});
  auto& light = lightGo.addComponent<engine::Light>();
  light.type = engine::LightType::Point;
  light.range = 15;
  lightGo.addComponent<SpectrumLight>();

  auto& particlesGo = GameObject::create("BeatParticles");
  particlesGo.transform().setPosition({0, -2, 10});
  auto& particles = particlesGo.addComponent<engine::ParticleSystem>();
  particles.main.startSpeed = 1;
  particles.main.startLifetime = 3;
  particles.velocityOverLifetime.enabled = true;
  particles.velocityOverLifetime.velocity = {0, 0, 1};
  particlesGo.addComponent<SpectrumPartStartColor>().partEmitter = &particles;
  particlesGo.addComponent<SpectrumPartVelZ>().partEmitter = &particles;
}

}  // namespace Scenes
