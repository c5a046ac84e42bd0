// The request queue and the content downloader on the fake transport, driven by the frame loop.
#include "core/server/ServerScript.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/base/Error.h"
#include "engine/base/Log.h"
#include "engine/codecs/Hash.h"
#include "engine/bundle/Bundle.h"
#include "engine/runtime/Settings.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/web/FakeTransport.h"
#include "engine/web/Signing.h"
#include "engine/web/WebModule.h"

using namespace engine;

namespace {

class ServerScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ServerScript::PlayerID = 0;
    ServerScript::PlayerUID.clear();
    folder = std::filesystem::temp_directory_path() /
             ("serverscript-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "phrase.txt") << "the signing phrase\n";
    Log::setEcho(false);
    logId = Log::addReceiver([this](const std::string& m, const std::string&, LogLevel) { logs.push_back(m); });
    fake = std::make_shared<FakeTransport>();
    WebModule::current().setTransport(fake);
    KeyValueStore::setGlobal(std::make_unique<MemoryKeyValueStore>());
    auto& go = GameObject::create("ServerScript");
    client = &go.addComponent<ServerScript>();
    client->phpServer = "http://game.test/s07/";
    client->signingPhraseFile = (folder / "phrase.txt").string();
    client->bundleCacheFolder = (folder / "bundles").string();
    client->assetPaths = {"http://cdn-a.test/", "http://cdn-b.test/"};
    engine.runFrame();  // start: queue routine running
  }
  void TearDown() override {
    Log::removeReceiver(logId);
    std::filesystem::remove_all(folder);
  }
  // Keys of the n-th request sent, in form order.
  std::vector<std::string> keys(std::size_t n) const {
    std::vector<std::string> out;
    for (auto& [k, v] : fake->sent().at(n).form) out.push_back(k);
    return out;
  }
  std::string field(std::size_t n, const std::string& key) const {
    for (auto& [k, v] : fake->sent().at(n).form)
      if (k == key) return v;
    return "<none>";
  }
  bool hasField(std::size_t n, const std::string& key) const { return field(n, key) != "<none>"; }
  int count(const std::string& line) const { return static_cast<int>(std::count(logs.begin(), logs.end(), line)); }
  void frames(int n) { engine.runFrames(n); }

  Engine engine;
  std::shared_ptr<FakeTransport> fake;
  ServerScript* client = nullptr;
  std::filesystem::path folder;
  std::vector<std::string> logs;
  int logId = 0;
};

}  // namespace

TEST_F(ServerScriptTest, EnvelopeKeyOrderAndSignature) {
  fake->setDefault(FakeReply::ok("{}"));
  client->Request(1, ServerFields{{"uid", "dev"}, {"v", "1.0.0"}, {"b", "7"}, {"pt", "11"}});
  frames(10);
  ASSERT_EQ(fake->sent().size(), 1u);
  EXPECT_EQ(fake->sent()[0].url, "http://game.test/s07/mainScript.php");
  EXPECT_EQ(keys(0), (std::vector<std::string>{"b", "pt", "requestCode", "uid", "v", "sig"}));
  std::string digest = phraseDigest("the signing phrase");
  EXPECT_EQ(client->phpSecret, digest);
  EXPECT_EQ(field(0, "sig"), md5Hex("b=7pt=11requestCode=1uid=devv=1.0.0" + digest));

  ServerScript::PlayerID = 42;
  client->secret_token = "tok";
  client->Request(600);
  frames(10);
  EXPECT_EQ(keys(1), (std::vector<std::string>{"id", "requestCode", "token", "sig"}));
  EXPECT_EQ(field(1, "id"), "42");
  EXPECT_EQ(field(1, "sig"), md5Hex("id=42requestCode=600token=tok" + digest));
}

