// The HTTP layer: in process for the base path, against the gameserver executable on loopback for its
// limits (body cap, compressed bodies, slow and idle clients, the connection bound and shares).
#include "server/HttpServer.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <memory>
#include <thread>

#include "engine/base/Log.h"
#include "engine/web/CurlTransport.h"
#include "engine/web/Signing.h"
#include "server/GameHttp.h"
#include "server/testing/GameServerProcess.h"
#include "server/testing/HttpClient.h"

using namespace engine;
using server::testing::GameServerProcess;
using server::testing::HttpClient;

namespace {

const char* kScript = "/mainScript.php";

std::string signedBody(const GameServerProcess& gs, OptionalFields fields) {
  return encodeForm(signForm(fields, phraseDigest(gs.phrase)).fields);
}

std::string loginBody(const GameServerProcess& gs, const std::string& uid) {
  return signedBody(gs, {{"uid", uid}, {"v", "1.0.0"}, {"pt", "11"}, {"requestCode", "1"}});
}

// Admitted and served: a request on the connection is answered.
bool answered(HttpClient& c) {
  if (!c.send("GET /nothing HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n")) return false;
  auto r = c.read();
  return r && r->status == 404;
}

// The reply's status once the server has also closed the connection, else 0.
int statusThenClosed(HttpClient& c) {
  auto r = c.read();
  return r && c.closedWithin(5) ? r->status : 0;
}

// The highest resident memory of a process so far, in KiB.
long peakKiB(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

// A small gzip stream that inflates to `inflated` zero bytes.
std::string gzipOfZeros(std::size_t inflated) {
  z_stream z{};
  deflateInit2(&z, 9, Z_DEFLATED, 31, 9, Z_DEFAULT_STRATEGY);
  std::string zeros(1 << 20, '\0'), out;
  char buf[1 << 16];
  for (std::size_t left = inflated; left > 0 || z.avail_in > 0;) {
    if (z.avail_in == 0) {
      std::size_t n = std::min(left, zeros.size());
      z.next_in = reinterpret_cast<Bytef*>(zeros.data());
      z.avail_in = static_cast<uInt>(n);
      left -= n;
    }
    do {
      z.next_out = reinterpret_cast<Bytef*>(buf);
      z.avail_out = sizeof buf;
      deflate(&z, left == 0 ? Z_FINISH : Z_NO_FLUSH);
      out.append(buf, sizeof buf - z.avail_out);
    } while (z.avail_out == 0);
    if (left == 0 && z.avail_in == 0) break;
  }
  deflateEnd(&z);
  return out;
}

}  // namespace

TEST(HttpServer, BasePathWithRegexCharactersIsTakenLiterally) {
  Log::setEcho(false);
  server::Store store(":memory:");
  std::string digest = phraseDigest("phrase of the http test");
  server::GameServer game(store, digest);
  server::HttpServer http;
  server::serveGame(http, game, "/c++(1)/");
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
  t.reset();  // closes its kept-alive connection
  http.stop();
  serving.join();
}

TEST(HttpServer, BodyOverTheCapGets413AndIsNotRead) {
  GameServerProcess gs(GAMESERVER_PATH);
  ASSERT_TRUE(gs.start());
  {
    // Refused on its Content-Length alone: none of the 2 MiB is sent.
    HttpClient c(gs.port);
    ASSERT_TRUE(c.send(HttpClient::postHead(kScript, 2u << 20)));
    EXPECT_EQ(statusThenClosed(c), 413);
  }
  {
    // A chunked body is cut where it passes the cap.
    HttpClient c(gs.port);
    std::string head = "POST /mainScript.php HTTP/1.1\r\nHost: 127.0.0.1\r\nTransfer-Encoding: chunked\r\n\r\n";
    ASSERT_TRUE(c.send(head));
    std::string chunk(1 << 16, 'a');
    for (int i = 0; i < 16; ++i) ASSERT_TRUE(c.send("10000\r\n" + chunk + "\r\n"));
    ASSERT_TRUE(c.send("1\r\na\r\n"));
    EXPECT_EQ(statusThenClosed(c), 413);
  }
  // At the cap the body reaches the game, which refuses a field over its own cap as usual.
  HttpClient c(gs.port);
  std::string body = "a=" + std::string((1u << 20) - 2, 'x');
  auto r = c.post(kScript, body);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 200);
  EXPECT_EQ(r->body, "error");
}

