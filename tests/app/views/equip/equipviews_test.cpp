// The reroll window, the dissolve window, the worn piece's tooltip and the
// picker, and the smithy's upgrade page.

#include <gtest/gtest.h>

#include "app/controls/component/richtext.hpp"
#include "app/models/item/itemmanager.hpp"
#include "app/views/equip/uiequipdissolve.hpp"
#include "app/views/equip/uiequiprand.hpp"
#include "app/views/equip/uiequipselect.hpp"
#include "app/views/equip/uiequipshopupgrade.hpp"
#include "native/msgtag.hpp"
#include "tests/app/views/equip/equip_fixture.hpp"

namespace {

namespace tag = native::MSG_TAG;

// Drives the equipment windows through their own press and tap methods and checks three outcomes:
// what goes out on the wire, which toasts appear and which views are asked to open. A test writes
// the player's records first and makes the view after them, since the view takes a record as its
// argument or reads the records itself. Server answers are played by hand, with the changed
// records synced before the reply. Windows that a view opens are recorded with their arguments, so
// a test can go on from there as the next window would.
class EquipViewsTest : public equiptest::EquipFixture {
 protected:
  core::Value record(const char* tag, double id) {
    auto f = core::Table::map({{core::Value("dataId"), core::Value(id)}});
    return core::Value(data().GetPlayerDataOne(tag, f.get()));
  }
  equip::UIEquipRand& rand(double piece) {
    return make<equip::UIEquipRand>(equip::UIEquipRand::kViewName, {core::Value(scene_), record("equip", piece)});
  }
  // (param, value) of each currency cost shown.
  static std::vector<std::pair<double, double>> costs(const equip::UIEquipRand& r) {
    std::vector<std::pair<double, double>> out;
    for (const auto& c : r.price().costs) out.emplace_back(c.param, c.value);
    return out;
  }
  // Finds the rich text that the view puts as first child of the row's ndValue. A missing row,
  // place or text gives an empty string, so a search in it fails the expectation instead of
  // crashing.
  std::string rowText(engine::Node& view, const char* column, int row) {
    engine::Node* r = app::ViewUtil::BoundNode(view, column, row);
    engine::Node* place = r ? app::ViewUtil::BoundNode(*r, "ndValue") : nullptr;
    auto* text =
        place && !place->getChildren().empty() ? dynamic_cast<app::RichText*>(place->getChildren()[0].get()) : nullptr;
    return text ? text->getString() : std::string();
  }
};

// 504: grade 1, its row has a lock cost (10 gold a lock) beside 200 coin.
TEST_F(EquipViewsTest, LocksPriceTheRerollAndAllLockedIsRefusedAfterTheCostTest) {
  player(3, 1000, 1000);
  // Gold and coin both cover the price, so the refusal below can come only from the three locks.
  piece(1, 504);
  exAttr(11, 1, 1, 20, 1);
  exAttr(12, 1, 2, 30, 1);
  exAttr(13, 1, 3, 4, 1);
  auto& r = rand(1);
  // Pairs of currency and amount: 200 of currency 2 (coin) and, for three locks at 10 each, 30 of
  // currency 1 (gold).
  EXPECT_EQ(costs(r), (std::vector<std::pair<double, double>>{{2, 200}, {1, 30}}));
  EXPECT_TRUE(r.price().allLocked);
  EXPECT_TRUE(r.rerollGrey());
  r.pressReroll();
  EXPECT_EQ(toasts.shown.back(), (std::pair<std::string, bool>{"没有可以洗练的附加属性", false}));
  EXPECT_TRUE(sent(tag::Equip_RandExAttr).empty());

  r.tapLock(3);
  EXPECT_EQ(costs(r), (std::vector<std::pair<double, double>>{{2, 200}, {1, 20}})) << "two locks: twice the lock cost";
  r.tapLock(1);
  r.tapLock(2);
  EXPECT_EQ(costs(r), (std::vector<std::pair<double, double>>{{2, 200}, {1, 0}})) << "no lock: its kind at 0";
  // Locks row 2 again, so the message has one lock to name.
  r.tapLock(2);
  r.pressReroll();
  // The message holds the piece, the number of locks and then the ids of the locked attributes:
  // piece 1, one lock, attribute 12.
  EXPECT_EQ(sent(tag::Equip_RandExAttr), (std::vector<std::string>{"1105[1,1,12]"}));
}

TEST_F(EquipViewsTest, AShortCostStopsTheRerollBeforeTheAllLockedToast) {
  // With no money and the single attribute locked, both refusals would apply; the test fixes that
  // the cost is looked at first and its window opens.
  player(3, 0, 0);
  piece(1, 504);
  exAttr(11, 1, 1, 20, 1);
  auto& r = rand(1);
  r.pressReroll();
  // No toast at all is fine here, and the emptiness is tested first because back() on an empty
  // list is undefined.
  EXPECT_TRUE(toasts.shown.empty() || toasts.shown.back().first != "没有可以洗练的附加属性");
  EXPECT_EQ(opened(), (std::vector<std::string>{"base.view.uialertlackofmoney"}));
  EXPECT_TRUE(sent(tag::Equip_RandExAttr).empty());
}

// 503: grade 2, no lock cost (400 coin and one item 101).
TEST_F(EquipViewsTest, WithoutALockCostEveryAttributeMayBeLockedAndTheRerollGoes) {
  // No gold at all, while 1000 coin and three of item 101 cover the 400 coin and one item, so the
  // locks cannot be adding a gold price.
  player(3, 0, 1000);
  item(5, 101, 3);
  piece(1, 503);
  exAttr(11, 1, 1, 20, 1);
  exAttr(12, 1, 2, 30, 1);
  auto& r = rand(1);
  // allLocked stays false although both attributes are locked: it means a refusal, and a row
  // without a lock cost does not refuse.
  EXPECT_FALSE(r.price().allLocked);
  EXPECT_FALSE(r.rerollGrey());
  r.pressReroll();
  // Two locks, so the count 2 is followed by both ids, 11 and 12.
  EXPECT_EQ(sent(tag::Equip_RandExAttr), (std::vector<std::string>{"1105[1,2,11,12]"}));
}

TEST_F(EquipViewsTest, APendingRollShowsBesideTheCurrentOneWithItsMaximumInRed) {
  player(3, 1000, 1000);
  piece(1, 504);
  // This attribute has no pending roll; the one on attribute 12 is enough to switch the window to
  // its second style.
  exAttr(11, 1, 1, 20, 0);
  exAttr(12, 1, 2, 30, 1, 2, 40);  // pending 40 is template 2's maximum
  auto& r = rand(1);
  EXPECT_TRUE(visible(app::ViewUtil::BoundNode(r, "ndPending")));
  EXPECT_TRUE(visible(app::ViewUtil::BoundNode(r, "ndStyle", 2)));
  EXPECT_FALSE(visible(app::ViewUtil::BoundNode(r, "ndStyle", 1)));
  EXPECT_NE(rowText(r, "randExAttr", 2).find("#FF0000"), std::string::npos) << rowText(r, "randExAttr", 2);
  EXPECT_NE(rowText(r, "exAttr", 1).find("#28EE28"), std::string::npos);
  r.pressSave(true);
  // The piece's id, then 1 for the true given to pressSave.
  EXPECT_EQ(sent(tag::Equip_RandExAttrSave), (std::vector<std::string>{"1106[1,1]"}));
  // The accepted value arrives as the current one, with nothing pending, ahead of the reply. When
  // the reply comes, the window finds no pending roll and goes back to the first style.
  exAttr(12, 1, 2, 40, 1);
  wire.serverSends(tag::Equip_RandExAttrSave, "");
  EXPECT_FALSE(visible(app::ViewUtil::BoundNode(r, "ndPending")));
  EXPECT_TRUE(visible(app::ViewUtil::BoundNode(r, "ndStyle", 1)));
}

// A piece template of that quality, type 2, grade 1 and star 0: it names the
// kind table quality_2_1_0.
core::Value kindOf(double quality) {
  return core::Value(core::Table::map({{core::Value("quality"), core::Value(quality)},
                                       {core::Value("type"), core::Value(2)},
                                       {core::Value("grade"), core::Value(1)},
                                       {core::Value("star"), core::Value(0)}}));
}

TEST_F(EquipViewsTest, TheAttributeListGoesBySortRarityAndId) {
  // The list needs only the fields that name the kind table, so a hand-made template serves and no
  // piece has to be synced.
  const core::Value tmpl = kindOf(3);
  auto& list = make<equip::UIEquipAllAttr>(equip::UIEquipAllAttr::kViewName, {core::Value(scene_), tmpl});
  std::vector<double> ids;
  for (const auto& e : list.entries()) ids.push_back(e.asTable().get("id").numberOr(0));
  EXPECT_EQ(ids, (std::vector<double>{3, 2, 1, 4}));
}

// A piece whose kind has no table lists nothing; the tables', not the
// client's fault, so an information line and no error road.
TEST_F(EquipViewsTest, AKindWithoutAnAttributeTableListsNothing) {
  const core::Value tmpl = kindOf(9);
  auto& list = make<equip::UIEquipAllAttr>(equip::UIEquipAllAttr::kViewName, {core::Value(scene_), tmpl});
  EXPECT_TRUE(list.entries().empty());
  // The name is put together from quality, type, grade and star, here 9, 2, 1 and 0.
  EXPECT_TRUE(testsupport::loggedInfo("wrong can't find equipexattrshow tmpl 9_2_1_0, maybe not export"));
  EXPECT_EQ(testsupport::takeErrors(), std::vector<std::string>{});
}

TEST_F(EquipViewsTest, DissolveReturnsStandCentredAndOnlyCurrenciesAndItemsAreToasted) {
  // The coin held before the dissolve matters: the toast's amount is compared with the growth from
  // here, 100 to 400.
  player(1, 0, 100);
  piece(1, 504);
  auto& d = make<equip::UIEquipDissolve>(
      equip::UIEquipDissolve::kViewName,
      {core::Value(scene_), record("equip", 1), app_->manager<item::ItemManager>()->GetEquipTemplate(504)});
  engine::Node* first = app::ViewUtil::BoundNode(d, "lyDrop", 1);
  engine::Node* second = app::ViewUtil::BoundNode(d, "lyDrop", 2);
  // The returns are placed around the middle of their parent, so two of them stand at -60 and +60
  // from it and neither is in the middle.
  const float middle = first->getParent()->getContentSize().width / 2;
  EXPECT_FLOAT_EQ(first->getPosition().x, middle - 60) << "half a pitch of 120 to the left";
  EXPECT_FLOAT_EQ(second->getPosition().x, middle + 60);
  EXPECT_FALSE(visible(app::ViewUtil::BoundNode(d, "lyDrop", 3)));
  EXPECT_FLOAT_EQ(equip::placeOffset(0, 1, 120), 0) << "one return stands in the middle";
  d.pressDissolve();
  EXPECT_EQ(sent(tag::Equip_Dissolve), (std::vector<std::string>{"1107[1]"}));
  // The returns reach the records before the reply: 300 more coin here and a new piece below. The
  // single toast names the 300; the piece gets none.
  player(1, 0, 400);
  piece(2, 503);  // the equipment return
  wire.serverSends(tag::Equip_Dissolve, "");
  ASSERT_EQ(toasts.shown.size(), 1u);
  EXPECT_NE(toasts.shown[0].first.find("300"), std::string::npos) << toasts.shown[0].first;
}

// H (7) wears A (1, 501, sortid 10); the bag holds B (2, 501) and C (3, 503, sortid 5).
TEST_F(EquipViewsTest, TheChangeButtonOffersTheWornPieceFirstAndSendsWearOrTakeOff) {
  piece(1, 501, 7);
  piece(2, 501);
  piece(3, 503);
  piece(4, 501, 8);           // another hero's
  piece(5, 501, 0, 1e10, 1);  // in a forge slot
  worn(1, 7, 1);
  auto& hint = make<equip::UIHintHeroEquip>(equip::UIHintHeroEquip::kViewName,
                                            {record("equip", 1), core::Value(7), core::Value(false)});
  hint.pressChange();
  ASSERT_EQ(opened(), (std::vector<std::string>{"bag.uiequipselect"}));
  // A copy, because the scene is put in front of the arguments further down and the recorded call
  // should stay as it was.
  std::vector<core::Value> args = views.opened[0].args;
  std::vector<double> ids;
  // The candidates come as a table with keys from 1, so the loop runs until the first nil.
  for (double i = 1; !args[0].asTable().get(i).isNil(); ++i)
    ids.push_back(args[0].asTable().get(i).asHost().member("dataId").numberOr(0));
  // The worn piece 1 leads, then the bag by sortid: piece 3 (5) before piece 2 (10). Pieces 4 and
  // 5 are left out, being another hero's and in a forge slot.
  EXPECT_EQ(ids, (std::vector<double>{1, 3, 2}));
  // The recorded arguments lack the scene, which the picker takes as its first argument when it is
  // made directly.
  args.insert(args.begin(), core::Value(scene_));
  auto& picker = make<equip::UIEquipSelect>(equip::UIEquipSelect::kViewName, args);
  EXPECT_EQ(picker.selected(), 0u) << "the current piece";
  EXPECT_EQ(picker.caption(), "卸  下");
  // Cells count from 0, so cell 2 is the third candidate, piece 2. Choosing something other than
  // the worn piece turns the button from taking off to putting on.
  picker.tapCell(2);
  EXPECT_EQ(picker.caption(), "装  备");
  picker.pressSelect();
  wire.serverSends(tag::Equip_Equip, "");
  // The records were not changed by the reply, so a second picker again starts on the worn piece
  // 1, and pressing at once takes it off.
  auto& again = make<equip::UIEquipSelect>(equip::UIEquipSelect::kViewName, args);
  again.pressSelect();
  // Piece and hero: piece 2 goes to hero 7, and hero 0 takes piece 1 off.
  EXPECT_EQ(sent(tag::Equip_Equip), (std::vector<std::string>{"1108[2,7]", "1108[1,0]"}));
}

TEST_F(EquipViewsTest, SetTiersAreGreyUntilTheHeroWearsEnoughPiecesOfTheSet) {
  piece(1, 503, 7);
  piece(2, 504, 7);
  piece(3, 505, 7);
  worn(1, 7, 1);
  worn(2, 7, 2);
  worn(3, 7, 3);
  // Makes a fresh tooltip and returns whether each of the two set lines is grey, told by a red
  // channel of 132, and whether the change button shows.
  const auto colours = [&](double hero, bool hide) {
    auto& h = make<equip::UIHintHeroEquip>(equip::UIHintHeroEquip::kViewName,
                                           {record("equip", 1), core::Value(hero), core::Value(hide)});
    std::vector<bool> grey;
    for (int i = 1; i <= 2; ++i)
      grey.push_back(dynamic_cast<engine::ui::Text*>(app::ViewUtil::BoundNode(h, "lbSympAttr", i))->getTextColor().r ==
                     132);
    return std::make_pair(grey, visible(app::ViewUtil::BoundNode(h, "btEquip")));
  };
  // Three worn pieces reach the tier for 2 but not the one for 4. With hero 0 below nobody wears
  // the set, so both lines are grey, and the last argument hides the button.
  EXPECT_EQ(colours(7, false), std::make_pair(std::vector<bool>{false, true}, true)) << "tier 2 normal, tier 4 grey";
  EXPECT_EQ(colours(0, true), std::make_pair(std::vector<bool>{true, true}, false)) << "the forge result's tooltip";
}

TEST_F(EquipViewsTest, APieceWithoutExtraAttributesHasAGreyRerollThatDoesNothing) {
  piece(1, 501, 7);
  auto& h = make<equip::UIHintHeroEquip>(equip::UIHintHeroEquip::kViewName,
                                         {record("equip", 1), core::Value(7), core::Value(false)});
  EXPECT_FALSE(visible(app::ViewUtil::BoundNode(h, "ndExAttr")));
  EXPECT_FALSE(dynamic_cast<engine::ui::Button*>(app::ViewUtil::BoundNode(h, "btRandExAttr"))->isBright());
  // The press goes straight to the view's method, so it must refuse by itself; the button's grey
  // look has no part in it.
  h.pressReroll();
  EXPECT_TRUE(views.opened.empty());
}

// Chart items 401 (key 501: 500 coin, five of item 101) and 402 (key 502, no piece has it).
TEST_F(EquipViewsTest, TheUpgradePageListsChartsAndKeepsTheMaterialOnlyForItsKind) {
  // The coin and the five of item 101 cover the price of chart 401, so what keeps the upgrade
  // waiting is the material alone.
  player(1, 0, 2000);
  item(1, 402, 1);
  item(2, 401, 1);
  item(3, 101, 5);
  piece(10, 501, 7);           // worn: offered
  piece(11, 501, 0, 1e10, 1);  // forging: not
  auto& page = make<equip::UIEquipShopUpgrade>(equip::UIEquipShopUpgrade::kViewName);
  // Chart 402 was synced with the lower id, yet it is listed second, because no piece can serve as
  // its material.
  ASSERT_EQ(page.entries().size(), 2u);
  EXPECT_EQ(page.entries()[1].record.asHost().member("tmplId").numberOr(0), 402) << "no material: last";
  // Nothing is chosen when the page opens, so the detail part stays hidden until select.
  EXPECT_FALSE(visible(app::ViewUtil::BoundNode(page, "ndDetail")));
  page.select(1);
  auto* count = dynamic_cast<engine::ui::Text*>(app::ViewUtil::BoundNode(page, "lbMatCount"));
  EXPECT_EQ(count->getString(), "0/1");
  EXPECT_EQ(count->getTextColor().r, 255) << "red";
  page.tapMaterial();
  EXPECT_TRUE(views.opened.empty()) << "no candidate: nothing opens";

  page.select(0);
  EXPECT_EQ(count->getString(), "1/1");
  EXPECT_FALSE(page.ready()) << "the button waits for a chosen material";
  page.tapMaterial();
  ASSERT_EQ(opened(), (std::vector<std::string>{"bag.uiequipselect"}));
  // The picker gets the candidates first and, as its third argument, the function to call with the
  // chosen one. Only piece 10 is offered.
  const auto& args = views.opened[0].args;
  EXPECT_EQ(args[0].asTable().get(1.0).asHost().member("dataId").numberOr(0), 10);
  EXPECT_TRUE(args[0].asTable().get(2.0).isNil());
  // Plays the player's choice without making the picker. The array must live through the call,
  // since the arguments are passed as a pointer and a count.
  const core::Value chosen[] = {args[0].asTable().get(1.0)};
  args[2].callableRef()->call(core::Args(chosen, 1));
  EXPECT_TRUE(page.ready());
  page.pressUpgrade();
  // The chosen piece, then the template of the chart item.
  EXPECT_EQ(sent(tag::Equip_Build), (std::vector<std::string>{"1101[10,401]"}));
  page.select(1);
  EXPECT_TRUE(page.material().isNil()) << "another chartKey drops the material";
}

}  // namespace