TEST_F(ServerScriptTest, NullFieldsDroppedEmptyFieldsSentCallerIdKept) {
  fake->setDefault(FakeReply::ok("ok"));
  client->Request(5);  // before the login: no id, no token
  frames(5);
  EXPECT_EQ(keys(0), (std::vector<std::string>{"requestCode", "sig"}));

  ServerScript::PlayerID = 9;
  client->secret_token = "live";
  client->Request(700, ServerFields{{"gone", std::nullopt}, {"name", ""}, {"id", "123"}, {"requestCode", "1"},
                                    {"token", "forged"}});
  frames(5);
  EXPECT_FALSE(hasField(1, "gone"));
  EXPECT_EQ(field(1, "name"), "");
  EXPECT_EQ(field(1, "id"), "123");
  EXPECT_EQ(field(1, "requestCode"), "700");
  EXPECT_EQ(field(1, "token"), "live");
  EXPECT_EQ(field(1, "sig"), signatureOf({{"name", ""}, {"id", "123"}, {"requestCode", "700"}, {"token", "live"}},
                                         client->phpSecret));
}

TEST_F(ServerScriptTest, QueuedRequestsGoOneAfterAnotherWithCallbacksInOrder) {
  for (int i = 0; i < 3; ++i) fake->push(FakeReply::ok("r" + std::to_string(i), 10));
  std::vector<std::string> order;
  std::vector<std::size_t> sentWhenCalled;
  for (int i = 0; i < 3; ++i)
    client->Request(10 + i, std::nullopt, ServerCallback([&](const std::string& r) {
                      order.push_back(r);
                      sentWhenCalled.push_back(fake->sent().size());
                    }));
  frames(6);  // the idle look comes every 0.1 s
  EXPECT_EQ(fake->sent().size(), 1u);
  EXPECT_TRUE(client->waitingForAnswer);
  frames(40);
  EXPECT_EQ(order, (std::vector<std::string>{"r0", "r1", "r2"}));
  // Each callback ran before the next request went out.
  EXPECT_EQ(sentWhenCalled, (std::vector<std::size_t>{1, 2, 3}));
  EXPECT_EQ(field(1, "requestCode"), "11");
  EXPECT_FALSE(client->waitingForAnswer);
}

TEST_F(ServerScriptTest, NetworkFailureIsResentThreeTimesThenRaisesOnce) {
  fake->setDefault(FakeReply::noConnection());
  int networkErrors = 0, protocolErrors = 0, calls = 0;
  client->OnNetworkError.subscribe([&] { ++networkErrors; });
  client->OnProtocolError.subscribe([&] { ++protocolErrors; });
  client->Request(600, std::nullopt, ServerCallback([&](const std::string&) { ++calls; }));
  frames(30);
  ASSERT_EQ(fake->sent().size(), 4u);
  for (std::size_t i = 1; i < 4; ++i) EXPECT_EQ(fake->sent()[i].form, fake->sent()[0].form);  // same form, same sig
  EXPECT_EQ(count("Retransmit - isNetworkError "), 3);
  EXPECT_EQ(count("No internet connection"), 1);
  EXPECT_EQ(networkErrors, 1);
  EXPECT_EQ(protocolErrors, 0);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(count("Error: Cannot connect to destination host Result: ConnectionError D: "), 1);
  // Unreadable data counts as a network failure too.
  fake->setDefault(FakeReply::unreadable());
  client->Request(600);
  frames(30);
  EXPECT_EQ(fake->sent().size(), 8u);
  EXPECT_EQ(networkErrors, 2);
}

