// The content downloader of ServerScript: bundles (zip archives of assets) from the content
// addresses, cached on disk by revision.
#include <algorithm>
#include <cctype>
#include <filesystem>

#include "core/server/ServerScript.h"
#include "engine/base/Log.h"
#include "engine/bundle/Bundle.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Files.h"
#include "engine/web/WebModule.h"

using engine::Log;

namespace {

bool startsWith(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

std::string joinUrl(const std::string& base, const std::string& rest) {
  if (!base.empty() && base.back() == '/' && !rest.empty() && rest.front() == '/') return base + rest.substr(1);
  if (!base.empty() && base.back() != '/' && !rest.empty() && rest.front() != '/') return base + "/" + rest;
  return base + rest;
}

void runGuarded(const std::function<void()>& f) {
  if (!f) return;
  try {
    f();
  } catch (const std::exception& e) {
    Log::exception(e.what());
  }
}

}  // namespace

float ServerScript::BundleWWW::progress() const {
  if (isDone) return 1.0f;
  float p = transfer ? transfer->progress() : 0.0f;
  return p < 0 ? 0.0f : p;
}

std::size_t ServerScript::BundleWWW::bytesNow() const {
  if (transfer) return transfer->bytesReceived();
  return bundle ? bundle->byteSize() : 0;
}

std::size_t ServerScript::BundleWWW::bytesTotal() const {
  if (transfer && transfer->bytesTotal() > 0) return transfer->bytesTotal();
  if (transfer && transfer->done()) return transfer->body().size();
  return bundle ? bundle->byteSize() : 0;
}

std::string ServerScript::assetBase() const {
  if (assetPaths.empty()) return {};
  int i = std::clamp(_assetPath, 0, static_cast<int>(assetPaths.size()) - 1);
  return assetPaths[static_cast<std::size_t>(i)];
}

int ServerScript::entryRevision(const DownloadInfo& e) const { return std::max(assetRevision, e.assetRevision); }

std::string ServerScript::entryUrl(const DownloadInfo& e) const {
  return assetBase() + "v" + std::to_string(entryRevision(e)) + "/" + e.path;
}

std::string ServerScript::cacheFolder() const {
  return bundleCacheFolder.empty() ? engine::DataFolders::writable() + "/bundles" : bundleCacheFolder;
}

bool ServerScript::inCache(const DownloadInfo& e) const {
  if (!engine::isSafeRelativePath(e.path)) return false;
  std::error_code ec;
  return std::filesystem::is_regular_file(cacheFolder() + "/v" + std::to_string(entryRevision(e)) + "/" + e.path, ec);
}

ServerScript::DownloadInfo* ServerScript::findEntry(const std::string& name) {
  for (auto& e : downloadInfo)
    if (startsWith(e.name, name)) return &e;
  return nullptr;
}

const ServerScript::DownloadInfo* ServerScript::findEntry(const std::string& name) const {
  for (auto& e : downloadInfo)
    if (startsWith(e.name, name)) return &e;
  return nullptr;
}

ServerScript::DownloadInfo* ServerScript::entryNamed(const std::string& name) {
  for (auto& e : downloadInfo)
    if (e.name == name) return &e;
  return nullptr;
}

bool ServerScript::isPendingEntry(const std::string& name) const {
  return std::find(pending_.begin(), pending_.end(), name) != pending_.end();
}

bool ServerScript::isPending() const {
  for (const auto& n : pending_)
    for (const auto& e : downloadInfo)
      if (e.name == n && !e.ready) return true;
  return false;
}

std::shared_ptr<ServerScript::BundleWWW> ServerScript::startBundle(const std::string& url, int revision,
                                                                   const std::string& path) {
  auto w = std::make_shared<BundleWWW>();
  w->url = url;
  w->revision = revision;
  if (engine::isSafeRelativePath(path)) w->cachePath = "v" + std::to_string(revision) + "/" + path;
  if (!w->cachePath.empty()) {
    std::string file = cacheFolder() + "/" + w->cachePath;
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec)) {
      if (auto bytes = engine::readFile(file)) {
        std::string error;
        if ((w->bundle = engine::Bundle::open(std::move(*bytes), &error))) {
          w->isDone = true;
          return w;
        }
        Log::warning("Cached bundle " + w->cachePath + " is damaged (" + error + "); downloading it again");
      }
      std::filesystem::remove(file, ec);
    }
  }
  w->transfer = engine::WebModule::current().transport().download(url);
  live_.push_back(w->transfer);
  return w;
}

