/*
 * Walks through the menu's economy by clicking its widgets: a fast race, a quest claim, a
 * season-pass cell and a shop pack, with a line noted for what came of them. InMenu is a step
 * machine: a call works on the current step, clicks at most a widget or so, and a later call looks
 * at what the click brought. A step that cannot go on is left out with a note, and the walk
 * continues with the next part. Balances are saved before a click that may change them, so the
 * notes can show before and after.
 */
#include "app/HeadlessEconomyPlayer.h"

#include <algorithm>

#include "app/Scenes.h"
#include "core/config/CarsContainer.h"
#include "core/config/ConfigContainer.h"
#include "core/profile/PlayerInventory.h"
#include "core/profile/PlayerWallet.h"
#include "core/ui/MessagePanel.h"
#include "engine/base/Text.h"
#include "engine/scene/GameObject.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiDriver.h"
#include "progression/fuel/FuelWriter.h"
#include "race/run/TrackDataBus.h"

namespace {

// The economy widgets by their paths (the fast races and the quests as their builders make them).
const std::string kFastRacesTab = std::string(Scenes::kGameModes) + "/FastRacesTab";
const std::string kFastRaceWindow = std::string(Scenes::kFastRacePopup) + "/Window";
const std::string kQuestWindow = std::string(Scenes::kQuestWindow) + "/Window";
const std::string kSeasonPassWindow = std::string(Scenes::kSeasonPassWindow) + "/Window";
const std::string kShopTab = std::string(Scenes::kMenuSwitcher) + "/ShopTab";
// The story's quest, season-pass cell and pack.
constexpr const char* kQuest = "q_enter";
// Goes into both the widget's name and the stored flag's key: "1" gives Pack_1 and
// pack_currency_1.pack.
constexpr const char* kPack = "1";

bool shown(const std::string& path) { return engine::ui::findObject(path) != nullptr; }

// Takes the first text found in the widget or below it. A missing widget and one without a text
// both give an empty string, so a note then shows empty quotes instead of failing.
std::string labelOf(const std::string& path) {
  engine::GameObject* go = engine::ui::findObject(path);
  const engine::Text* label = go ? go->getComponentInChildren<engine::Text>() : nullptr;
  return label ? label->text : std::string();
}

std::string stored(const char* key) { return engine::KeyValueStore::global().getString(key, ""); }

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// Besides being a balance, this is how the claim and gather steps notice that a reply has changed
// the wallet. Without a wallet it is 0.
int gold() {
  PlayerWallet* wallet = PlayerWallet::Instance.get();
  return wallet ? wallet->GetGold() : 0;
}

// Gives for example "3 (free-fuel timer none)" when three units are stored and no timer is saved.
std::string fuelText() {
  const std::string timer = stored("fuel_free_saved_timer");
  return std::to_string(FuelWriter::StoredAmount()) + " (free-fuel timer " + (timer.empty() ? std::string("none") : timer) + ")";
}

// Ids in the configuration's order, empty without a configuration. The shop step takes this list
// before and after buying and reports the difference as new cars.
std::vector<int> ownedCars() {
  std::vector<int> owned;
  if (auto* cars = ConfigContainer::GetConfigFile<CarsContainer>())
    for (const Car& car : cars->Cars)
      if (PlayerInventory::IsCarBought(car.ID)) owned.push_back(car.ID);
  return owned;
}

// An id the configuration does not know still gets a readable name, such as "car 7".
std::string carName(int id) {
  if (auto* cars = ConfigContainer::GetConfigFile<CarsContainer>())
    for (const Car& car : cars->Cars)
      if (car.ID == id) return car.Name;
  return "car " + std::to_string(id);
}

// The message dialog's text while it is open, else empty.
std::string dialogText() {
  // The canvas decides whether the dialog is open; text on a panel whose canvas is off is ignored.
  // An open dialog without text reads the same as a closed one.
  MessagePanel* panel = MessagePanel::Instance.get();
  if (!panel || !panel->_canvas || !panel->_canvas->enabled()) return {};
  return panel->_messageText ? panel->_messageText->text : std::string();
}

// The first active button named `name` under `root`, depth first.
engine::Button* buttonUnder(engine::Transform& root, const std::string& name) {
  // The root itself is not tested. An inactive child is skipped with everything under it, and a
  // child that has the name but no button is still searched further down.
  for (engine::Transform* child : root.children()) {
    if (!child->gameObject().activeInHierarchy()) continue;
    if (child->gameObject().name() == name)
      if (auto* button = child->gameObject().getComponent<engine::Button>()) return button;
    if (engine::Button* button = buttonUnder(*child, name)) return button;
  }
  return nullptr;
}

// A window's close button, by the names the windows use.
void closeWindow(const std::string& window) {
  // Stops at the first click that is accepted; a name that is absent or refuses the click leads on
  // to the next. Nothing here confirms that the window closed, so the closing steps look again on
  // the next call.
  for (const char* name : {"/Close", "/CloseButton"})
    if (shown(window + name) && engine::ui::click(window + name)) return;
}

}  // namespace

