// The overlay drawn headless over a dark game at the design size, kept as
// pictures for a look: the console with coloured lines, the data tab with a
// record shown and a field chosen, and the version tab's result.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/render/image.hpp"
#include "engine/render/scene_renderer.hpp"
#include "native/msgtag.hpp"
#include "tests/app/debug/overlay_fixture.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/support/dark_ground.hpp"
#include "tests/support/pictures.hpp"

namespace debugtest {
namespace {

using appdebug::AppDebugPrint;

class Pictures : public Overlay {
 protected:
  // Returns false without a GL context, and the test then skips itself. GTEST_SKIP has to stand in
  // the test body, because it returns from the function it is written in and would leave only this
  // helper. The dark ground is added to the scene once there is something to draw with.
  bool start() {
    screen_ = engine::render::testing::makePictureScreen(1136, 640);
    if (!screen_.context) return false;
    testsupport::addDarkGround(*scene_);
    return true;
  }
  engine::render::Image shoot(const char* file) { return testsupport::shootPicture(screen_, file); }
  // Holds the GL context and its error text for the whole test. start() must fill it before
  // shoot() draws with it.
  engine::render::testing::PictureScreen screen_;
};

TEST_F(Pictures, TheConsoleWithColouredLines) {
  if (!start()) GTEST_SKIP() << "no GL context: " << screen_.error;
  // The log is emptied so that the picture begins with the lines below. They are printed before
  // the overlay opens, and the step then gives the table time to refresh.
  AppDebugPrint::Reset();
  AppDebugPrint::install();
  AppDebugPrint::Print("client: writable folder /home/player/.local/share/game");
  AppDebugPrint::Print("RGB:ff0000can't find hero tmpl 9999");
  AppDebugPrint::Print("RGB:0000ffcombat log 12 : stack 3 moves to 4/7");
  AppDebugPrint::Print("RGB:00ff00a green line\nand its second line");
  // Three characters and forty times four more make 163 without a space, so the row can wrap only
  // between characters.
  std::string chinese = "长行：";
  for (int i = 0; i < 40; ++i) chinese += "汉字换行";
  AppDebugPrint::Print(chinese);
  AppDebugPrint::Print("login password=hunter2 sent");
  overlay();
  step(0.35f);
  const engine::render::Image shot = shoot("debug_console.png");
  // The red line, its colour drawn on the grey layer.
  EXPECT_GT(testsupport::pixelsIn(shot, engine::Rect(50, 300, 500, 300), {255, 0, 0, 255}, true, 60), 20);
  EXPECT_TRUE(testsupport::drawnOver(shot, engine::Rect(0, 0, 1136, 640), 0.5));
}

TEST_F(Pictures, TheDataTabWithARecord) {
  if (!start()) GTEST_SKIP() << "no GL context: " << screen_.error;
  push("player", {{10001, {{"name", Value("调试员")}, {"gold", Value(1500)}}}});
  push("item", {{3, {{"tmplId", Value(301)}, {"stack", Value(2)}}}, {1, {{"tmplId", Value(101)}}}});
  overlay()._clickTabBt(2);
  appdebug::DataTab& t = *overlay().data();
  // Rows count from 0 and move as tables open: row 2 is the player table, and its record becomes
  // row 3 only after that table is expanded. Field 0 is the header and 1 the name, so field 2 is
  // the gold.
  t.touchRow(2);
  t.touchRow(3);
  t.touchField(2);
  t.editBox()->setText("2000");
  // Lets the timed refresh run after the edit text is set, so the picture shows the table with its
  // expanded rows.
  step(0.35f);
  const engine::render::Image shot = shoot("debug_data.png");
  ASSERT_NE(t.detail(), nullptr);
  // The header in orange.
  EXPECT_GT(testsupport::pixelsIn(shot, t.detail()->getCascadeBoundingBox(), {0xff, 0xbb, 0x33, 255}, true, 50), 10);
}

TEST_F(Pictures, TheVersionResult) {
  if (!start()) GTEST_SKIP() << "no GL context: " << screen_.error;
  // The player id must be set before the tab opens. Opening is what sends the request, and without
  // a login none goes out.
  data().m_nPlayerID = Value(10001);
  const std::string root = testsupport::tempDir();
  std::ofstream(root + "/abc.txt") << "abc";
  engine::FileUtils::instance().setSearchPaths({root, GAME_SOURCE_DIR});
  overlay()._clickTabBt(3);
  auto m = native::QelNetMsg::create();
  m->WriteType(native::MSG_TAG::Base_VersionCheck);
  // The answer starts with an error text, where empty means success, followed by the number of
  // files and then a path and a checksum for each.
  m->WriteString("");
  m->WriteNumber(3);
  for (auto [path, crc] : std::vector<std::pair<std::string, double>>{
           {"abc.txt", 1},
           {"res/config/a/very/long/path/that/is/not/there/at/all/in/this/client/file.lua", 5},
           {"../abc.txt", 26499}}) {
    m->WriteString(path);
    m->WriteNumber(crc);
  }
  wire->serverSends(m);
  // Three files fit into one tick of the comparison, so the result is there after this step. All
  // three differ: the first by its checksum, since abc.txt gives 26499 and not 1, the second
  // because it is missing, and the third because a path leading upwards is refused.
  step(0.35f);
  const engine::render::Image shot = shoot("debug_version.png");
  EXPECT_EQ(overlay().version()->status().getString(), "比较结果：文件数量3 不同数量 3");
  EXPECT_TRUE(testsupport::drawnOver(shot, overlay().version()->status()));
}

}  // namespace
}  // namespace debugtest