void ServerScript::finishBundle(BundleWWW& w) {
  if (w.isDone || !w.transfer || !w.transfer->done()) return;
  w.isDone = true;
  std::erase(live_, w.transfer);
  if (!w.transfer->succeeded()) {
    w.error = w.transfer->error().empty() ? engine::webOutcomeName(w.transfer->outcome()) : w.transfer->error();
    return;
  }
  engine::Bytes bytes = w.transfer->body();
  std::string error;
  w.bundle = engine::Bundle::open(bytes, &error);
  if (!w.bundle) {
    w.error = "not a bundle: " + error;
    return;
  }
  if (!w.cachePath.empty()) engine::writeFileAtomic(cacheFolder() + "/" + w.cachePath, bytes);
}

engine::Routine ServerScript::awaitBundle(std::shared_ptr<BundleWWW> w) {
  if (!w->isDone) {
    co_await engine::waitForTransfer(w->transfer);
    finishBundle(*w);
  }
}

void ServerScript::require(const std::string& name, std::function<void()> cb) {
  DownloadInfo* e = findEntry(name);
  if (!e) {
    Log::warning("No content entry " + name);
    return;
  }
  requireEntry(static_cast<std::size_t>(e - downloadInfo.data()), std::move(cb));
}

void ServerScript::requireEntry(std::size_t index, std::function<void()> cb) {
  DownloadInfo& e = downloadInfo[index];
  if (e.ready || isPendingEntry(e.name)) {
    runGuarded(cb);
    return;
  }
  pending_.push_back(e.name);
  if (cb) e.callbacks.push_back(std::move(cb));
  startRoutine(downloadRoutine(e.name), "download");
}

engine::Routine ServerScript::downloadRoutine(std::string name) {
  bool skip = false;
  auto& scenes = engine::Engine::current().scenes();
  std::vector<engine::GameObject*> roots = scenes.persistentScene().rootObjects();
  for (int i = 0; i < scenes.sceneCount(); ++i)
    if (auto* s = scenes.sceneAt(i)) {
      auto r = s->rootObjects();
      roots.insert(roots.end(), r.begin(), r.end());
    }
  for (auto* go : roots)
    if (go && startsWith(go->name(), name)) skip = true;

  if (skip) {
    Log::info("skip " + name);
  } else {
    DownloadInfo* e = entryNamed(name);
    if (!e) co_return;
    auto w = startBundle(entryUrl(*e), entryRevision(*e), e->path);
    e->www = w;
    e->cached = w->isDone;
    co_await awaitBundle(w);
    e = entryNamed(name);
    if (!e) co_return;
    if (!w->bundle) {
      // Off the pending list, so waiting for the download never hangs on a bundle that cannot come.
      Log::error("Bundle " + name + " was not loaded: " + w->error);
      std::erase(pending_, name);
      e->callbacks.clear();
      co_return;
    }
    e->bundle = w->bundle;
    e->bytesTotal = w->bundle->byteSize();
    if (!e->isPackage) {
      engine::GameObject* go = engine::Templates::has(name) ? engine::Templates::instantiate(name) : nullptr;
      if (!go) go = &engine::GameObject::create(name);
      scenes.dontDestroyOnLoad(*go);
    }
  }
  DownloadInfo* e = entryNamed(name);
  if (!e) co_return;
  e->ready = true;
  auto callbacks = std::move(e->callbacks);
  e->callbacks.clear();
  for (auto& cb : callbacks) runGuarded(cb);
  startRoutine(broadcastLater(), "onAssetsLoaded");
}

engine::Routine ServerScript::broadcastLater() {
  co_await engine::waitSeconds(0.2f);
  engine::broadcastMessage("onAssetsLoaded", {0});
}

void ServerScript::requireResource(const std::string& path, std::function<void()> cb) {
  require(path.substr(0, path.find('/')), std::move(cb));
}

void ServerScript::requireByTag(const std::string& tag) {
  for (std::size_t i = 0; i < downloadInfo.size(); ++i) {
    if (downloadInfo[i].tag != tag) continue;
    if (!isPendingEntry(downloadInfo[i].name)) requireEntry(i, {});
    return;
  }
}

void ServerScript::Unload(const std::string& name) {
  DownloadInfo* e = findEntry(name);
  if (!e || !e->ready) return;
  std::erase(pending_, e->name);
  e->ready = false;
  e->bundle.reset();
  resources_.clear();
}

