// The player name dialog against localserver playing the default scenario:
// after a developer login, names are checked locally, sent as Base_Name,
// refused by the server's "nameError" and remembered, and accepted.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/controls/common/localization.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/models/campaignmap/registration.hpp"
#include "app/models/guide/registration.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/base/uinameplayer.hpp"
#include "core/random.hpp"
#include "engine/ui/edit_box.hpp"
#include "engine/ui/text.hpp"
#include "native/msgtag.hpp"
#include "tests/app/models/login/login_fixture.hpp"
#include "tests/integration/login_loopback.hpp"
#include "tests/integration/loopback_fixture.hpp"
#include "tests/support/name_stand_ins.hpp"
#include "tools/localserver/localserver.hpp"

namespace {

using app::UIPlayerName;
using logintest::Lines;
namespace tag = native::MSG_TAG;

// Each test logs in, opens the dialog and then works through the helpers, which act on the dialog
// opened last. The server's request log is the evidence of what was really sent, and the
// delegate's waiting state tells whether a reply is due.
class PlayerNameOverLoopback : public loopback::LoginLoopbackFixture {
 protected:
  void SetUp() override {
    LoginLoopbackFixture::SetUp();
    app::registerUIPlayerName();
    // What start-up does: the delegate takes every number nobody else takes.
    app::MessageDelegate::AddDefaultHandler();
    guide::registerGuideModels();
    campaignmap::registerCampaignMapModels();
    neighbours_.view<testsupport::FlagStandIn>(UIPlayerName::kFlagView);
    server = std::make_unique<localserver::LocalServer>(loopback::scenarioOptions());
    // A fixed seed makes the drawn names the same in every run, so the check that a second draw
    // differs cannot fail by chance.
    core::scriptRandom().seed(11);
  }
  void TearDown() override { LoginLoopbackFixture::TearDown(); }

  // Connect and Login return at once; the login is over when its state reaches Sta_LoginComplete,
  // and a name should not be sent before that.
  void login() {
    mgr().Connect("127.0.0.1", server->port());
    mgr().Login("dev", "pw-secret");
    ASSERT_TRUE(run([&] { return mgr().platformInfo.loginSta == login::PlatSta::Sta_LoginComplete; }));
  }
  // The dialog adds itself to the scene passed as its argument. dialog_ is a plain pointer that
  // does not keep it alive, so it must not be used after the dialog has closed. A further call
  // points the helpers at the new dialog.
  UIPlayerName& open() {
    const core::Value parent(scene);
    auto view = app_->createView(UIPlayerName::kViewName, core::Args(&parent, 1));
    dialog_ = dynamic_cast<UIPlayerName*>(view.get());
    return *dialog_;
  }
  // Picks the name requests out of the log in the order they came. rfind with position 0 matches
  // at the start of a line only, and the bracket keeps out messages whose names merely begin the
  // same way.
  Lines sentNames() const {
    Lines out;
    for (const auto& line : server->requestLog())
      if (line.rfind("Base_Name(", 0) == 0) out.push_back(line);
    return out;
  }
  engine::ui::EditBox& edit() {
    return *dynamic_cast<engine::ui::EditBox*>(app::ViewUtil::BoundNode(*dialog_, "editName"));
  }
  std::string errDesc() {
    return dynamic_cast<engine::ui::Text*>(app::ViewUtil::BoundNode(*dialog_, "errDesc"))->getString();
  }
  void errDescClear() { dynamic_cast<engine::ui::Text*>(app::ViewUtil::BoundNode(*dialog_, "errDesc"))->setString(""); }
  // Confirms name and waits for the reply when one was sent.
  void confirm(const std::string& name) {
    // A name stopped by the local check or already remembered as refused sends nothing, so there
    // is no reply to wait for and the method returns at once. Otherwise it runs until the reply
    // has ended the wait.
    const std::size_t before = sentNames().size();
    edit().setText(name);
    dialog_->onSure();
    if (app::MessageDelegate::isWaiting(tag::Base_Name)) {
      ASSERT_TRUE(run([&] { return !app::MessageDelegate::isWaiting(tag::Base_Name); }));
    }
    ASSERT_TRUE(sentNames().size() >= before);
  }

