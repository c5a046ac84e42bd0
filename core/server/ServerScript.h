#pragma once
// The game-server client: one persistent component that queues signed form requests, sends them one
// at a time in call order, resends on network failure and hands replies to callbacks on the main
// thread. It also carries the content downloader (bundles of assets from the content addresses).
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/base/Event.h"
#include "engine/base/Object.h"
#include "engine/base/Text.h"
#include "engine/codecs/Bytes.h"
#include "engine/scene/Component.h"
#include "engine/web/Web.h"

namespace engine {
class Bundle;
class Settings;
}  // namespace engine

// A reply callback: the whole reply text.
using ServerCallback = std::function<void(const std::string&)>;
// A callback of the other kind: the reply's bytes.
using ServerBytesCallback = std::function<void(const engine::Bytes&)>;
// Request fields; a field without a value (std::nullopt) is neither sent nor signed.
using ServerFields = std::map<std::string, std::optional<std::string>>;
// Analytics event fields (name, value), in order.
using StatFields = std::vector<std::pair<std::string, std::string>>;

class ServerScript : public engine::Component {
 public:
  // One content entry of the downloader.
  struct BundleWWW;
  struct DownloadInfo {
    std::string name;
    std::string path;
    int assetRevision = 0;
    std::string tag;
    bool isPackage = false;
    bool isAsyncDownload = false;
    std::shared_ptr<engine::Bundle> bundle;  // the loaded bundle
    std::shared_ptr<BundleWWW> www;          // the transfer
    bool ready = false;
    std::vector<std::function<void()>> callbacks;  // waiting for the entry
    std::size_t bytesTotal = 0;
    bool cached = false;
  };
  // One bundle download, cached by revision.
  struct BundleWWW {
    std::string url;
    int revision = 0;
    std::string cachePath;  // relative path under the cache folder
    std::shared_ptr<engine::Bundle> bundle;
    std::string error;
    bool isDone = false;
    engine::WebTransferPtr transfer;
    float progress() const;  // 0..1; a negative progress reads as 0
    std::size_t bytesNow() const;
    std::size_t bytesTotal() const;
  };
  struct LoadingProgressInfo {
    float pp = 0;        // fraction done
    int mbytesNow = 0;   // whole MiB (1048576 bytes)
    int mbytesTotal = 0;
  };

  ServerScript();
  ~ServerScript() override;

  // Settings of the scene, taken from the game's settings: "phpServer", "mainPhpScript",
  // "workWithoutInternet", "maxRetransmitCount", "signingPhraseFile".
  void configure(const engine::Settings& settings);

  std::string phpServer;                         // must end with "/"
  std::string mainPhpScript = "mainScript.php";
  bool workWithoutInternet = false;              // drop requests silently
  int maxRetransmitCount = 3;                    // resends after a network failure
  std::string signingPhraseFile;                 // the phrase itself is never kept, only its digest
  std::string secret_token;                      // from the login reply; memory only
  std::string phpSecret;                         // lowercase hex MD5 of the signing phrase
  bool waitingForAnswer = false;
  std::deque<engine::Routine> _sheduled;

  engine::Event<> OnNetworkError;
  engine::Event<> OnProtocolError;
  // A request ended with an HTTP error status: (request code, status). For the start-up.
  engine::Event<int, long> OnHttpError;

  static engine::Ptr<ServerScript> Instance;
  static int PlayerID;
  static std::string PlayerUID;

  // Where analytics events of the downloader go; the platform's analytics listens here.
  static engine::Event<const std::string&, const StatFields&> OnStat;

  void Request(int code, std::optional<ServerFields> fields = std::nullopt, ServerCallback cb = {},
               bool isAsync = false);
  void Request(int code, std::optional<ServerFields> fields, ServerBytesCallback cb, bool isAsync = false);
  // One field "object" with the text form of param.
  template <class T>
  void RequestObject(int code, const T& param, ServerCallback cb = {}, bool isAsync = false) {
    Request(code, ServerFields{{"object", textForm(param)}}, std::move(cb), isAsync);
  }
  // Debug-console command "clearcache".
  void CMD_clearcache(const std::vector<std::string>& words);

  // --- content downloader ---
  std::vector<DownloadInfo> downloadInfo;
  std::vector<std::string> assetPaths;  // base addresses, tried in turn
  int _assetPath = 0;
  int assetRevision = 0;
  float fatalWathdogTime = 300;  // seconds of real time
  bool sendStat = true;
  std::string bundleCacheFolder;  // empty: "bundles" under the writable data folder
  engine::Bytes mapBytes;                 // the bytes of the last map fetched by downloadMapBytes
  std::map<std::string, std::shared_ptr<engine::Bundle>> mapBundles;  // by map name

