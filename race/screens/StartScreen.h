#pragma once
// The start screen of a run: opened by the start countdown once the records the mode needs are there; the
// countdown waits until the player presses play. The screen depends on the launcher: the press-to-start
// prompt with the control hints (career and editor runs), the fast-race panel with the track's picture,
// class and opponents, or the shared-track panel with the track's id and the players who ran it.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Object.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "race/screens/ResultRows.h"

namespace engine {
class Animator;
class Button;
class GameObject;
class RawImage;
}  // namespace engine

class ModeStartScreen;

// The scene references a mode screen works with.
struct SSParams {
  engine::Ptr<engine::GameObject> StartMenu;     // the start panel
  engine::Ptr<engine::Button> PlayBtn;           // its play button
  engine::Ptr<engine::Button> StartRaceBtn;      // the press-to-start button
  engine::Ptr<engine::GameObject> PressToStart;  // the press-to-start prompt
  engine::Ptr<engine::RawImage> Icon;            // the track's picture
  engine::Ptr<engine::Image> TrackTypeIcon;
  std::vector<engine::Ptr<engine::Image>> TrackTypeColors;
  engine::Ptr<engine::Text> TrackClassText;
  std::vector<engine::Ptr<engine::Image>> LevelClassColors;
  engine::Ptr<engine::Text> TrackName;
  engine::Ptr<engine::Text> CupName;
  std::string PlayerItem;                        // the row template (a PlayerFinishItem)
  engine::Ptr<engine::GameObject> ItemsContainer;
  engine::Ptr<engine::Animator> PressToStartAm;  // may be unset
  engine::Ptr<engine::GameObject> DefRaceLabel;
  engine::Ptr<engine::GameObject> DefDriftLabel;
  engine::Ptr<engine::Text> ModeLabel;
  engine::Ptr<engine::GameObject> ControlGO;            // the control hints
  std::vector<engine::Ptr<engine::GameObject>> ControlMAPS;  // one hint per steering type
};

class StartScreen : public engine::Component {
 public:
  static engine::Ptr<StartScreen> Instance;

  // Scene objects.
  engine::Ptr<engine::GameObject> _startMenu;     // fast races and shared tracks
  engine::Ptr<engine::Button> _playBtn;           // its play button
  engine::Ptr<engine::Button> _startRaceBtn;      // the press-to-start button
  engine::Ptr<engine::GameObject> _pressToStart;  // the press-to-start prompt
  engine::Ptr<engine::GameObject> _controlGO;
  std::vector<engine::Ptr<engine::GameObject>> _controlMaps;
  engine::Ptr<engine::GameObject> _defRaceLabel;
  engine::Ptr<engine::GameObject> _defDriftLabel;
  engine::Ptr<engine::Text> _modeLabel;
  engine::Ptr<engine::RawImage> _icon;
  engine::Ptr<engine::Image> _trackTypeIcon;
  std::vector<engine::Ptr<engine::Image>> _trackTypeColors;
  engine::Ptr<engine::Text> _trackClassText;
  std::vector<engine::Ptr<engine::Image>> _levelClassColors;
  engine::Ptr<engine::Text> _trackName;
  engine::Ptr<engine::Text> _cupName;
  std::string _playerItem = ResultRows::kPlayerFinishItem;
  engine::Ptr<engine::GameObject> _itemsContainer;
  engine::Ptr<engine::Animator> _pressToStartAm;

  bool NotPressedPlay = false;

  StartScreen();
  ~StartScreen() override;

  // Shows the screen of the run's launcher and waits for its play press; a fresh mode screen each time.
  void Open();
  // The play press: the run-started event, and the screen hides.
  void Play();
  ModeStartScreen* CurrentScreen() const { return _startScreen.get(); }

  // The track's picture from the read-only folder, "jpg" then "png" when that gave none.
  void LoadPicture(std::string format);

  void awake() override;

 private:
  struct PictureRect {
    engine::Vector2 pivot, sizeDelta, anchoredPosition;
  };
  static engine::Routine PictureRoutine(StartScreen* self, std::string format);
  bool ShowPicture(const std::string& format);

  SSParams Params() const;

  std::unique_ptr<ModeStartScreen> _startScreen;
  SSParams _ssParams;  // taken from the scene references at each opening
  std::optional<PictureRect> _pictureRect;  // as before the first opening
  engine::RoutineHandle _picture;
};
