// The HTTP binding in process: the script's path is matched as written.
#include "server/HttpServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "engine/base/Log.h"
#include "engine/web/CurlTransport.h"
#include "engine/web/Signing.h"

using namespace engine;

TEST(HttpServer, BasePathWithRegexCharactersIsTakenLiterally) {
  Log::setEcho(false);
  server::Store store(":memory:");
  std::string digest = phraseDigest("phrase of the http test");
  server::GameServer game(store, digest);
  server::HttpOptions options;
  options.base = "/c++(1)/";
  server::HttpServer http(game, options);
  int port = http.bind();
  ASSERT_GT(port, 0);
  std::thread serving([&] { http.listen(); });
  while (!http.running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

  auto t = std::make_unique<CurlTransport>();
  auto form = signForm({{"uid", "dev"}, {"requestCode", "1"}}, digest).fields;
  std::string root = "http://127.0.0.1:" + std::to_string(port);
  auto send = [&](const std::string& path) {
    auto x = t->postForm(root + path, form);
    for (int i = 0; i < 5000 && !x->done(); ++i) {
      t->poll();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return x;
  };
  auto ok = send("/c++(1)/mainScript.php");
  EXPECT_TRUE(ok->succeeded()) << ok->error();
  EXPECT_EQ(ok->text().rfind("{", 0), 0u);
  EXPECT_EQ(send("/c++(1)/mainScriptXphp")->status(), 404);
  EXPECT_EQ(send("/cc(1)/mainScript.php")->status(), 404);
  t.reset();  // closes its kept-alive connection, so the server stops at once
  http.stop();
  serving.join();
}