TEST_F(ServerScriptTest, HttpErrorsAreNotResent) {
  int networkErrors = 0, protocolErrors = 0, calls = 0;
  std::vector<std::pair<int, long>> httpErrors;
  client->OnNetworkError.subscribe([&] { ++networkErrors; });
  client->OnProtocolError.subscribe([&] { ++protocolErrors; });
  client->OnHttpError.subscribe([&](int code, long status) { httpErrors.emplace_back(code, status); });
  fake->push(FakeReply::http(500, "oops"));
  fake->push(FakeReply::http(406, "update"));
  auto cb = ServerCallback([&](const std::string&) { ++calls; });
  client->Request(700, std::nullopt, cb);
  client->Request(1, std::nullopt, cb);
  frames(20);
  EXPECT_EQ(fake->sent().size(), 2u);
  EXPECT_EQ(networkErrors, 0);
  EXPECT_EQ(protocolErrors, 1);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(httpErrors, (std::vector<std::pair<int, long>>{{700, 500}, {1, 406}}));
  EXPECT_EQ(count("Error: HTTP/1.1 500 Result: HttpError D: oops"), 1);
}

TEST_F(ServerScriptTest, WithoutResendsOnlyANetworkFailureMeansNoInternet) {
  client->maxRetransmitCount = 0;
  int networkErrors = 0;
  client->OnNetworkError.subscribe([&] { ++networkErrors; });
  fake->push(FakeReply::http(500));
  fake->push(FakeReply::noConnection());
  client->Request(700);
  client->Request(700);
  frames(20);
  EXPECT_EQ(fake->sent().size(), 2u);
  EXPECT_EQ(networkErrors, 1);
  EXPECT_EQ(count("No internet connection"), 1);
}

TEST_F(ServerScriptTest, ShortRepliesBanAndError) {
  struct Case {
    std::string reply;
    bool reachesCallback;
  } cases[] = {
      {"ban", false}, {"ban!", true}, {"error", true}, {"error: no id", true}, {"ban" + std::string(20, ' '), true},
  };
  std::vector<std::string> got;
  for (const auto& c : cases) {
    fake->push(FakeReply::ok(c.reply));
    client->Request(1, std::nullopt, ServerCallback([&](const std::string& r) { got.push_back(r); }));
  }
  frames(30);
  std::vector<std::string> expected;
  for (const auto& c : cases)
    if (c.reachesCallback) expected.push_back(c.reply);
  EXPECT_EQ(got, expected);
  EXPECT_EQ(count("You are banned"), 1);
}

TEST_F(ServerScriptTest, ThrowingCallbackIsLoggedAndTheQueueGoesOn) {
  fake->setDefault(FakeReply::ok("fine"));
  bool second = false;
  client->Request(1, std::nullopt, ServerCallback([](const std::string&) { throw GameError("callback broke"); }));
  client->Request(2, std::nullopt, ServerCallback([&](const std::string&) { second = true; }));
  frames(10);
  EXPECT_TRUE(second);
  EXPECT_EQ(count("callback broke"), 1);
}

TEST_F(ServerScriptTest, BytesCallbackGetsTheBody) {
  fake->push(FakeReply::ok(std::string("\0\1", 2)));
  Bytes got;
  client->Request(1, std::nullopt, ServerBytesCallback([&](const Bytes& b) { got = b; }));
  frames(10);
  EXPECT_EQ(got, (Bytes{0, 1}));
}

TEST_F(ServerScriptTest, TimeScaleZeroHoldsTheIdleQueueButNotARunningRequest) {
  fake->push(FakeReply::ok("first", 5));
  bool first = false, second = false;
  client->Request(1, std::nullopt, ServerCallback([&](const std::string&) { first = true; }));
  frames(6);  // taken from the queue and in flight
  ASSERT_EQ(fake->sent().size(), 1u);
  Time::setTimeScale(0);
  frames(10);
  EXPECT_TRUE(first);  // the running one completes
  fake->push(FakeReply::ok("second"));
  client->Request(2, std::nullopt, ServerCallback([&](const std::string&) { second = true; }));
  frames(50);
  EXPECT_EQ(fake->sent().size(), 1u);  // the idle look stands still
  Time::setTimeScale(1);
  frames(10);
  EXPECT_TRUE(second);
}

