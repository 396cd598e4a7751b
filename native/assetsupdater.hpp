#pragma once
// The asset updater: compares the local manifest with the update server's,
// downloads the changed files into a staging folder, checks each one by its
// size and SHA-256 and commits a version whole.
//
// Manifest (JSON): "version" (major "." minor), "versions", "packageUrl",
// "remoteManifestUrl" and "assets" {path: {"size": bytes, "sha256": hex}}.
// Asset paths are relative, "/"-separated; absolute paths, "..", ".",
// empty segments, "\" and NUL are refused.
//
// Storage, for a storage folder S (the writable path + "tolvupdate"):
//   S/                 the committed files, S/.manifest the manifest they belong to
//   S.staging/         the version being downloaded: "<name>.part" while a
//                      transfer runs (resumed by Range), "<name>" once checked
//   S.old/             the committed folder set aside while the new one moves in
//   <parent>/project.manifest   the cached manifest of the committed version
// A commit renames S to S.old, S.staging to S, writes the cached manifest
// (temporary file and rename) and removes S.old. A start that finds S.old
// keeps the new set when the cached manifest is already the new one, else
// puts S.old back: a stop at any point leaves the old or the new set whole.
//
// Everything runs on the main thread: transfers move on in poll(), and the
// events are delivered from poll() in the order they arose.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace native {

struct ManifestAsset {
  std::uint64_t size = 0;
  std::string sha256;  // 64 lower-case hex digits
};

struct Manifest {
  std::string text;  // as read; two manifests are the same version when their texts are
  std::string version, versions, packageUrl, remoteManifestUrl;
  std::map<std::string, ManifestAsset> assets;
  std::map<std::string, std::string> values;  // every top-level text value
  // A top-level text value, or "".
  std::string value(std::string_view key) const;
};

// Reads a manifest; the error text, or "" with out filled.
std::string parseManifest(std::string_view text, Manifest& out);
bool isSafeAssetPath(std::string_view path);

// The major (before the first ".") and the minor (after it); a version
// without "." is all major and has no minor.
std::string versionMajor(std::string_view version);
std::string versionMinor(std::string_view version);
// Compares versions part by part as numbers ("1.10" > "1.9"); a part that
// is not a number counts as 0. Negative, 0 or positive.
int compareVersions(std::string_view a, std::string_view b);

class Sha256 {
 public:
  Sha256();
  ~Sha256();
  Sha256(const Sha256&) = delete;
  Sha256& operator=(const Sha256&) = delete;
  void update(std::string_view bytes);
  std::string hex();  // ends the digest
  static std::string of(std::string_view bytes);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// HTTP GET for the updater. Completions and chunks come from poll() only.
class Fetcher {
 public:
  // status is the reply's (206 for a range); false stops the transfer.
  using Chunk = std::function<bool(int status, std::string_view bytes)>;
  // status 0 when the transfer failed; error says why.
  using Done = std::function<void(int status, const std::string& error)>;
  virtual ~Fetcher() = default;
  // from > 0 asks for the bytes from that offset on.
  virtual void get(const std::string& url, std::uint64_t from, Chunk chunk, Done done) = 0;
  virtual void poll() = 0;
  virtual void cancelAll() = 0;
};
// libcurl's multi interface, http and https only.
std::unique_ptr<Fetcher> makeCurlFetcher();

class AssetsUpdater {
 public:
  enum Code {
    kNoLocalManifest = 0,
    kManifestDownloadError = 1,
    kManifestParseError = 2,
    kNewVersionFound = 3,
    kAlreadyUpToDate = 4,
    kUpdateProgression = 5,
    kAssetUpdated = 6,
    kUpdateAssetError = 7,
    kUpdateFinished = 8,
    kUpdateFailed = 9,
  };
  static constexpr const char* kVersionId = "@version";
  static constexpr const char* kManifestId = "@manifest";
  static constexpr const char* kCachedManifestName = "project.manifest";
  static constexpr const char* kFolderManifestName = ".manifest";
  static constexpr std::size_t kMaxManifestBytes = 4u << 20;

  struct Event {
    int code = 0;
    std::string assetId;
    double percent = 0;
    double percentByFile = 0;
    std::string message;
  };
  using Listener = std::function<void(const Event&)>;

  // localManifestPath is found through the file search paths; storagePath
  // is a folder path without the trailing "/". Recovers a commit a stop
  // cut short, then picks the local manifest.
  AssetsUpdater(std::string localManifestPath, std::string storagePath,
                std::unique_ptr<Fetcher> fetcher = makeCurlFetcher());
  ~AssetsUpdater();

  bool localLoaded() const { return localLoaded_; }
  const Manifest& localManifest() const { return local_; }
  bool remoteLoaded() const { return remoteLoaded_; }
  const Manifest& remoteManifest() const { return remote_; }

  // A base address that stands for the local manifest's: the remote
  // manifest is base + "project.manifest" and the files are below base.
  void setUpdateUrl(std::string base);
  void setEventListener(Listener listener) { listener_ = std::move(listener); }
  void setTargetVersion(std::string version) { target_ = std::move(version); }
  const std::string& targetVersion() const { return target_; }

  void checkUpdate();
  void update();
  void downloadFailedAssets();
  std::uint64_t totalBytes() const { return total_; }
  std::uint64_t downloadedBytes() const { return downloaded_; }
  const std::set<std::string>& failedAssets() const { return failed_; }

  // Main thread, every frame: transfers move on and events are delivered.
  void poll();

  // Called at each step of a commit with its name ("file" after each staged
  // file, "setaside", "swap", "manifest", "cleanup"); a throw stands for a
  // stop at that point (tests).
  std::function<void(std::string_view step)> commitStepHook;

  // The committed set's folder and its neighbours.
  const std::string& storagePath() const { return storage_; }
  std::string stagingPath() const { return storage_ + ".staging"; }
  std::string setAsidePath() const { return storage_ + ".old"; }
  std::string cachedManifestPath() const;

  // What a start does before anything else (also run by the constructor).
  static void recover(const std::string& storagePath);

 private:
  void emit(Event e);
  void loadLocal();
  std::string manifestUrl() const;
  std::string fileUrl(const std::string& path) const;
  void prepareStaging();
  void startNext();
  // A failed part is kept for resuming unless discard says its bytes are wrong.
  void finishAsset(const std::string& path, bool ok, const std::string& message, bool discard = false);
  void finishAll();
  void commit();
  void progress(const std::string& path, double byFile);

  std::string localPath_, storage_, base_;
  std::unique_ptr<Fetcher> fetcher_;
  Listener listener_;
  Manifest local_, remote_;
  bool localLoaded_ = false, remoteLoaded_ = false;
  bool checking_ = false, downloading_ = false;
  std::string target_;
  std::deque<std::string> queue_;
  std::set<std::string> failed_;
  std::map<std::string, std::uint64_t> have_;  // bytes of each changed asset on disk
  std::uint64_t total_ = 0, downloaded_ = 0;
  std::deque<Event> events_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace native
