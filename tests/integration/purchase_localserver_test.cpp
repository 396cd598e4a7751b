// The purchase dialogs after a developer login against localserver playing
// the default scenario (the first scene a stand-in): the amount dialog
// drawn over a currency row showing the sample player's balances, with the
// diamond tooltip open under the row and the price the player cannot pay in
// red; the action-point dialog with its rows filled as the game fills them
// and the tooltip its price opens; the item-use dialog with the tooltip
// of its icon. All saved as pictures.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/controls/common/localization.hpp"
#include "app/controls/component/richtext.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/models/cost/costmgr.hpp"
#include "app/models/cost/registration.hpp"
#include "app/models/currency/currencymanager.hpp"
#include "app/models/currency/registration.hpp"
#include "app/views/base/autoviewutil.hpp"
#include "app/views/base/baseservices.hpp"
#include "app/views/base/baseutil.hpp"
#include "app/views/base/hint/hintbase.hpp"
#include "app/views/base/purchasedialog.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/base/uialertitembuy.hpp"
#include "app/views/base/uiemptyview.hpp"
#include "app/views/hint/hintcost.hpp"
#include "app/views/hint/registration.hpp"
#include "core/table.hpp"
#include "engine/assets/texture_cache.hpp"
#include "engine/director.hpp"
#include "engine/render/scene_renderer.hpp"
#include "engine/render/screenshot.hpp"
#include "engine/ui/image_view.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/text.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/integration/login_loopback.hpp"
#include "tests/support/economy_models.hpp"
#include "tests/support/node_boxes.hpp"
#include "tests/support/pictures.hpp"
#include "tests/support/purchase_stand_ins.hpp"

namespace {

using app::UIAlertItemBuyBarrack;
using engine::Director;

constexpr double kShopItem = 12;
constexpr double kScroll = 301;

class PurchaseOverLoopback : public loopback::LoginLoopbackFixture {
 protected:
  void SetUp() override {
    LoginLoopbackFixture::SetUp();
    engine::FileUtils::instance().setSearchPaths({GAME_SOURCE_DIR, GAME_SOURCE_DIR "/res"});
    testsupport::registerEconomyModels();
    app::registerPurchaseDialogs();
    app::registerRichText();
    hint::registerHintViews();
    testsupport::rowInitialisers();
    files_.item(kScroll,
                "{name = \"征兵令\", desc = \"在兵营中使用，立即招募一队士兵。\", icon = \"scroll\", quality = 4}");
    // Gold 60, 80, 100, ...; coins 500 each.
    files_.shopItem(
        kShopItem,
        "{dropType = 4, dropParam = 301, dropAmount = 1, buyAmount = 10, cost = {{cyType = 1, cyValue = 60, "
        "valueGrow = 20}, {cyType = 2, cyValue = 500, valueGrow = 0}}}");
    files_.registerModels(neighbours_);
    server = std::make_unique<localserver::LocalServer>(loopback::scenarioOptions());
  }
  void TearDown() override {
    LoginLoopbackFixture::TearDown();
    files_.files.clear();
  }
  currency::CurrencyManager& currencies() { return *app_->manager<currency::CurrencyManager>(); }
  // The top bar's row of balances: an icon and an amount for each currency,
  // the diamonds at its right end as on the game's bar. Returns the diamond
  // icon.
  engine::Node* currencyRow(engine::Node& scene) {
    const engine::Size visible = Director::instance().getVisibleSize();
    auto bar = engine::ui::Layout::create();
    bar->setBackGroundColorType(engine::ui::Layout::BackGroundColorType::Solid);
    bar->setBackGroundColor(engine::Color3B{28, 32, 44});
    bar->setContentSize({visible.width, 56});
    bar->setPosition({0, visible.height - 56});
    scene.addChild(bar);
    float x = 140;
    engine::Node* gold = nullptr;
    for (int code : {2, 3, 4, 1}) {
      auto icon = engine::ui::ImageView::create();
      icon->setContentSize({40, 40});
      icon->setPosition({x, 28});
      bar->addChild(icon);
      if (code == 1) gold = icon.get();
      auto amount = engine::ui::Text::create("", "", 24);
      amount->setAnchorPoint({0, 0.5f});
      amount->setPosition({x + 40, 28});
      bar->addChild(amount);
      currencies().SetCurrency(code, currencies().GetCurrency(code), icon.get(), amount.get(), nullptr);
      x += 200;
    }
    return gold;
  }

