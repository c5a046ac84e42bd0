#pragma once
// One entry of the player's own track list: the track's name, class letter, track type and icon, and
// the button that opens its settings popup. Built by the track list, which sends its init record as
// "vornUI_TreeBrowser_InitNode".
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "editor/levels/LE_LevelDatabase_Default.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

class LE_LevelFileNode : public engine::Component {
 public:
  struct SendMessageInitData {
    std::int32_t m_id = 0;
    std::string m_text;      // the track's name
    std::string m_iconPath;  // the record's ".png" path; the entry loads the ".jpg" beside it
    bool m_isSelected = false;
    LevelFile _file;
    std::vector<LevelFile> _allFiles;
    std::function<void(std::int32_t)> m_onDelete;
  };

  // Icon downloads running at once across every entry; the others wait their turn.
  static constexpr int MAX_STREAMS = 4;
  static int RunningIconStreams() { return s_streams; }

  engine::Ptr<engine::Text> m_text;
  engine::Ptr<engine::GameObject> m_selectionImage;
  engine::Ptr<engine::RawImage> m_iconImage;
  engine::Ptr<engine::GameObject> m_iconOverlay;  // shown while the track has no icon
  engine::Ptr<engine::Button> m_deleteBtn;
  engine::Ptr<engine::Button> _loadLevel, _loadEditor, _loadEditorPopup;
  engine::Ptr<engine::Text> _className;
  std::vector<engine::Ptr<engine::Graphic>> _classColors;
  engine::Ptr<engine::RawImage> _trackTypeIcon;
  std::vector<engine::Ptr<engine::Graphic>> _trackTypeColors;
  bool m_isIconLoaded = false;

  SendMessageInitData data;
  LevelFile file;

  LE_LevelFileNode();
  void onDestroy() override;

  // The class letter's name and colour, the track type's icon and colours, from the record.
  void ShowNewClass();
  // Deletes the track through the level store; the entry goes when it did.
  void DeleteNode();
  void ShowSelection();
  void HideSelection();
  // The run record takes this track: name, no id, custom data and class letter.
  void LoadDataInDataBus();

 private:
  void init(const SendMessageInitData& init);
  void openSettings();
  engine::Routine loadIcon(std::string address);

  static inline int s_streams = 0;
  int settingsListener_ = 0;
  int deleteListener_ = 0;
};
