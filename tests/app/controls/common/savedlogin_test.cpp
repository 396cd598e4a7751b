/*
 * Checks that the saved login map is written to and read from one file in the writable folder. The
 * fixture points that folder at a temporary one, so the path, load and save calls all work there.
 * The tests cover unreadable files, a read-change-write cycle shared by two writers, and a write
 * that fails.
 */
#include "app/controls/common/savedlogin.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/file_utils.hpp"
#include "tests/support/log_capture.hpp"

namespace {

using app::SavedLogin;
using core::Table;
using core::Value;

class SavedLoginTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The writable path is process-wide, so the old value is kept before it is replaced and put
    // back in TearDown.
    saved_ = engine::FileUtils::instance().writablePath();
    dir_ = testsupport::tempDir();
    engine::FileUtils::instance().setWritablePath(dir_);
  }
  void TearDown() override { engine::FileUtils::instance().setWritablePath(saved_); }
  std::string saved_, dir_;
};

TEST_F(SavedLoginTest, LivesInTheWritableFolder) {
  EXPECT_EQ(SavedLogin::path(), engine::FileUtils::instance().writablePath() + "savedLogin.xml");
}

TEST_F(SavedLoginTest, MissingOrDamagedFilesReadAsAnEmptyMap) {
  auto missing = SavedLogin::load();
  ASSERT_TRUE(missing);
  EXPECT_TRUE(missing->empty());
  ASSERT_TRUE(engine::FileUtils::instance().writeStringToFile("<plist><dict><key>ip</key>", SavedLogin::path()));
  auto damaged = SavedLogin::load();
  ASSERT_TRUE(damaged);
  EXPECT_TRUE(damaged->empty());
  EXPECT_TRUE(testsupport::takeErrors().empty()) << "the device's file is not the client's fault";
}

TEST_F(SavedLoginTest, KeysOfTheOtherWriterSurviveAWholeMapWrite) {
  // The hot update writes its version first.
  auto update = Table::make();
  update->set("cltVersion", "17");
  ASSERT_TRUE(SavedLogin::save(*update));
  // The login reads everything, changes its keys and writes everything.
  auto login = SavedLogin::load();
  login->set("account", "17053");
  login->set("port", 541);
  // Setting nil stores no entry, so the map read back holds three keys: cltVersion, account and
  // port.
  login->set("exitPlatform", Value());
  ASSERT_TRUE(SavedLogin::save(*login));
  auto back = SavedLogin::load();
  EXPECT_EQ(back->get("cltVersion"), Value("17"));
  EXPECT_EQ(back->get("account"), Value("17053"));
  EXPECT_EQ(back->get("port"), Value(541)) << "numbers read back as numbers";
  EXPECT_EQ(back->size(), 3u);
}

TEST_F(SavedLoginTest, AFailedWriteSaysSo) {
  ASSERT_TRUE(engine::FileUtils::instance().writeStringToFile("x", dir_ + "/blocker"));
  // "blocker" is a plain file, so no folder can exist beneath it and the write has to fail. save
  // reports that by returning false.
  engine::FileUtils::instance().setWritablePath(dir_ + "/blocker/inner");
  EXPECT_FALSE(SavedLogin::save(*Table::make()));
}

}  // namespace
