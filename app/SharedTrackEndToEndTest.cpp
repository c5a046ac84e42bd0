// An own track shared between two devices against the gameserver executable on loopback, through the
// game's own screens: the first player builds a track in the editor, test-drives it from the editor's
// play button through its run scene (the finish keeps the editor run record that publishing asks for)
// and publishes it from its settings popup; a second device finds it by its code, drives it and likes
// it; back on the first device the track's sharing popup shows that like.
#include <filesystem>
#include <string>

#include "app/HeadlessEditorPlayer.h"
#include "app/HeadlessSharingPlayer.h"
#include "app/LoopbackAppTest.h"
#include "core/server/ServerScript.h"
#include "editor/sharing/DeepLinkBuilder.h"
#include "race/records/LocalPaths.h"

namespace {

class SharedTrackEndToEndTest : public LoopbackAppTest {
 protected:
  static constexpr const char* kLinkBase = R"("shareLinkBase": "https://cargame.example",)";
  std::function<void()> frame() {
    return [this] { app->RunFrameUnwatched(); };
  }
  static std::string story(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
  }
};

}  // namespace

TEST_F(SharedTrackEndToEndTest, PublishedOnOneDeviceFoundDrivenAndLikedOnAnother) {
  const std::string track = "EditorRun_1";
  toMenu("maker-device", "maker.json", "maker", kLinkBase);
  const int maker = ServerScript::PlayerID;

  HeadlessEditorPlayer editor(app->engine(), frame());
  const HeadlessEditorPlayer::Session session = editor.PlaySession(track);
  ASSERT_TRUE(session.ok) << story(editor.Story());
  EXPECT_GT(session.runSeconds, 0);
  EXPECT_TRUE(std::filesystem::exists(LocalPaths::GetEditorShadowPath(track))) << "the test drive's run record";

  HeadlessSharingPlayer publisher(frame());
  const HeadlessSharingPlayer::Published published = publisher.Publish(track);
  ASSERT_TRUE(published.ok) << story(publisher.Story());
  EXPECT_EQ(published.code, DeepLinkBuilder::ShareCode(maker, 0).value());
  EXPECT_EQ(published.link.rfind("https://cargame.example/map?c=", 0), 0u) << published.link;

  toMenu("driver-device", "driver.json", "driver", kLinkBase);
  ASSERT_NE(ServerScript::PlayerID, maker);
  HeadlessSharingPlayer driver(frame());
  ASSERT_TRUE(driver.FindDriveAndLike(published.code)) << story(driver.Story());
  EXPECT_NE(story(driver.Story()).find("drove " + track + " of Ace (player " + std::to_string(maker) + ")"), std::string::npos)
      << story(driver.Story());

  toMenu("maker-device", "maker.json", "maker", kLinkBase);
  ASSERT_EQ(ServerScript::PlayerID, maker);
  HeadlessSharingPlayer back(frame());
  EXPECT_EQ(back.Likes(track), 1) << story(back.Story());
}