// The list of runs is expected to grow after this: the fast-race step waits until it holds more
// results than it did at launch.
HeadlessEconomyPlayer::HeadlessEconomyPlayer(Note note, const std::vector<HeadlessPlayer::RunResult>& runs)
    : note_(std::move(note)), runs_(runs) {}

// Step changes go through here because the frame count must start again with them; otherwise the
// new step would inherit the old one's count and run out of patience early.
void HeadlessEconomyPlayer::go(Step next) {
  step_ = next;
  frames_ = 0;
}

// Moves on at once instead of waiting out the patience, for cases where more frames would not
// help. The caller still has to return from InMenu itself.
void HeadlessEconomyPlayer::leaveOut(const std::string& what, Step next) {
  note_("left out " + what);
  go(next);
}

// Presses the home tab and answers false until the home section shows, so a step calls it again on
// each frame and does its own work only after it answers true.
bool HeadlessEconomyPlayer::home() {
  if (shown(std::string(Scenes::kSections) + "/Home")) return true;
  engine::ui::click(Scenes::kHomeTab);
  return false;
}

// True means the walk is over, and it stays true on further calls. False asks to be called again
// on a later frame.
bool HeadlessEconomyPlayer::InMenu() {
  if (step_ == kDone) return true;
  // Counted before the step runs, so a step sees 1 on its first call.
  ++frames_;
  // A claim's wait ends with a note of its own; every other step left out after its patience.
  const bool waiting = step_ == kClaimed || step_ == kGathered;
  // A step gets kPatience full tries and is left out on the call after them. The two waiting steps
  // are exempt here because their own cases stop at kReplyPatience.
  if (!waiting && frames_ > kPatience) {
    // Indexed by the step's number, so the entries must stay in the order of the steps, and a new
    // step needs its entry at the same place. The blank ones belong to steps that cannot time out
    // here: the start moves on in its first call, the two waits are exempt, and the done step has
    // already returned.
    static const char* why[] = {"",
                                "the fast race: the fast-race panel did not show",
                                "the fast race: its popup did not open",
                                "the fast race: the launch started no run",
                                "the fast race: no run came back",
                                "the quests: the quest window did not open",
                                "the quest claim: q_enter was never ready to claim",
                                "",
                                "closing the quest window: it stayed open",
                                "the season pass: its rows did not show",
                                "the season-pass cell: the first free cell was never ready to gather",
                                "",
                                "closing the season pass: it stayed open",
                                "the shop's pack 1: it is not on offer on the shop's first page",
                                "going home: the home section did not show",
                                ""};
    // Compares steps by their order: a stuck step gives up the rest of its part, not the whole
    // walk. Stuck in kFastRacePopup, it goes on with kQuests; stuck in kClaim, with kSeasonPass.
    // Reordering the steps would change where these ranges end.
    const Step next = step_ <= kFastRace      ? kQuests
                      : step_ <= kQuestsClose ? kSeasonPass
                      : step_ <= kSeasonPassClose ? kShop
                      : step_ == kShop        ? kEnd
                                              : kDone;
    leaveOut(std::string(why[step_]) + " in " + std::to_string(kPatience) + " frames", next);
    // True only when kEnd itself ran out of patience, since that is the one step whose successor
    // here is kDone.
    return step_ == kDone;
  }
  switch (step_) {
    case kStart:
      // Noted before the first click, so that the closing line of kEnd has something to be
      // compared with.
      note_("the economy before: fuel " + fuelText() + "; wallet " + HeadlessPlayer::WalletText(true));
      go(kFastRaces);
      return false;

    case kFastRaces: {
      // The career section's fast-race tab shows the panel with the fuel and its cells.
      if (engine::GameObject* panel = engine::ui::findObject(Scenes::kFastRaces)) {
        // A cell counts as filled by its own active flag, which adds 1 or 0: three active cells
        // out of five are noted as "3 of 5 cells".
        int cells = 0, total = 0;
        if (engine::Transform* list = panel->transform().find("FuelCells"))
          for (engine::Transform* cell : list->children()) {
            ++total;
            cells += cell->gameObject().activeSelf();
          }
        note_("the fast-race panel shows fuel " + quoted(labelOf(std::string(Scenes::kFastRaces) + "/FuelAmount")) + ", " + std::to_string(cells) +
              " of " + std::to_string(total) + " cells");
        go(kFastRacePopup);
        return false;
      }
      // One click a frame towards the panel: first the career section, then its fast-race tab. The
      // tab is looked for only once the section shows, so a missing tab really means there is none
      // to press.
      if (!shown(Scenes::kCareerSection)) engine::ui::click(Scenes::kCareerTab);
      else if (!shown(kFastRacesTab)) leaveOut("the fast race: the career section has no fast-race tab", kQuests);
      else engine::ui::click(kFastRacesTab);
      return false;
    }

    case kFastRacePopup:
      // Looked at before the button is pressed, so the click of one frame is found to have worked
      // on a later one and the popup is not opened twice.
      if (shown(kFastRaceWindow)) {
        note_("opened the fast-race popup: its car card shows " + quoted(labelOf(kFastRaceWindow + "/CarCard/Name")));
        go(kLaunch);
        return false;
      }
      if (!shown(std::string(Scenes::kFastRaces) + "/OpenFastRace")) {
        leaveOut("the fast race: the fast-race panel has no button to open its popup", kQuests);
        return false;
      }
      engine::ui::click(std::string(Scenes::kFastRaces) + "/OpenFastRace");
      return false;

    case kLaunch: {
      const std::string launch = Scenes::kFastRaceLaunch;
      if (!shown(launch)) {
        leaveOut("the fast race: its popup has no launch button", kQuests);
        return false;
      }
      // Fuel and the number of finished runs must be read before the click: the note gives the
      // fuel before the launch, and the next step recognises the new result by the list having
      // outgrown this number. A click that fails leaves the step in place, and both are read
      // afresh on the next frame.
      const int fuel = FuelWriter::StoredAmount();
      runsAtLaunch_ = runs_.size();
      if (!engine::ui::click(launch)) return false;
      // Read after the click, so the note tells what the launch put into the run record. A dialog
      // with text counts as a refusal and is checked first, so that a refused launch is not noted
      // as a run.
      const TrackData& run = TrackDataBus::Instance().Data;
      if (const std::string refused = dialogText(); !refused.empty()) {
        leaveOut("the fast race: the launch said " + quoted(refused), kQuests);
        return false;
      }
      // The caller field tells whether the launch was really set up as a fast race; any value but
      // Daily is spelled out in the note.
      note_("launched a fast race from the popup: " + run.TrackName + " in " + quoted(run.TrackListName) + " (" +
            (run.TrackLoaderCaller == TrackLoaderCaller::Daily ? "a fast race" : "NOT a fast race") + ", " +
            ToString(run.CustomData.TrackType) + ", " + ToString(run.CustomData.BiomeType) + ") with fuel " + std::to_string(fuel) +
            " before");
      go(kFastRace);
      return false;
    }

    // Patience counts calls of InMenu, not time, so a stretch in which it is not called does not
    // use any up.
    case kFastRace: {
      // Back in the menu after the run's results: its fuel unit is spent once the server took it.
      if (runs_.size() <= runsAtLaunch_) return false;
      // The list has outgrown its size at launch, so it cannot be empty here, and its last entry
      // is taken as the launched run.
      const HeadlessPlayer::RunResult& run = runs_.back();
      note_("back from the fast race on " + run.track + " (" +
            (run.drift ? std::to_string(static_cast<long>(run.result)) + " points" : engine::text::timeText(run.result)) +
            "): fuel " + fuelText() + " here");
      go(kQuests);
      return false;
    }

    // The home check comes first on each call, also while the quest window is open, so the home
    // section has to stay shown beneath it for the step to get on.
    case kQuests:
      if (!home()) return false;
      if (shown(kQuestWindow)) {
        std::string rows, ready;
        if (engine::GameObject* list = engine::ui::findObject(Scenes::kQuestList))
          for (engine::Transform* row : list->transform().children()) {
            std::string id = row->gameObject().name();
            // Row "Quest_q_enter" is noted as "q_enter"; a row without the prefix keeps its full
            // name.
            if (id.rfind("Quest_", 0) == 0) id = id.substr(6);
            rows += (rows.empty() ? "" : ", ") + id;
            engine::Transform* claim = row->find("ClaimButton");
            auto* button = claim ? claim->gameObject().getComponent<engine::Button>() : nullptr;
            // All rows are listed, but one counts as ready only if it has a claim button that can
            // be pressed at this moment.
            if (button && button->interactable()) ready += (ready.empty() ? "" : ", ") + id;
          }
        note_("opened the quest window: rows " + (rows.empty() ? std::string("none") : rows) + "; ready to claim: " +
              (ready.empty() ? std::string("none") : ready) + "; quests_states " + quoted(stored("quests_states")));
        go(kClaim);
        return false;
      }
      if (!shown(Scenes::kQuestButton)) {
        leaveOut("the quests: the home section has no quest button", kSeasonPass);
        return false;
      }
      engine::ui::click(Scenes::kQuestButton);
      return false;

    case kClaim: {
      const std::string claim = std::string(Scenes::kQuestList) + "/Quest_" + kQuest + "/ClaimButton";
      auto* button = engine::ui::findWidget<engine::Button>(claim);
      // The quest's row is redrawn when the day's check answers: its button works once the quest is done.
      if (!button || !button->interactable()) return false;
      // Saved before the click because the wallet may change from then on. A click that is not
      // accepted keeps the step, and the next try saves them again.
      walletBefore_ = HeadlessPlayer::WalletText(true);
      goldBefore_ = gold();
      if (engine::ui::click(claim)) go(kClaimed);
      return false;
    }

    case kClaimed:
      // The server's totals replace the balances when its reply comes.
      if (gold() == goldBefore_ && frames_ < kReplyPatience) return false;
      note_(std::string("claimed the quest ") + kQuest + ": wallet " + walletBefore_ + " -> " + HeadlessPlayer::WalletText(true) +
            "; quests_states " + quoted(stored("quests_states")));
      go(kQuestsClose);
      return false;

    case kQuestsClose:
      // Passes straight on if the window is already gone; otherwise it presses close again on each
      // call until it is.
      if (!shown(kQuestWindow)) {
        go(kSeasonPass);
        return false;
      }
      closeWindow(kQuestWindow);
      return false;

    case kSeasonPass:
      if (!home()) return false;
      // The first row stands for the whole list: once it is there, the step that gathers from it
      // can begin.
      if (shown(std::string(Scenes::kSeasonPassRows) + "/Row0")) {
        note_("opened the season pass: season_pass_reward_states " + quoted(stored("season_pass_reward_states")));
        go(kGather);
        return false;
      }
      if (shown(kSeasonPassWindow)) return false;  // its rows come once the medals are counted
      if (!shown(Scenes::kSeasonPassButton)) {
        leaveOut("the season pass: the home section shows no season-pass button", kShop);
        return false;
      }
      engine::ui::click(Scenes::kSeasonPassButton);
      return false;

    case kGather: {
      // The cell is found by its path, but the button by name anywhere beneath it, so its exact
      // place inside the cell does not matter.
      engine::GameObject* cell = engine::ui::findObject(std::string(Scenes::kSeasonPassRows) + "/Row0/Free");
      engine::Button* gather = cell ? buttonUnder(cell->transform(), "GatherButton") : nullptr;
      if (!gather || !gather->interactable()) return false;
      walletBefore_ = HeadlessPlayer::WalletText(true);
      goldBefore_ = gold();
      if (gather->click()) go(kGathered);
      return false;
    }

    case kGathered:
      if (gold() == goldBefore_ && frames_ < kReplyPatience) return false;
      note_("gathered the season pass's first free cell: wallet " + walletBefore_ + " -> " + HeadlessPlayer::WalletText(true) +
            "; season_pass_reward_states " + quoted(stored("season_pass_reward_states")));
      go(kSeasonPassClose);
      return false;

    case kSeasonPassClose:
      if (!shown(kSeasonPassWindow)) {
        go(kShop);
        return false;
      }
      closeWindow(kSeasonPassWindow);
      return false;

    case kShop: {
      if (!shown(Scenes::kShopSection)) {
        if (!shown(kShopTab)) leaveOut("the shop: the menu has no shop tab", kEnd);
        else engine::ui::click(kShopTab);
        return false;
      }
      // The story's pack sits on the first page, which the shop shows when it opens while it offers a pack.
      const std::string buy = std::string(Scenes::kShopSection) + "/Page0/Packs/Pack_" + kPack + "/Buy";
      // Without the pack in view, the first page's button is pressed if it can be; if not, the
      // step simply waits, and its patience ends it when the pack never appears.
      if (!shown(buy)) {
        const std::string first = std::string(Scenes::kShopSection) + "/SectionButtons/Button0";
        if (auto* b = engine::ui::findWidget<engine::Button>(first); b && b->interactable()) engine::ui::click(first);
        return false;
      }
      // Wallet and cars are taken just before buying, because after the click the old state can no
      // longer be read.
      const std::string before = HeadlessPlayer::WalletText(true);
      const std::vector<int> carsBefore = ownedCars();
      if (!engine::ui::click(buy)) return false;
      // The purchase is the wallet's and the inventory's at once; its dialog is answered on the next frame.
      std::string cars;
      for (int id : ownedCars())
        if (std::find(carsBefore.begin(), carsBefore.end(), id) == carsBefore.end()) cars += (cars.empty() ? "" : ", ") + carName(id);
      const std::string flag = std::string("pack_currency_") + kPack + ".pack";
      // The stored flag decides whether the pack counts as bought; an accepted click alone proves
      // only that the button was pressed.
      const bool bought = engine::KeyValueStore::global().getInt(flag, 0) == 1;
      note_(std::string(bought ? "bought the pack " : "could not buy the pack ") + kPack + " in the shop: wallet " + before + " -> " + HeadlessPlayer::WalletText(true) + "; new cars: " +
            (cars.empty() ? std::string("none") : cars) + "; " + flag + " " +
            std::to_string(engine::KeyValueStore::global().getInt(flag, 0)) + "; the pack's widget " +
            (shown(buy) ? "still shows" : "is gone") + "; the dialog says " + quoted(dialogText()));
      // Goes on whether or not the purchase worked, so an accepted click on the pack is not
      // repeated.
      go(kEnd);
      return false;
    }

    case kEnd:
      if (!home()) return false;
      // Has the same fuel and wallet texts as the opening line, so the two can be compared
      // directly.
      note_("the economy after the road: fuel " + fuelText() + "; wallet " + HeadlessPlayer::WalletText(true) + "; quests_states " +
            quoted(stored("quests_states")) + "; season_pass_reward_states " + quoted(stored("season_pass_reward_states")));
      go(kDone);
      return true;

    case kDone:
      break;
  }
  return true;
}
