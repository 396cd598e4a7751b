// Using items from the bag's item panel and the use-several dialog: which
// action a stack offers, what Item_UseItem carries and what its reply shows.

#include "app/views/bag/itemuse.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "app/controls/common/mergeinfo.hpp"
#include "app/controls/component/uisliderbar.hpp"
#include "app/views/bag/bagpanel.hpp"
#include "app/views/bag/itemusemany.hpp"
#include "core/table.hpp"
#include "engine/ui/button.hpp"
#include "native/msgtag.hpp"
#include "native/qelnetmsg.hpp"
#include "tests/app/views/bag/bag_fixture.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/unreadable_replies.hpp"

namespace {

using bag::UIBagItem;

// Follows the use of an item from end to end: a stack is put into the player data, its action is
// tapped, the message sent is read from the wire, a reply is fed back, and the popups, toasts and
// login data that result are compared. panelFor() gets to the stack through the open bag, reply()
// answers with an error text that is empty on success, and tempdrops() supplies the rewards that
// the general chest's popup lists, so the tests call it before the reply. TearDown clears the gift
// card hook, which is global and would otherwise reach later tests. The last two tests create the
// use-several dialog directly, without the bag.
class ItemUseTest : public bagtest::BagFixture {
 protected:
  void TearDown() override {
    bag::giftCardPieceCheck() = nullptr;
    BagFixture::TearDown();
  }
  // The bag on the page of the stack with that dataId, that stack shown.
  UIBagItem& panelFor(double dataId) {
    bag::UIBag& b = open();
    // entries() counts from 0 and tapCell() from 1, hence the + 1. If no entry matches, nothing is
    // tapped and the panel shown on opening is returned, so dataId must be one given to items().
    for (std::size_t i = 0; i < b.entries().size(); ++i)
      if (b.entries()[i].tag == "item" && b.entries()[i].dataId == dataId) b.tapCell(static_cast<int>(i) + 1);
    auto* panel = dynamic_cast<UIBagItem*>(b.panel());
    EXPECT_NE(panel, nullptr);
    return *panel;
  }
  void reply(const std::string& error) { wire.serverSends(native::MSG_TAG::Item_UseItem, error); }
  void tempdrops() {
    // The columns are type, param and amount: row 1 is 500 of 1/2, row 2 is 3 of item 101.
    testsupport::syncRows(data(), "tempdrop",
                          {{1, {core::Value(1), core::Value(2), core::Value(500)}},
                           {2, {core::Value(4), core::Value(101), core::Value(3)}}});
  }
  static std::string drop(const core::Value& d) {
    return core::toDisplayText(app::recordField(d, "type")) + "/" + core::toDisplayText(app::recordField(d, "param")) +
           "/" + core::toDisplayText(app::recordField(d, "amount"));
  }
};

TEST_F(ItemUseTest, EachKindOfItemOffersItsAction) {
  bagtest::AcademyItems::takes = {102, 202};
  items({stack(1, 101, 1), stack(2, 102, 1), stack(3, 151, 1), stack(4, 201, 1), stack(5, 202, 1), stack(6, 301, 1)});
  const struct {
    double dataId;
    UIBagItem::Action action;
    const char* caption;
  } cases[] = {
      {1, UIBagItem::Action::None, ""},           // ordinary
      {3, UIBagItem::Action::None, ""},           // skill book
      {6, UIBagItem::Action::None, ""},           // equipment chart
      {4, UIBagItem::Action::Use, "使用"},        // chest
      {2, UIBagItem::Action::Decompose, "分解"},  // taken by the academy
      {5, UIBagItem::Action::Decompose, "分解"},  // a chest the academy takes
  };
  for (const auto& c : cases) {
    UIBagItem& panel = panelFor(c.dataId);
    EXPECT_EQ(panel.action(), c.action) << c.dataId;
    auto* bt = dynamic_cast<engine::ui::Button*>(app::ViewUtil::BoundNode(panel, "btAction"));
    ASSERT_NE(bt, nullptr);
    EXPECT_EQ(bt->isVisible(), c.action != UIBagItem::Action::None) << c.dataId;
    // The caption is compared just for a visible button, since a hidden one's text does not
    // matter.
    if (c.action != UIBagItem::Action::None) {
      EXPECT_EQ(bt->getTitleText(), c.caption);
    }
    EXPECT_FALSE(app::ViewUtil::BoundNode(panel, "btUseMany")->isVisible());
  }
  UIBagItem& panel = panelFor(5);
  panel.onAction();
  ASSERT_EQ(views.opened.size(), 1u);
  EXPECT_EQ(views.opened[0].name, "barrack.barrackdecompose");
  EXPECT_TRUE(sent(native::MSG_TAG::Item_UseItem).empty()) << "never used from the bag";
}

TEST_F(ItemUseTest, AGeneralChestSendsPositionZeroAndShowsTheTempDrops) {
  items({stack(4, 201, 2)});
  panelFor(4).onAction();
  // The payload is dataId, amount, position: one chest of the two in the stack, and 0 because
  // there is no entry to choose.
  EXPECT_EQ(sent(native::MSG_TAG::Item_UseItem), (std::vector<std::string>{"802[4,1,0]"}));
  tempdrops();
  reply("");
  ASSERT_EQ(views.opened.size(), 1u);
  EXPECT_EQ(views.opened[0].name, "bag.uibagget");
  const core::Table& list = views.opened[0].args.at(0).asTable();
  ASSERT_EQ(list.length(), 2u);
  // The rows passed to this popup use the drop form of the field names, while the choice popup's
  // rows carry type, param and amount.
  EXPECT_EQ(core::toDisplayText(app::recordField(list.get(1.0), "dropamount")), "500");
  EXPECT_EQ(core::toDisplayText(app::recordField(list.get(2.0), "dropparam")), "101");
  EXPECT_EQ(bagtest::LoginStandIn::gameData, (std::vector<std::string>{"6,0,木质宝箱,1,0"}));
}

TEST_F(ItemUseTest, AChoiceChestSendsTheChosenPositionAndShowsThatEntry) {
  items({stack(5, 202, 1), stack(1, 101, 3)});
  UIBagItem& panel = panelFor(5);
  panel.onAction();
  ASSERT_EQ(views.opened.size(), 1u);
  EXPECT_EQ(views.opened[0].name, "worldmap.ui.uitreasurechoose");
  // The chooser gets the entries to choose from, the callback that takes the chosen position, and
  // the chest's name.
  ASSERT_EQ(views.opened[0].args.size(), 3u);
  EXPECT_EQ(views.opened[0].args[0].asTable().length(), 3u);
  EXPECT_EQ(core::toDisplayText(views.opened[0].args[2]), "自选宝箱");
  EXPECT_TRUE(sent(native::MSG_TAG::Item_UseItem).empty()) << "nothing before the choice";
  // The panel shows another stack before the choice comes back: the chest
  // tapped is the one used.
  panel.update(data().GetPlayerData("item", 1));
  // Positions count from 1, so 3 is the last of the chest's three entries, the one the popup shows
  // after the reply.
  const core::Value three[] = {core::Value(3)};
  views.opened[0].args[1].asCallable().call(three);
  EXPECT_EQ(sent(native::MSG_TAG::Item_UseItem), (std::vector<std::string>{"802[5,1,3]"}));
  // These rows differ from the chosen entry on purpose: a popup filled from tempdrop would list
  // two rewards, starting with 1/2/500, instead of the single 4/501/1.
  tempdrops();
  reply("");
  ASSERT_EQ(views.opened.size(), 2u);
  EXPECT_EQ(views.opened[1].name, "activity.uiactivityget");
  const core::Table& list = views.opened[1].args.at(0).asTable();
  ASSERT_EQ(list.length(), 1u);
  EXPECT_EQ(drop(list.get(1.0)), "4/501/1") << "from the template, not from tempdrop";
}

TEST_F(ItemUseTest, AChoiceWithoutAnEntryStillSendsAndShowsNothing) {
  items({stack(5, 202, 1)});
  panelFor(5).onAction();
  // The chest has three entries, so 7 matches none. The position is sent unchanged, and after the
  // success reply the chooser is still the one view opened, though the use is reported.
  const core::Value seven[] = {core::Value(7)};
  views.opened.at(0).args.at(1).asCallable().call(seven);
  EXPECT_EQ(sent(native::MSG_TAG::Item_UseItem), (std::vector<std::string>{"802[5,1,7]"}));
  reply("");
  EXPECT_EQ(views.opened.size(), 1u);
  EXPECT_EQ(bagtest::LoginStandIn::gameData.size(), 1u);
}

TEST_F(ItemUseTest, AnErrorTextIsAToastAndNothingElse) {
  items({stack(4, 201, 1)});
  panelFor(4).onAction();
  // A text that is not empty means the use failed, so neither a reward popup nor a login report
  // may follow.
  reply("物品数量不足");
  EXPECT_EQ(toasts.shown, (std::vector<std::pair<std::string, bool>>{{"物品数量不足", false}}));
  EXPECT_TRUE(views.opened.empty());
  EXPECT_TRUE(bagtest::LoginStandIn::gameData.empty());
}

TEST_F(ItemUseTest, AReplyThatDoesNotReadIsLoggedAndShowsNothing) {
  const auto& cases = testsupport::unreadableErrorTexts();
  items({stack(4, 201, 2)});
  // With rewards present, a missing popup can be put down to the refused reply and not to an empty
  // tempdrop.
  tempdrops();
  for (const testsupport::UnreadableReply& c : cases) {
    // Clearing the trace makes the size check count this round's message alone. From the second
    // round on it also shows that a refused reply does not block the next use.
    wire.trace.clear();
    panelFor(4).onAction();
    ASSERT_EQ(sent(native::MSG_TAG::Item_UseItem).size(), 1u) << c.what;
    // Drops whatever the tap opened, so that what is left to count comes from the reply.
    views.opened.clear();
    wire.serverSends(testsupport::replyMessage(native::MSG_TAG::Item_UseItem, c.fields));
    EXPECT_EQ(testsupport::takeErrors(),
              std::vector<std::string>{"[bag] the item use reply is refused: message " +
                                       std::to_string(native::MSG_TAG::Item_UseItem) + ": " + c.error})
        << c.what;
    EXPECT_TRUE(toasts.shown.empty()) << c.what;
    EXPECT_TRUE(views.opened.empty()) << c.what << ": no reward popup";
    EXPECT_TRUE(bagtest::LoginStandIn::gameData.empty()) << c.what;
  }
}

TEST_F(ItemUseTest, AGiftCardPieceAsksFirstAndCancelSendsNothing) {
  // The hook is asked with the item id 201, not with the stack's dataId 4.
  bag::giftCardPieceCheck() = [](double id) { return id == 201; };
  items({stack(4, 201, 1)});
  UIBagItem& panel = panelFor(4);
  panel.onAction();
  ASSERT_EQ(alerts.shown.size(), 1u);
  EXPECT_EQ(alerts.shown[0].text, bag::kGiftCardText);
  EXPECT_TRUE(alerts.shown[0].confirm);
  // The cancel callback may be empty, in which case there is nothing to call. Either way no
  // message may go out.
  alerts.shown[0].cancel ? alerts.shown[0].cancel() : void();
  EXPECT_TRUE(sent(native::MSG_TAG::Item_UseItem).empty());
  // The second tap asks again, as the answer to the first is not remembered.
  panel.onAction();
  alerts.shown.at(1).ok();
  EXPECT_EQ(sent(native::MSG_TAG::Item_UseItem), (std::vector<std::string>{"802[4,1,0]"}));
}

TEST_F(ItemUseTest, AStackMarkedNewIsReportedWhenFirstShown) {
  items({stack(1, 101, 3, 1)});
  open();
  frames(3);
  // One message after three frames: the view report is not repeated on later frames.
  EXPECT_EQ(sent(native::MSG_TAG::Item_ViewItem), (std::vector<std::string>{"801[item,1]"}));
}

TEST_F(ItemUseTest, TheUseSeveralDialogSendsTheChosenAmount) {
  items({stack(1, 201, 5)});
  const core::Value args[] = {core::Value(scene_), core::Value(data().GetPlayerData("item", 1))};
  auto made = app_->createView(bag::ItemUseMany::kViewName, core::Args(args, 2));
  auto* dialog = dynamic_cast<bag::ItemUseMany*>(made.get());
  ASSERT_NE(dialog, nullptr);
  frames(30);
  EXPECT_EQ(app::SecondaryView::grayNode(dialog)->getOpacity(), bag::ItemUseMany::kDimOpacity);
  app::UISliderBar& slider = *dialog->slider();
  EXPECT_EQ(slider.curAmount, 5) << "starts at the whole stack";
  // The choice is held between 1 and the stack's 5, so 0 becomes 1 and 9 becomes 5.
  slider.setCurAmount(0);
  EXPECT_EQ(slider.curAmount, 1);
  slider.setCurAmount(9);
  EXPECT_EQ(slider.curAmount, 5);
  slider.setCurAmount(3);
  dialog->onSure();
  EXPECT_TRUE(app::SecondaryView::isClosing(dialog)) << "closes without waiting";
  // The dialog's payload is dataId and amount without a position, unlike the three fields the
  // panel sends.
  EXPECT_EQ(sent(native::MSG_TAG::Item_UseItem), (std::vector<std::string>{"802[1,3]"}));
  tempdrops();
  reply("");
  ASSERT_EQ(views.opened.size(), 1u);
  EXPECT_EQ(views.opened[0].name, "bag.uibagget");
  EXPECT_EQ(bagtest::LoginStandIn::gameData, (std::vector<std::string>{"6,0,木质宝箱,3,0"}));
}

TEST_F(ItemUseTest, AStackCountFromOutsideIsClampedNotWrapped) {
  // Converting a double that is NaN or out of int's range is undefined in C++, so the count has to
  // be limited first. 5e9 and infinity end at the largest int, NaN and -1e300 at 0, and 7.9 loses
  // its fraction.
  constexpr int kIntMax = std::numeric_limits<int>::max();
  struct Case {
    double stack;
    // The start can exceed the maximum: with max 0 the chosen amount is still 1, its lower bound.
    int max, start;
  } cases[] = {
      {5e9, kIntMax, kIntMax},
      {std::numeric_limits<double>::infinity(), kIntMax, kIntMax},
      {std::numeric_limits<double>::quiet_NaN(), 0, 1},
      {-1e300, 0, 1},
      {7.9, 7, 7},
  };
  for (const Case& c : cases) {
    items({stack(1, 201, c.stack)});
    const core::Value args[] = {core::Value(scene_), core::Value(data().GetPlayerData("item", 1))};
    auto made = app_->createView(bag::ItemUseMany::kViewName, core::Args(args, 2));
    auto* dialog = dynamic_cast<bag::ItemUseMany*>(made.get());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->slider()->maxAmount, c.max) << c.stack;
    EXPECT_EQ(dialog->slider()->curAmount, c.start) << c.stack;
    // Closes the dialog and lets it finish before the next round puts another on the same scene.
    dialog->close();
    frames(30);
  }
}

}  // namespace
