// The player name dialog without a server: how it looks, and that it keeps
// no way to close itself.

#include "app/views/base/uinameplayer.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/models/campaignmap/campaignmapmgr.hpp"
#include "app/models/campaignmap/registration.hpp"
#include "app/models/guide/registration.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/views/base/secondaryview.hpp"
#include "core/random.hpp"
#include "engine/director.hpp"
#include "engine/render/scene_renderer.hpp"
#include "engine/render/screenshot.hpp"
#include "engine/ui/edit_box.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/text.hpp"
#include "native/playerdata_wire.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/packages/mvc/mvc_fixture.hpp"
#include "tests/support/name_stand_ins.hpp"
#include "tests/support/stand_ins.hpp"

namespace {

using app::UIPlayerName;
using engine::Director;

// Runs an empty scene and hands it to the dialog as its parent, so each test starts with nothing
// else on screen.
class UIPlayerNameTest : public mvctest::MvcTest {
 protected:
  void SetUp() override {
    MvcTest::SetUp();
    app::ViewUtil::ResetCalls();
    app::registerUIPlayerName();
    // A fixed seed makes draws from the script's random generator the same on each run.
    core::scriptRandom().seed(3);
    scene_ = engine::Node::create();
    Director::instance().runWithScene(scene_);
  }
  void TearDown() override {
    app::ViewUtil::ResetCalls();
    MvcTest::TearDown();
  }
  // The local Ref ends with this method. The reference returned stays valid because the dialog has
  // attached itself to scene_, which then keeps it alive; it must not be used once the dialog is
  // removed.
  UIPlayerName& open() {
    const core::Value parent(scene_);
    auto view = app_->createView(UIPlayerName::kViewName, core::Args(&parent, 1));
    return *dynamic_cast<UIPlayerName*>(view.get());
  }

  testsupport::StandIns standIns_;
  core::Ref<engine::Node> scene_;
};

TEST_F(UIPlayerNameTest, ATapOutsideLeavesItOpen) {
  UIPlayerName& d = open();
  // Twelve frames are 12 / 60 = 0.2 s. The same time passes after the tap, so that a close it had
  // started could show.
  for (int i = 0; i < 12; ++i) Director::instance().step(1.0f / 60);
  Director::instance().eventDispatcher().tap({5, 5});
  for (int i = 0; i < 12; ++i) Director::instance().step(1.0f / 60);
  EXPECT_EQ(d.getParent(), scene_.get());
  // The parent alone would not settle it, since a dialog on its way out may still be attached.
  EXPECT_FALSE(app::SecondaryView::isClosing(&d));
}

TEST_F(UIPlayerNameTest, APlayerWithACountrySeesItsFlagAndName) {
  playerdata::registerPlayerDataMgr();
  standIns_.view<testsupport::FlagStandIn>(UIPlayerName::kFlagView);
  // The war map's home places: country 2 only.
  guide::registerGuideModels();
  campaignmap::registerCampaignMapModels();
  // Answers for the one place file and reports every other name as absent, so no real config is
  // read through this reader.
  app_->manager<campaignmap::CampaignMapMgr>()->setFileReader([](std::string_view name) -> std::optional<std::string> {
    if (name == "config/place/pkplace") return std::string("{[2] = {name = \"西凉\"}}");
    return std::nullopt;
  });
  auto data = app_->manager<playerdata::PlayerDataMgr>();
  data->m_nPlayerID = core::Value(501);
  // The tag comes from the registered struct, so the encoded table carries the same tag as the
  // struct it is meant for.
  const auto& st = *data->m_tDataStruct.at("dsplayerinfo");
  // Another player's record first: the dialog takes the player's own.
  native::playerdata::SyncTable t{"dsplayerinfo", static_cast<double>(st.structtag), {}, {}};
  // The order of the rows matters: 900 with country 5 comes first, then 501 with country 2. A
  // dialog that took the first record would show flag 5, and the place file has no name for that
  // country.
  for (double id : {900.0, 501.0})
    t.rows.push_back({id,
                      {core::Value(id), core::Value("x"), core::Value(id == 501 ? 2 : 5), core::Value(0),
                       core::Value(0), core::Value(0), core::Value(0), core::Value(0), core::Value(0), core::Value(0),
                       core::Value(0), core::Value(0)}});
  data->OnSyncData(*native::playerdata::encodeSyncData({t}, {}));

  UIPlayerName& d = open();
  auto* flag = dynamic_cast<testsupport::FlagStandIn*>(d.viewFlag());
  ASSERT_NE(flag, nullptr);
  // The whole list is compared, so a repeated update would fail as well as a wrong flag.
  EXPECT_EQ(flag->shown, (std::vector<std::string>{"onUpdate(nation/flag2)"}));
  auto* country = dynamic_cast<engine::ui::Text*>(app::ViewUtil::BoundNode(d, "lbCountryName"));
  ASSERT_NE(country, nullptr);
  EXPECT_TRUE(country->isVisible());
  EXPECT_EQ(country->getString(), "西凉");
}

TEST_F(UIPlayerNameTest, TypingAndPressingDoneChecksTheName) {
  UIPlayerName& d = open();
  auto* edit = dynamic_cast<engine::ui::EditBox*>(app::ViewUtil::BoundNode(d, "editName"));
  auto* err = dynamic_cast<engine::ui::Text*>(app::ViewUtil::BoundNode(d, "errDesc"));
  ASSERT_TRUE(edit && err);
  EXPECT_EQ(edit->getReturnType(), engine::ui::EditBox::KeyboardReturnType::Done);
  // Empties the box so that the name checked is just the typed text, whatever the dialog had
  // filled in.
  edit->setText("");
  edit->typeText("a!");
  edit->pressDone();
  EXPECT_EQ(err->getString(), "请勿包含特殊符号");
  edit->setText("");
  edit->typeText("abcd");
  edit->pressDone();
  EXPECT_EQ(err->getString(), "") << "a passing name clears the error";
}

TEST_F(UIPlayerNameTest, ThePictureShowsTheDialogWithItsName) {
  auto made = engine::render::testing::makePictureScreen();
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  auto bg = engine::ui::Layout::create();
  bg->setBackGroundColorType(engine::ui::Layout::BackGroundColorType::Solid);
  bg->setBackGroundColor(engine::Color3B{90, 120, 150});
  bg->setContentSize(Director::instance().getVisibleSize());
  // Added before the dialog opens, so that at equal z-order it is drawn beneath it.
  scene_->addChild(bg);
  UIPlayerName& d = open();
  auto* edit = dynamic_cast<engine::ui::EditBox*>(app::ViewUtil::BoundNode(d, "editName"));
  ASSERT_NE(edit, nullptr);
  edit->setText("ab c");
  // Runs the check directly, without a press of Done, so the picture shows the dialog as it stands
  // after checking "ab c".
  d.checkName();
  for (int i = 0; i < 12; ++i) Director::instance().step(1.0f / 60);
  made.scenes->renderFrame({0, 0, 0, 255});
  const std::string file = (std::filesystem::path(testsupport::tempDir()) / "playername.png").string();
  // The result is an error text; empty means the picture was written.
  EXPECT_EQ(engine::render::saveScreenshot(*made.renderer, file), "");
  EXPECT_TRUE(std::filesystem::exists(file));
}

}  // namespace
