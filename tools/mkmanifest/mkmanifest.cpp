// Writes the update manifest of a folder: every file below it with its size
// and SHA-256, the version and the majors that may still be patched.
//   mkmanifest DIR --version V --versions T [--package-url URL]
//              [--remote-url URL] [--out FILE]
// The manifest goes to DIR/project.manifest unless --out names a file; it
// is never listed itself.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

#include "native/assetsupdater.hpp"

namespace fs = std::filesystem;

namespace {

const char kUsage[] =
    "usage: mkmanifest DIR --version V --versions T [--package-url URL] [--remote-url URL] [--out FILE]\n";

// Gives 1 back so that a caller can report and leave in one statement; bad usage ends with 2
// instead.
int fail(const std::string& message) {
  std::fprintf(stderr, "mkmanifest: %s\n", message.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::string dir, version, versions, packageUrl, remoteUrl, out;
  bool haveVersions = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Takes the argument after the option and moves i past it, so the loop doesn't see it again.
    // An option given last has no value, which makes it a usage error.
    auto value = [&](std::string& into) {
      if (i + 1 >= argc) return false;
      into = argv[++i];
      return true;
    };
    bool ok = true;
    if (a == "--version")
      ok = value(version);
    else if (a == "--versions")
      ok = haveVersions = value(versions);
    else if (a == "--package-url")
      ok = value(packageUrl);
    else if (a == "--remote-url")
      ok = value(remoteUrl);
    else if (a == "--out")
      ok = value(out);
    else if (a == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (!a.empty() && a[0] != '-' && dir.empty())
      dir = a;
    else
      ok = false;
    if (!ok) {
      std::fputs(kUsage, stderr);
      return 2;
    }
  }
  if (dir.empty() || version.empty() || !haveVersions) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return fail(dir + " is not a folder");
  const fs::path outPath = out.empty() ? fs::path(dir) / native::AssetsUpdater::kCachedManifestName : fs::path(out);

  // The ordered type keeps keys as inserted, so the assets come out in the sorted order of paths.
  nlohmann::ordered_json m;
  m["version"] = version;
  m["versions"] = versions;
  m["packageUrl"] = packageUrl;
  m["remoteManifestUrl"] = remoteUrl;
  nlohmann::ordered_json assets = nlohmann::ordered_json::object();
  std::vector<std::string> paths;
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    // Must come before the regular-file test, which follows links and would accept a link to a
    // file.
    if (it->is_symlink()) return fail(it->path().string() + " is a link; links are not shipped");
    if (!it->is_regular_file()) continue;
    // Compares the files themselves rather than the path texts, so another spelling of the output
    // path is still left out.
    if (fs::equivalent(it->path(), outPath, ec)) continue;
    const std::string rel = fs::relative(it->path(), dir).generic_string();
    if (!native::isSafeAssetPath(rel)) return fail("refused file name " + rel);
    paths.push_back(rel);
  }
  // A walk that breaks off ends the loop with ec set, and stops here rather than giving a short
  // manifest.
  if (ec) return fail(ec.message());
  // Directory order is unspecified; sorting gives the same list for the same folder.
  std::sort(paths.begin(), paths.end());
  for (const std::string& rel : paths) {
    std::ifstream in(fs::path(dir) / rel, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that did not open is neither good nor at its end.
    if (!in.good() && !in.eof()) return fail("cannot read " + rel);
    assets[rel] = {{"size", bytes.size()}, {"sha256", native::Sha256::of(bytes)}};
  }
  m["assets"] = assets;
  const std::string text = m.dump(2) + "\n";
  // The finished text is parsed back before the output is opened, so a manifest the parser refuses
  // leaves an existing file untouched.
  native::Manifest check;
  if (const std::string error = native::parseManifest(text, check); !error.empty()) return fail(error);
  std::ofstream o(outPath, std::ios::binary | std::ios::trunc);
  o << text;
  if (!o) return fail("cannot write " + outPath.string());
  std::printf("mkmanifest: %s: version %s, %zu file(s)\n", outPath.string().c_str(), version.c_str(), paths.size());
  return 0;
}
