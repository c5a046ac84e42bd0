#pragma once
// The shared confirmation dialog: heading, text, yes, no and close buttons; it opens with a vertical
// scale tween. Each opening's actions replace the previous opening's; closing removes them all.
#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

class MessageYesNoPanel : public engine::Component {
 public:
  enum class MessageYesNoType {
    DeleteAccount = 0, DeleteTrack = 1, SaveLevel = 2, RateApp = 3, LikeGame = 4, RateSharedTrack = 5,
    ReuploadTrack = 6, EditorTrackNotFinished = 7,
  };
  static const char* KeyOf(MessageYesNoType type);
  static constexpr float kOpenSeconds = 0.14f;  // unscaled

  static engine::Ptr<MessageYesNoPanel> Instance;

  engine::Ptr<engine::GameObject> _dialog;  // the dialog's rectangle, scaled when it opens
  engine::Ptr<engine::Text> _labelText, _messageText;
  engine::Ptr<engine::Button> _yesBtn, _noBtn, _closeButton;
  engine::Ptr<engine::Canvas> _canvas;
  engine::Ptr<engine::Text> _yesBtnText, _noBtnText;

  void awake() override;
  void onDestroy() override;

  // onYes and onNo are required; onClose may be empty (the close button then runs onNo).
  void Open(MessageYesNoType type, std::function<void()> onYes, std::function<void()> onNo,
            std::function<void()> onClose = nullptr);
  void SubscribeButtonsEvents(std::function<void()> onYes, std::function<void()> onNo, std::function<void()> onClose);
  void LocalizeButtons(const std::string& yesKey, const std::string& noKey);
  void Close();

  static std::pair<std::string, std::string> GetLabel_Message(MessageYesNoType type);

  // A dialog with its widgets ("Dialog" holding "Label", "Message", "Yes/Text", "No/Text", "Close").
  static MessageYesNoPanel& Create(engine::GameObject& root);

 private:
  int yesId_ = 0, noId_ = 0, closeId_ = 0;
};
