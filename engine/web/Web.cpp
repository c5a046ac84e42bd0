#include "engine/web/Web.h"

namespace engine {

const char* webOutcomeName(WebOutcome outcome) {
  switch (outcome) {
    case WebOutcome::InProgress: return "InProgress";
    case WebOutcome::Success: return "Success";
    case WebOutcome::ConnectionError: return "ConnectionError";
    case WebOutcome::HttpError: return "HttpError";
    case WebOutcome::DataError: return "DataError";
  }
  return "Unknown";
}

WebRequest WebRequest::post(std::string url, FormFields form) {
  WebRequest r;
  r.method = Method::Post;
  r.url = std::move(url);
  r.form = std::move(form);
  return r;
}

WebRequest WebRequest::get(std::string url) {
  WebRequest r;
  r.url = std::move(url);
  return r;
}

WebRequest WebRequest::head(std::string url, double timeoutSeconds) {
  WebRequest r;
  r.method = Method::Head;
  r.url = std::move(url);
  r.timeoutSeconds = timeoutSeconds;
  return r;
}

float WebTransfer::progress() const {
  if (done()) return 1.0f;
  if (total_ == 0) return 0.0f;
  float p = static_cast<float>(received_) / static_cast<float>(total_);
  return p < 0 ? 0 : (p > 1 ? 1 : p);
}

void WebTransfer::finish(WebOutcome outcome, long status, std::vector<std::uint8_t> body, std::string error) {
  if (done()) return;
  outcome_ = outcome;
  status_ = status;
  body_ = std::move(body);
  error_ = std::move(error);
  received_ = body_.size();
}

std::string urlEncode(std::string_view text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 3);
  for (unsigned char c : text) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
        c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else if (c == ' ') {
      out += '+';
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

static int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string urlDecode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '+') {
      out += ' ';
    } else if (c == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
      out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

std::string encodeForm(const FormFields& form) {
  std::string out;
  for (const auto& [k, v] : form) {
    if (!out.empty()) out += '&';
    out += urlEncode(k);
    out += '=';
    out += urlEncode(v);
  }
  return out;
}

FormFields parseQuery(std::string_view query) {
  FormFields out;
  if (!query.empty() && query.front() == '?') query.remove_prefix(1);
  while (!query.empty()) {
    std::size_t amp = query.find('&');
    std::string_view piece = query.substr(0, amp);
    query = amp == std::string_view::npos ? std::string_view{} : query.substr(amp + 1);
    if (piece.empty()) continue;
    std::size_t eq = piece.find('=');
    if (eq == std::string_view::npos)
      out.emplace_back(urlDecode(piece), std::string());
    else
      out.emplace_back(urlDecode(piece.substr(0, eq)), urlDecode(piece.substr(eq + 1)));
  }
  return out;
}

}  // namespace engine
