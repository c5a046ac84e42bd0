// The shipped locale tables hold every key the code looks up, each with a text.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "core/localization/Localize.h"
#include "core/localization/LocalizeUtils.h"
#include "core/ui/MessagePanel.h"
#include "core/ui/MessageYesNoPanel.h"
#include "engine/base/Log.h"
#include "engine/storage/Files.h"

namespace fs = std::filesystem;

namespace {

// Literal keys of Localize lookups in the game's sources, the dialog kinds' keys, and the captions the
// dialogs set by key.
std::set<std::string> keysTheCodeLooksUp() {
  std::set<std::string> keys = {"yes", "no", "like", "dislike", "message", "continue", "update"};
  keys.insert({"share_duel_subject", "share_duel_body"});  // handed to the share sheet in a record
  for (int i = 0; i <= 15; ++i) keys.insert(MessagePanel::KeyOf(static_cast<MessagePanel::MessageType>(i)));
  for (int i = 0; i <= 7; ++i)
    keys.insert(MessageYesNoPanel::KeyOf(static_cast<MessageYesNoPanel::MessageYesNoType>(i)));
  const std::regex lookup(R"re(Localize::(?:T|TryT|Format)\(\s*"([^"\\]*)")re");
  for (const char* area : {"core", "vehicle", "race", "editor", "garage", "progression"}) {
    fs::path root = fs::path(GAME_SOURCE_DIR) / area;
    if (!fs::exists(root)) continue;
    for (auto& entry : fs::recursive_directory_iterator(root)) {
      auto p = entry.path();
      if (!entry.is_regular_file() || (p.extension() != ".cpp" && p.extension() != ".h")) continue;
      if (p.stem().string().ends_with("Test")) continue;
      std::ifstream in(p);
      std::stringstream ss;
      ss << in.rdbuf();
      std::string text = ss.str();
      for (std::sregex_iterator it(text.begin(), text.end(), lookup), end; it != end; ++it) {
        std::string key = (*it)[1];
        if (key.find_first_of("{[") == std::string::npos) keys.insert(key);
      }
    }
  }
  return keys;
}

}  // namespace

TEST(LocaleTables, EveryTableHoldsEveryKeyTheCodeLooksUp) {
  engine::Log::setEcho(false);
  int duplicates = 0;
  int rid = engine::Log::addReceiver([&](const std::string& m, const std::string&, engine::LogLevel) {
    if (m.starts_with("Duplicate locale ")) ++duplicates;
  });
  auto keys = keysTheCodeLooksUp();
  ASSERT_GT(keys.size(), 25u);
  for (const char* locale : {"en_US", "ru_RU", "pt_PT", "fr_FR", "es_ES"}) {
    Localize::Reset();
    auto text = engine::TextResources::load(std::string("locale/") + locale);
    ASSERT_TRUE(text) << locale;
    LocalizeUtils::load(std::string_view(*text), false);
    for (const auto& key : keys) {
      std::string value;
      bool found = Localize::hash().count(key) > 0;
      if (auto* b = Localize::FindBuiltIn(key); b && !b->isList) found = !b->text.empty();
      EXPECT_TRUE(found) << locale << " lacks \"" << key << "\"";
      if (found) EXPECT_FALSE(Localize::T(key).empty()) << locale << " has no text for \"" << key << "\"";
    }
    // A "_" would cut a dialog's body short.
    for (int i = 0; i <= 15; ++i)
      EXPECT_EQ(Localize::T(MessagePanel::KeyOf(static_cast<MessagePanel::MessageType>(i))).find('_'), std::string::npos);
    for (int i = 0; i <= 7; ++i)
      EXPECT_EQ(Localize::T(MessageYesNoPanel::KeyOf(static_cast<MessageYesNoPanel::MessageYesNoType>(i))).find('_'),
                std::string::npos);
    EXPECT_EQ(Localize::T("message").find('_'), std::string::npos);
  }
  EXPECT_EQ(duplicates, 0);
  engine::Log::removeReceiver(rid);
  engine::Log::setEcho(true);
  Localize::Reset();
}