TEST_F(ServerScriptTest, RequestObjectAsyncAndWorkWithoutInternet) {
  fake->push(FakeReply::held(), "");
  client->Request(1);  // blocks the queue
  frames(6);
  fake->setDefault(FakeReply::ok("async"));
  std::string asyncReply;
  client->RequestObject(
      204, 17, [&](const std::string& r) { asyncReply = r; }, true);
  frames(3);
  ASSERT_EQ(fake->sent().size(), 2u);
  EXPECT_EQ(field(1, "object"), "17");
  EXPECT_EQ(asyncReply, "async");
  client->RequestObject(204, std::string("text form"));
  frames(3);
  EXPECT_EQ(fake->sent().size(), 2u);  // queued behind the held one

  client->workWithoutInternet = true;
  bool called = false;
  client->Request(1, std::nullopt, ServerCallback([&](const std::string&) { called = true; }), true);
  fake->release(FakeReply::ok("x"));
  frames(10);
  EXPECT_EQ(fake->sent().size(), 3u);  // the queued RequestObject only
  EXPECT_EQ(field(2, "object"), "text form");
  EXPECT_FALSE(called);
}

TEST_F(ServerScriptTest, DestroyedClientDropsItsRequestsWithoutCallbacks) {
  fake->push(FakeReply::ok("late", 5));
  bool called = false;
  client->Request(1, std::nullopt, ServerCallback([&](const std::string&) { called = true; }));
  client->Request(2, std::nullopt, ServerCallback([&](const std::string&) { called = true; }));
  frames(6);
  GameObject::destroy(client->gameObject());
  frames(20);
  EXPECT_FALSE(called);
  EXPECT_EQ(fake->sent().size(), 1u);
  EXPECT_FALSE(ServerScript::Instance);
}

TEST_F(ServerScriptTest, SecondClientDestroysItself) {
  auto& other = GameObject::create("ServerScript2");
  other.addComponent<ServerScript>();
  frames(2);
  EXPECT_EQ(ServerScript::Instance.get(), client);
  EXPECT_EQ(GameObject::find("ServerScript2"), nullptr);
}

TEST_F(ServerScriptTest, ClearCacheEmptiesStoredSettingsAndBundles) {
  KeyValueStore::global().setInt("cur_gold", 5);
  std::filesystem::create_directories(folder / "bundles" / "v1");
  std::ofstream(folder / "bundles" / "v1" / "a.zip") << "x";
  broadcastMessage("CMD_clearcache", {std::vector<std::string>{"clearcache"}});
  EXPECT_FALSE(KeyValueStore::global().hasKey("cur_gold"));
  EXPECT_FALSE(std::filesystem::exists(folder / "bundles"));
  EXPECT_EQ(count("Cache reset"), 1);
}

TEST(ServerScriptHelpers, ParseQueryStringAndServerId) {
  auto q = ServerScript::ParseQueryString("?c=AQID&name=a%20b+c&x=1=2&&flag");
  EXPECT_EQ(q["c"], "AQID");
  EXPECT_EQ(q["name"], "a b c");
  EXPECT_EQ(q["x"], "1=2");
  EXPECT_EQ(q["flag"], "");
  EXPECT_EQ(ServerScript::ParseQueryString("").size(), 0u);
  EXPECT_EQ(ServerScript::ParseQueryString("k=%D0%96")["k"], "\xD0\x96");

  Engine engine;
  auto& s = GameObject::create("s").addComponent<ServerScript>();
  struct Case {
    const char* url;
    int id;
  } cases[] = {{"http://game.test/s07/", 7}, {"http://game.test/s12/", 12}, {"http://x/ab/", 0}, {"/", 0}};
  for (const auto& c : cases) {
    s.phpServer = c.url;
    EXPECT_EQ(s.GetServerID(), c.id) << c.url;
  }
}

// --- the content downloader ---

