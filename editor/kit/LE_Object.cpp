#include "editor/kit/LE_Object.h"

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"

void LE_Object::ReportUsedUID(std::int32_t uid) {
  if (uid >= s_nextFreeUID) s_nextFreeUID = uid + 1;
}

void LE_Object::SetColorProperty(engine::Color c) {
  m_color = c;
  // Each renderer gets its own material copies, so the template's shared materials keep their colour.
  for (auto* r : gameObject().getComponentsInChildren<engine::Renderer>(true))
    for (auto& m : r->materials())
      if (m) m->setColor(c);
}

bool LE_Object::ApplyVariation(std::int32_t index) {
  if (m_variationsActivateDeactivate.empty()) {
    m_variationsDefaultIndex = index;
    return true;
  }
  if (index < 0 || index >= static_cast<std::int32_t>(m_variationsActivateDeactivate.size())) {
    engine::Log::error("LE_LogicObjects: ApplyVariation: p_variationIndex '" + std::to_string(index) +
                       "' is out of bounds [0," + std::to_string(m_variationsActivateDeactivate.size()) + "]");
    return false;
  }
  m_variationsDefaultIndex = index;
  // Deactivate every other look first, so objects shared between looks end up active.
  for (std::size_t i = 0; i < m_variationsActivateDeactivate.size(); ++i)
    if (static_cast<std::int32_t>(i) != index)
      for (auto& o : m_variationsActivateDeactivate[i].m_objsToActivate)
        if (o) o->setActive(false);
  for (auto& o : m_variationsActivateDeactivate[static_cast<std::size_t>(index)].m_objsToActivate)
    if (o) o->setActive(true);
  return true;
}
