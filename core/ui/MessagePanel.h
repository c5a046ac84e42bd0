#pragma once
// The shared information dialog: a heading, a text and one button. Heading and body come from the
// text of "message" and the text of the kind's key, joined by "_" and split there again.
#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

class MessagePanel : public engine::Component {
 public:
  enum class MessageType {
    NoCarOfThisClass = 0, NotEnoughtCurrenciesForUpgrade = 1, NoInternetConnectionForLogin = 2, NotEnoughFuel = 3,
    MapIsEmpty = 4, PurchaseSuccesfull = 5, UpdateGame = 6, GiveNameToTrack = 7, LevelSaved = 8, CantPlayOrSave = 9,
    AllSharedTracksFinished = 10, BestSharedTrackNotFound = 11, ErrorUploadingTrack = 12, TrackNotFoundByID = 13,
    NoCarOfThisCategory = 14, NoAdsAvaliable = 15,
  };
  // The localization key of a kind; empty for a value outside the table.
  static const char* KeyOf(MessageType type);

  static engine::Ptr<MessagePanel> Instance;

  engine::Ptr<engine::Text> _labelText, _messageText, _buttonText;
  engine::Ptr<engine::Button> _button;
  engine::Ptr<engine::Canvas> _canvas;
  engine::Ptr<engine::GraphicRaycaster> _gr;
  int _onContinue = 0;  // the kept button listener (0: none)
  std::function<void()> _keptAction;  // what that listener runs

  void awake() override;
  void onDestroy() override;

  // key: the caption's key ("continue", "update"); messageKey: the argument of CantPlayOrSave's text.
  // An opening forgets the action an earlier opening added.
  void Open(MessageType type, const std::string& key, const std::string& messageKey = {});
  // The button's action for this opening (replacing the one kept before).
  void AddListenerToButton(std::function<void()> listener);
  void Close();
  // The scene's close binding of the button. Listeners removed during a click do not run, so closing
  // from the button first keeps this opening's action and runs it after the panel has closed.
  void CloseByButton();

  // Heading and body of a kind.
  static std::pair<std::string, std::string> GetLabel_Message(MessageType type, const std::string& messageKey = {});

  // A panel with its widgets ("Label", "Message", "Button/Text") on `root`, which gets the canvas.
  static MessagePanel& Create(engine::GameObject& root);

 private:
  void removeKeptListener();
};

// Splits "heading_body_more" into heading and body; further pieces are not shown.
std::pair<std::string, std::string> SplitLabelMessage(const std::string& text);