namespace {

class Listener : public Component {
 public:
  Listener() {
    handleMessage("onAssetsLoaded", [this](const MessageArgs& a) {
      times.push_back(Time::timeAsDouble());
      if (!a.empty()) arg = std::any_cast<int>(a[0]);
    });
  }
  std::vector<double> times;
  int arg = -1;
};

std::string zipText(const std::string& name, const std::string& text) {
  return toText(makeZip({{name, toBytes(text)}}));
}

class DownloaderTest : public ServerScriptTest {
 protected:
  void SetUp() override {
    ServerScriptTest::SetUp();
    client->assetRevision = 3;
    ServerScript::DownloadInfo cars;
    cars.name = "cars";
    cars.path = "cars.zip";
    cars.isPackage = true;
    ServerScript::DownloadInfo menu;
    menu.name = "MenuObjects";
    menu.path = "menu.zip";
    menu.assetRevision = 5;
    menu.tag = "menu";
    menu.isAsyncDownload = true;
    client->downloadInfo = {cars, menu};
    stats = ServerScript::OnStat.subscribe([this](const std::string& name, const StatFields& f) {
      events.emplace_back(name, f);
    });
  }
  void TearDown() override {
    ServerScript::OnStat.unsubscribe(stats);
    ServerScriptTest::TearDown();
  }
  std::vector<std::pair<std::string, StatFields>> events;
  int stats = 0;
};

}  // namespace

TEST_F(DownloaderTest, RequireDownloadsCachesAndCallsBackOnce) {
  auto& listener = GameObject::create("listener").addComponent<Listener>();
  fake->push(FakeReply::ok(zipText("ItemGO4.json", "{\"item\":4}"), 2), "cdn-a.test/v3/cars.zip");
  int first = 0, second = 0;
  client->require("car", [&] { ++first; });  // a name that an entry's name begins with
  EXPECT_TRUE(client->isPending());
  client->require("cars", [&] { ++second; });  // already pending: at once
  EXPECT_EQ(second, 1);
  frames(3);
  EXPECT_EQ(first, 1);
  EXPECT_TRUE(client->downloadInfo[0].ready);
  EXPECT_FALSE(client->isPending());
  double readyAt = Time::timeAsDouble();
  frames(20);
  ASSERT_EQ(listener.times.size(), 1u);
  EXPECT_NEAR(listener.times[0] - readyAt, 0.2, 0.03);
  EXPECT_EQ(listener.arg, 0);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(toText(*client->FindItemAsset(4)), "{\"item\":4}");
  EXPECT_FALSE(client->FindItemAsset(5));
  auto res = client->loadResource("car/ItemGO4");
  ASSERT_TRUE(res);
  EXPECT_EQ(res, client->loadResource("car/ItemGO4"));  // remembered by path
  EXPECT_TRUE(std::filesystem::exists(folder / "bundles" / "v3" / "cars.zip"));

  // Unloaded and required again: from the cache, without the network.
  client->Unload("cars");
  EXPECT_FALSE(client->downloadInfo[0].ready);
  std::size_t sent = fake->sent().size();
  client->require("cars");
  EXPECT_TRUE(client->downloadInfo[0].ready);
  EXPECT_TRUE(client->downloadInfo[0].cached);
  EXPECT_EQ(fake->sent().size(), sent);
}

TEST_F(DownloaderTest, ExistingRootObjectSkipsTheDownloadAndNonPackagesPersist) {
  GameObject::create("MenuObjects(clone)");
  bool called = false;
  client->require("MenuObjects", [&] { called = true; });
  EXPECT_TRUE(called);
  EXPECT_EQ(count("skip MenuObjects"), 1);
  EXPECT_TRUE(fake->sent().empty());

  // Without such an object, a non-package entry's object is made and kept across scene loads.
  client->Unload("MenuObjects");
  GameObject::destroy(*GameObject::find("MenuObjects(clone)"));
  frames(1);
  fake->push(FakeReply::ok(zipText("a.txt", "a")), "cdn-a.test/v5/menu.zip");
  client->require("MenuObjects");
  frames(3);
  auto* made = GameObject::find("MenuObjects");
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->scene(), &engine.scenes().persistentScene());
}

