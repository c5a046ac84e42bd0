#pragma once
// The component of every placeable level object and of its template: what loading and saving a level
// need of it (UID, resource path as the object's name, colour, variation, sleeping flag, streaming).
// The editor's editing settings and behaviour come with the editor itself.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/scene/Component.h"

class LE_Object : public engine::Component {
 public:
  // A selectable look: the objects that are active while it is chosen.
  struct Variation {
    std::string m_name;
    std::vector<engine::Ptr<engine::GameObject>> m_objsToActivate;
    template <class V> void fields(V& v) { v("m_name", m_name); v("m_objsToActivate", m_objsToActivate); }
  };

  // Designer settings (read from the template).
  bool m_isRigidbodySleepingStart = false;
  bool m_isRigidbodySleepingStartEditable = true;
  bool m_isWithColorProperty = false;
  engine::Color m_color = engine::Color::white();
  std::vector<Variation> m_variationsActivateDeactivate;
  std::int32_t m_variationsDefaultIndex = 0;

  // Level streaming: made and destroyed by distance to the camera.
  bool m_isLevelStreaming = false;
  float m_levelStreamingInstantiateDistanceInGame = 250.0f;  // m
  float m_levelStreamingDestroyDistanceInGame = 300.0f;      // m
  float m_levelStreamingInstantiateDistanceInEditor = 400.0f;
  float m_levelStreamingDestroyDistanceInEditor = 450.0f;
  std::int32_t m_levelStreamingUpdateFrequency = 15;  // frames between distance checks
  bool m_isTransformationCachedOnDestroyWhenLevelStreaming = true;

  // Run-time state.
  std::int32_t m_UID = 0;

  // The designer settings an object template sets (the run-time UID is not one of them).
  template <class V>
  void fields(V& v) {
    v("m_isRigidbodySleepingStart", m_isRigidbodySleepingStart);
    v("m_isRigidbodySleepingStartEditable", m_isRigidbodySleepingStartEditable);
    v("m_isWithColorProperty", m_isWithColorProperty);
    v("m_color", m_color);
    v("m_variationsActivateDeactivate", m_variationsActivateDeactivate);
    v("m_variationsDefaultIndex", m_variationsDefaultIndex);
    v("m_isLevelStreaming", m_isLevelStreaming);
    v("m_levelStreamingInstantiateDistanceInGame", m_levelStreamingInstantiateDistanceInGame);
    v("m_levelStreamingDestroyDistanceInGame", m_levelStreamingDestroyDistanceInGame);
    v("m_levelStreamingInstantiateDistanceInEditor", m_levelStreamingInstantiateDistanceInEditor);
    v("m_levelStreamingDestroyDistanceInEditor", m_levelStreamingDestroyDistanceInEditor);
    v("m_levelStreamingUpdateFrequency", m_levelStreamingUpdateFrequency);
    v("m_isTransformationCachedOnDestroyWhenLevelStreaming", m_isTransformationCachedOnDestroyWhenLevelStreaming);
  }

  std::int32_t UID() const { return m_UID; }
  void SetUID(std::int32_t uid) {
    m_UID = uid;
    ReportUsedUID(uid);
  }

  // The colour of the object's colour property; setting it recolours its renderers.
  engine::Color ColorProperty() const { return m_color; }
  void SetColorProperty(engine::Color c);

  // Shows variation `index`; false (with an error) outside the list.
  bool ApplyVariation(std::int32_t index);

  // The class-wide next free UID grows past every UID a level used.
  static void ReportUsedUID(std::int32_t uid);
  static std::int32_t NextFreeUID() { return s_nextFreeUID; }
  static std::int32_t TakeFreeUID() { return s_nextFreeUID++; }
  static void ResetUIDs() { s_nextFreeUID = 0; }

 private:
  static inline std::int32_t s_nextFreeUID = 0;
};
