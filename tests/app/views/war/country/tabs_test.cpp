// The nation panel's own tabs: my country with the announcement editor and
// the member row, the chariots, and the country feed with its chat line.

#include <gtest/gtest.h>

#include "app/controls/component/hugelistutil.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/views/campaignmap/uiwarminimap.hpp"
#include "app/views/war/country/uicountrycar.hpp"
#include "app/views/war/country/uicountrycommunicate.hpp"
#include "app/views/war/country/uicountrymine.hpp"
#include "engine/assets/texture_cache.hpp"
#include "engine/ui/edit_box.hpp"
#include "engine/ui/text.hpp"
#include "native/msgtag.hpp"
#include "native/qelnetmsg.hpp"
#include "tests/app/views/war/country/country_fixture.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/touches.hpp"

namespace countryviewtest {
namespace {

using app::nodebits::bound;
using war::country::UICountryCar;
using war::country::UICountryCommunicate;
using war::country::UICountryEditDesc;
using war::country::UICountryMine;
namespace tag = native::MSG_TAG;

// Builds the nation panel's tabs one at a time, without the panel around them, from pushed
// records, then checks what they draw and what they send. Most tests follow the same path: push
// records, make the view, read its bound nodes, push again, run a frame and read again. Requests
// are compared as text, the message number followed by its fields in brackets, and replies are fed
// back to see which of them change the view. The feed tests extend the common fixture with an
// embassy and let the feed run before they look at it.
std::string text(engine::Node* n) {
  auto* t = dynamic_cast<engine::ui::Text*>(n);
  return t ? t->getString() : "<none>";
}
bool shown(engine::Node* n) { return n && n->isVisible(); }
// A node that is no text reads as black. Alpha is dropped so that the result compares with the
// views' three-part colour constants.
engine::Color3B colour(engine::Node* n) {
  auto* t = dynamic_cast<engine::ui::Text*>(n);
  if (!t) return {0, 0, 0};
  const auto c = t->getTextColor();
  return {c.r, c.g, c.b};
}

class Tabs : public CountryViews {
 protected:
  // Rewrites record 1 on each call, so calling it again in a test acts as a server push for the
  // same country. The capital is city 101 throughout.
  void country(double level, double force, const std::string& desc = "") {
    push("warcountry", {{1,
                         {{"countryId", Value(1)},
                          {"level", Value(level)},
                          {"force", Value(force)},
                          {"desc", Value(desc)},
                          {"homeCity", Value(101)}}}});
  }
};

// ---- my country

TEST_F(Tabs, MyCountryAtTheTopLevelShowsNoCondition) {
  country(11, 4000);
  // Title 3 is the one named "将军", and the fixture's devote of 30 plus a total of 70 gives the 100
  // read below.
  joiner(3);
  UICountryMine& mine = make<UICountryMine>(UICountryMine::kViewName);
  EXPECT_EQ(text(bound(mine, "lbCountryName")), "青龙国");
  EXPECT_EQ(text(bound(mine, "lbCountryLv")), "至尊神国(11级)");
  EXPECT_TRUE(shown(bound(mine, "lbMaxLv")));
  EXPECT_FALSE(shown(bound(mine, "lbNextLvCon", 1)));
  EXPECT_FALSE(shown(bound(mine, "lbNextLvCon", 2)));
  EXPECT_EQ(text(bound(mine, "lbWorkInfo")), "将军");
  EXPECT_EQ(text(bound(mine, "lbDevote")), "贡献：100");
}

TEST_F(Tabs, MyCountrysNextLevelAgainstItsBigCities) {
  // The next level is 3: its force of 180 is met by 200, while its level 3 big city is not, so the
  // two conditions come out differently.
  country(2, 200);
  cities({{1102, 1, 0}});  // a small city only: highest big-city level 0
  UICountryMine& mine = make<UICountryMine>(UICountryMine::kViewName);
  EXPECT_FALSE(shown(bound(mine, "lbMaxLv")));
  // Condition 1 is the force and condition 2 the city; each carries its own pair of match labels,
  // and one of the pair shows.
  engine::Node* force = bound(mine, "lbNextLvCon", 1);
  engine::Node* city = bound(mine, "lbNextLvCon", 2);
  EXPECT_EQ(text(force), "下一级需要国家势力180");
  EXPECT_TRUE(shown(bound(*force, "lbMatch")));
  EXPECT_FALSE(shown(bound(*force, "lbNotMatch")));
  EXPECT_TRUE(shown(city));
  EXPECT_EQ(text(city), "下一级需要3级大城");
  EXPECT_FALSE(shown(bound(*city, "lbMatch")));
  EXPECT_TRUE(shown(bound(*city, "lbNotMatch")));
}

// A country the player just joined, whose record has not come: no level to
// tell, and none of the lines for one shows (they lie over each other).
TEST_F(Tabs, MyCountryWithoutItsRecordShowsNoLevelLine) {
  // No country record is pushed before this, which is the state under test.
  UICountryMine& mine = make<UICountryMine>(UICountryMine::kViewName);
  EXPECT_FALSE(shown(bound(mine, "lbMaxLv")));
  EXPECT_FALSE(shown(bound(mine, "lbNextLvCon", 1)));
  EXPECT_FALSE(shown(bound(mine, "lbNextLvCon", 2)));
}

TEST_F(Tabs, AnEmptyAnnouncementKeepsTheLayoutTextAndAPushRedraws) {
  country(1, 0);
  UICountryMine& mine = make<UICountryMine>(UICountryMine::kViewName);
  EXPECT_EQ(text(bound(mine, "lbDesc")), "国王很懒，什么也没有写");
  // Same record id as before, so this replaces the announcement under the open tab; the redraw
  // comes with the next frame.
  country(1, 0, "明日集合<b>攻城</b>");
  frames(1);
  EXPECT_EQ(text(bound(mine, "lbDesc")), "明日集合<b>攻城</b>") << "a plain label: the text as written";
}

TEST_F(Tabs, MoreFiefsThanSlotsShowsTheLowestAndIncomeSlots) {
  push("wartime", {{1, {{"warTmplId", Value(1)}, {"oreLevel", Value(1)}, {"startTime", Value(kNoon - 3600)}}}});
  cities({{101, 1, 0}, {1103, 1, 0}});
  joiner(3, 0, 0, 101);
  // Five fiefs for four slots. They are sorted by level, lowest first, so the level 3 capital
  // drops out although its record comes first.
  push("warplyPowerCity", {{1, {{"cityId", Value(101)}}},
                           {2, {{"cityId", Value(1102)}}},
                           {3, {{"cityId", Value(1103)}}},
                           {4, {{"cityId", Value(1104)}}},
                           {5, {{"cityId", Value(1202)}}}});
  UICountryMine& mine = make<UICountryMine>(UICountryMine::kViewName);
  const std::vector<engine::Node*> slots = app::nodebits::boundList(mine, "lyPowerCity");
  // Has to hold before the slots are indexed up to 3 below.
  ASSERT_EQ(slots.size(), 4u);
  EXPECT_EQ(text(bound(*slots[0], "lbLevel")), "东关(1级)");
  EXPECT_EQ(text(bound(*slots[3], "lbLevel")), "东林(2级)") << "the level-3 capital is the fifth";
  const std::vector<engine::Node*> farms = app::nodebits::boundList(mine, "ndFarm");
  EXPECT_TRUE(shown(farms[0]));
  EXPECT_TRUE(shown(farms[1]));
  EXPECT_FALSE(shown(farms[2]));
  // In full: 66 x 3 = 198, plus 6 x 2 = 12, makes 210.
  EXPECT_EQ(text(bound(*farms[0], "lbVal")), "210/时") << "66 x 3 and the lord's 6 x 2";
  EXPECT_EQ(text(bound(*farms[1], "lbVal")), "42/时");
  EXPECT_EQ(text(bound(*bound(mine, "lyEffect", 1), "lbDmgVal")), "伤害+10%") << "two shrines without records: level 1";
  push("warplyPowerCity", {{6, {{"cityId", Value(201)}}}});
  frames(1);
  EXPECT_EQ(text(bound(*slots[3], "lbLevel")), "东林(2级)");
}

TEST_F(Tabs, FiefIconsAreTheMinimapsOwnByLevelAndMark) {
  push("wartime", {{1, {{"warTmplId", Value(1)}, {"oreLevel", Value(1)}, {"startTime", Value(kNoon - 3600)}}}});
  joiner(3, 0, 0, 101);
  // The fief slots go by level: 1102 (1), 1103 (2), 101 (3).
  push("warplyPowerCity",
       {{1, {{"cityId", Value(101)}}}, {2, {{"cityId", Value(1102)}}}, {3, {{"cityId", Value(1103)}}}});
  // Each case names the marked city, with 0 for no mark, the country that owns city 1103, and the
  // icons expected in slot order. The player's country is 1, so owner 1 means held by the country
  // and owner 2 by another.
  const struct {
    const char* what;
    double marked, markedOwner;
    std::vector<std::string> icons;
  } cases[] = {
      {"no mark: the capital by its level, small cities alike",
       0,
       1,
       {"#campaign/xiaocheng.png", "#campaign/xiaocheng.png", "#campaign/dacheng3.png"}},
      {"the country's mark held by the country",
       1103,
       1,
       {"#campaign/xiaocheng.png", "#campaign/dacheng9.png", "#campaign/dacheng3.png"}},
      {"the country's mark held by another",
       1103,
       2,
       {"#campaign/xiaocheng.png", "#campaign/dacheng8.png", "#campaign/dacheng3.png"}},
  };
  // The panel loads the icons' sheet itself: the minimap has not been open.
  engine::assets::SpriteFrameCache::instance().removeSpriteFramesFromFile(campaignmap::UIWarMiniMap::kSheet);
  // Country and city records are both replaced before a fresh tab is made, so no case sees the
  // mark or the owner of the one before.
  for (const auto& c : cases) {
    push("warcountry", {{1, {{"countryId", Value(1)}, {"homeCity", Value(101)}, {"signCityId", Value(c.marked)}}}});
    cities({{101, 1, 0}, {1102, 1, 0}, {1103, c.markedOwner, 0}});
    UICountryMine& mine = make<UICountryMine>(UICountryMine::kViewName);
    const std::vector<engine::Node*> slots = app::nodebits::boundList(mine, "lyPowerCity");
    // Three fiefs leave a slot over, so there may be more slots than icons, never fewer.
    ASSERT_GE(slots.size(), c.icons.size()) << c.what;
    for (std::size_t i = 0; i < c.icons.size(); ++i) {
      EXPECT_EQ(app::PortraitUtil::PortraitName(bound(*slots[i], "ndIcon")).value_or(""), c.icons[i])
          << c.what << " " << i;
      // The portrait name has a leading "#" that the frame cache does not use:
      // "#campaign/dacheng3.png" is looked up as "campaign/dacheng3.png".
      auto frame = engine::assets::SpriteFrameCache::instance().findSpriteFrame(c.icons[i].substr(1));
      // A matching name is not enough: the frame must exist and be a real one, which shows that
      // the panel loaded the sheet.
      EXPECT_TRUE(frame && !frame->placeholder) << c.icons[i];
    }
  }
}

TEST_F(Tabs, EditingNeedsTheRightInTheTabAndInTheEditor) {
  country(1, 0, "旧公告");
  UICountryMine& mine = make<UICountryMine>(UICountryMine::kViewName);
  mine.tapDesc();
  EXPECT_EQ(toastTexts(), (std::vector<std::string>{"只有国王和首相才可编辑国家公告"}));
  EXPECT_TRUE(views.opened.empty());
  // Office 1 carries the right to edit, so the same tap now opens the editor with the current text
  // instead of a toast.
  office(1);
  mine.tapDesc();
  ASSERT_EQ(views.opened.size(), 1u);
  EXPECT_EQ(views.opened[0].name, UICountryEditDesc::kViewName);
  EXPECT_EQ(views.opened[0].args.at(0), Value("旧公告"));

  // The opened view was only recorded, so the editor is made here by hand. Its arguments start
  // with the scene and the text comes second.
  UICountryEditDesc& editor = make<UICountryEditDesc>(UICountryEditDesc::kViewName, {Value(scene_), Value("旧公告")});
  ASSERT_NE(editor.box(), nullptr);
  EXPECT_EQ(editor.box()->getText(), "旧公告");
  toasts.shown.clear();
  // The right is lost while the editor is open. The confirm step checks it again, so a right held
  // at opening time is not enough to send.
  office(3);
  editor.sure();
  EXPECT_EQ(toastTexts(), (std::vector<std::string>{"只有国王和首相才可编辑国家公告"}));
  EXPECT_TRUE(sent(tag::Country_ChangeDesc).empty());
}

TEST_F(Tabs, FortyEightChineseCharactersPassOneMoreIsRefused) {
  std::string text48;
  // A Chinese character counts as two towards the limit of 96, so 48 of them make exactly 96 and
  // one more makes 98.
  for (int i = 0; i < 48; ++i) text48 += "国";
  EXPECT_EQ(UICountryEditDesc::checkText(text48), "");
  EXPECT_EQ(UICountryEditDesc::checkText(text48 + "国"), "请勿超过96个字符");
  EXPECT_EQ(UICountryEditDesc::checkText("<>!@#"), "") << "special characters allowed";
  // Office 2 has the right to edit, so the refusal below can come only from the length.
  office(2);
  UICountryEditDesc& editor = make<UICountryEditDesc>(UICountryEditDesc::kViewName, {Value(scene_), Value("")});
  editor.box()->setText(text48 + "国");
  editor.sure();
  EXPECT_EQ(toastTexts(), (std::vector<std::string>{"请勿超过96个字符"}));
  EXPECT_TRUE(sent(tag::Country_ChangeDesc).empty());
  toasts.shown.clear();
  // The refused editor stays usable: a shorter text in the same box goes out on the next confirm.
  editor.box()->setText(text48);
  editor.sure();
  EXPECT_EQ(sent(tag::Country_ChangeDesc), (std::vector<std::string>{"1903[" + text48 + "]"}));
  // A reply whose first text is not empty is an error; the text itself is shown as the toast.
  reply(tag::Country_ChangeDesc, "公告含有敏感词");
  EXPECT_EQ(toastTexts(), (std::vector<std::string>{"公告含有敏感词"}));
  EXPECT_TRUE(editor.getParent()) << "an error keeps the editor open";
}

TEST_F(Tabs, AMemberRowColoursThePlayersOwn) {
  auto& row = make<war::country::UICountryMineNode>(war::country::UICountryMineNode::kViewName);
  const Value country(core::Table::map({{Value("level"), Value(3)}}));
  // The row's player id equals the player's own, which is what selects the own colour checked at
  // the end.
  row.onUpdate(country, Value(core::Table::map({{Value("playerId"), Value(kPlayer)},
                                                {Value("name"), Value("我")},
                                                {Value("level"), Value(20)},
                                                {Value("devote"), Value(55)}})));
  EXPECT_EQ(text(bound(row, "lbName")), "我 Lv.20");
  EXPECT_EQ(text(bound(row, "lbDevote")), "55");
  EXPECT_EQ(colour(bound(row, "lbName")), war::country::UICountryMineNode::kOwn);
}

// ---- chariots

TEST_F(Tabs, ChariotsDrawLevelCostAndTheCap) {
  joiner(3, 0, 3);  // cap 3; siege at the cap
  // Exactly the crossbow's cost, to pin the boundary: equal counts as enough. The siege chariot
  // costs 800 and is short.
  silver(100);
  UICountryCar& car = make<UICountryCar>(UICountryCar::kViewName);
  engine::Node* crossbow = bound(car, "lyCar", 1);
  engine::Node* siege = bound(car, "lyCar", 2);
  EXPECT_EQ(text(bound(*crossbow, "lbLevel")), "等级：1/3") << "level 0 shows as 1";
  EXPECT_EQ(text(bound(*crossbow, "lbCostVal")), "100");
  EXPECT_EQ(colour(bound(*crossbow, "lbCostVal")), UICountryCar::kEnough) << "silver equal to the cost";
  EXPECT_FALSE(app::ColorUtil::isGray(*bound(*crossbow, "btUpgrade")));
  EXPECT_FALSE(shown(bound(*crossbow, "lbMaxLv")));
  EXPECT_TRUE(shown(bound(*crossbow, "lbDesc", 1)));
  EXPECT_FALSE(shown(bound(*crossbow, "lbDesc", 2)));
  EXPECT_TRUE(shown(bound(*siege, "lbMaxLv")));
  EXPECT_EQ(text(bound(*siege, "lbCostVal")), "800");
  EXPECT_EQ(colour(bound(*siege, "lbCostVal")), UICountryCar::kShort);
  EXPECT_TRUE(app::ColorUtil::isGray(*bound(*siege, "btUpgrade")));
  // Called directly, past the grey button, so it is the method's own check of the cap that is
  // tested.
  car.tapUpgrade(2);
  EXPECT_TRUE(sent(tag::War_UpgradeChariot).empty()) << "at the cap: nothing";
  // Two quick taps: one request while the first is awaited.
  testsupport::tapMiddle(*bound(*crossbow, "btUpgrade"));
  testsupport::tapMiddle(*bound(*crossbow, "btUpgrade"));
  EXPECT_EQ(sent(tag::War_UpgradeChariot), (std::vector<std::string>{"430[501,1]"}));
  // Silver alone redraws nothing; the war record does.
  silver(0);
  // The colour is stale on purpose here: silver is 0, yet the label keeps the colour of its last
  // drawing.
  frames(1);
  EXPECT_EQ(colour(bound(*crossbow, "lbCostVal")), UICountryCar::kEnough);
  // Raising the crossbow from 0 to 1 changes the war record; the redraw this causes reads silver
  // again and finds 0.
  joiner(3, 1, 3);
  frames(1);
  EXPECT_EQ(colour(bound(*crossbow, "lbCostVal")), UICountryCar::kShort);
}

// ---- the feed

class Feed : public Tabs {
 protected:
  // The base set-up comes first because the embassy is added to the state it prepares. Level 1 is
  // what the panel asks for to unlock the feed.
  void SetUp() override {
    Tabs::SetUp();
    embassy(1);
  }
  UICountryCommunicate& feed() {
    auto& f = make<UICountryCommunicate>(UICountryCommunicate::kViewName);
    // These frames let the new feed send its first request, which the tests expect to find already
    // sent.
    frames(2);
    return f;
  }
};

TEST_F(Feed, AnEmptyFeedAsksFromZeroAtOnceAndStopsWhenComplete) {
  UICountryCommunicate& f = feed();
  EXPECT_TRUE(f.entries().empty());
  EXPECT_EQ(sent(tag::Country_Request), (std::vector<std::string>{"1904[0]"}));
  // The last argument is the reply's number. Zero means that the server has no more, which turns
  // the unset state into complete and ends the asking.
  reply(tag::Country_Request, "", 0);
  frames(3);
  EXPECT_EQ(f.loadComplete(), std::optional<bool>(true));
  EXPECT_EQ(sent(tag::Country_Request).size(), 1u) << "complete: nothing more asked";
}

TEST_F(Feed, AReplyWithoutItsNumberLeavesTheStateAlone) {
  UICountryCommunicate& f = feed();
  // Without a number the feed can tell neither complete nor incomplete, so the state stays unset.
  // The request itself is over, though, and a new one may go out.
  reply(tag::Country_Request, "");
  EXPECT_EQ(f.loadComplete(), std::nullopt);
  frames(3);
  EXPECT_EQ(sent(tag::Country_Request).size(), 2u) << "the top is still in view: asked again";
  // The number 0 would mean complete in a good reply; paired with an error text it must be
  // ignored.
  reply(tag::Country_Request, "稍后再试", 0);
  EXPECT_EQ(toastTexts(), (std::vector<std::string>{"稍后再试"}));
  EXPECT_EQ(f.loadComplete(), std::nullopt) << "an error sets nothing";
}

TEST_F(Feed, AReplyWithATextForItsNumberIsLoggedAndLeavesTheStateAlone) {
  UICountryCommunicate& f = feed();
  // Written by hand because the number has to go out as the string "0". The empty error text is
  // field 1, so this one is field 2, as the logged message says.
  auto m = native::QelNetMsg::create();
  m->WriteType(tag::Country_Request);
  m->WriteString("");
  m->WriteString("0");
  wire.serverSends(m);
  frames(1);
  const std::vector<std::string> errors = testsupport::takeErrors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("the feed reply is refused: message 1904: field 2 is a string, read as a number"),
            std::string::npos)
      << errors[0];
  EXPECT_EQ(f.loadComplete(), std::nullopt);
  EXPECT_TRUE(toastTexts().empty());
}

TEST_F(Feed, OldChatShowsOnceTheServerHasNoMore) {
  // The chat line is older than the red packet: a larger argument to t is an earlier time.
  push("countryRed", {{1, {{"countryId", Value(1)}, {"time", Value(t(100))}, {"sendPlayerName", Value("甲")}}}});
  push("talk", {{1, {{"type", Value(3)}, {"time", Value(t(5000))}, {"content", Value("很久以前")}}}});
  UICountryCommunicate& f = feed();
  // The chat lies before the oldest record loaded from the server, so it is held back: entries
  // could still arrive between the two.
  EXPECT_EQ(f.entries().size(), 2u) << "the packet and its separator";
  // The next page is asked from the time of the oldest feed record shown, not from the hidden chat
  // line.
  EXPECT_EQ(sent(tag::Country_Request), (std::vector<std::string>{"1904[" + core::formatNumber(t(100)) + "]"}));
  reply(tag::Country_Request, "", 0);
  // With the feed complete, nothing can come in between any more, so the chat line joins with a
  // separator of its own: 2 + 2 = 4.
  EXPECT_EQ(f.entries().size(), 4u);
}

TEST_F(Feed, TheOwnRequestEnablesHelpAll) {
  UICountryCommunicate& f = feed();
  EXPECT_FALSE(f.canHelpAll());
  EXPECT_TRUE(app::ColorUtil::isGray(*bound(f, "btnHelp")));
  // Called directly, so the method itself must refuse when there is nothing to help, whatever the
  // button looks like.
  f.helpAll();
  EXPECT_TRUE(sent(tag::Country_HelpAllMember).empty());
  // The request's player is the player himself, and it still counts towards helping all.
  push("countryBuildingHelp", {{1,
                                {{"countryId", Value(1)},
                                 {"helpPlayerId", Value(kPlayer)},
                                 {"helpTime", Value(t(10))},
                                 {"endTime", Value(t(-600))},
                                 {"helpTotleAmount", Value(3)}}}});
  frames(1);
  EXPECT_TRUE(f.canHelpAll());
  EXPECT_FALSE(app::ColorUtil::isGray(*bound(f, "btnHelp")));
  f.helpAll();
  EXPECT_EQ(sent(tag::Country_HelpAllMember), (std::vector<std::string>{"1905[]"}));
  // A good reply without a number: the toast would tell a count, so none is shown.
  reply(tag::Country_HelpAllMember, "");
  EXPECT_TRUE(toastTexts().empty()) << "no count to show";
}

TEST_F(Feed, SpacesAreSentEmptyIsNotAndFacesAppend) {
  office(2);
  UICountryCommunicate& f = feed();
  ASSERT_NE(f.box(), nullptr);
  f.send();
  EXPECT_TRUE(sent(tag::Talk_Send).empty());
  // Two spaces are not trimmed: they are the last field of the message expected below.
  f.box()->setText("  ");
  f.send();
  EXPECT_EQ(sent(tag::Talk_Send), (std::vector<std::string>{"2800[3,2,  ]"}));
  // Only a good reply empties the box, so a text is not lost before the server has taken it.
  reply(tag::Talk_Send, "");
  EXPECT_EQ(f.box()->getText(), "");
  f.showFaces(true);
  // Each face is appended as its number in brackets, after what the box already holds.
  f.tapFace(7);
  f.tapFace(41);
  EXPECT_EQ(f.box()->getText(), "[7][41]");
  EXPECT_TRUE(shown(bound(f, "facePanel"))) << "the panel stays open";
  f.send();
  reply(tag::Talk_Send, "发言太快");
  EXPECT_EQ(toastTexts(), (std::vector<std::string>{"发言太快"}));
  EXPECT_EQ(f.box()->getText(), "[7][41]") << "an error keeps the text";
  f.showFaces(false);
  testsupport::tapMiddle(*bound(f, "btnLoan"));
  // Only the last toast is compared, as the error from the refused message is still in the list.
  EXPECT_EQ(toastTexts().back(), "功能暂未开启");
}

TEST_F(Feed, CellsByKindWithTheirHeights) {
  using war::country::UICountryCommunicationNode;
  // Packs the given fields into a table and turns it into a feed entry, so that heights can be
  // asked for without building a feed.
  auto entry = [](std::map<std::string, Value> fields) {
    auto d = core::Table::make();
    for (const auto& [k, v] : fields) d->set(k, v);
    return nation::feedEntry(Value(d), 0);
  };
  EXPECT_EQ(UICountryCommunicationNode::CalculateCellH(entry({{"tag", Value("countryRed")}})), 100);
  EXPECT_EQ(UICountryCommunicationNode::CalculateCellH(entry({{"tag", Value("countryBorrow")}})), 100);
  EXPECT_EQ(UICountryCommunicationNode::CalculateCellH(entry({{"tag", Value("countryBuildingHelp")}})), 100);
  EXPECT_EQ(UICountryCommunicationNode::CalculateCellH(entry({{"tag", Value("time")}})), 34);
  // Talk of type 0 has a fixed height whatever its content; type 3 below is measured from its
  // text.
  EXPECT_EQ(UICountryCommunicationNode::CalculateCellH(entry({{"tag", Value("talk")}, {"type", Value(0)}})), 50);
  const float one = UICountryCommunicationNode::CalculateCellH(
      entry({{"tag", Value("talk")}, {"type", Value(3)}, {"content", Value("你好")}}));
  // 300 letters without a break and then a short word, far too long for one line.
  const float long3 = UICountryCommunicationNode::CalculateCellH(
      entry({{"tag", Value("talk")}, {"type", Value(3)}, {"content", Value(std::string(300, 'x') + " y")}}));
  // The text's own height comes on top of these fixed 81, so even a single short line must exceed
  // them.
  EXPECT_GT(one, 68 + 13);
  EXPECT_GT(long3, one) << "grows with the text";
  // An unknown tag takes no room in the list.
  EXPECT_EQ(UICountryCommunicationNode::CalculateCellH(entry({{"tag", Value("other")}})), 0);
  EXPECT_EQ(UICountryCommunicationNode::innerView("talk"), std::string("alliance.communicate.uinodetalk"));
}

}  // namespace
}  // namespace countryviewtest
