// The chat window as a player sees it: the world channel with own and
// other lines, faces and time labels, the nations channel with flags and
// country names, and the broadcast list.

#include <gtest/gtest.h>

#include "app/views/chat/uichatmain.hpp"
#include "app/views/chat/uichatworld.hpp"
#include "tests/app/views/chat/chat_fixture.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/support/pictures.hpp"

namespace chattest {
namespace {

using app::nodebits::bound;
using chat::UIChatMain;

// The player, the talk and the three notices are in place before a test makes a view, so the
// window opens on filled channels instead of being fed afterwards.
class ChatPictures : public ChatViews {
 protected:
  void SetUp() override {
    ChatViews::SetUp();
    me("白石", 20);
    // The second number picks the channel: five lines go to 1, the world, and three to 2, the
    // nations, which carry two more values each. The third number falls from line to line within a
    // channel. The texts cover face codes, a tag that must stay plain text, [99] kept as typed,
    // and one line long enough to wrap.
    talk({{1, 1, 400, 7, "有人一起打野怪吗？[5]"},
          {2, 1, 380, kPlayer, "我来！[12][12]"},
          {3, 1, 300, 9, "<b>这不是粗体</b> [99] 是原样"},
          {4, 1, 30, 7, "出发了，大家跟上。这是一段比较长的话，用来看看气泡换行之后的样子，以及气泡的最大宽度。[41]"},
          {5, 1, 5, kPlayer, "好的"},
          {11, 2, 600, 7, "列国同盟，共讨强敌", "1", 1},
          {12, 2, 200, 8, "我国愿意出兵", "", 2},
          {13, 2, 100, kPlayer, "收到[3]", "2", 1}});
    push("notice", {{1, {{"content", Value("服务器将于今晚24点维护，预计一小时。")}}},
                    {2, {{"content", Value("新的赛季已经开启，快去国战地图看看吧！")}}},
                    {3, {{"content", Value("活动：登录即送金币，连续七天。")}}}});
  }
};

// One window serves the three pictures, so the nations and broadcast tabs are drawn after a
// switch, not on a fresh window. The 30 frames after opening or pressing a tab run before the shot
// is taken. Without a GL context the test is skipped, not failed.
TEST_F(ChatPictures, WorldNationsAndBroadcasts) {
  auto made = engine::render::testing::makePictureScreen();
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  const Value parent{core::Ref<engine::Node>(scene_)};
  UIChatMain& w = make<UIChatMain>(UIChatMain::kViewName, {parent});
  frames(30);
  const engine::render::Image world = testsupport::shootPicture(made, "chat_world.png");
  EXPECT_TRUE(testsupport::drawnOver(world, *bound(*w.page(), "btSend")));
  EXPECT_GT(testsupport::pixelsIn(world, engine::Rect(0, 0, 1136, 640), {0x6F, 0x9B, 0xD3, 255}, 12), 200)
      << "own bubbles";
  EXPECT_GT(testsupport::pixelsIn(world, engine::Rect(0, 0, 1136, 640), {0xDF, 0x60, 0x60, 255}, 12), 200) << "others'";
  w.pressTab(2);
  frames(30);
  const engine::render::Image nations = testsupport::shootPicture(made, "chat_nations.png");
  EXPECT_TRUE(testsupport::drawnOver(nations, *bound(*w.page(), "editTalk")));
  w.pressTab(4);
  frames(30);
  const engine::render::Image notices = testsupport::shootPicture(made, "chat_broadcast.png");
  EXPECT_TRUE(testsupport::drawnOver(notices, *bound(*w.page(), "lyNoticeList")));
}

}  // namespace
}  // namespace chattest