  // Logs in and lays a plain ground under the running scene; the running
  // scene, or null when the login did not complete.
  engine::Node* loggedInOnGround() {
    mgr().Connect("127.0.0.1", server->port());
    mgr().Login("dev", "pw-secret");
    if (!run([&] { return mgr().platformInfo.loginSta == login::PlatSta::Sta_LoginComplete; })) return nullptr;
    engine::Node* running = Director::instance().getRunningScene();
    if (!running) return nullptr;
    auto ground = engine::ui::Layout::create();
    ground->setBackGroundColorType(engine::ui::Layout::BackGroundColorType::Solid);
    ground->setBackGroundColor(engine::Color3B{70, 96, 84});
    ground->setContentSize(Director::instance().getVisibleSize());
    running->addChild(ground, -1);
    return running;
  }

  // Taps the point, lets the tooltip it opens pop in, and saves the frame
  // as name. The tooltip shown in the running scene, or null.
  app::HintBase* tapAndShoot(engine::render::testing::PictureScreen& made, engine::Vec2 at, const char* name) {
    Director::instance().eventDispatcher().tap(at);
    for (int i = 0; i < 20; ++i) Director::instance().step(1.0f / 60);
    app::HintBase* hint = nullptr;
    for (const auto& c : Director::instance().getRunningScene()->getChildren())
      if ((hint = dynamic_cast<app::HintBase*>(c.get()))) break;
    testsupport::shootPicture(made, name);
    return hint;
  }