void ServerScript::DownloadGameData(bool precache, std::function<void()> cb) {
  if (gameDataStarted_) return;
  gameDataStarted_ = true;
  if (precache)
    Precache(std::move(cb));
  else
    DownloadOH(false, std::move(cb));
}

void ServerScript::DownloadOH(bool loadAll, std::function<void()> cb) {
  startRoutine(downloadOHRoutine(loadAll, std::move(cb)), "DownloadOH");
}

engine::Routine ServerScript::downloadOHRoutine(bool loadAll, std::function<void()> cb) {
  for (std::size_t i = 0; i < downloadInfo.size(); ++i) {
    const DownloadInfo& e = downloadInfo[i];
    if (isPendingEntry(e.name) || (!loadAll && e.isAsyncDownload)) continue;
    requireEntry(i, {});
  }
  while (isPending()) co_await engine::waitSeconds(2.0f);
  downloadMarkedReady_ = true;
  pending_.clear();
  runGuarded(cb);
}

void ServerScript::Precache(std::function<void()> cb) { startRoutine(precacheRoutine(std::move(cb)), "Precache"); }

engine::Routine ServerScript::precacheWatchdog(double armedAt) {
  // Real seconds: a stuck download must be reported even while the game is paused.
  co_await engine::waitRealSeconds(fatalWathdogTime);
  if (precacheArmed_) OnStat.invoke("PrecacheFailedWathdog", {{"url", assetBase()}});
}

engine::Routine ServerScript::precacheRoutine(std::function<void()> cb) {
  double started = engine::Time::unscaledTime();
  OnStat.invoke("PrecacheStart", {{"url", assetBase()}});
  precacheArmed_ = true;
  startRoutine(precacheWatchdog(started), "PrecacheWatchdog");
  co_await probeRoutine(assetBase());
  for (std::size_t i = 0; i < downloadInfo.size(); ++i)
    if (!inCache(downloadInfo[i])) co_await watchDogEntry(downloadInfo[i].name);
  runGuarded(cb);
  auto seconds = static_cast<long long>(engine::Time::unscaledTime() - started);
  OnStat.invoke("PrecacheEnd", {{"url", assetBase()}, {"t", std::to_string(seconds)}});
  precacheArmed_ = false;
  stopRoutine("PrecacheWatchdog");
}

void ServerScript::WatchDogPrecache(DownloadInfo& entry) { startRoutine(watchDogEntry(entry.name), "WatchDogPrecache"); }

engine::Routine ServerScript::watchDogEntry(std::string name) {
  DownloadInfo* e = entryNamed(name);
  if (!e) co_return;
  auto w = startBundle(entryUrl(*e), entryRevision(*e), e->path);
  while (!w->isDone) {
    co_await engine::waitSeconds(1.0f);
    finishBundle(*w);
  }
  e = entryNamed(name);
  if (!e) co_return;
  if (w->bundle)
    e->cached = true;
  else
    Log::error("Bundle " + name + " was not fetched: " + w->error);
}

void ServerScript::ProbeUrl(const std::string& url) { startRoutine(probeRoutine(url), "ProbeUrl"); }

engine::Routine ServerScript::probeRoutine(std::string url) {
  if (probed_) co_return;
  probed_ = true;
  for (;;) {
    auto t = engine::WebModule::current().transport().head(url, 60);
    live_.push_back(t);
    co_await engine::waitForTransfer(t);
    std::erase(live_, t);
    bool bad = t->networkFailure() || t->status() != 200;
    if (!bad || _assetPath + 1 >= static_cast<int>(assetPaths.size())) co_return;
    Log::info(engine::text::format("Fallback url {0} {1}", url, t->error()));
    OnStat.invoke("fallback", {{"url", url}});
    ++_assetPath;
    url = assetBase();
  }
}

std::optional<engine::Bytes> ServerScript::FindItemAsset(int index) const { return FindAsset("ItemGO", index); }

std::optional<engine::Bytes> ServerScript::FindAsset(const std::string& prefix, int index) const {
  std::string name = prefix + std::to_string(index);
  for (const auto& e : downloadInfo) {
    if (!e.ready || !e.isPackage || !e.bundle) continue;
    if (auto bytes = e.bundle->read(name)) return bytes;
  }
  return std::nullopt;
}

