#include "editor/kit/LE_GUIInterface_uGUIimpl.h"

#include "editor/kit/LE_GUIInterface.h"

void LE_GUIInterface_uGUIimpl::start() {
  LE_GUIInterface* ui = LE_GUIInterface::Instance.get();
  if (!ui) return;
  engine::Ptr<LE_GUIInterface_uGUIimpl> self(this);
  ui->delegates.IsObjectDragged = [self] { return self && self->m_isObjectDragged; };
  ui->delegates.IsCursorOverUI = [self] { return self && self->m_isCursorOverUI; };
  ui->delegates.SetDraggableObjectMessage = [self](const std::string& message) {
    if (LE_GUIInterface_uGUIimpl* impl = self.get()) impl->m_draggableObjectMessage = message;
  };
}
