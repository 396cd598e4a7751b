/*
 * Brings a folder of downloaded files in line with a manifest fetched from a server. checkUpdate
 * fetches and parses the remote manifest; update works out which files differ, fetches them one by
 * one into a staging folder through startNext and finishAsset, and finishAll commits by swapping
 * that folder in. Results are queued as events and handed to the listener from poll, which also
 * drives the transfers, so the owner has to keep calling it. Unfinished parts stay on disk to be
 * resumed, and a commit that was cut short is settled by recover at the next construction, before
 * the local manifest is chosen.
 */
#include "native/assetsupdater.hpp"

#include <curl/curl.h>
#include <openssl/evp.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "core/error.hpp"
#include "core/json.hpp"
#include "core/log.hpp"
#include "core/whole.hpp"
#include "engine/file_utils.hpp"

namespace native {
namespace fs = std::filesystem;

namespace {

bool isHex64(std::string_view s) {
  if (s.size() != 64) return false;
  for (char c : s)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

std::optional<std::string> readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return std::nullopt;
  std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return s;
}

// Writes a neighbour file first and renames it over the target, so a run that stops halfway leaves
// the old content under the real name. The neighbour lies in the same folder because a rename
// cannot cross file systems.
bool writeFileAtomic(const fs::path& p, std::string_view text) {
  std::error_code ec;
  fs::create_directories(p.parent_path(), ec);
  const fs::path tmp = p.string() + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Flushed inside the block so that a write error, such as a full disk, shows before the
    // rename.
    out.flush();
    if (!out) return false;
  }
  fs::rename(tmp, p, ec);
  return !ec;
}

std::optional<std::string> fileSha(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return std::nullopt;
  Sha256 sha;
  char buf[64 * 1024];
  while (in) {
    in.read(buf, sizeof buf);
    // The last read usually comes up short and sets the fail state; gcount still tells how many
    // bytes it delivered.
    sha.update(std::string_view(buf, static_cast<std::size_t>(in.gcount())));
  }
  if (in.bad()) return std::nullopt;
  return sha.hex();
}

// A missing file counts as 0 bytes, which the callers take as "nothing downloaded yet".
std::uint64_t fileSize(const fs::path& p) {
  std::error_code ec;
  const auto n = fs::file_size(p, ec);
  return ec ? 0 : static_cast<std::uint64_t>(n);
}

bool sameFile(const fs::path& p, const ManifestAsset& a) {
  std::error_code ec;
  // The cheap size test comes first, so a file of the wrong length is not read and hashed.
  if (!fs::is_regular_file(p, ec) || fileSize(p) != a.size) return false;
  const auto sha = fileSha(p);
  return sha && *sha == a.sha256;
}

std::string withSlash(std::string s) {
  if (!s.empty() && s.back() != '/') s += '/';
  return s;
}

}  // namespace

// ---- manifest ----

std::string Manifest::value(std::string_view key) const {
  auto it = values.find(std::string(key));
  return it == values.end() ? std::string() : it->second;
}

// Accepts only relative paths with forward slashes whose segments are all real names: "a//b" fails
// on its empty segment and "a/../b" on its second one. Asset paths are joined to the staging and
// storage folders, so they have to stay below them.
bool isSafeAssetPath(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.back() == '/') return false;
  if (path.find('\0') != std::string_view::npos || path.find('\\') != std::string_view::npos) return false;
  if (path.size() >= 2 && path[1] == ':') return false;  // a drive letter
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t end = std::min(path.find('/', start), path.size());
    const std::string_view seg = path.substr(start, end - start);
    if (seg.empty() || seg == "." || seg == "..") return false;
    // Names the storage keeps for itself.
    if (seg.size() > 5 && seg.substr(seg.size() - 5) == ".part") return false;
    if (seg.size() > 4 && seg.substr(seg.size() - 4) == ".tmp") return false;
    start = end + 1;
  }
  // The folder's own manifest lies at its root under this name; an asset of that name would
  // overwrite the text that prepareStaging and recover compare.
  return path != AssetsUpdater::kFolderManifestName;
}