  testsupport::PurchaseFiles files_;
  testsupport::StandIns neighbours_;
};

TEST_F(PurchaseOverLoopback, TheAmountDialogOverTheCurrencyRowShowsAnUnaffordablePriceInRed) {
  auto made = engine::render::testing::makePictureScreen();
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  engine::Node* running = loggedInOnGround();
  ASSERT_NE(running, nullptr);
  ASSERT_EQ(currencies().GetCurrency(1), 100) << "the sample player's diamonds";
  const engine::Size visible = Director::instance().getVisibleSize();
  engine::Node* goldIcon = currencyRow(*running);
  ASSERT_NE(goldIcon, nullptr);

  auto item = core::Table::map({{"tmplId", kShopItem}, {"amount", 0}, {"buyAmount", 10}});
  const core::Value args[] = {core::Value(core::Ref<engine::Node>(running)), core::Value(item), core::Value()};
  auto view = app_->createView(UIAlertItemBuyBarrack::kViewName, core::Args(args, 3));
  auto& d = dynamic_cast<UIAlertItemBuyBarrack&>(*view);
  d.slider()->setCurAmount(2);  // 60 + 80 diamonds: more than the 100 held
  for (int i = 0; i < 20; ++i) Director::instance().step(1.0f / 60);

  // The diamond tooltip, opened as the bar opens it: at the bottom centre
  // of the slot, pointing down.
  const core::Value entry(core::Table::map({{"type", 1}, {"param", 1}}));
  auto tip = app_->createView(hint::HintCost::kViewName, core::Args(&entry, 1));
  auto& hint = dynamic_cast<hint::HintCost&>(*tip);
  const engine::Rect iconBox = goldIcon->getCascadeBoundingBox();
  hint.ShowHint({iconBox.minX() + iconBox.size.width / 2, iconBox.minY()}, app::HintBase::DOWN);
  for (int i = 0; i < 20; ++i) Director::instance().step(1.0f / 60);
  ASSERT_EQ(hint.state(), app::HintBase::State::Shown);
  auto label = [&](const char* name) {
    auto* t = dynamic_cast<engine::ui::Text*>(app::ViewUtil::BoundNode(hint, name));
    return t ? t->getString() : std::string("-");
  };
  EXPECT_EQ(label("lbTitle"), "钻石");
  EXPECT_EQ(label("lbDesc"), app::Localization::GetDescText("gold_desc"));
  EXPECT_NE(label("lbDesc"), "gold_desc");

  auto* gold =
      dynamic_cast<engine::ui::Text*>(app::ViewUtil::BoundNode(*app::ViewUtil::BoundNode(d, "ndCost", 1), "lbVal"));
  auto* coin =
      dynamic_cast<engine::ui::Text*>(app::ViewUtil::BoundNode(*app::ViewUtil::BoundNode(d, "ndCost", 2), "lbVal"));
  ASSERT_TRUE(gold && coin);
  EXPECT_EQ(gold->getString(), "140");
  EXPECT_EQ(coin->getString(), "1000");
  EXPECT_EQ(app::ViewUtil::BoundNode(d, "labelAmount")
                ? dynamic_cast<engine::ui::Text*>(app::ViewUtil::BoundNode(d, "labelAmount"))->getString()
                : "",
            "2/10");

  // The item's icon loads in the background: drawn once it has.
  engine::assets::TextureCache::instance().waitForLoads();
  Director::instance().step(1.0f / 60);
  const engine::render::Image shot = testsupport::shootPicture(made, "purchase_barrack.png");

  // Red strokes in the diamond price's box, none in the coin price's.
  const float sx = static_cast<float>(shot.width) / visible.width;
  const float sy = static_cast<float>(shot.height) / visible.height;
  auto redIn = [&](const engine::Rect& box) {
    int n = 0;
    for (float y = box.minY(); y < box.maxY(); y += 0.5f)
      for (float x = box.minX(); x < box.maxX(); x += 0.5f) {
        const auto p = shot.at(static_cast<int>(x * sx), shot.height - 1 - static_cast<int>(y * sy));
        n += p.r > 180 && p.g < 80 && p.b < 80;
      }
    return n;
  };
  EXPECT_GT(redIn(testsupport::worldBox(*gold)), 5);
  EXPECT_EQ(redIn(testsupport::worldBox(*coin)), 0);
  // The tooltip lies on screen below the row, clear of the top edge; its
  // arrow between the icon and the panel; what the dialog sells in sight.
  const engine::Rect panel = testsupport::worldBox(*hint.m_panelHint);
  EXPECT_TRUE(testsupport::insideWithMargin(panel, engine::Rect(0, 0, visible.width, visible.height), 0));
  EXPECT_LE(panel.maxY(), iconBox.minY() - app::HintBase::ARROR_SIZE + 0.01f);
  ASSERT_NE(hint.m_sprArrow, nullptr);
  const engine::Rect arrow = hint.m_sprArrow->getCascadeBoundingBox();
  EXPECT_TRUE(testsupport::apart(arrow, iconBox));
  EXPECT_TRUE(testsupport::apart(arrow, panel));
  EXPECT_TRUE(testsupport::apart(panel, app::ViewUtil::BoundNode(d, "ndIcon")->getCascadeBoundingBox()));
}

TEST_F(PurchaseOverLoopback, TheActionPointDialogKeepsItsRowsApartAndItsPriceTooltipOffTheReward) {
  auto made = engine::render::testing::makePictureScreen(1136, 640);
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  app::registerUIEmptyView();
  app::AutoViewUtil::RegisterInits();
  app::installBaseServices();
  engine::Node* running = loggedInOnGround();
  ASSERT_NE(running, nullptr);
  const engine::Size visible = Director::instance().getVisibleSize();

  // As the action-point manager opens it for crystals: 2000 for 20 diamonds.
  const auto record = [](const char* amountKey, double param, double amount) {
    return core::Value(
        core::Table::list({core::Value(core::Table::map({{"type", 1}, {"param", param}, {amountKey, amount}}))}));
  };
  app::BaseUtil::AlertDropBuy(running, record("amount", 6, 2000), record("value", 1, 20), 0, {});
  for (int i = 0; i < 20; ++i) Director::instance().step(1.0f / 60);
  auto* dialog = dynamic_cast<app::ViewBase*>(running->getChildren().back().get());
  ASSERT_NE(dialog, nullptr);
  const auto firstCell = [&](const char* row) {
    const core::Value cells = app::ViewUtil::BoundField(*app::ViewUtil::BoundNode(*dialog, row), "autoData");
    return dynamic_cast<engine::Node*>(&cells.asTable().get(1.0).asHost());
  };
  engine::Node* reward = firstCell("ndDrop");
  engine::Node* price = firstCell("ndCost");
  ASSERT_TRUE(reward && price);
  const engine::Rect name = testsupport::worldBox(*app::ViewUtil::BoundNode(*reward, "lbName"));
  const engine::Rect line = testsupport::worldBox(*app::ViewUtil::BoundNode(*dialog, "lbBuyTime"));
  EXPECT_TRUE(testsupport::apart(name, line.unite({line.minX(), line.minY() - 4, line.size.width, 4})))
      << "the reward's name keeps clear of the line of purchases";

  // The price's tap opens the diamond tooltip, as the player would.
  auto* area = dynamic_cast<engine::ui::Widget*>(price->getChildByName(cost::CostMgr::kTouchSlot));
  ASSERT_NE(area, nullptr);
  const engine::Rect tap = testsupport::worldBox(*area);
  app::HintBase* hint = tapAndShoot(made, {tap.minX() + 10, tap.minY() + tap.size.height / 2}, "purchase_actpoint.png");
  ASSERT_NE(hint, nullptr);

  const engine::Rect panel = testsupport::worldBox(*hint->m_panelHint);
  EXPECT_TRUE(testsupport::insideWithMargin(panel, engine::Rect(0, 0, visible.width, visible.height), 10));
  EXPECT_TRUE(testsupport::apart(panel, testsupport::worldBox(*app::ViewUtil::BoundNode(*reward, "imgQuality"))))
      << "what the diamonds buy stays in sight";
}

TEST_F(PurchaseOverLoopback, TheItemUseDialogsTooltipStandsBesideItsIconWithItsArrow) {
  auto made = engine::render::testing::makePictureScreen(1136, 640);
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  app::installBaseServices();
  engine::Node* running = loggedInOnGround();
  ASSERT_NE(running, nullptr);
  const engine::Size visible = Director::instance().getVisibleSize();
  auto view = app::BaseUtil::ConfirmItem(
      running, kScroll, [](int) { return std::optional<std::string>("减少疲劳"); }, [] { return 9.0; }, [](int) {});
  ASSERT_NE(view, nullptr);
  for (int i = 0; i < 20; ++i) Director::instance().step(1.0f / 60);
  const engine::Rect icon = app::ViewUtil::BoundNode(*view, "ndIcon")->getCascadeBoundingBox();
  ASSERT_GT(icon.size.width, 0);
  app::HintBase* hint = tapAndShoot(made, {icon.minX() + icon.size.width / 2, icon.minY() + icon.size.height / 2},
                                    "purchase_itemuse.png");
  ASSERT_NE(hint, nullptr);

  const engine::Rect panel = testsupport::worldBox(*hint->m_panelHint);
  EXPECT_TRUE(testsupport::insideWithMargin(panel, engine::Rect(0, 0, visible.width, visible.height), 10));
  EXPECT_TRUE(testsupport::apart(panel, icon)) << "the icon it explains stays in sight";
  ASSERT_NE(hint->m_sprArrow, nullptr);
  EXPECT_TRUE(testsupport::apart(hint->m_sprArrow->getCascadeBoundingBox(), icon)) << "the arrow points at the icon";
}

}  // namespace
