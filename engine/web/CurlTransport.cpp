#include "engine/web/CurlTransport.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <vector>

#include "engine/base/Log.h"

namespace engine {

namespace {

struct Job {
  WebTransferPtr transfer;
  CURL* easy = nullptr;
  std::string postBody;
  std::vector<std::uint8_t> body;
  std::size_t cap = 0;
  bool overflow = false;
  char errorText[CURL_ERROR_SIZE] = {};
  curl_slist* headers = nullptr;
  // The idle limit, timed from the last byte that moved either way: curl's own low-speed check
  // averages over several seconds, so a POST answered by silence ran past it. 0: the request has
  // a time-out of its own.
  std::chrono::steady_clock::duration idleLimit{};
  std::chrono::steady_clock::time_point lastData = std::chrono::steady_clock::now();
  curl_off_t lastReceived = 0;
  curl_off_t lastSent = 0;
  bool idleTimedOut = false;
};

size_t onData(char* data, size_t size, size_t count, void* user) {
  auto* job = static_cast<Job*>(user);
  size_t n = size * count;
  if (job->body.size() + n > job->cap) {
    job->overflow = true;
    return 0;  // ends the transfer with a write error
  }
  job->body.insert(job->body.end(), data, data + n);
  return n;
}

int onProgress(void* user, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t, curl_off_t ulNow) {
  auto* job = static_cast<Job*>(user);
  job->transfer->setProgress(static_cast<std::size_t>(dlNow), static_cast<std::size_t>(dlTotal));
  auto now = std::chrono::steady_clock::now();
  if (dlNow != job->lastReceived || ulNow != job->lastSent) {
    job->lastReceived = dlNow;
    job->lastSent = ulNow;
    job->lastData = now;
  } else if (job->idleLimit.count() > 0 && now - job->lastData >= job->idleLimit) {
    job->idleTimedOut = true;
    return 1;
  }
  return job->transfer->abortRequested() ? 1 : 0;
}

// libcurl's failures that mean the data could not be read, as against the network failing.
bool isDataError(CURLcode code) {
  return code == CURLE_BAD_CONTENT_ENCODING || code == CURLE_WRITE_ERROR || code == CURLE_FILESIZE_EXCEEDED ||
         code == CURLE_WEIRD_SERVER_REPLY;
}

long toMs(double seconds) { return static_cast<long>(seconds * 1000.0 + 0.5); }

}  // namespace

struct CurlTransport::Impl {
  CURLM* multi = nullptr;
  std::vector<std::unique_ptr<Job>> jobs;
};

CurlTransport::CurlTransport(WebSettings settings) : settings_(settings), impl_(std::make_unique<Impl>()) {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  impl_->multi = curl_multi_init();
}

CurlTransport::~CurlTransport() {
  for (auto& job : impl_->jobs) {
    curl_multi_remove_handle(impl_->multi, job->easy);
    curl_easy_cleanup(job->easy);
    curl_slist_free_all(job->headers);
    job->transfer->finish(WebOutcome::ConnectionError, 0, {}, "aborted");
  }
  curl_multi_cleanup(impl_->multi);
}

WebTransferPtr CurlTransport::start(WebRequest request) {
  auto transfer = std::make_shared<WebTransfer>(std::move(request));
  const WebRequest& r = transfer->request();
  auto job = std::make_unique<Job>();
  job->transfer = transfer;
  job->cap = settings_.maxBodyBytes;
  CURL* e = curl_easy_init();
  job->easy = e;
  curl_easy_setopt(e, CURLOPT_URL, r.url.c_str());
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(settings_.maxRedirects));
  curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, onData);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, job.get());
  curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, onProgress);
  curl_easy_setopt(e, CURLOPT_XFERINFODATA, job.get());
  curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, job->errorText);
  if (r.timeoutSeconds > 0) {
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, toMs(r.timeoutSeconds));
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, toMs(r.timeoutSeconds));
  } else {
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, toMs(settings_.connectTimeoutSeconds));
    job->idleLimit = std::chrono::milliseconds(std::max(1L, toMs(settings_.idleTimeoutSeconds)));
  }
  switch (r.method) {
    case WebRequest::Method::Get: break;
    case WebRequest::Method::Head: curl_easy_setopt(e, CURLOPT_NOBODY, 1L); break;
    case WebRequest::Method::Post:
      job->postBody = encodeForm(r.form);
      curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE, static_cast<long>(job->postBody.size()));
      curl_easy_setopt(e, CURLOPT_POSTFIELDS, job->postBody.c_str());
      job->headers = curl_slist_append(job->headers, "Content-Type: application/x-www-form-urlencoded; charset=utf-8");
      job->headers = curl_slist_append(job->headers, "Expect:");
      curl_easy_setopt(e, CURLOPT_HTTPHEADER, job->headers);
      break;
  }
  curl_multi_add_handle(impl_->multi, e);
  impl_->jobs.push_back(std::move(job));
  return transfer;
}

void CurlTransport::poll() {
  if (impl_->jobs.empty()) return;
  int stillRunning = 0;
  curl_multi_perform(impl_->multi, &stillRunning);
  int left = 0;
  while (CURLMsg* msg = curl_multi_info_read(impl_->multi, &left)) {
    if (msg->msg != CURLMSG_DONE) continue;
    auto it = std::find_if(impl_->jobs.begin(), impl_->jobs.end(),
                           [&](const std::unique_ptr<Job>& j) { return j->easy == msg->easy_handle; });
    if (it == impl_->jobs.end()) continue;
    Job& job = **it;
    CURLcode code = msg->data.result;
    long status = 0;
    curl_easy_getinfo(job.easy, CURLINFO_RESPONSE_CODE, &status);
    curl_multi_remove_handle(impl_->multi, job.easy);
    curl_easy_cleanup(job.easy);
    curl_slist_free_all(job.headers);
    if (code == CURLE_OK) {
      if (status >= 400)
        job.transfer->finish(WebOutcome::HttpError, status, std::move(job.body), "HTTP/1.1 " + std::to_string(status));
      else
        job.transfer->finish(WebOutcome::Success, status, std::move(job.body), {});
    } else {
      std::string text = job.overflow ? "reply larger than the cap"
                         : job.transfer->abortRequested() ? "aborted"
                         : job.idleTimedOut               ? "nothing received within the idle limit"
                         : job.errorText[0] ? job.errorText
                                            : curl_easy_strerror(code);
      WebOutcome kind = isDataError(code) ? WebOutcome::DataError : WebOutcome::ConnectionError;
      if (job.transfer->abortRequested()) kind = WebOutcome::ConnectionError;
      job.transfer->finish(kind, 0, std::move(job.body), text);
    }
    impl_->jobs.erase(it);
  }
}

std::size_t CurlTransport::running() const { return impl_->jobs.size(); }

}  // namespace engine