// Returns an empty text on success, otherwise the first fault found. The result is built in m and
// moved to out at the end, so a refused manifest leaves out untouched.
std::string parseManifest(std::string_view text, Manifest& out) {
  if (text.size() > AssetsUpdater::kMaxManifestBytes) return "the manifest is too large";
  core::JsonLimits limits;
  limits.maxBytes = AssetsUpdater::kMaxManifestBytes;
  limits.maxDepth = 8;
  auto doc = core::readJson(text, "manifest", limits);
  if (!doc) return doc.errorText();
  // Arrays are read into tables as well, so isTable alone would let a list through.
  if (!doc->root.isTable() || doc->lines->isArray(doc->root.asTable())) return "the manifest is not an object";
  const core::Table& root = doc->root.asTable();
  Manifest m;
  // The text is kept byte for byte: it is compared to tell versions apart and written to disk as
  // the marker of a commit.
  m.text = std::string(text);
  std::string error;
  root.forEach([&](const core::Value& k, const core::Value& v) {
    if (k.isText() && v.isText()) m.values[std::string(k.asText())] = std::string(v.asText());
  });
  auto text_ = [&](const char* key, std::string& into, bool required) {
    const core::Value v = root.get(key);
    // An absent optional field stays empty, but one that is present with another type is an error.
    if (v.isNil() && !required) return;
    if (!v.isText()) {
      if (error.empty()) error = std::string("\"") + key + "\" must be a text";
      return;
    }
    into = std::string(v.asText());
  };
  text_("version", m.version, true);
  text_("versions", m.versions, false);
  text_("packageUrl", m.packageUrl, false);
  text_("remoteManifestUrl", m.remoteManifestUrl, false);
  if (!error.empty()) return error;
  const core::Value assets = root.get("assets");
  if (!assets.isNil()) {
    if (!assets.isTable() || doc->lines->isArray(assets.asTable())) return "\"assets\" must be an object";
    assets.asTable().forEach([&](const core::Value& k, const core::Value& v) {
      // forEach runs to its end, so later entries are skipped once an error is set and the first
      // message survives.
      if (!error.empty()) return;
      const std::string path = k.isText() ? std::string(k.asText()) : std::string();
      if (!isSafeAssetPath(path)) {
        error = "refused asset path \"" + path + "\"";
        return;
      }
      if (!v.isTable()) {
        error = "asset \"" + path + "\" is not an object";
        return;
      }
      const core::Value size = v.asTable().get("size");
      const core::Value sha = v.asTable().get("sha256");
      // Up to 2^53: every size a double carries exactly.
      const std::optional<std::uint64_t> n = core::wholeIn<std::uint64_t>(size, {0, std::uint64_t{1} << 53});
      if (!n) {
        error = "asset \"" + path + "\" has no whole size";
        return;
      }
      if (!sha.isText() || !isHex64(sha.asText())) {
        error = "asset \"" + path + "\" has no SHA-256 of 64 lower-case hex digits";
        return;
      }
      m.assets[path] = {*n, std::string(sha.asText())};
    });
  }
  if (!error.empty()) return error;
  out = std::move(m);
  return {};
}

// For "1.4.2" the major part is "1" and versionMinor gives "4.2"; without a dot the whole text is
// the major part and the minor is empty.
std::string versionMajor(std::string_view version) { return std::string(version.substr(0, version.find('.'))); }

std::string versionMinor(std::string_view version) {
  const std::size_t dot = version.find('.');
  return dot == std::string_view::npos ? std::string() : std::string(version.substr(dot + 1));
}