TEST_F(DownloaderTest, BrokenBundleLeavesThePendingListWithAnError) {
  fake->push(FakeReply::ok("not a zip"), "cars.zip");
  bool called = false;
  client->require("cars", [&] { called = true; });
  frames(3);
  EXPECT_FALSE(called);
  EXPECT_FALSE(client->isPending());
  EXPECT_FALSE(client->downloadInfo[0].ready);
  EXPECT_FALSE(std::filesystem::exists(folder / "bundles" / "v3" / "cars.zip"));
}

TEST_F(DownloaderTest, DownloadOHLooksEveryTwoSeconds) {
  fake->push(FakeReply::ok(zipText("a.txt", "a"), 10), "cars.zip");  // ready after 10 frames (0.2 s)
  bool done = false;
  double started = Time::timeAsDouble();
  client->DownloadOH(false, [&] { done = true; });
  ASSERT_EQ(fake->sent().size(), 1u);  // the async entry is left out
  engine.runUntil([&] { return done; }, 500);
  EXPECT_NEAR(Time::timeAsDouble() - started, 2.0, 0.05);
  EXPECT_TRUE(client->downloadMarkedReady());
  EXPECT_TRUE(client->pendingNames().empty());

  fake->push(FakeReply::ok(zipText("b.txt", "b")), "menu.zip");
  bool all = false;
  client->DownloadOH(true, [&] { all = true; });
  EXPECT_TRUE(engine.runUntil([&] { return all; }, 200));
  EXPECT_EQ(fake->sent().back().url, "http://cdn-a.test/v5/menu.zip");
}

TEST_F(DownloaderTest, ProbeFallsBackToTheNextAddress) {
  fake->push(FakeReply::noConnection("Could not resolve host"), "cdn-a.test");
  fake->push(FakeReply::ok(""), "cdn-b.test");
  client->ProbeUrl(client->assetBase());
  frames(5);
  ASSERT_GE(fake->sent().size(), 2u);
  EXPECT_EQ(fake->sent()[0].method, WebRequest::Method::Head);
  EXPECT_EQ(fake->sent()[0].timeoutSeconds, 60);
  EXPECT_EQ(client->_assetPath, 1);
  EXPECT_EQ(client->assetBase(), "http://cdn-b.test/");
  EXPECT_EQ(count("Fallback url http://cdn-a.test/ Could not resolve host"), 1);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].first, "fallback");
  EXPECT_EQ(events[0].second, (StatFields{{"url", "http://cdn-a.test/"}}));
}

TEST_F(DownloaderTest, PrecacheSendsItsEventsAndTheWatchdogFires) {
  client->fatalWathdogTime = 1;
  fake->setHandler([](const WebRequest& r) -> std::optional<FakeReply> {
    if (r.method == WebRequest::Method::Head) return FakeReply::ok("");  // the probe
    return std::nullopt;
  });
  fake->push(FakeReply::ok(zipText("a.txt", "a")), "cars.zip");
  fake->push(FakeReply::held(), "menu.zip");
  bool done = false;
  client->Precache([&] { done = true; });
  frames(100);  // 2 s: the watchdog (1 s) fires while menu.zip hangs
  EXPECT_FALSE(done);
  ASSERT_GE(events.size(), 2u);
  EXPECT_EQ(events[0].first, "PrecacheStart");
  EXPECT_EQ(events[0].second, (StatFields{{"url", client->assetBase()}}));
  EXPECT_EQ(events[1].first, "PrecacheFailedWathdog");
  fake->release(FakeReply::ok(zipText("b.txt", "b")));
  frames(60);
  EXPECT_TRUE(done);
  EXPECT_EQ(events.back().first, "PrecacheEnd");
  EXPECT_EQ(events.back().second[1].first, "t");
  EXPECT_EQ(events.back().second[1].second, "2");
  EXPECT_TRUE(std::filesystem::exists(folder / "bundles" / "v3" / "cars.zip"));
  EXPECT_TRUE(std::filesystem::exists(folder / "bundles" / "v5" / "menu.zip"));
  // Entries fetched by the precache are in the cache, not loaded.
  EXPECT_FALSE(client->downloadInfo[0].ready);
}