  void require(const std::string& name, std::function<void()> cb = {});
  void requireResource(const std::string& path, std::function<void()> cb = {});
  void requireByTag(const std::string& tag);
  void Unload(const std::string& name);
  void DownloadGameData(bool precache, std::function<void()> cb = {});
  void DownloadOH(bool loadAll, std::function<void()> cb = {});
  void Precache(std::function<void()> cb = {});
  void ProbeUrl(const std::string& url);
  void WatchDogPrecache(DownloadInfo& entry);
  std::optional<engine::Bytes> FindItemAsset(int index) const;
  std::optional<engine::Bytes> FindAsset(const std::string& prefix, int index) const;
  std::shared_ptr<const engine::Bytes> loadResource(const std::string& fullpath, const std::string& type = {});
  void ClearCache();
  void downloadMap(const std::string& name, ServerCallback cb);
  void downloadMapBytes(const std::string& name, ServerCallback cb);
  LoadingProgressInfo LoadingProgress() const;
  bool isPending() const;
  bool downloadReady() const { return !isPending(); }
  bool isDownloading() const { return isPending() || mapLoading_ > 0; }
  void SortAssets();
  int GetServerID() const;
  static std::map<std::string, std::string> ParseQueryString(const std::string& query);
  void SendStat(const std::string& name);
  void SendStatCount(const std::string& name, int count);
  void onLogin(const std::string& reply);
  template <class T>
  std::vector<T> LoadAll(const std::string& path) {
    return {};
  }

  // The content address in use, and an entry's address.
  std::string assetBase() const;
  std::string entryUrl(const DownloadInfo& entry) const;
  // Whether the download has been marked ready by DownloadOH.
  bool downloadMarkedReady() const { return downloadMarkedReady_; }
  const std::vector<std::string>& pendingNames() const { return pending_; }

  void awake() override;
  void start() override;
  void onDestroy() override;

 private:
  using AnyCallback = std::variant<std::monostate, ServerCallback, ServerBytesCallback>;
  void enqueue(int code, std::optional<ServerFields> fields, AnyCallback cb, bool isAsync);
  engine::Routine queueRoutine();
  engine::Routine requestRoutine(int code, std::optional<ServerFields> fields, AnyCallback cb);
  std::string serverUrl() const { return phpServer + mainPhpScript; }
  static void deliver(const AnyCallback& cb, const engine::WebTransfer& transfer);

  template <class T>
  static std::string textForm(const T& v) {
    if constexpr (std::is_convertible_v<const T&, std::string>)
      return std::string(v);
    else if constexpr (std::is_arithmetic_v<T>)
      return engine::text::toString(v);
    else
      return v.toString();
  }

  // Downloader internals.
  DownloadInfo* findEntry(const std::string& name);
  const DownloadInfo* findEntry(const std::string& name) const;
  DownloadInfo* entryNamed(const std::string& name);
  bool isPendingEntry(const std::string& name) const;
  engine::Routine downloadRoutine(std::string name);
  engine::Routine downloadOHRoutine(bool loadAll, std::function<void()> cb);
  engine::Routine precacheRoutine(std::function<void()> cb);
  engine::Routine precacheWatchdog(double armedAt);
  engine::Routine probeRoutine(std::string url);
  engine::Routine watchDogEntry(std::string name);
  engine::Routine mapRoutine(std::string name, bool bytes, ServerCallback cb);
  engine::Routine broadcastLater();
  engine::Routine awaitBundle(std::shared_ptr<BundleWWW> w);
  void requireEntry(std::size_t index, std::function<void()> cb);
  std::shared_ptr<BundleWWW> startBundle(const std::string& url, int revision, const std::string& cachePath);
  void finishBundle(BundleWWW& w);
  std::string cacheFolder() const;
  bool inCache(const DownloadInfo& entry) const;
  int entryRevision(const DownloadInfo& entry) const;

  std::vector<engine::WebTransferPtr> live_;  // aborted when the client goes
  std::vector<std::string> pending_;
  std::map<std::string, std::shared_ptr<const engine::Bytes>> resources_;
  bool downloadMarkedReady_ = false;
  static bool probed_;
  bool precacheArmed_ = false;
  int mapLoading_ = 0;
  static bool gameDataStarted_;
};
