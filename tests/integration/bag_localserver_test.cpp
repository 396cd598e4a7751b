// Chests opened against the local server: the bag's item panel sends
// Item_UseItem, the server pushes the smaller stack and "tempdrop" before
// its reply, and the reply shows the rewards; a refused use is a toast.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "app/controls/common/mergeinfo.hpp"
#include "app/controls/component/richtext.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/models/item/baglist.hpp"
#include "app/views/bag/bagpanel.hpp"
#include "app/views/bag/equiptext.hpp"
#include "app/views/bag/itemuse.hpp"
#include "app/views/bag/registration.hpp"
#include "app/views/bag/uibag.hpp"
#include "app/views/base/secondaryview.hpp"
#include "core/table.hpp"
#include "engine/director.hpp"
#include "engine/ui/text.hpp"
#include "native/msgtag.hpp"
#include "tests/integration/screen_loopback.hpp"
#include "tests/support/economy_models.hpp"
#include "tests/support/stand_ins.hpp"
#include "tools/localserver/localserver.hpp"

namespace {

using loopback::pumpUntil;

// Runs bag screens against an in-process server and keeps what they ask of the scene, alert and
// toast services in recorders, so the tests read lists of opened views and toasts instead of drawn
// popups. A test logs in, opens the bag, acts on its panel and then waits in replied() before
// looking at player data, because the server's pushes change that data while the network is
// pumped.
class BagLoopback : public loopback::ScreenLoopback {
 protected:
  void registerModules(testsupport::StandIns& standIns) override {
    app::registerRichText();
    testsupport::registerEconomyModels();
    bag::registerBagViews();
    standIns.service<app::SceneViews>(views).service<app::Alerts>(alerts).service<app::Toasts>(toasts);
  }
  // Login counts as finished once item 4, the general chest, is in the player data; the tests that
  // follow read records straight away and would find nothing before that sync.
  bool logIn(localserver::LocalServer& server) {
    return ModelLoopback::logIn(server, [&] { return data().GetPlayerData("item", 4) != nullptr; });
  }
  // Frames, with the network pumped, until the use's reply is in.
  bool replied() {
    // Stepping inside the condition gives the views one frame per poll while the wait goes on. The
    // condition also holds when no Item_UseItem is outstanding, so call this after the use has
    // been sent and check its effects separately.
    return pumpUntil([&] {
      engine::Director::instance().step(1.0f / 60);
      return !app::MessageDelegate::isWaiting(native::MSG_TAG::Item_UseItem);
    });
  }
  bag::UIBag& openBag(int page = 3) {
    // The view takes the scene and the page to open on; the page is passed in so that the
    // equipment test can use the same helper.
    const core::Value args[] = {core::Value(scene_), core::Value(page)};
    auto view = app_->createView(bag::UIBag::kViewName, core::Args(args, 2));
    return *dynamic_cast<bag::UIBag*>(view.get());
  }
  // Joins three named fields into one text such as "4/101/3". The names are parameters because a
  // "tempdrop" row uses droptype, dropparam and dropamount while a choice entry uses type, param
  // and amount.
  static std::string drop(const core::Value& d, const char* t, const char* p, const char* a) {
    return core::toDisplayText(app::recordField(d, t)) + "/" + core::toDisplayText(app::recordField(d, p)) + "/" +
           core::toDisplayText(app::recordField(d, a));
  }
  // A missing record gives 0, meaning the stack is used up, while a record without a numeric stack
  // gives -1, so the two cases cannot be mistaken for each other.
  double stack(double dataId) {
    auto r = data().GetPlayerData("item", dataId);
    return r ? r->member("stack").numberOr(-1) : 0;
  }