TEST(HttpServer, CompressedBodiesGet415WithoutBeingInflated) {
  GameServerProcess gs(GAMESERVER_PATH);
  ASSERT_TRUE(gs.start());
  std::string bomb = gzipOfZeros(std::size_t{256} << 20);  // about 250 KB on the wire
  ASSERT_LT(bomb.size(), 1u << 20);
  {
    HttpClient warm(gs.port);
    ASSERT_TRUE(warm.post(kScript, loginBody(gs, "dev")));
  }
  long before = peakKiB(gs.pid());
  ASSERT_GT(before, 0);
  for (const char* encoding : {"gzip", "br", "deflate", "identity", "x-anything"}) {
    HttpClient c(gs.port);
    bool gzip = std::string(encoding) == "gzip";
    std::string body = gzip ? bomb : loginBody(gs, "dev");
    ASSERT_TRUE(c.send(HttpClient::postHead(kScript, body.size(), "Content-Encoding: " + std::string(encoding) + "\r\n")));
    if (gzip) c.send(body);  // may be cut short: the server need not read it
    EXPECT_EQ(statusThenClosed(c), 415) << encoding;
  }
  // Nothing was inflated: the peak stays far below the quarter gigabyte the bomb holds.
  EXPECT_LT(peakKiB(gs.pid()) - before, 32 * 1024);
}

