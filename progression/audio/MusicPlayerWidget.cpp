/*
 * Connects the menu's buttons and labels to the shared music player. Commands go from a button to
 * the player; a clip change comes back through OnNewClipPlayed, which redraws the names and the
 * length, while update follows the position each frame. The widget does not own the player, so it
 * looks it up at each use and does without it when there is none.
 */
#include "progression/audio/MusicPlayerWidget.h"

#include <cmath>

#include "engine/base/Text.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "progression/audio/PlayRandomClip.h"

namespace {
PlayRandomClip* player() { return PlayRandomClip::S.get(); }

void bind(engine::Button* button, MusicPlayerWidget& widget, void (MusicPlayerWidget::*op)()) {
  if (!button) return;
  // The handler holds a Ptr and checks it on each click instead of keeping a bare reference to the
  // widget.
  engine::Ptr<MusicPlayerWidget> self = &widget;
  button->onClick().subscribe(widget, [self, op] {
    if (MusicPlayerWidget* w = self.get()) (w->*op)();
  });
}

void show(engine::Button* button, bool on) {
  if (button) button->gameObject().setActive(on);
}
}  // namespace

std::string MusicPlayerWidget::FormatTime(float seconds) {
  if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
  return engine::TimeSpan::fromSeconds(seconds).format("mm\\:ss");
}

void MusicPlayerWidget::start() {
  bind(_nextButton.get(), *this, &MusicPlayerWidget::NextClip);
  bind(_previousButton.get(), *this, &MusicPlayerWidget::PreviousClip);
  bind(_pauseButton.get(), *this, &MusicPlayerWidget::PauseClip);
  bind(_unpauseButton.get(), *this, &MusicPlayerWidget::UnpauseClip);
  startRoutine(Subscribe(this), "MusicPlayerWidget");
}

engine::Routine MusicPlayerWidget::Subscribe(engine::Ptr<MusicPlayerWidget> self) {
  MusicPlayerWidget* w = self.get();
  if (!w) co_return;
  // Subscribed before the wait, so a clip change during the wait is not missed.
  if (PlayRandomClip* p = player()) {
    w->_subscription = p->OnNewClipPlayed.subscribe(*w, [self] {
      if (MusicPlayerWidget* widget = self.get()) widget->UpdateClipInfo();
    });
  }
  co_await engine::waitUntil([] { return player() && player()->HasActiveClip(); });
  // The widget may have gone during the wait, so it is fetched again through self; w must not be
  // used after the co_await.
  if (MusicPlayerWidget* widget = self.get()) widget->UpdateClipInfo();
}

void MusicPlayerWidget::onDestroy() {
  if (PlayRandomClip* p = player(); p && _subscription) p->OnNewClipPlayed.unsubscribe(_subscription);
  _subscription = 0;
}

void MusicPlayerWidget::UpdateClipInfo() {
  const PlayRandomClip* p = player();
  if (!p) return;
  if (auto* t = _musicNameText.get()) t->text = p->GetMusicClipName();
  if (auto* t = _artistNameText.get()) t->text = p->GetMusicClipArtistName();
  if (auto* t = _playTimeText.get()) t->text = FormatTime(p->GetPlayTime());
}

void MusicPlayerWidget::update() {
  const PlayRandomClip* p = player();
  if (!p || !p->HasActiveClip()) return;
  const float position = p->GetCurrentPlayTime();
  const float length = p->GetPlayTime();
  // A length of 0 would divide by zero, so the fill then stays as it is.
  if (engine::Image* fill = _timeFill.get(); fill && length > 0) {
    const float current = fill->fillAmount();
    // From 0.2 toward 0.5 one frame gives 0.23. The step is per frame, not per second.
    fill->setFillAmount(current + (position / length - current) * 0.1f);
  }
  if (auto* t = _currTimeText.get()) t->text = FormatTime(position);
}

void MusicPlayerWidget::NextClip() {
  // No redraw is needed here: the player's new-clip event brings it.
  if (PlayRandomClip* p = player()) p->ChangeClip(1);
}

void MusicPlayerWidget::PreviousClip() {
  if (PlayRandomClip* p = player()) p->ChangeClip(-1);
}

void MusicPlayerWidget::PauseClip() {
  // The two buttons trade places, so one is shown at a time, even when no player exists.
  show(_pauseButton.get(), false);
  show(_unpauseButton.get(), true);
  if (PlayRandomClip* p = player()) p->PauseClip();
}

void MusicPlayerWidget::UnpauseClip() {
  show(_pauseButton.get(), true);
  show(_unpauseButton.get(), false);
  if (PlayRandomClip* p = player()) p->UnpauseClip();
}
