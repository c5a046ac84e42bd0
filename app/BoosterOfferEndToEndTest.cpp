// The booster offer and the nitro against the reference server on loopback: a watched offer sends the
// nitro count, then the rewind count; a nitro use sends the nitro count; a new data folder on the same
// device logs in and reads the counts back.
#include <optional>
#include <string>

#include "app/LoopbackAppTest.h"
#include "core/profile/PlayerInventory.h"
#include "core/server/ServerScript.h"
#include "engine/ui/Graphic.h"
#include "race/run/CarStartTimer.h"
#include "server/Store.h"
#include "vehicle/run/BoosterAdPopup.h"
#include "vehicle/run/Nitro.h"

namespace {

class BoosterOfferEndToEndTest : public LoopbackAppTest {
 protected:
  void toMenu(const std::string& data) { LoopbackAppTest::toMenu("offer-device", data + ".json", data); }
  // The booster sends logged since `from`, in order: "Nitro" or "Rewind".
  std::vector<std::string> sends(std::size_t from) const {
    std::vector<std::string> out;
    for (std::size_t i = from; i < logs.size(); ++i)
      if (logs[i].rfind("Send new booster (", 0) == 0) out.push_back(logs[i].substr(18, logs[i].find(')') - 18));
    return out;
  }
};

TEST_F(BoosterOfferEndToEndTest, AWatchedOfferAndANitroUseReachTheServerAndComeBack) {
  toMenu("first");
  PlayerInventory::SetBoosterAmount(BoosterType::Nitro, 2);
  PlayerInventory::SetBoosterAmount(BoosterType::Rewind, 7);
  engine::KeyValueStore::global().setInt(BoosterAdPopup::kRejectKey, 2);  // an offer of 3
  settle();

  auto& offerGo = engine::GameObject::create("Offer");
  auto& offer = offerGo.addComponent<BoosterAdPopup>();
  offer._nitroAmount = &engine::GameObject::createChild(offerGo, "Nitro").addComponent<engine::Text>();
  offer._rewindAmount = &engine::GameObject::createChild(offerGo, "Rewind").addComponent<engine::Text>();
  offer.Close();
  offer.Init();
  ASSERT_TRUE(offerGo.activeSelf()) << "fewer than five nitro: the offer opens";
  EXPECT_EQ(offer._nitroAmount->text, "+3");
  const std::size_t before = logs.size();
  offer.WatchAD();
  ASSERT_TRUE(runUntil([&] { return !offerGo.activeSelf(); }));
  settle();
  EXPECT_EQ(sends(before), (std::vector<std::string>{"Nitro", "Rewind"}));
  EXPECT_EQ(PlayerInventory::GetBoosterAmount(BoosterType::Nitro), 5);
  EXPECT_EQ(PlayerInventory::GetBoosterAmount(BoosterType::Rewind), 10);
  EXPECT_FALSE(engine::KeyValueStore::global().hasKey(BoosterAdPopup::kRejectKey)) << "a watched ad resets the rejections";
  EXPECT_EQ(stored("nitro"), "5");
  EXPECT_EQ(stored("rewind"), "10");

  // A nitro in a live run costs one, sent at once.
  auto& timer = engine::GameObject::create("Timer").addComponent<CarStartTimer>();
  timer.setEnabled(false);
  timer.SwitchGameSystems(false);
  auto& nitro = engine::GameObject::create("Nitro").addComponent<Nitro>();
  const std::size_t beforeUse = logs.size();
  nitro.UseNitro();
  EXPECT_TRUE(nitro.UsingNitro());
  settle();
  EXPECT_EQ(sends(beforeUse), (std::vector<std::string>{"Nitro"}));
  EXPECT_EQ(stored("nitro"), "4");

  // The same device from a new data folder: the server's counts.
  app.reset();
  ProcessState::Reset();
  logs.clear();
  toMenu("second");
  EXPECT_EQ(PlayerInventory::GetBoosterAmount(BoosterType::Nitro), 4);
  EXPECT_EQ(PlayerInventory::GetBoosterAmount(BoosterType::Rewind), 10);
}

}  // namespace