// Compares part by part as numbers, so 1.10 comes after 1.9. A missing part counts as 0, which
// makes "1.2" equal to "1.2.0", and so does a part holding anything but digits.
int compareVersions(std::string_view a, std::string_view b) {
  auto part = [](std::string_view& s) {
    const std::size_t dot = s.find('.');
    const std::string_view p = s.substr(0, dot);
    s = dot == std::string_view::npos ? std::string_view() : s.substr(dot + 1);
    unsigned long long n = 0;
    for (char c : p) {
      if (c < '0' || c > '9') return 0ULL;
      // Stops taking digits long before the multiplication below could overflow; the result stays
      // under about a million million.
      if (n > 100000000000ULL) return n;
      n = n * 10 + static_cast<unsigned>(c - '0');
    }
    return n;
  };
  while (!a.empty() || !b.empty()) {
    const auto x = part(a), y = part(b);
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}

// ---- SHA-256 ----

struct Sha256::Impl {
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  ~Impl() { EVP_MD_CTX_free(ctx); }
};

Sha256::Sha256() : impl_(std::make_unique<Impl>()) { EVP_DigestInit_ex(impl_->ctx, EVP_sha256(), nullptr); }
// Defined here because the unique_ptr needs the complete Impl to destroy it.
Sha256::~Sha256() = default;
void Sha256::update(std::string_view bytes) { EVP_DigestUpdate(impl_->ctx, bytes.data(), bytes.size()); }

// Finishes the digest, so the object takes no more update calls afterwards.
std::string Sha256::hex() {
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  EVP_DigestFinal_ex(impl_->ctx, md, &n);
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (unsigned int i = 0; i < n; ++i) {
    // High four bits first: the byte 0xaf becomes "af".
    out += digits[md[i] >> 4];
    out += digits[md[i] & 15];
  }
  return out;
}

std::string Sha256::of(std::string_view bytes) {
  Sha256 s;
  s.update(bytes);
  return s.hex();
}

// ---- the updater ----

AssetsUpdater::AssetsUpdater(std::string localManifestPath, std::string storagePath, std::unique_ptr<Fetcher> fetcher)
    : localPath_(std::move(localManifestPath)), storage_(std::move(storagePath)), fetcher_(std::move(fetcher)) {
  while (!storage_.empty() && storage_.back() == '/') storage_.pop_back();
  // Must come before loadLocal, which reads the cached manifest and may remove the storage folder;
  // both have to be in a settled state by then.
  recover(storage_);
  loadLocal();
}

// The callbacks hold their own copy of the alive flag. Clearing it first makes one that still runs
// return before it touches this object.
AssetsUpdater::~AssetsUpdater() {
  *alive_ = false;
  if (fetcher_) fetcher_->cancelAll();
}

std::string AssetsUpdater::cachedManifestPath() const {
  // Lies beside the storage folder, not in it, so swapping the folder leaves it alone. recover
  // depends on that difference.
  return (fs::path(storage_).parent_path() / kCachedManifestName).string();
}

void AssetsUpdater::recover(const std::string& storagePath) {
  std::string storage = storagePath;
  while (!storage.empty() && storage.back() == '/') storage.pop_back();
  const fs::path old = storage + ".old";
  std::error_code ec;
  if (!fs::exists(old, ec)) return;
  const auto cached = readFile(fs::path(storage).parent_path() / kCachedManifestName);
  const auto moved = readFile(fs::path(storage) / kFolderManifestName);
  // The cached manifest is written after the new folder is in place, so equal texts mean that both
  // steps were done and only the cleanup was left. If either is missing or they differ, the
  // set-aside folder is the last complete state.
  if (cached && moved && *cached == *moved) {
    core::printInfo("AssetsUpdater: the last commit was complete; removing %s", old.string().c_str());
    fs::remove_all(old, ec);
    return;
  }
  core::printInfo("AssetsUpdater: the last commit was cut short; restoring %s", old.string().c_str());
  fs::remove_all(storage, ec);
  fs::rename(old, storage, ec);
  if (ec) core::printError("AssetsUpdater: cannot restore %s: %s", old.string().c_str(), ec.message().c_str());
}

void AssetsUpdater::loadLocal() {
  Manifest packaged;
  bool packagedOk = false;
  if (auto text = engine::FileUtils::instance().getStringFromFile(localPath_)) {
    const std::string error = parseManifest(*text, packaged);
    if (error.empty())
      packagedOk = true;
    else
      core::printError("AssetsUpdater: %s: %s", localPath_.c_str(), error.c_str());
  }
  // Without a usable packaged manifest there is nothing to judge the downloads by, so they are
  // left alone and checkUpdate reports kNoLocalManifest.
  if (!packagedOk) return;
  local_ = packaged;
  localLoaded_ = true;
  Manifest cached;
  const auto text = readFile(cachedManifestPath());
  // The downloads count only within the package's major version and when not older than it. With a
  // package at 1.4.0, a cached 1.6.2 is used, while 1.3.9 and 2.0.0 are both dropped.
  if (text && parseManifest(*text, cached).empty() && versionMajor(cached.version) == versionMajor(packaged.version) &&
      compareVersions(cached.version, packaged.version) >= 0) {
    local_ = cached;
    return;
  }
  // A package newer than the downloads (or downloads without a usable
  // manifest): the files would hide the package's own, so they go.
  std::error_code ec;
  if (text || fs::exists(storage_, ec)) {
    core::printInfo("AssetsUpdater: the downloads do not fit the package; removing %s", storage_.c_str());
    fs::remove_all(storage_, ec);
    fs::remove(cachedManifestPath(), ec);
  }
}

void AssetsUpdater::setUpdateUrl(std::string base) { base_ = withSlash(std::move(base)); }

std::string AssetsUpdater::manifestUrl() const {
  // An address given through setUpdateUrl wins over those in the manifests, here and in fileUrl.
  if (!base_.empty()) return base_ + kCachedManifestName;
  return local_.remoteManifestUrl;
}

std::string AssetsUpdater::fileUrl(const std::string& path) const {
  const std::string base = !base_.empty() ? base_ : withSlash(remote_.packageUrl);
  return base + path;
}

// Only queues: the chunk callbacks run inside curl_multi_perform, where a listener starting or
// cancelling transfers would call back into libcurl.
void AssetsUpdater::emit(Event e) { events_.push_back(std::move(e)); }

void AssetsUpdater::poll() {
  if (fetcher_) fetcher_->poll();
  // The listener may release this updater.
  auto alive = alive_;
  while (*alive && !events_.empty()) {
    // Taken off the queue before the listener runs, so it may call methods that queue more events;
    // those are delivered by this same loop.
    Event e = std::move(events_.front());
    events_.pop_front();
    if (listener_) listener_(e);
  }
}

void AssetsUpdater::checkUpdate() {
  if (!localLoaded_) {
    emit({kNoLocalManifest, "", 0, 0, "no local manifest"});
    return;
  }
  if (checking_ || downloading_) return;
  const std::string url = manifestUrl();
  if (url.empty()) {
    emit({kManifestDownloadError, kManifestId, 0, 0, "no remote manifest address"});
    return;
  }
  checking_ = true;
  // Shared by both callbacks, as they run after this method has returned.
  auto body = std::make_shared<std::string>();
  auto alive = alive_;
  fetcher_->get(
      url, 0,
      [body](int, std::string_view bytes) {
        // Checked while the bytes arrive, so an oversized reply is cut off rather than gathered
        // first; it then ends as kManifestDownloadError.
        if (body->size() + bytes.size() > kMaxManifestBytes) return false;
        body->append(bytes);
        return true;
      },
      [this, alive, body](int status, const std::string& error) {
        if (!*alive) return;
        checking_ = false;
        if (status != 200) {
          emit({kManifestDownloadError, kManifestId, 0, 0, error.empty() ? "status " + std::to_string(status) : error});
          return;
        }
        emit({kUpdateProgression, kManifestId, 100, 100, ""});
        Manifest m;
        const std::string bad = parseManifest(*body, m);
        if (!bad.empty()) {
          emit({kManifestParseError, kManifestId, 0, 0, bad});
          return;
        }
        remote_ = std::move(m);
        remoteLoaded_ = true;
        // Any difference in the text counts as a new version, whatever the version fields say.
        if (remote_.text == local_.text)
          emit({kAlreadyUpToDate, "", 100, 100, ""});
        else
          emit({kNewVersionFound, "", 0, 0, ""});
      });
}

void AssetsUpdater::prepareStaging() {
  const fs::path stage = stagingPath();
  std::error_code ec;
  const auto marker = readFile(stage / kFolderManifestName);
  // The marker names the manifest this staging folder was filled for. If it matches, files and
  // parts from an interrupted run are kept and resumed; otherwise they belong to another version
  // and go.
  if (!marker || *marker != remote_.text) {
    fs::remove_all(stage, ec);
    fs::create_directories(stage, ec);
    writeFileAtomic(stage / kFolderManifestName, remote_.text);
  }
}

void AssetsUpdater::update() {
  if (!remoteLoaded_ || downloading_) return;
  downloading_ = true;
  prepareStaging();
  const fs::path stage = stagingPath();
  queue_.clear();
  failed_.clear();
  have_.clear();
  total_ = downloaded_ = 0;
  std::error_code ec;
  // Only files named by the remote manifest get into staging, so one that it no longer lists
  // disappears with the old folder at the commit.
  for (const auto& [path, asset] : remote_.assets) {
    auto it = local_.assets.find(path);
    const bool changed =
        it == local_.assets.end() || it->second.sha256 != asset.sha256 || it->second.size != asset.size;
    if (!changed) {
      // Kept from the committed set when it came from an earlier update
      // (checked again: the disk may have spoilt it); otherwise it is the
      // package's own file.
      const fs::path committed = fs::path(storage_) / path;
      // If there is no committed copy, the file is the package's own and needs no staging. If
      // there is one, it must be staged too, because the commit replaces the whole folder.
      if (!fs::exists(committed, ec) || sameFile(stage / path, asset)) continue;
      if (sameFile(committed, asset)) {
        fs::create_directories((stage / path).parent_path(), ec);
        fs::copy_file(committed, stage / path, fs::copy_options::overwrite_existing, ec);
        if (!ec) continue;
      }
    }
    // Reached by changed files and by kept ones whose committed copy is spoilt or could not be
    // copied. Only these count towards the total, so the percentage measures the download and not
    // the whole set.
    total_ += asset.size;
    if (sameFile(stage / path, asset)) {
      have_[path] = asset.size;
      downloaded_ += asset.size;
      continue;
    }
    fs::remove(stage / path, ec);
    const std::uint64_t part = fileSize(stage / (path + ".part"));
    // A part longer than the file cannot be its beginning, so it counts as nothing and startNext
    // truncates it.
    have_[path] = part <= asset.size ? part : 0;
    downloaded_ += have_[path];
    queue_.push_back(path);
  }
  startNext();
}

void AssetsUpdater::downloadFailedAssets() {
  if (!downloading_ || !queue_.empty() || failed_.empty()) return;
  // Files already staged stay as they are; the failed ones go on from the bytes that have_ records
  // for them.
  for (const std::string& path : failed_) queue_.push_back(path);
  failed_.clear();
  startNext();
}

void AssetsUpdater::progress(const std::string& path, double byFile) {
  // With 100 of 400 bytes present this is 25. Bytes found on disk count as downloaded, so a
  // resumed update does not start at 0.
  const double percent = total_ > 0 ? static_cast<double>(downloaded_) * 100.0 / static_cast<double>(total_) : 0;
  emit({kUpdateProgression, path, percent, byFile, ""});
}

// Takes one file off the queue; finishAsset calls back here after success or failure, and the
// empty queue leads to finishAll.
void AssetsUpdater::startNext() {
  if (queue_.empty()) {
    finishAll();
    return;
  }
  const std::string path = queue_.front();
  queue_.pop_front();
  const ManifestAsset asset = remote_.assets.at(path);
  const fs::path part = fs::path(stagingPath()) / (path + ".part");
  std::error_code ec;
  fs::create_directories(part.parent_path(), ec);
  std::uint64_t from = have_[path];
  if (from == asset.size && from > 0) {
    // Whole but not yet checked: the check below decides.
    finishAsset(path, true, "");
    return;
  }
  if (from > asset.size) from = 0;
  // Append mode continues the part after the bytes it already has, matching the offset given to
  // the fetcher.
  auto out = std::make_shared<std::ofstream>(part, std::ios::binary | (from > 0 ? std::ios::app : std::ios::trunc));
  auto state = std::make_shared<std::pair<bool, bool>>(false, false);  // started, too long
  auto alive = alive_;
  fetcher_->get(
      fileUrl(path), from,
      [this, alive, out, state, path, asset, part, from](int status, std::string_view bytes) {
        if (!*alive) return false;
        if (!state->first) {
          state->first = true;
          if (from > 0 && status == 200) {
            // The server sent the whole file: start the part again.
            out->close();
            out->open(part, std::ios::binary | std::ios::trunc);
            // Takes back what was credited for the old part. With 300 bytes resumed out of 1000,
            // downloaded_ drops by 300 and the file counts from 0 again.
            downloaded_ -= have_[path];
            have_[path] = 0;
          }
        }
        std::uint64_t& have = have_[path];
        // Tested before writing: with 900 of 1000 bytes present, a chunk of 200 stops the transfer
        // and none of it reaches the disk.
        if (have + bytes.size() > asset.size) {
          state->second = true;
          return false;
        }
        out->write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        have += bytes.size();
        downloaded_ += bytes.size();
        progress(path, asset.size ? static_cast<double>(have) * 100.0 / static_cast<double>(asset.size) : 100);
        // A failed write stops the transfer; finishAsset then takes the real length from the disk.
        return static_cast<bool>(*out);
      },
      [this, alive, out, state, path](int status, const std::string& error) {
        if (!*alive) return;
        // Closed first, because finishAsset measures and hashes the file on disk and buffered
        // bytes would be missing.
        out->close();
        if (state->second) {
          finishAsset(path, false, "the transfer ran past the file's size", true);
          return;
        }
        if (status != 200 && status != 206) {
          finishAsset(path, false, error.empty() ? "status " + std::to_string(status) : error);
          return;
        }
        finishAsset(path, true, "");
      });
}

void AssetsUpdater::finishAsset(const std::string& path, bool ok, const std::string& message, bool discard) {
  const ManifestAsset asset = remote_.assets.at(path);
  const fs::path stage = stagingPath();
  const fs::path part = stage / (path + ".part");
  std::error_code ec;
  std::string why = message;
  if (ok) {
    if (fileSize(part) != asset.size) {
      ok = false;
      why = "size " + std::to_string(fileSize(part)) + " instead of " + std::to_string(asset.size);
      // A short part is kept: the next attempt resumes it.
    } else if (fileSha(part) != asset.sha256) {
      ok = false;
      why = "SHA-256 differs";
      // The length is right but the content is not, so there is nothing to resume; the next
      // attempt starts from zero.
      fs::remove(part, ec);
    } else {
      fs::rename(part, stage / path, ec);
      if (ec) {
        ok = false;
        why = ec.message();
      }
    }
  } else if (discard || fileSize(part) > asset.size) {
    fs::remove(part, ec);
  }
  if (!ok) {
    // Replaces the credited bytes with what is left on disk, so the total stays right and a retry
    // resumes at the true offset: 0 if the part was removed.
    downloaded_ -= have_[path];
    have_[path] = fileSize(part);
    downloaded_ += have_[path];
    failed_.insert(path);
    core::printError("AssetsUpdater: %s: %s", path.c_str(), why.c_str());
    emit({kUpdateAssetError, path, 0, 0, why});
  } else {
    emit({kAssetUpdated, path, 100, 100, ""});
    if (commitStepHook) commitStepHook("file");
  }
  // Also after a failure, so one bad file does not keep the others from being fetched.
  startNext();
}

void AssetsUpdater::finishAll() {
  if (!failed_.empty()) {
    // downloading_ stays true here, which downloadFailedAssets requires. A failed commit clears it
    // instead, so update can be called again.
    emit({kUpdateFailed, "", 0, 0, std::to_string(failed_.size()) + " file(s) failed"});
    return;
  }
  try {
    commit();
  } catch (const std::exception& e) {
    core::printError("AssetsUpdater: commit failed: %s", e.what());
    downloading_ = false;
    emit({kUpdateFailed, "", 0, 0, e.what()});
    return;
  }
  downloading_ = false;
  emit({kUpdateFinished, "", 100, 100, ""});
}

// The order carries the recovery: set the old folder aside, move the staged one in, write the
// cached manifest, then delete the old folder. Until that manifest is written, recover goes back
// to the old folder. The hook is called before each step.
void AssetsUpdater::commit() {
  auto step = [this](std::string_view name) {
    if (commitStepHook) commitStepHook(name);
  };
  const fs::path stage = stagingPath(), storage = storage_, old = setAsidePath();
  std::error_code ec;
  // A leftover set-aside folder must go first, since a folder cannot be renamed onto one that is
  // not empty.
  fs::remove_all(old, ec);
  // On a first update there is no storage folder yet; an empty one gives the rename below
  // something to set aside.
  fs::create_directories(storage, ec);
  step("setaside");
  fs::rename(storage, old, ec);
  if (ec) throw std::runtime_error("cannot set aside " + storage.string() + ": " + ec.message());
  step("swap");
  fs::rename(stage, storage, ec);
  if (ec) {
    std::error_code back;
    // Puts the previous files back at once instead of waiting for recover at the next start.
    fs::rename(old, storage, back);
    throw std::runtime_error("cannot move " + stage.string() + " in: " + ec.message());
  }
  step("manifest");
  if (!writeFileAtomic(cachedManifestPath(), remote_.text))
    throw std::runtime_error("cannot write " + cachedManifestPath());
  step("cleanup");
  fs::remove_all(old, ec);
  // Last, so a commit that throws leaves local_ describing the earlier version.
  local_ = remote_;
}

// ---- libcurl ----

namespace {

class CurlFetcher final : public Fetcher {
 public:
  CurlFetcher() : multi_(curl_multi_init()) {}
  ~CurlFetcher() override {
    cancelAll();
    curl_multi_cleanup(multi_);
  }

  void get(const std::string& url, std::uint64_t from, Chunk chunk, Done done) override {
    auto t = std::make_unique<Transfer>();
    t->chunk = std::move(chunk);
    t->done = std::move(done);
    const bool http = url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
    if (!http || !(t->easy = curl_easy_init())) {
      // Only marked here and reported by the next poll, so done does not run inside get, before
      // the caller has finished its own setup.
      t->refused = true;
      transfers_.push_back(std::move(t));
      return;
    }
    CURL* e = t->easy;
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect is not followed: its 3xx status reaches done and counts as a failure there.
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    // Keeps libcurl from using signals for its timeouts, which would affect the whole process.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, 10L);
    // A transfer that stalls for 30 s fails; a slow one goes on.
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, 30L);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, onData);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    if (from > 0) {
      // An open range: "500-" asks for everything from byte 500 on. A server that ignores it
      // answers 200 instead of 206.
      t->range = std::to_string(from) + "-";
      curl_easy_setopt(e, CURLOPT_RANGE, t->range.c_str());
    }
    curl_multi_add_handle(multi_, e);
    transfers_.push_back(std::move(t));
  }

  void poll() override {
    if (transfers_.empty()) return;
    int running = 0;
    curl_multi_perform(multi_, &running);
    // Collected first and called after the loops, because a done callback usually starts the next
    // transfer and would change transfers_ while it is being walked.
    std::vector<std::pair<Done, std::pair<int, std::string>>> finished;
    auto finish = [&](std::size_t i, int status, std::string error) {
      auto t = std::move(transfers_[i]);
      transfers_.erase(transfers_.begin() + static_cast<std::ptrdiff_t>(i));
      release(*t);
      finished.push_back({std::move(t->done), {status, std::move(error)}});
    };
    int left = 0;
    while (CURLMsg* m = curl_multi_info_read(multi_, &left)) {
      if (m->msg != CURLMSG_DONE) continue;
      for (std::size_t i = 0; i < transfers_.size(); ++i) {
        if (transfers_[i]->easy != m->easy_handle) continue;
        long code = 0;
        curl_easy_getinfo(transfers_[i]->easy, CURLINFO_RESPONSE_CODE, &code);
        // OK only means that the exchange worked; a 404 arrives here too, with its code and an
        // empty error text.
        if (m->data.result == CURLE_OK)
          finish(i, static_cast<int>(code), "");
        else
          finish(i, 0, transfers_[i]->stopped ? "stopped" : curl_easy_strerror(m->data.result));
        break;
      }
    }
    // Runs backwards because finish erases the entry at i.
    for (std::size_t i = transfers_.size(); i-- > 0;)
      if (transfers_[i]->refused) finish(i, 0, "not an http(s) address");
    for (auto& entry : finished) {
      Done& done = entry.first;
      const auto& result = entry.second;
      if (done) core::guarded([&] { done(result.first, result.second); });
    }
  }

  void cancelAll() override {
    // Transfers are dropped without calling their done callbacks.
    for (auto& t : transfers_) release(*t);
    transfers_.clear();
  }

 private:
  struct Transfer {
    CURL* easy = nullptr;
    Chunk chunk;
    Done done;
    std::string range;
    bool refused = false, stopped = false;
  };

  static size_t onData(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    long code = 0;
    curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &code);
    const size_t n = size * count;
    // Bodies of error replies are not file bytes.
    if (code != 200 && code != 206) return n;
    if (!t->chunk(static_cast<int>(code), std::string_view(data, n))) {
      t->stopped = true;
      // A count other than n makes libcurl abort the transfer; the stopped flag lets poll report
      // that as "stopped" rather than as a write error.
      return 0;
    }
    return n;
  }

  void release(Transfer& t) {
    // The handle is null for refused transfers. It has to leave the multi handle before it is
    // cleaned up.
    if (t.easy) {
      curl_multi_remove_handle(multi_, t.easy);
      curl_easy_cleanup(t.easy);
      t.easy = nullptr;
    }
  }

  CURLM* multi_;
  std::vector<std::unique_ptr<Transfer>> transfers_;
};

}  // namespace

std::unique_ptr<Fetcher> makeCurlFetcher() { return std::make_unique<CurlFetcher>(); }

}  // namespace native
