#include "engine/web/FakeTransport.h"

namespace engine {

FakeReply FakeReply::ok(std::string body, int polls) {
  FakeReply r;
  r.body = std::move(body);
  r.polls = polls;
  return r;
}

FakeReply FakeReply::http(long status, std::string body) {
  FakeReply r;
  r.outcome = WebOutcome::HttpError;
  r.status = status;
  r.body = std::move(body);
  r.error = "HTTP/1.1 " + std::to_string(status);
  return r;
}

FakeReply FakeReply::noConnection(std::string error) {
  FakeReply r;
  r.outcome = WebOutcome::ConnectionError;
  r.status = 0;
  r.error = std::move(error);
  return r;
}

FakeReply FakeReply::unreadable(std::string error) {
  FakeReply r;
  r.outcome = WebOutcome::DataError;
  r.status = 200;
  r.error = std::move(error);
  return r;
}

FakeReply FakeReply::held() {
  FakeReply r;
  r.polls = -1;
  return r;
}

void FakeTransport::push(FakeReply reply, std::string urlContains) {
  script_.push_back({std::move(urlContains), std::move(reply)});
}

WebTransferPtr FakeTransport::start(WebRequest request) {
  sent_.push_back(request);
  auto transfer = std::make_shared<WebTransfer>(std::move(request));
  std::optional<FakeReply> reply;
  if (handler_) reply = handler_(transfer->request());
  if (!reply) {
    for (auto it = script_.begin(); it != script_.end(); ++it) {
      if (it->urlContains.empty() || transfer->request().url.find(it->urlContains) != std::string::npos) {
        reply = std::move(it->reply);
        script_.erase(it);
        break;
      }
    }
  }
  if (!reply) reply = default_;
  bool held = reply->polls < 0;
  live_.push_back({transfer, std::move(*reply), held});
  return transfer;
}

void FakeTransport::release(FakeReply reply) {
  for (auto& l : live_) {
    if (!l.held) continue;
    l.held = false;
    l.reply = reply;
    l.reply.polls = 1;
  }
}

void FakeTransport::poll() {
  std::vector<Live> still;
  // Completing a transfer may let its owner start another; those wait for the next poll.
  std::vector<Live> current;
  current.swap(live_);
  for (auto& l : current) {
    if (l.transfer->abortRequested()) {
      l.transfer->finish(WebOutcome::ConnectionError, 0, {}, "aborted");
      continue;
    }
    if (l.held || --l.reply.polls > 0) {
      still.push_back(std::move(l));
      continue;
    }
    const FakeReply& r = l.reply;
    l.transfer->finish(r.outcome, r.outcome == WebOutcome::ConnectionError ? 0 : r.status,
                       std::vector<std::uint8_t>(r.body.begin(), r.body.end()), r.error);
  }
  still.insert(still.end(), std::make_move_iterator(live_.begin()), std::make_move_iterator(live_.end()));
  live_ = std::move(still);
}

}  // namespace engine