  testsupport::RecordingSceneViews views;
  testsupport::RecordingAlerts alerts;
  testsupport::RecordingToasts toasts;
};

TEST_F(BagLoopback, AChestIsOpenedAndTheChoiceShowsItsEntry) {
  localserver::LocalServer server(loopback::scenarioOptions());
  ASSERT_TRUE(logIn(server));
  bag::UIBag& b = openBag();
  ASSERT_EQ(b.entries().size(), 2u) << "page 3: the two chests";
  ASSERT_EQ(b.selected()->dataId, 4);
  auto* panel = dynamic_cast<bag::UIBagItem*>(b.panel());
  ASSERT_NE(panel, nullptr);

  // The general chest: (dataId, 1, 0), and the pushed "tempdrop" shown.
  panel->onAction();
  ASSERT_TRUE(replied());
  const std::vector<std::string> log = server.requestLog();
  EXPECT_NE(std::find(log.begin(), log.end(), "Item_UseItem(4, 1, 0)"), log.end());
  EXPECT_NE(std::find(log.begin(), log.end(), "Item_ViewItem(\"item\", 4)"), log.end()) << "the chest was new";
  ASSERT_EQ(views.opened.size(), 1u);
  EXPECT_EQ(views.opened[0].name, bag::kBagGetView);
  const core::Table& got = views.opened[0].args.at(0).asTable();
  ASSERT_EQ(got.length(), 2u);
  EXPECT_EQ(drop(got.get(1.0), "droptype", "dropparam", "dropamount"), "1/2/500");
  EXPECT_EQ(drop(got.get(2.0), "droptype", "dropparam", "dropamount"), "4/101/3");
  // Two chests were held, as the refusal test below shows by using both, so one use leaves 1.
  EXPECT_EQ(stack(4), 1);
  EXPECT_EQ(stack(1), 23) << "the chest's ore arrived";

  // The choice chest: entry 3 is sent and that entry is shown.
  b.tapCell(2);
  ASSERT_EQ(b.selected()->dataId, 5);
  dynamic_cast<bag::UIBagItem*>(b.panel())->onAction();
  // No wait is needed here: the choice popup opens within onAction(), and the request goes out
  // after an entry is picked.
  ASSERT_EQ(views.opened.size(), 2u);
  ASSERT_EQ(views.opened[1].name, bag::kChooseView);
  const core::Value three[] = {core::Value(3)};
  // The popup's second argument is its callback; calling it with 3 does what picking the third
  // entry would do.
  views.opened[1].args.at(1).asCallable().call(three);
  ASSERT_TRUE(replied());
  ASSERT_EQ(views.opened.size(), 3u);
  EXPECT_EQ(views.opened[2].name, bag::kActivityGetView);
  EXPECT_EQ(drop(views.opened[2].args.at(0).asTable().get(1.0), "type", "param", "amount"), "4/501/1");
  EXPECT_EQ(stack(5), 0) << "the last choice chest is gone";
  EXPECT_NE(data().GetPlayerData("equip", 14), nullptr) << "the chosen piece";
  // A few more frames run before the list is checked, which leaves room for a refresh that the bag
  // puts off to a later frame.
  for (int i = 0; i < 3; ++i) engine::Director::instance().step(1.0f / 60);
  EXPECT_EQ(b.entries().size(), 1u);
  EXPECT_EQ(b.selected()->dataId, 4) << "position 2 is past the end: the first";
  EXPECT_TRUE(toasts.shown.empty());
}

// The shipped equipment, set and extra-attribute tables behind the
// server's pieces: the sword's one roll at its maximum, the armour's set.
TEST_F(BagLoopback, TheEquipmentPageShowsTheShippedSetAndRolls) {
  localserver::LocalServer server(loopback::scenarioOptions());
  ASSERT_TRUE(logIn(server));
  bag::UIBag& b = openBag(bag::kEquipPage);
  ASSERT_EQ(b.entries().size(), 2u) << "the piece in the forge is not listed";
  ASSERT_EQ(b.selected()->dataId, 11);
  auto text = [&](const char* name, double i = 0) {
    engine::Node* n = i ? app::ViewUtil::BoundNode(*b.panel(), name, i) : app::ViewUtil::BoundNode(*b.panel(), name);
    if (auto* rich = dynamic_cast<app::RichText*>(n)) return rich->getString();
    auto* label = dynamic_cast<engine::ui::Text*>(n);
    return label ? label->getString() : std::string("<none>");
  };
  // A node that is not bound counts as hidden, just like one that is bound but invisible.
  auto shown = [&](const char* name, double i = 0) {
    engine::Node* n = i ? app::ViewUtil::BoundNode(*b.panel(), name, i) : app::ViewUtil::BoundNode(*b.panel(), name);
    return n && n->isVisible();
  };
  EXPECT_NE(text("lbExAttr", 1).find(bag::kAmountRed), std::string::npos) << text("lbExAttr", 1);
  EXPECT_NE(text("lbExAttr", 1).find("(最大50)"), std::string::npos);
  // The sword has a single roll, so the second attribute line stays hidden.
  EXPECT_FALSE(shown("lbExAttr", 2));
  // The sword belongs to no set and keeps the general heading; the armour below replaces it with
  // its set's name.
  EXPECT_EQ(text("lbSympName"), "套装属性");
  b.tapCell(2);
  ASSERT_EQ(b.selected()->dataId, 12);
  EXPECT_EQ(text("lbSympName"), "寒铁套装");
  EXPECT_EQ(text("lbSympAttr", 1), "2件");
  EXPECT_EQ(text("lbSympAttr", 2), "4件");
  EXPECT_FALSE(shown("lbSympAttr", 3));
  EXPECT_TRUE(shown("lbExAttrEmpty"));
}

TEST_F(BagLoopback, ARefusedUseIsAToastOnly) {
  localserver::LocalServer server(loopback::scenarioOptions());
  ASSERT_TRUE(logIn(server));
  // The record is held from the start because the player data no longer has item 4 after two uses,
  // and the third call still needs a chest to pass.
  const core::Value chest(data().GetPlayerData("item", 4));
  for (int use = 0; use < 2; ++use) {
    bag::UseChest(*app_, chest);
    ASSERT_TRUE(replied());
  }
  EXPECT_EQ(data().GetPlayerData("item", 4), nullptr) << "both chests used";
  bag::UseChest(*app_, chest);
  ASSERT_TRUE(replied());
  // Comparing the whole list proves that the two accepted uses raised no toast of their own.
  EXPECT_EQ(toasts.shown, (std::vector<std::pair<std::string, bool>>{{"物品数量不足", false}}));
  EXPECT_EQ(views.opened.size(), 2u) << "no popup for the refused use";
}

}  // namespace