std::shared_ptr<const engine::Bytes> ServerScript::loadResource(const std::string& fullpath, const std::string&) {
  if (auto it = resources_.find(fullpath); it != resources_.end()) return it->second;
  auto slash = fullpath.find('/');
  if (slash == std::string::npos) return nullptr;
  std::string part = fullpath.substr(0, slash), asset = fullpath.substr(slash + 1);
  for (const auto& e : downloadInfo) {
    if (!e.ready || !e.isPackage || !e.bundle || e.name.find(part) == std::string::npos) continue;
    if (auto bytes = e.bundle->read(asset)) {
      auto shared = std::make_shared<const engine::Bytes>(std::move(*bytes));
      resources_[fullpath] = shared;
      return shared;
    }
  }
  return nullptr;
}

void ServerScript::ClearCache() { resources_.clear(); }

void ServerScript::downloadMap(const std::string& name, ServerCallback cb) {
  startRoutine(mapRoutine(name, false, std::move(cb)), "downloadMap");
}

void ServerScript::downloadMapBytes(const std::string& name, ServerCallback cb) {
  startRoutine(mapRoutine(name, true, std::move(cb)), "downloadMapBytes");
}

engine::Routine ServerScript::mapRoutine(std::string name, bool bytes, ServerCallback cb) {
  ++mapLoading_;
  struct Done {
    int& n;
    ~Done() { --n; }
  } done{mapLoading_};
  DownloadInfo* e = entryNamed(name);
  if (bytes) {
    std::string url = e ? entryUrl(*e) : joinUrl(assetBase(), name + ".bytes");
    auto t = engine::WebModule::current().transport().download(url);
    live_.push_back(t);
    co_await engine::waitForTransfer(t);
    std::erase(live_, t);
    if (!t->succeeded()) {
      Log::error("Map " + name + " was not loaded: " + t->error());
      co_return;
    }
    mapBytes = t->body();
  } else {
    int revision = e ? entryRevision(*e) : assetRevision;
    std::string path = e ? e->path : name + ".zip";
    auto w = startBundle(assetBase() + "v" + std::to_string(revision) + "/" + path, revision, path);
    co_await awaitBundle(w);
    if (!w->bundle) {
      Log::error("Map " + name + " was not loaded: " + w->error);
      co_return;
    }
    mapBundles[name] = w->bundle;
  }
  if (cb) {
    try {
      cb("ok");
    } catch (const std::exception& ex) {
      Log::exception(ex.what());
    }
  }
}

ServerScript::LoadingProgressInfo ServerScript::LoadingProgress() const {
  std::size_t now = 0, total = 0, ready = 0, count = 0;
  for (const auto& n : pending_) {
    for (const auto& e : downloadInfo) {
      if (e.name != n) continue;
      ++count;
      if (e.ready) ++ready;
      if (e.www) {
        now += e.ready ? e.www->bytesTotal() : e.www->bytesNow();
        total += e.www->bytesTotal();
      }
    }
  }
  LoadingProgressInfo p;
  if (total > 0)
    p.pp = static_cast<float>(static_cast<double>(now) / static_cast<double>(total));
  else
    p.pp = count ? static_cast<float>(ready) / static_cast<float>(count) : 1.0f;
  p.mbytesNow = static_cast<int>(now / 1048576);
  p.mbytesTotal = static_cast<int>(total / 1048576);
  return p;
}

void ServerScript::SortAssets() {
  auto number = [](const std::string& s) {
    long long v = 0;
    bool any = false;
    for (char c : s) {
      if (std::isdigit(static_cast<unsigned char>(c))) {
        any = true;
        if (v < 100000000) v = v * 10 + (c - '0');
      } else if (any) {
        break;
      }
    }
    return v;
  };
  std::stable_sort(downloadInfo.begin(), downloadInfo.end(),
                   [&](const DownloadInfo& a, const DownloadInfo& b) { return number(a.name) < number(b.name); });
}

int ServerScript::GetServerID() const {
  if (phpServer.size() < 3) return 0;
  int id = 0;
  if (!engine::text::tryParse(std::string_view(phpServer).substr(phpServer.size() - 3, 2), id)) return 0;
  return id;
}

std::map<std::string, std::string> ServerScript::ParseQueryString(const std::string& query) {
  std::map<std::string, std::string> out;
  for (auto& [k, v] : engine::parseQuery(query)) out[k] = v;  // a repeated key: the last one wins
  return out;
}

void ServerScript::SendStat(const std::string& name) {
  if (sendStat) OnStat.invoke(name, {});
}

void ServerScript::SendStatCount(const std::string& name, int count) {
  if (sendStat) OnStat.invoke(name, {{"cnt", std::to_string(count)}});
}
