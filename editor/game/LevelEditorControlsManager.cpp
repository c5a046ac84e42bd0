/*
 * Ties a settings window's two toggles to stored integers and to static flags. Load subscribes the
 * handlers, puts the stored states into the toggles, then runs InverseY and InverseX once; from
 * then on each toggle change runs the same methods, which copy the toggle into its flag and into
 * the store.
 */
#include "editor/game/LevelEditorControlsManager.h"

#include "engine/scene/GameObject.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Selectable.h"

void LevelEditorControlsManager::Load() {
  if (engine::Button* b = _openBtn.get()) b->onClick().subscribe(*this, [this] { Open(); });
  if (engine::Button* b = _closeBtn.get()) b->onClick().subscribe(*this, [this] { Close(); });
  engine::KeyValueStore& store = engine::KeyValueStore::global();
  if (engine::Toggle* y = _Y.get()) {
    y->onValueChanged().subscribe(*this, [this](bool) { InverseY(); });
    // A missing key reads as 1, so the toggle starts on; setting it without notice keeps the
    // handler from running during the restore.
    y->setIsOnWithoutNotify(store.getInt(kInvYKey, 1) != 0);
  }
  if (engine::Toggle* x = _X.get()) {
    x->onValueChanged().subscribe(*this, [this](bool) { InverseX(); });
    x->setIsOnWithoutNotify(store.getInt(kInvXKey, 1) != 0);
  }
  // The flags follow the stored states at once, whatever the toggles showed in the scene.
  InverseY();
  InverseX();
}

void LevelEditorControlsManager::InverseY() {
  engine::Toggle* y = _Y.get();
  if (!y) return;
  InversedY = y->isOn();
  engine::KeyValueStore::global().setInt(kInvYKey, InversedY ? 1 : 0);
}

void LevelEditorControlsManager::InverseX() {
  engine::Toggle* x = _X.get();
  if (!x) return;
  InversedX = x->isOn();
  engine::KeyValueStore::global().setInt(kInvXKey, InversedX ? 1 : 0);
}

void LevelEditorControlsManager::Open() {
  if (engine::GameObject* w = _settingsWindow.get()) w->setActive(true);
}

void LevelEditorControlsManager::Close() {
  if (engine::GameObject* w = _settingsWindow.get()) w->setActive(false);
}
