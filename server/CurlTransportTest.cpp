// The real transport against a loopback HTTP server.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/web/CurlTransport.h"
#include "server/HttpServer.h"

using namespace engine;

namespace {

// A loopback HTTP server for the real transport.
class LocalServer {
 public:
  // Routes are registered before listen() starts on its own thread, and the constructor returns
  // only once running() is true, so a test may send requests at once.
  LocalServer() {
    using server::HttpRequest;
    using server::HttpResponse;
    http_.post("/form", [](const HttpRequest& req) { return HttpResponse{200, req.body + "|" + req.contentType}; });
    http_.get("/fail", [](const HttpRequest&) { return HttpResponse{500, "broken"}; });
    http_.get("/bytes", [](const HttpRequest&) {
      // The explicit length is needed: without it the string would end at its leading zero byte
      // and the reply would be empty.
      return HttpResponse{200, std::string("\0\1\2\3", 4), "application/octet-stream"};
    });
    http_.get("/slow", [](const HttpRequest&) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1500));
      return HttpResponse{200, "late"};
    });
    auto silent = [](const HttpRequest&) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2500));
      return HttpResponse{200, "late"};
    };
    http_.get("/silent", silent);
    http_.post("/silent", silent);
    // The port has to be known before the thread starts, because url() builds each test address
    // from it.
    port_ = http_.bind();
    thread_ = std::thread([this] { http_.listen(); });
    while (!http_.running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // stop() must come before join(): the thread sits inside listen(), and join() would otherwise
  // wait for it without end.
  ~LocalServer() {
    http_.stop();
    thread_.join();
  }
  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

 private:
  server::HttpServer http_;
  int port_ = 0;
  std::thread thread_;
};

// Polls with a pause of 1 ms for up to 10000 rounds, so a transfer that hangs is given up after
// roughly ten seconds or more. Giving up reports nothing itself; the checks that follow each call
// have to notice it.
void waitFor(WebTransport& t, const WebTransferPtr& x) {
  for (int i = 0; i < 10000 && !x->done(); ++i) {
    t.poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

}  // namespace

TEST(CurlTransport, TellsSuccessHttpErrorsAndNetworkFailuresApart) {
  // Declared before the transport in each test, so the transport is destroyed first, while the
  // server still runs.
  LocalServer server;
  CurlTransport t;
  // "b" stands before "a" on purpose: the expected echo shows that the order is kept, the space
  // becomes "+", and the two UTF-8 bytes and "&" are percent-encoded.
  auto post = t.postForm(server.url("/form"), {{"b", "x y"}, {"a", "\xD0\x96&"}});
  auto fail = t.download(server.url("/fail"));
  auto bytes = t.download(server.url("/bytes"));
  auto head = t.head(server.url("/bytes"), 5);
  waitFor(t, post);
  waitFor(t, fail);
  waitFor(t, bytes);
  waitFor(t, head);
  EXPECT_TRUE(post->succeeded());
  EXPECT_EQ(post->text(), "b=x+y&a=%D0%96%26|application/x-www-form-urlencoded; charset=utf-8");
  EXPECT_TRUE(fail->httpError());
  EXPECT_EQ(fail->status(), 500);
  EXPECT_EQ(fail->text(), "broken");
  EXPECT_EQ(bytes->body(), (std::vector<std::uint8_t>{0, 1, 2, 3}));
  EXPECT_TRUE(head->succeeded());
  EXPECT_EQ(head->status(), 200);
  EXPECT_TRUE(head->body().empty());
  EXPECT_EQ(t.running(), 0u);
}

TEST(CurlTransport, OwnTimeOutAndRefusedConnectionAreNetworkFailures) {
  LocalServer server;
  CurlTransport t;
  // The limit of 0.3 s runs out well before the handler's sleep of 1.5 s ends.
  auto slow = t.head(server.url("/slow"), 0.3);
  waitFor(t, slow);
  EXPECT_EQ(slow->outcome(), WebOutcome::ConnectionError);
  EXPECT_FALSE(slow->error().empty());
  // Port 1 on loopback: nothing listens there.
  auto refused = t.download("http://127.0.0.1:1/x");
  waitFor(t, refused);
  EXPECT_EQ(refused->outcome(), WebOutcome::ConnectionError);
  EXPECT_EQ(refused->status(), 0);
  auto bad = t.download("file:///etc/passwd");  // only http and https
  waitFor(t, bad);
  EXPECT_TRUE(bad->networkFailure());
}

TEST(CurlTransport, SilentServerEndsAsNetworkFailureAfterTheIdleLimit) {
  LocalServer server;
  WebSettings s;
  s.idleTimeoutSeconds = 1;  // /silent says nothing for 2.5 s
  CurlTransport t(s);
  auto started = std::chrono::steady_clock::now();
  auto get = t.download(server.url("/silent"));
  waitFor(t, get);
  EXPECT_EQ(get->outcome(), WebOutcome::ConnectionError);
  // 2.4 s is just under the handler's 2.5 s sleep, so passing proves that the limit ended the
  // transfer and not the late reply.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(2400));
  // A POST too: the silence is timed from its last byte sent.
  started = std::chrono::steady_clock::now();
  auto post = t.postForm(server.url("/silent"), {{"a", "1"}});
  waitFor(t, post);
  EXPECT_EQ(post->outcome(), WebOutcome::ConnectionError);
  EXPECT_EQ(post->error(), "nothing received within the idle limit");
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(2400));
}

TEST(CurlTransport, ReplyOverTheCapIsUnreadableData) {
  LocalServer server;
  WebSettings s;
  // The route sends four bytes, twice the cap.
  s.maxBodyBytes = 2;
  CurlTransport t(s);
  auto bytes = t.download(server.url("/bytes"));
  waitFor(t, bytes);
  EXPECT_EQ(bytes->outcome(), WebOutcome::DataError);
}
