/*
 * Shows one message at a time in a dialog that outlives scene changes, and ties the button's
 * action to a single opening. Open fills in the texts and shows the canvas; an action is added
 * after it with AddListenerToButton, since Open drops what was added before. The subscription id
 * in _onContinue and the copy in _keptAction describe the same action and are dropped together.
 * That copy lets CloseByButton run the action after Close has unsubscribed it.
 */
#include "core/ui/MessagePanel.h"

#include "core/localization/Localize.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

engine::Ptr<MessagePanel> MessagePanel::Instance;

// There is no default case: a value outside the table falls through to the empty key, which
// GetLabel_Message tests for.
const char* MessagePanel::KeyOf(MessageType type) {
  switch (type) {
    case MessageType::NoCarOfThisClass: return "message_no_car";
    case MessageType::NotEnoughtCurrenciesForUpgrade: return "message_no_currency";
    case MessageType::NoInternetConnectionForLogin: return "message_no_connection";
    case MessageType::NotEnoughFuel: return "message_no_fuel";
    case MessageType::MapIsEmpty: return "message_empty_map";
    case MessageType::PurchaseSuccesfull: return "message_purchase_ok";
    case MessageType::UpdateGame: return "message_update_game";
    case MessageType::GiveNameToTrack: return "message_no_track_name";
    case MessageType::LevelSaved: return "message_level_saved";
    case MessageType::CantPlayOrSave: return "message_cant_play_save";
    case MessageType::AllSharedTracksFinished: return "all_s_tracks_finished";
    case MessageType::BestSharedTrackNotFound: return "s_top100_not_found";
    case MessageType::ErrorUploadingTrack: return "err_upload_track";
    case MessageType::TrackNotFoundByID: return "track_not_find_id";
    case MessageType::NoCarOfThisCategory: return "message_no_car_ctg";
    case MessageType::NoAdsAvaliable: return "ads_unvailable";
  }
  return "";
}

// Without an underscore the whole text is the heading. In "Notice_two_words here" the underscores
// are at 6 and 10, so the body starts at 7 and has 10 - 6 - 1 = 3 characters: "two".
std::pair<std::string, std::string> SplitLabelMessage(const std::string& text) {
  size_t first = text.find('_');
  if (first == std::string::npos) return {text, {}};
  size_t second = text.find('_', first + 1);
  return {text.substr(0, first),
          text.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1)};
}

std::pair<std::string, std::string> MessagePanel::GetLabel_Message(MessageType type, const std::string& messageKey) {
  const char* key = KeyOf(type);
  if (!*key) return {Localize::T("message"), {}};
  // CantPlayOrSave is the one kind whose text takes an argument; for the others messageKey is
  // ignored.
  std::string kind = type == MessageType::CantPlayOrSave ? Localize::Format(key, messageKey) : Localize::T(key);
  return SplitLabelMessage(Localize::T("message") + "_" + kind);
}

// Canvas and raycaster are looked up on the panel's own object, so both must be there by the time
// this runs. The latest panel to wake becomes the shared one.
void MessagePanel::awake() {
  Instance = this;
  engine::Engine::current().scenes().dontDestroyOnLoad(gameObject());
  _canvas = getComponent<engine::Canvas>();
  _gr = getComponent<engine::GraphicRaycaster>();
}

void MessagePanel::onDestroy() {
  // A newer panel may have taken over Instance; the old one must not clear it when it goes.
  if (Instance.raw() == this) Instance.reset();
}

// Does nothing harmful when no action is kept, so callers need not check first. The button is
// tested too, as it may be gone before the panel.
void MessagePanel::removeKeptListener() {
  if (_onContinue && _button) _button->onClick().unsubscribe(_onContinue);
  _onContinue = 0;
  _keptAction = nullptr;
}

void MessagePanel::Open(MessageType type, const std::string& key, const std::string& messageKey) {
  removeKeptListener();  // an earlier opening's action must not run for this one
  auto [label, message] = GetLabel_Message(type, messageKey);
  // The widgets are tested one by one, so a panel that lacks some of them still shows the rest.
  // The canvas comes last, when the texts are in place.
  if (auto* t = _labelText.get()) t->text = label;
  if (auto* t = _messageText.get()) t->text = message;
  if (auto* gr = _gr.get(); gr && !gr->enabled()) gr->setEnabled(true);
  if (auto* t = _buttonText.get()) t->text = Localize::T(key);
  if (auto* c = _canvas.get()) c->setEnabled(true);
}

void MessagePanel::AddListenerToButton(std::function<void()> listener) {
  removeKeptListener();
  // The old action is already gone here, so passing an empty function simply leaves the button
  // without one.
  if (!_button || !listener) return;
  // Copied before the next statement moves the listener into the subscription.
  _keptAction = listener;
  _onContinue = _button->onClick().subscribe(*this, [this, listener = std::move(listener)] {
    // Cleared before the call, not after: the listener may open the panel again and add a new
    // action, which a later clearing would wipe out.
    _keptAction = nullptr;  // ran: a close binding later in the same click must not run it again
    listener();
  });
}

void MessagePanel::Close() {
  if (auto* c = _canvas.get()) c->setEnabled(false);
  removeKeptListener();
  if (auto* t = _labelText.get()) t->text.clear();
  if (auto* t = _messageText.get()) t->text.clear();
}

void MessagePanel::CloseByButton() {
  // Copied out first because Close empties _keptAction. The action runs last, so if it opens the
  // panel again, the new message stays up instead of being closed at once.
  std::function<void()> action = _keptAction;
  Close();
  if (action) action();
}

// The root owns the panel and its widgets; the caller gets a reference that is valid as long as
// they live. The canvas starts disabled, so nothing shows before the first Open.
MessagePanel& MessagePanel::Create(engine::GameObject& root) {
  engine::ConstructionScope scope;
  root.addComponent<engine::Canvas>().setEnabled(false);
  root.addComponent<engine::GraphicRaycaster>();
  auto& label = engine::GameObject::createChild(root, "Label").addComponent<engine::Text>();
  auto& message = engine::GameObject::createChild(root, "Message").addComponent<engine::Text>();
  auto& buttonGo = engine::GameObject::createChild(root, "Button");
  auto& button = buttonGo.addComponent<engine::Button>();
  auto& caption = engine::GameObject::createChild(buttonGo, "Text").addComponent<engine::Text>();
  auto& panel = root.addComponent<MessagePanel>();
  panel._labelText = &label;
  panel._messageText = &message;
  panel._button = &button;
  panel._buttonText = &caption;
  return panel;
}