TEST(HttpServer, SlowClientsNeverHoldWellBehavedOnes) {
  GameServerProcess gs(GAMESERVER_PATH);
  ASSERT_TRUE(gs.start({"--header-timeout", "120"}));  // long, so the slow ones outlast the logins
  std::vector<std::unique_ptr<HttpClient>> slow;
  for (int i = 0; i < 64; ++i) {
    slow.push_back(std::make_unique<HttpClient>(gs.port, "127.0.0.2"));
    ASSERT_TRUE(slow.back()->connected());
    ASSERT_TRUE(slow.back()->send("POST /mainScript.php HTTP/1.1\r\n"));
  }
  std::atomic<bool> done{false};
  std::thread trickle([&] {
    for (int line = 0; !done; ++line) {
      for (auto& s : slow) s->send("X-Slow-" + std::to_string(line) + ": 1\r\n");
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
  });
  std::atomic<int> logins{0};
  std::vector<std::thread> clients;
  for (int c = 0; c < 4; ++c)
    clients.emplace_back([&, c] {
      HttpClient http(gs.port, "127.0.0.1");
      std::string body = loginBody(gs, "fast-" + std::to_string(c));
      for (int i = 0; i < 50; ++i) {
        auto r = http.post(kScript, body);
        if (r && r->status == 200 && r->body.find("\"token\"") != std::string::npos) ++logins;
      }
    });
  for (auto& t : clients) t.join();
  done = true;
  trickle.join();
  EXPECT_EQ(logins, 200);
  int stillOpen = 0;
  for (auto& s : slow) stillOpen += s->open();
  EXPECT_EQ(stillOpen, 64);  // the logins were all answered while every slow connection was held
}

TEST(HttpServer, SlowHeadersSlowBodiesAndIdleConnectionsAreClosed) {
  GameServerProcess gs(GAMESERVER_PATH);
  ASSERT_TRUE(gs.start({"--header-timeout", "1", "--min-body-rate", "1000"}));
  HttpClient silent(gs.port);
  HttpClient headers(gs.port);
  HttpClient body(gs.port);
  HttpClient fine(gs.port);
  ASSERT_TRUE(headers.send("POST /mainScript.php HTTP/1.1\r\n"));
  ASSERT_TRUE(body.send(HttpClient::postHead(kScript, 100000)));
  // A signed login padded to 20,000 bytes.
  auto padded = [&](std::size_t n) {
    return signedBody(gs, {{"uid", "dev"}, {"requestCode", "1"}, {"pad", std::string(n, 'p')}});
  };
  std::string good = padded(20000 - padded(0).size());
  ASSERT_EQ(good.size(), 20000u);
  ASSERT_TRUE(fine.send(HttpClient::postHead(kScript, good.size())));
  // For 3 s: a header line every 100 ms that never ends the headers, a body at 500 bytes a second,
  // and one at 20,000 bytes a second that arrives whole within a second.
  std::atomic<bool> done{false};
  std::thread sender([&] {
    for (int i = 0; !done && i < 30; ++i) {
      headers.send("X-Line-" + std::to_string(i) + ": 1\r\n");
      body.send(std::string(50, 'b'));
      if (i < 10) fine.send(std::string_view(good).substr(static_cast<std::size_t>(i) * 2000, 2000));
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  });
  auto r = fine.read();
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 200);
  EXPECT_NE(r->body.find("\"token\""), std::string::npos);  // signed and whole: the handler answered it
  // Kept alive for the next request, and closed once idle past the header deadline.
  auto again = fine.post(kScript, loginBody(gs, "dev"));
  ASSERT_TRUE(again);
  EXPECT_EQ(again->status, 200);
  EXPECT_TRUE(fine.closedWithin(10));
  EXPECT_TRUE(silent.closedWithin(10));
  EXPECT_TRUE(headers.closedWithin(10));
  EXPECT_TRUE(body.closedWithin(10));
  done = true;
  sender.join();
}

TEST(HttpServer, ConnectionsPastTheBoundOrTheAddressShareAreClosedAtOnce) {
  GameServerProcess gs(GAMESERVER_PATH);
  ASSERT_TRUE(gs.start({"--max-connections", "6", "--address-share", "50"}));  // 3 per address
  std::vector<std::unique_ptr<HttpClient>> two, three;
  for (int i = 0; i < 3; ++i) {
    two.push_back(std::make_unique<HttpClient>(gs.port, "127.0.0.2"));
    ASSERT_TRUE(answered(*two.back())) << i;
  }
  HttpClient overShare(gs.port, "127.0.0.2");
  EXPECT_TRUE(overShare.closedWithin(5));  // the header deadline would take 10 s
  for (int i = 0; i < 3; ++i) {
    three.push_back(std::make_unique<HttpClient>(gs.port, "127.0.0.3"));
    ASSERT_TRUE(answered(*three.back())) << i;
  }
  HttpClient overBound(gs.port, "127.0.0.1");
  EXPECT_TRUE(overBound.closedWithin(5));
  // A place freed is taken again once the server has seen the close.
  two.front()->close();
  bool admitted = false;
  for (int i = 0; i < 50 && !admitted; ++i) {
    HttpClient c(gs.port, "127.0.0.1");
    admitted = answered(c);
    if (!admitted) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_TRUE(admitted);
  for (auto& c : three) EXPECT_TRUE(answered(*c));  // the admitted ones were never disturbed
}

TEST(HttpServer, KeepAliveAndCleanShutdownWithConnectionsOpen) {
  GameServerProcess gs(GAMESERVER_PATH);
  ASSERT_TRUE(gs.start());
  HttpClient kept(gs.port);
  for (int i = 0; i < 3; ++i) {
    auto r = kept.post(kScript, loginBody(gs, "dev"));
    ASSERT_TRUE(r) << i;
    EXPECT_EQ(r->status, 200);
    EXPECT_NE(r->headers["connection"], "close");
  }
  // HTTP/1.0 without keep-alive: closed after the reply.
  HttpClient old(gs.port);
  ASSERT_TRUE(old.send("GET /nothing HTTP/1.0\r\n\r\n"));
  EXPECT_EQ(statusThenClosed(old), 404);
  // SIGTERM with an idle kept-alive connection and a half-sent request open: the server ends by itself.
  HttpClient half(gs.port);
  ASSERT_TRUE(half.send("POST /mainScript.php HTTP/1.1\r\nHost: 127.0.0.1\r\n"));
  EXPECT_EQ(gs.stop(), 0);
}