TEST_F(DownloaderTest, LoadingProgressInWholeMebibytes) {
  fake->push(FakeReply::held(), "cars.zip");
  client->require("cars");
  auto& www = client->downloadInfo[0].www;
  ASSERT_TRUE(www && www->transfer);
  www->transfer->setProgress(3 * 1048576 + 1048575, 10 * 1048576);
  auto p = client->LoadingProgress();
  EXPECT_EQ(p.mbytesNow, 3);
  EXPECT_EQ(p.mbytesTotal, 10);
  EXPECT_NEAR(p.pp, 0.4f, 0.01f);
  EXPECT_TRUE(client->isDownloading());
}

TEST_F(DownloaderTest, MapsAndSorting) {
  fake->push(FakeReply::ok(zipText("track.bytes", "t")), "cdn-a.test/v3/Track7.zip");
  fake->push(FakeReply::ok("raw"), "cdn-a.test/Track7.bytes");
  std::vector<std::string> replies;
  client->downloadMap("Track7", [&](const std::string& r) { replies.push_back(r); });
  EXPECT_TRUE(client->isDownloading());
  client->downloadMapBytes("Track7", [&](const std::string& r) { replies.push_back(r); });
  frames(5);
  EXPECT_EQ(replies, (std::vector<std::string>{"ok", "ok"}));
  EXPECT_EQ(toText(client->mapBytes), "raw");
  EXPECT_TRUE(client->mapBundles.count("Track7"));
  EXPECT_FALSE(client->isDownloading());

  client->downloadInfo.resize(3);
  client->downloadInfo[0].name = "pack12";
  client->downloadInfo[1].name = "pack2";
  client->downloadInfo[2].name = "pack10";
  client->SortAssets();
  EXPECT_EQ(client->downloadInfo[0].name, "pack2");
  EXPECT_EQ(client->downloadInfo[1].name, "pack10");
  EXPECT_EQ(client->downloadInfo[2].name, "pack12");
}

TEST_F(DownloaderTest, StatsOnlyWhenAsked) {
  client->SendStat("a");
  client->SendStatCount("b", 3);
  client->sendStat = false;
  client->SendStat("c");
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1].second, (StatFields{{"cnt", "3"}}));
}

TEST_F(DownloaderTest, DownloadGameDataRunsOncePerRun) {
  fake->setDefault(FakeReply::ok(zipText("a.txt", "a")));
  int done = 0;
  client->DownloadGameData(false, [&] { ++done; });
  client->DownloadGameData(false, [&] { ++done; });
  engine.runUntil([&] { return done > 0; }, 300);
  frames(200);
  EXPECT_EQ(done, 1);
}

TEST_F(ServerScriptTest, SettingsAndLoginReplyCheck) {
  Settings s;
  ASSERT_TRUE(s.loadText(R"({"phpServer":"http://h/","mainPhpScript":"m.php","workWithoutInternet":true,
                             "maxRetransmitCount":5,"signingPhraseFile":"p.txt"})"));
  client->configure(s);
  EXPECT_EQ(client->phpServer, "http://h/");
  EXPECT_EQ(client->mainPhpScript, "m.php");
  EXPECT_TRUE(client->workWithoutInternet);
  EXPECT_EQ(client->maxRetransmitCount, 5);
  EXPECT_EQ(client->signingPhraseFile, "p.txt");
  client->onLogin(R"({"ok":false})");
  client->onLogin(R"({"ok":true})");
  client->onLogin("not json");
  EXPECT_EQ(count("Bad login!"), 1);
  // The phrase itself is never logged.
  for (const auto& l : logs) EXPECT_EQ(l.find("the signing phrase"), std::string::npos) << l;
}
