/*
 * Keeps a button's opacity in step with whether undo or redo is possible, and picks the
 * touchscreen help at start.
 */
#include "editor/kit/LE_UndoRedoBtnAnimator.h"

#include "editor/kit/LE_LevelEditorMain.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

void LE_UndoRedoBtnAnimator::update() {
  LE_LevelEditorMain* main = LE_LevelEditorMain::Instance.get();
  bool available = false;
  if (main && m_type == 0) available = main->IsUndoable();
  if (main && m_type == 1) available = main->IsRedoable();
  // An empty m_lastAvailable equals neither true nor false, so the first update sets the alpha;
  // later ones act only on a change.
  if (m_lastAvailable == available) return;
  m_lastAvailable = available;
  const float alpha = available ? 1.0f : kUnavailableAlpha;
  for (const auto& p : _images)
    if (engine::Graphic* g = p.get()) g->color.a = alpha;
  if (engine::Text* t = _text.get()) t->color.a = alpha;
}

void LE_HelpSelector::start() {
  if (MOUSE_AND_KEYBOARD_TOGGLE && TOUCHSCREEN_TOGGLE) TOUCHSCREEN_TOGGLE->setIsOn(true);
}