  testsupport::StandIns neighbours_;
  UIPlayerName* dialog_ = nullptr;
};

TEST_F(PlayerNameOverLoopback, OpensWithARandomNameTheFlagAndNoCountryName) {
  login();
  UIPlayerName& d = open();
  EXPECT_EQ(d.getParent(), scene.get());
  EXPECT_TRUE(app::SecondaryView::isHeld(&d)) << "open as a popup";
  EXPECT_FALSE(app::ViewUtil::BoundNode(d, "btnClose")->isVisible()) << "no way to close without a name";
  const std::string first = edit().getText();
  EXPECT_EQ(app::ViewUtil::GetStringLen(first).chars, 3u) << first << ": one part from each list";
  d.randomName();
  EXPECT_NE(edit().getText(), first) << "another draw";

  auto* flag = dynamic_cast<testsupport::FlagStandIn*>(d.viewFlag());
  ASSERT_NE(flag, nullptr);
  EXPECT_EQ(flag->getParent(), app::ViewUtil::BoundNode(d, "ndFlag"));
  EXPECT_EQ(flag->shown, (Lines{"onUpdate(nation/flag0)"})) << "the sample player has countryId 0";
  EXPECT_EQ(flag->cellSize, engine::Size(0, 0));
  EXPECT_FALSE(app::ViewUtil::BoundNode(d, "lbCountryName")->isVisible());
}

TEST_F(PlayerNameOverLoopback, TheRandomNameWalksTheListsUpToTheFirstMissingKey) {
  login();
  const struct {
    const char* folder;
    const char* name;
  } cases[] = {
      {"gap", "孤鸿"},          // name_2 missing: name_3 is never reached
      {"emptylist", "孤鸿客"},  // an empty name_2 adds nothing but goes on
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    // The fixture folder comes first in the search path, so its name lists are found before the
    // game's own, while other files still come from the game's directory.
    engine::FileUtils::instance().setSearchPaths(
        {std::string(GAME_FIXTURES_DIR) + "/name/" + c.folder, GAME_SOURCE_DIR});
    open();
    EXPECT_EQ(edit().getText(), c.name);
  }
}

TEST_F(PlayerNameOverLoopback, NamesThatFailTheLocalCheckAreNeverSent) {
  login();
  open();
  struct Case {
    const char* name;
    const char* error;
  };
  // The cases sit at the edges of the check. "abc" is 3 long, one short of 4. "ab c1" is long
  // enough at 5 and fails for its space. The last has seven characters, yet breaks the limit of 12
  // because a Chinese character counts as two: 7 * 2 = 14.
  const Case cases[] = {
      {"", "不能少于4个字符"},
      {"abc", "不能少于4个字符"},
      {"ab c1", "请勿包含特殊符号"},
      {"一二三四五六七", "请勿超过12个字符"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    confirm(c.name);
    EXPECT_EQ(errDesc(), c.error);
  }
  // A request sent by mistake needs time to reach the server's log; without this wait the empty
  // list would prove little.
  settle();
  EXPECT_TRUE(sentNames().empty());
}

TEST_F(PlayerNameOverLoopback, ARefusedNameIsRememberedUnderTheNameSent) {
  login();
  UIPlayerName& d = open();
  // The server's text differs on purpose from the one the dialog shows, so the check below can
  // tell which of the two was used.
  server->setVar("nameError", std::string("名字已被使用"));

  edit().setText("勇者无敌");
  d.onSure();
  EXPECT_TRUE(app::MessageDelegate::isWaiting(tag::Base_Name));
  edit().setText("勇者无双");  // typed while the reply is on its way
  d.onSure();                  // refused by the wait: one request at a time
  // The lambda behind the assertion runs only when the wait fails, and then adds the server's
  // requests and the client's log to the message.
  ASSERT_TRUE(run([&] { return !app::MessageDelegate::isWaiting(tag::Base_Name); })) << [&] {
    std::string all;
    for (const auto& l : server->requestLog()) all += l + "\n";
    for (const auto& l : testsupport::infoLines()) all += l + "\n";
    return all;
  }();
  EXPECT_EQ(sentNames(), (Lines{"Base_Name(\"勇者无敌\")"}));
  EXPECT_EQ(errDesc(), "名称不合法，请重新起名") << "whatever the server sent";
  // The refusal is filed under 勇者无敌, the name that was sent, although the field already holds 勇者无双
  // when the reply comes. Filed under the field's text, it would block a name the server has not
  // judged.
  EXPECT_EQ(d.refusedNames(), (std::map<std::string, std::string>{{"勇者无敌", "名称不合法，请重新起名"}}));
  EXPECT_FALSE(app::SecondaryView::isClosing(&d));

  // The same name again: the remembered error at once, nothing sent.
  errDescClear();
  confirm("勇者无敌");
  EXPECT_EQ(errDesc(), "名称不合法，请重新起名");
  settle();
  EXPECT_EQ(sentNames().size(), 1u);

  // One character changed goes out; accepted, the dialog closes.
  server->setVar("nameError", std::string(""));
  confirm("勇者无双");
  EXPECT_EQ(sentNames(), (Lines{"Base_Name(\"勇者无敌\")", "Base_Name(\"勇者无双\")"}));
  // The remembered error was on display just before, so an empty text shows that the new attempt
  // cleared it.
  EXPECT_EQ(errDesc(), "");
  EXPECT_TRUE(app::SecondaryView::isClosing(&d));
}

}  // namespace

namespace {

TEST_F(PlayerNameOverLoopback, AReplyAfterTheDialogIsGoneIsDropped) {
  login();
  UIPlayerName& d = open();
  server->setVar("nameError", std::string("名字已被使用"));
  // The delay of 300 ms holds the reply back long enough for the dialog to be closed and destroyed
  // first. It has to be set before the name is sent.
  server->setReplyDelay(std::chrono::milliseconds(300));
  edit().setText("勇者无敌");
  d.onSure();
  ASSERT_TRUE(app::MessageDelegate::isWaiting(tag::Base_Name));
  // Closed and gone before the reply.
  app::SecondaryView::CloseSecondaryView(scene.get(), &d);
  // The dialog is destroyed in the frames that follow, so the pointer is cleared now, and d must
  // not be used from here on either.
  dialog_ = nullptr;
  // Runs up to 30 frames, half a second of scene time, and stops as soon as no popup is left
  // alive.
  for (int i = 0; i < 30 && app::SecondaryView::liveCount() > 0; ++i) engine::Director::instance().step(1.0f / 60);
  ASSERT_EQ(app::SecondaryView::liveCount(), 0u);
  ASSERT_TRUE(app::MessageDelegate::isWaiting(tag::Base_Name)) << "the reply is still on its way";
  // The delegate must still end its wait when the reply comes, though the view that asked is gone;
  // a wait left standing would hold up later name requests. The reply must also not touch the
  // destroyed dialog.
  ASSERT_TRUE(run([&] { return !app::MessageDelegate::isWaiting(tag::Base_Name); }));
  settle();
  EXPECT_EQ(sentNames().size(), 1u);
}

}  // namespace
