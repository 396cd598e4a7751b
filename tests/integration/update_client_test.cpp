// The hot update as the client runs it: the update scene, the updater over
// libcurl and localserver's update side, then the game's start on the new
// files. The director is stepped by hand; only the transfers take real time.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "app/controls/common/localconfig.hpp"
#include "app/controls/common/savedlogin.hpp"
#include "engine/director.hpp"
#include "engine/file_utils.hpp"
#include "native/assetsupdater.hpp"
#include "tests/support/log_capture.hpp"
#include "tools/localserver/httpside.hpp"
#include "tools/localserver/updatefiles.hpp"
#include "update/updaterun.hpp"
#include "update/updateutil.hpp"

namespace {

namespace fs = std::filesystem;

// Updates a 1.5 install to a served 1.6 and checks that the game then reads the new file. Two
// temporary trees are filled first, then the side is mounted, the run is started with the server's
// address, and the director is stepped until the start callback fires. That callback reads the
// file through the search paths, so it sees what the game would see. The file utilities, the
// director and the local config are process-wide, so the test saves or resets them around the run.
void writeAll(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

// The JSON is joined by hand without escaping, so paths must hold no quotes or backslashes. An
// empty map gives "assets":{}; news.json holding "1.6" gives size 3 and the hash of those three
// bytes.
std::string manifest(const std::string& version, const std::map<std::string, std::string>& files) {
  std::string assets;
  for (const auto& [path, bytes] : files) {
    if (!assets.empty()) assets += ",";
    assets += "\"" + path + "\":{\"size\":" + std::to_string(bytes.size()) + ",\"sha256\":\"" +
              native::Sha256::of(bytes) + "\"}";
  }
  return "{\"version\":\"" + version + "\",\"versions\":\"1\",\"assets\":{" + assets + "}}";
}

TEST(UpdateClientTest, TheGameStartsOnTheNewFiles) {
  const std::string root = testsupport::tempDir(), served = testsupport::tempDir();
  const std::string writable = testsupport::tempDir() + "/";
  auto& files = engine::FileUtils::instance();
  const auto savedPaths = files.searchPaths();
  const std::string savedWritable = files.writablePath();
  files.setWritablePath(writable);
  // As the client orders them: the downloads lead.
  files.setSearchPaths({writable + update::HotUpdate::kStorageFolder, root, GAME_SOURCE_DIR, GAME_SOURCE_DIR "/res"});
  // The local list is empty, so news.json counts as new in 1.6. The installed copy says "1.5",
  // which is what the callback would read if the download did not take precedence.
  writeAll(fs::path(root) / update::HotUpdate::kLocalManifest, manifest("1.5", {}));
  writeAll(fs::path(root) / "res/ui/news.json", "1.5");
  const std::map<std::string, std::string> v16 = {{"res/ui/news.json", "1.6"}};
  for (const auto& [path, bytes] : v16) writeAll(fs::path(served) / path, bytes);
  writeAll(fs::path(served) / "project.manifest", manifest("1.6", v16));
  app::LocalConfig::Reset();
  engine::Director::instance().reset();

  localserver::HttpSide http;
  localserver::UpdateFiles side(served);
  side.mount(http.server());
  // Port 0 lets the system choose a free port, so the address below can only be built after the
  // start.
  http.start(0);

  int started = 0;
  std::string seen;
  auto env = update::defaultEnv(
      [&] {
        ++started;
        // A missing file becomes an empty string and fails the comparison below.
        seen = files.getStringFromFile("res/ui/news.json").value_or("");
      },
      "http://127.0.0.1:" + std::to_string(http.port()) + localserver::UpdateFiles::kPrefix);
  env.networkKind = [] { return std::string("WIFI"); };
  update::run(env);
  // The limit is on real time because steps of 1/60 are not paced. On a timeout started stays 0
  // and the checks fail instead of the test hanging.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (started == 0 && std::chrono::steady_clock::now() < deadline) engine::Director::instance().step(1.0f / 60);

  EXPECT_EQ(started, 1);
  EXPECT_EQ(seen, "1.6");
  EXPECT_FALSE(update::UpdateUtil::IsInit());
  const auto saved = app::SavedLogin::load();
  // With 1.6 installed the saved value is "6", not the whole version.
  EXPECT_EQ(saved->get("cltVersion").textOr(""), "6");

  // The checks above are all EXPECT, so a failed one still reaches this clean-up.
  update::reset();
  engine::Director::instance().reset();
  files.setSearchPaths(savedPaths);
  files.setWritablePath(savedWritable);
  app::LocalConfig::Reset();
}

}  // namespace
