// Finding, founding and joining an alliance, and the guestbook: the list
// scene's pages, the founding page's checks and replies, the info scene's
// join rule and checks, the welcome panel and the guestbook's rows.

#include <gtest/gtest.h>

#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/viewstack.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/richtext.hpp"
#include "app/controls/component/tableviewutil.hpp"
#include "app/models/alliance/alliancemanager.hpp"
#include "app/models/alliance/listrules.hpp"
#include "app/views/alliance/uiallianceinfo.hpp"
#include "app/views/alliance/uialliancelist.hpp"
#include "app/views/alliance/uiguestbook.hpp"
#include "app/views/alliance/uilistcreate.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/edit_box.hpp"
#include "engine/ui/text.hpp"
#include "tests/app/views/alliance/allianceview_fixture.hpp"

namespace allianceviewtest {
namespace {

using alliance::UIAllianceInfo;
using alliance::UIAllianceList;
using alliance::UIGuestbook;
using alliance::UIGuestbookNode;
using alliance::UIListBrowse;
using alliance::UIListCreate;
using alliance::UIListSearch;
using app::nodebits::bound;
namespace MSG_TAG = native::MSG_TAG;

std::string textOf(engine::Node* n) {
  auto* t = dynamic_cast<engine::ui::Text*>(n);
  return t ? t->getString() : std::string("<none>");
}
// A missing node counts as hidden. An EXPECT_FALSE on this therefore also holds when the name is
// not bound at all.
bool shown(engine::Node* n) { return n && n->isVisible(); }
// Drops the alpha so that colours compare by their three channels. A node without text gives
// black, which differs from the reds and the light tone expected below.
engine::Color3B colourOf(engine::Node* n) {
  auto* t = dynamic_cast<engine::ui::Text*>(n);
  if (!t) return {0, 0, 0};
  const auto c = t->getTextColor();
  return {c.r, c.g, c.b};
}
// Keeps the order of the rows, so comparing the result checks the sorting as well as the
// selection.
std::vector<double> ids(const std::vector<Value>& rows) {
  std::vector<double> out;
  for (const Value& r : rows) out.push_back(app::numberField(r, "dataId"));
  return out;
}
// The message number as text; a line in the wire trace starts with it, followed by the arguments
// in brackets, such as tag + "[501,11]".
std::string tag(int n) { return std::to_string(n); }

// Common ground for the list, founding, joining and guestbook tests: a level 20 player of country
// 1 with 500 gold and no alliance, and five guilds that each stand for one join situation. Tests
// make a view, play the server through wire, then read labels, toasts, sent messages and entered
// scenes.
class AllianceFinding : public AllianceViewFixture {
 protected:
  void SetUp() override {
    AllianceViewFixture::SetUp();
    entries_.service<app::SceneEntry>(entered);
    // Back buttons and openTop depend on this static stack, so no test may inherit entries from
    // another.
    app::ViewStack::Reset();
    rows("player", {{kPlayer, {{"playerId", Value(kPlayer)}, {"level", Value(20)}, {"gold", Value(500)}}}});
    rows("dsplayerinfo", {{kPlayer, {{"infoPlayerId", Value(kPlayer)}, {"countryId", Value(1)}}}});
    // Open, approval, closed, full, level-limited; two countries.
    addGuild(11, "Iron Wolves", "IWF", 1, {});
    addGuild(12, "Red Sails", "RSL", 1, {{"joinStyle", Value(1)}});
    addGuild(13, "Stone Oaths", "STO", 2, {{"joinStyle", Value(2)}});
    addGuild(14, "Full House", "FUL", 1, {{"memberAmt", Value(30)}});
    addGuild(15, "High Peaks", "HPK", 2, {{"joinMinLv", Value(25)}});
  }
  void TearDown() override {
    app::ViewStack::Reset();
    AllianceViewFixture::TearDown();
  }
  // Writes a full guild record with open joining, no level limit and five members; more then
  // replaces single fields. Calling it again with the same id rewrites that guild, as the level
  // limit test does with 16.
  void addGuild(double id, const char* name, const char* tiny, double country, const Fields& more) {
    Fields f = alliancetest::guildFields({{"name", Value(name)},
                                          {"tinyName", Value(tiny)},
                                          {"countryId", Value(country)},
                                          {"memberAmt", Value(5)},
                                          {"joinStyle", Value(0)},
                                          {"joinMinLv", Value(0)},
                                          {"presName", Value("Mira")}});
    // Assignment through the index replaces a default that is already there; an insert would keep
    // the default and lose the caller's value.
    for (const auto& [k, v] : more) f[k] = v;
    rows("guild", {{id, f}});
  }
  Value guildRecord(double id) { return Value(data().GetPlayerData("guild", id)); }
  // Answers the waiting alliance request once.
  void answerAll() {
    // The trace also keeps requests that were answered, so the guard asks whether one was sent
    // since the trace was last cleared, not whether one is still open.
    if (!wire.sent(MSG_TAG::Guild_All).empty()) wire.serverSends(MSG_TAG::Guild_All, "");
  }
  // Returns the scene with the guild reply already delivered, so its page can be read at once. The
  // first argument picks the page; a second one of 1 turns browse to the other countries.
  UIAllianceList& list(std::vector<Value> args = {}) {
    auto& scene = make<UIAllianceList>(UIAllianceList::kViewName, std::move(args));
    answerAll();
    return scene;
  }
  testsupport::RecordingSceneEntry entered;

 private:
  // Comes after entered, so it is destroyed first and does not refer to a recorder that is already
  // gone.
  testsupport::StandIns entries_;
};

// ---- list

TEST_F(AllianceFinding, PagesAndTabsFollowMembership) {
  struct Case {
    bool member;
    std::vector<Value> args;
    int page;
  };
  // A member asking for page 3 lands on page 1, as founding is closed to members and its tab is
  // hidden; page 2 stays open to them.
  for (const Case& c :
       {Case{false, {}, 1}, Case{false, {Value(3)}, 3}, Case{true, {Value(3)}, 1}, Case{true, {Value(2)}, 2}}) {
    // The member record stays in the data for the following cases, so the cases without membership
    // must come first.
    if (c.member) member(1, kPlayer, 0);
    auto& scene = list(c.args);
    EXPECT_EQ(scene.page(), c.page);
    EXPECT_EQ(shown(app::nodebits::boundButton(scene, "btnTab", 3)), !c.member);
    scene.removeFromParent();
  }
}

TEST_F(AllianceFinding, BackShowsOnlyOverAStack) {
  auto& bare = list();
  EXPECT_FALSE(shown(bound(bare, "btBack")));
  EXPECT_TRUE(shown(bound(bare, "iconNoBack")));
  // A single entry is enough to bring up the back button, whatever it would open. The scene made
  // before the push was already checked, so the second one is made afresh.
  app::ViewStack::pushView(core::function([](core::Args) {}));
  auto& over = list();
  EXPECT_TRUE(shown(bound(over, "btBack")));
  EXPECT_FALSE(shown(bound(over, "iconNoBack")));
}

TEST_F(AllianceFinding, BrowseKeepsOneSideOfTheCountryLineUnfiltered) {
  struct Case {
    std::vector<Value> args;
    std::vector<double> ids;
  };
  // Country 1 gives 11, 12 and 14, the other side 13 and 15. The closed guild 13, the full 14 and
  // the level-limited 15 stay listed, since browse does not drop guilds that cannot be joined.
  for (const Case& c : {Case{{}, {11, 12, 14}}, Case{{Value(1), Value(1)}, {13, 15}}}) {
    auto& scene = list(c.args);
    auto* page = dynamic_cast<UIListBrowse*>(scene.pageView());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(ids(page->rows()), c.ids);
    scene.removeFromParent();
  }
}

// The war records carry other players' country rows too; the own row is the
// one naming the player, wherever it stands.
TEST_F(AllianceFinding, BrowseTakesTheOwnCountryAmongOthersRows) {
  // Another player's row, of country 2, under a lower key than the own one. If browse took its
  // country from this row, it would list 13 and 15.
  rows("dsplayerinfo", {{1, {{"infoPlayerId", Value(kPlayer + 1)}, {"countryId", Value(2)}}}});
  auto& scene = list();
  auto* page = dynamic_cast<UIListBrowse*>(scene.pageView());
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(ids(page->rows()), (std::vector<double>{11, 12, 14}));
}

TEST_F(AllianceFinding, SearchingAsTheTextChanges) {
  auto& scene = list({Value(2)});
  auto* page = dynamic_cast<UIListSearch*>(scene.pageView());
  ASSERT_NE(page, nullptr);
  ASSERT_NE(page->box(), nullptr);
  EXPECT_FALSE(shown(bound(*page, "labelNullRes")));
  struct Case {
    const char* typed;
    std::vector<double> ids;
  };
  // Lower case finds upper case in every country; a blank is searched.
  for (const Case& c : {Case{"ea", {15}}, Case{"st", {13}}, Case{" ", {11, 12, 13, 14, 15}}, Case{"zzz", {}}}) {
    // Emptied first so that each case searches for its own text and not for what earlier cases
    // left in the box.
    page->box()->setText("");
    page->box()->typeText(c.typed);
    answerAll();
    EXPECT_EQ(ids(page->rows()), c.ids) << c.typed;
    EXPECT_EQ(shown(bound(*page, "labelNullRes")), c.ids.empty()) << c.typed;
    EXPECT_FALSE(shown(bound(*page, "labelWrongRes")));
  }
  // Opening the page and four searches share one request; the clock does not move in this test, so
  // the 30 s are not over.
  EXPECT_EQ(wire.sent(MSG_TAG::Guild_All).size(), 1u) << "one request in 30 s";
  page->box()->setText("");
  // An empty keyword is no search without a match: it clears the rows and shows the other label.
  // The toast is left to the button, tapped below.
  page->Search("");
  EXPECT_TRUE(page->rows().empty());
  EXPECT_TRUE(shown(bound(*page, "labelWrongRes")));
  EXPECT_FALSE(shown(bound(*page, "labelNullRes")));
  EXPECT_TRUE(toasts.shown.empty()) << "typing shows no toast";
  page->tapSearch();
  ASSERT_EQ(toasts.shown.size(), 1u);
  EXPECT_EQ(toasts.shown[0].first, UIListSearch::kNoKeyword);
  // "iwf" occurs in no name, so this match comes from the short name IWF, again regardless of
  // case.
  page->box()->setText("iwf");
  page->tapSearch();
  EXPECT_EQ(toasts.shown.size(), 1u);
  EXPECT_EQ(ids(page->rows()), (std::vector<double>{11}));
}

TEST_F(AllianceFinding, RowsShowTheLevelLimitInItsColour) {
  struct Case {
    double limit, playerLevel;
    bool anyone;
    engine::Color3B colour;
  };
  // A limit of 0 shows the label for anyone. Level 20 fails a limit of 25, shown in red, but meets
  // a limit of 20, so the limit itself is high enough.
  for (const Case& c :
       {Case{0, 20, true, {}}, Case{25, 20, false, {255, 0, 0}}, Case{20, 20, false, {254, 197, 132}}}) {
    rows("player", {{kPlayer, {{"level", Value(c.playerLevel)}}}});
    addGuild(16, "Limit", "LIM", 1, {{"joinMinLv", Value(c.limit)}});
    auto& row = make<alliance::UIListNode>(alliance::UIListNode::kViewName, {guildRecord(16)});
    EXPECT_EQ(shown(bound(row, "labelAnyOne")), c.anyone);
    EXPECT_EQ(shown(bound(row, "labelLvLimit")), !c.anyone);
    // Without a limit the label is hidden and its colour means nothing, so the first case leaves
    // its colour empty.
    if (!c.anyone) {
      EXPECT_EQ(colourOf(bound(row, "labelLvLimit")), c.colour) << c.limit;
    }
    row.removeFromParent();
  }
}

TEST_F(AllianceFinding, BackFromTheInfoReturnsToTheSearchPage) {
  auto& scene = list({Value(2)});
  auto* page = dynamic_cast<UIListSearch*>(scene.pageView());
  ASSERT_NE(page, nullptr);
  // Tapping a row enters the info scene and leaves one entry on the stack, which is the way back
  // to this page.
  page->tapRow(guildRecord(13));
  EXPECT_EQ(entered.entered, std::vector<std::string>{UIAllianceInfo::kViewName});
  ASSERT_EQ(app::ViewStack::size(), 1u);
  // The reopening stands in for the scene entry: it enters the list on page 2.
  app::ViewStack::openTop();
  ASSERT_EQ(entered.entered.size(), 2u);
  EXPECT_EQ(entered.entered[1], UIAllianceList::kViewName);
  // The recorder notes the entry but builds no scene, so the test makes the list itself. The
  // search box starts empty again.
  auto& again = list({Value(2)});
  auto* fresh = dynamic_cast<UIListSearch*>(again.pageView());
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->box()->getText(), "");
}

TEST_F(AllianceFinding, CreateInputsLiveAsLongAsTheScene) {
  auto& scene = list({Value(3)});
  auto* create = dynamic_cast<UIListCreate*>(scene.pageView());
  ASSERT_NE(create, nullptr);
  create->box(UIListCreate::kName)->typeText("Wolfpack");
  // Pressing done stores what was typed; each text is confirmed like this before the page is left.
  create->box(UIListCreate::kName)->pressDone();
  create->box(UIListCreate::kTiny)->typeText("WLF");
  create->box(UIListCreate::kTiny)->pressDone();
  create->box(UIListCreate::kDesc)->typeText("hello");
  create->box(UIListCreate::kDesc)->pressDone();
  create->setFlagChoice({3, 4, 5});
  scene.selectPage(1);
  scene.selectPage(3);
  // The page is asked for again after switching, as the earlier pointer must not be relied on once
  // another page was shown.
  create = dynamic_cast<UIListCreate*>(scene.pageView());
  ASSERT_NE(create, nullptr);
  EXPECT_EQ(create->box(UIListCreate::kName)->getText(), "Wolfpack");
  EXPECT_EQ(create->box(UIListCreate::kTiny)->getText(), "WLF");
  EXPECT_EQ(create->box(UIListCreate::kDesc)->getText(), "hello");
  EXPECT_EQ(create->flagChoice(), (std::array<int, 3>{3, 4, 5}));
  // A new list scene starts with an empty name: the inputs belong to the scene, not to the player
  // or the program.
  auto& again = list({Value(3)});
  auto* fresh = dynamic_cast<UIListCreate*>(again.pageView());
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->box(UIListCreate::kName)->getText(), "");
}

// ---- founding

class AllianceFounding : public AllianceFinding {
 protected:
  void SetUp() override {
    AllianceFinding::SetUp();
    // With the low bound picked each time the starting flag is 1, 2, 3, the three numbers expected
    // in the Guild_Create message below.
    UIListCreate::picker() = [](int lo, int) { return lo; };
  }
  // Makes the create page by itself, without the list scene around it, and hands it a new table
  // each time.
  UIListCreate& page() { return make<UIListCreate>(UIListCreate::kViewName, {Value(core::Table::make())}); }
  // Uses setText and not typeText: typing would already undo a text that is too long, while here
  // it has to reach the checks behind the create button.
  void fill(UIListCreate& p, const std::string& name, const std::string& tiny, const std::string& desc) {
    p.box(UIListCreate::kName)->setText(name);
    p.box(UIListCreate::kTiny)->setText(tiny);
    p.box(UIListCreate::kDesc)->setText(desc);
  }
  void freeRight(double token) {
    rows("guildfreecreate", {{1, {{"memPlayerId", Value(kPlayer)}, {"token", Value(token)}}}});
  }
  // Writes just as many texts as it is given, so a reply shorter than the usual four can be played
  // too.
  core::Ref<native::QelNetMsg> reply(std::vector<std::string> texts) {
    auto m = native::QelNetMsg::create();
    m->WriteType(MSG_TAG::Guild_Create);
    for (const auto& t : texts) m->WriteString(t);
    return m;
  }
};

TEST_F(AllianceFounding, LocalChecksStopBeforeSending) {
  struct Case {
    std::string name, tiny, desc;
    std::string nameErr, tinyErr, toast;
    std::string nameAfter;
  };
  const std::string desc97(97, 'd');
  // Six Chinese characters pass, while a blank inside a name counts as a special character. Blanks
  // at the ends are cut and the box shows the trimmed name. The short name takes three characters,
  // and the last description is one over the 96 allowed.
  const Case cases[] = {
      {"Abc", "WLF", "", "不能少于4个字符", "", "", "Abc"},
      {"六个中文字符", "WLF", "", "", "", "", "六个中文字符"},
      {"Iron Wolf", "WLF", "", alliance::kSpecialText, "", "", "Iron Wolf"},
      {"  Wolves  ", "WLF", "", "", "", "", "Wolves"},
      {"Wolves", "WL", "", "", alliance::kShortNameText, "", "Wolves"},
      {"Wolves", "W狼", "", "", alliance::kCJKText, "", "Wolves"},
      {"Wolves", "W_L", "", "", alliance::kSpecialText, "", "Wolves"},
      {"Wolves", "WLF", desc97, "", "", "请勿超过96个字符", "Wolves"},
  };
  for (const Case& c : cases) {
    toasts.shown.clear();
    auto& p = page();
    // Counted after the page is made, because making it may ask for the price by itself; just the
    // requests caused by the tap are compared.
    const std::size_t asked = wire.sent(MSG_TAG::Guild_Request).size();
    fill(p, c.name, c.tiny, c.desc);
    p.tapCreate();
    EXPECT_EQ(textOf(bound(p, "labelNameErr")), c.nameErr) << c.name;
    EXPECT_EQ(textOf(bound(p, "labelTinyErr")), c.tinyErr) << c.tiny;
    EXPECT_EQ(p.box(UIListCreate::kName)->getText(), c.nameAfter);
    const bool valid = c.nameErr.empty() && c.tinyErr.empty() && c.toast.empty();
    if (!c.toast.empty()) {
      ASSERT_EQ(toasts.shown.size(), 1u);
      EXPECT_EQ(toasts.shown[0].first, c.toast);
    }
    // Valid cases ask for the price on the tap but get no reply here, so they leave no
    // Guild_Create in the trace that a later case would trip over.
    if (!valid) {
      EXPECT_TRUE(wire.sent(MSG_TAG::Guild_Create).empty()) << c.name;
      EXPECT_EQ(wire.sent(MSG_TAG::Guild_Request).size(), asked) << "nothing asked before the checks pass";
    }
    p.removeFromParent();
  }
}

TEST_F(AllianceFounding, TypingPastTheWidthKeepsTheStoredText) {
  auto& p = page();
  engine::ui::EditBox* name = p.box(UIListCreate::kName);
  name->typeText("六个中文字符");
  name->pressDone();
  // The six stored characters fill the box, so the seventh is refused and the text falls back to
  // the stored one. The short name below has nothing stored, so its two wide characters fall back
  // to an empty box.
  name->typeText("七");
  EXPECT_EQ(name->getText(), "六个中文字符");
  engine::ui::EditBox* tiny = p.box(UIListCreate::kTiny);
  tiny->typeText("狼狼");
  EXPECT_EQ(tiny->getText(), "") << "nothing stored yet";
}

TEST_F(AllianceFounding, SendingPricesAndReplies) {
  struct Case {
    const char* what;
    std::optional<double> token;
    double gold;
    std::vector<std::string> reply;
    bool sent;
    std::string nameErr;
    std::vector<std::string> toasts;
    bool entered;
  };
  // A reply with one empty text counts like four empty ones. A text behind keyWords: in second
  // place becomes an error at the name, while a text in first place becomes a toast; neither
  // enters a scene. The free right works with 0 gold.
  const Case cases[] = {
      {"paid", std::nullopt, 500, {"", "", "", ""}, true, "", {}, true},
      {"short reply counts as empty", std::nullopt, 500, {""}, true, "", {}, true},
      {"free right sends its token", kNow + 3600, 0, {"", "", "", ""}, true, "", {}, true},
      {"banned word", std::nullopt, 500, {"", "keyWords:坏蛋", "", ""}, true, "不合法的字符：坏蛋", {}, false},
      {"general error only", std::nullopt, 500, {"名字已存在"}, true, "", {"名字已存在"}, false},
  };
  for (const Case& c : cases) {
    toasts.shown.clear();
    entered.entered.clear();
    // Has to happen before the page is made, since its own price request is one of the two counted
    // after the tap.
    wire.trace.clear();
    rows("player", {{kPlayer, {{"gold", Value(c.gold)}}}});
    if (c.token) freeRight(*c.token);
    auto& p = page();
    if (!c.token) wire.serverSends(MSG_TAG::Guild_Request, "");  // the price shown at creation
    EXPECT_EQ(shown(bound(p, "labelFree")), c.token.has_value()) << c.what;
    fill(p, "Wolves", "WLF", "");
    p.tapCreate();
    if (!c.token) {
      ASSERT_EQ(wire.sent(MSG_TAG::Guild_Request).size(), 2u) << c.what;
      // The paid path sends Guild_Create after this second reply, once the tap has asked for the
      // current state again.
      wire.serverSends(MSG_TAG::Guild_Request, "");
    } else {
      EXPECT_TRUE(wire.sent(MSG_TAG::Guild_Request).empty()) << "a held right asks nothing";
    }
    const std::string token = c.token ? core::formatNumber(*c.token) : "0";
    // The arguments are the player id, name, short name, empty description, the three flag numbers
    // and the token, which is 0 when the player pays.
    ASSERT_EQ(wire.sent(MSG_TAG::Guild_Create),
              std::vector<std::string>{tag(MSG_TAG::Guild_Create) + "[501,Wolves,WLF,,1,2,3," + token + "]"})
        << c.what;
    wire.serverSends(reply(c.reply));
    EXPECT_EQ(textOf(bound(p, "labelNameErr")), c.nameErr) << c.what;
    std::vector<std::string> got;
    for (const auto& [t, good] : toasts.shown) got.push_back(t);
    EXPECT_EQ(got, c.toasts) << c.what;
    EXPECT_EQ(!entered.entered.empty(), c.entered) << c.what;
    p.removeFromParent();
    // Removes the free right along with the rest, or the later paid cases would count as free. The
    // player id is set again after the reset.
    data().resetData();
    data().m_nPlayerID = Value(kPlayer);
  }
}

TEST_F(AllianceFounding, WithoutTheMoneyNothingIsSent) {
  // One case earlier 500 gold was enough; 99 is below the price, which is still shown as a cost
  // and not as free.
  rows("player", {{kPlayer, {{"gold", Value(99)}}}});
  auto& p = page();
  wire.serverSends(MSG_TAG::Guild_Request, "");  // the price check at creation
  EXPECT_FALSE(shown(bound(p, "labelFree")));
  EXPECT_TRUE(shown(bound(p, "nodeCost")));
  fill(p, "Wolves", "WLF", "");
  p.tapCreate();
  // This is the reply after which the paid path sends Guild_Create; the money is checked at that
  // point and holds the message back.
  wire.serverSends(MSG_TAG::Guild_Request, "");
  EXPECT_TRUE(wire.sent(MSG_TAG::Guild_Create).empty());
}

// ---- info

class AllianceJoining : public AllianceFinding {
 protected:
  UIAllianceInfo& info(double id) {
    auto& scene = make<UIAllianceInfo>(UIAllianceInfo::kViewName, {guildRecord(id)});
    return scene;
  }
};

TEST_F(AllianceJoining, RuleCaptionAndChecks) {
  struct Case {
    const char* what;
    double guild;
    bool member;
    std::string rule;
    bool red;
    std::string caption;
    std::string toast;
  };
  // The red flag stands for a refused join and covers the rule's colour and the dulled button.
  // Guilds 13 and 15 also belong to country 2, yet their toasts name the closed door and the
  // level, so those checks come before the country check.
  const Case cases[] = {
      {"open", 11, false, "任何人都可以加入", false, "加入", ""},
      {"approval", 12, false, "任何人都可以申请", false, "申请加入", ""},
      {"closed", 13, false, "禁止申请", true, "申请加入", "禁止申请"},
      {"full", 14, false, "任何人都可以加入", true, "加入", "联盟人数已满"},
      {"level limit", 15, false, "需要25级以上可加入", true, "加入", "等级不足"},
      {"already a member", 11, true, "任何人都可以加入", true, "加入", "你已经有联盟了"},
  };
  // Open, with room and without a limit, but of country 2, so the country is the one reason left
  // to refuse the join.
  addGuild(16, "Far Away", "FAR", 2, {});
  info(16).tapJoin();
  ASSERT_EQ(toasts.shown.size(), 1u);
  EXPECT_EQ(toasts.shown.back().first, "不是相同国家联盟");
  for (const Case& c : cases) {
    toasts.shown.clear();
    wire.trace.clear();
    // This membership in another guild stays in the data, which is why its case comes last.
    if (c.member) member(1, kPlayer, 0, {{"guildId", Value(99)}});
    auto& scene = info(c.guild);
    EXPECT_EQ(textOf(bound(scene, "labelJoinRule")), c.rule) << c.what;
    EXPECT_EQ(colourOf(bound(scene, "labelJoinRule")) == UIAllianceInfo::kRefused, c.red) << c.what;
    auto* join = dynamic_cast<engine::ui::Button*>(bound(scene, "btJoin"));
    ASSERT_NE(join, nullptr);
    EXPECT_EQ(join->getTitleText(), c.caption) << c.what;
    EXPECT_EQ(!join->isBright(), c.red) << c.what;
    // A dulled button still answers a tap: it gives the reason as a toast and sends nothing.
    scene.tapJoin();
    if (c.toast.empty()) {
      EXPECT_EQ(wire.sent(MSG_TAG::Guild_Join).size(), 1u) << c.what;
      // A refusal from the server ends the request without entering the main scene.
      wire.serverSends(MSG_TAG::Guild_Join, "申请过了");
    } else {
      ASSERT_EQ(toasts.shown.size(), 1u) << c.what;
      EXPECT_EQ(toasts.shown[0], std::make_pair(c.toast, false)) << c.what;
      EXPECT_TRUE(wire.sent(MSG_TAG::Guild_Join).empty()) << c.what;
    }
    scene.removeFromParent();
  }
}

TEST_F(AllianceJoining, JoinRepliesByStyle) {
  auto& open = info(11);
  open.tapJoin();
  EXPECT_EQ(wire.sent(MSG_TAG::Guild_Join), std::vector<std::string>{tag(MSG_TAG::Guild_Join) + "[501,11]"});
  wire.serverSends(MSG_TAG::Guild_Join, "");
  // An open guild takes the player in at once, so the main scene is entered. With approval, below,
  // the count of entered scenes stays at 1 and a toast confirms the application.
  EXPECT_EQ(entered.entered, std::vector<std::string>{UIAllianceInfo::kMainView});
  auto& approval = info(12);
  approval.tapJoin();
  wire.serverSends(MSG_TAG::Guild_Join, "");
  EXPECT_EQ(entered.entered.size(), 1u);
  EXPECT_EQ(toasts.shown.back(), std::make_pair(std::string(UIAllianceInfo::kApplied), true));
  approval.tapJoin();
  wire.serverSends(MSG_TAG::Guild_Join, "申请过了");
  EXPECT_EQ(toasts.shown.back(), std::make_pair(std::string("申请过了"), false));
}

TEST_F(AllianceJoining, MembersArriveInDevoteOrderWithMedals) {
  for (double i = 1; i <= 5; ++i)
    rows("guildmember", {{100 + i, alliancetest::memberFields(100 + i, 700 + i, 1,
                                                              {{"guildId", Value(11)},
                                                               {"weekDevote", Value(100 - i)},
                                                               {"lastOnline", Value(i == 4 ? kNow - 60 : 0)}})}});
  auto& scene = info(11);
  ASSERT_NE(scene.title(), nullptr) << "made by its slash name";
  // The title is filled once already when the scene is made, so the test compares counts: the
  // reply has to add exactly one fill.
  const int fillsBefore = scene.title()->fills();
  ASSERT_EQ(wire.sent(MSG_TAG::Guild_Request).size(), 1u);
  wire.serverSends(MSG_TAG::Guild_Request, "");
  ASSERT_EQ(scene.rows().size(), 5u);
  EXPECT_EQ(scene.title()->fills(), fillsBefore + 1);
  // Positions count from 1 and rows() from 0, hence pos - 1. The first three show a medal, the
  // fourth its number.
  for (int pos = 1; pos <= 4; ++pos) {
    auto& row = make<alliance::UIInfoNode>(alliance::UIInfoNode::kViewName,
                                           {app::recordField(scene.rows()[pos - 1], "member"), Value(pos)});
    EXPECT_EQ(shown(bound(row, "sprRank")), pos <= 3) << pos;
    if (pos == 4) {
      EXPECT_EQ(textOf(bound(row, "labelRank")), "4");
    }
  }
}

TEST_F(AllianceJoining, WelcomePanels) {
  struct Case {
    bool alliances, free;
  };
  for (const Case& c : {Case{true, false}, Case{false, true}}) {
    data().resetData();
    data().m_nPlayerID = Value(kPlayer);
    if (c.alliances) addGuild(11, "A", "AAA", 1, {});
    if (c.free) rows("guildfreecreate", {{1, {{"memPlayerId", Value(kPlayer)}, {"token", Value(kNow + 3600)}}}});
    // Cleared before the panel is made, so the two guards below see this panel's requests alone
    // and answer just what it asked.
    wire.trace.clear();
    auto& panel = make<alliance::UIAllianceWelcome>(alliance::UIAllianceWelcome::kViewName);
    if (!wire.sent(MSG_TAG::Guild_All).empty()) wire.serverSends(MSG_TAG::Guild_All, "");
    if (!wire.sent(MSG_TAG::Guild_Request).empty()) wire.serverSends(MSG_TAG::Guild_Request, "");
    EXPECT_EQ(shown(bound(panel, "panel", 1)), c.alliances);
    EXPECT_EQ(shown(bound(panel, "panel", 2)), !c.alliances);
    for (int i = 1; i <= 2; ++i) {
      // Both panels have a node of this name, so it is looked up inside its panel. The hidden
      // panel is checked as well, as both follow the free right.
      engine::Node* free = bound(*bound(panel, "panel", i), "nodeFree");
      ASSERT_NE(free, nullptr);
      EXPECT_EQ(free->isVisible(), c.free) << i;
    }
    panel.removeFromParent();
    // Moves past the 30 s in which guild requests are shared, so the second panel can ask again.
    now += 31;
  }
}

// ---- guestbook

class Guestbook : public AllianceFinding {
 protected:
  void SetUp() override {
    AllianceFinding::SetUp();
    // The server clock and the local time are set to the same moment, an hour past midnight, where
    // calendar days and spans of 24 hours give different answers.
    wire.serverClockAt(static_cast<std::int64_t>(kDay3 + 3600));  // 01:00
    now = kDay3 + 3600;
  }
  void note(double id, double time, double writerGuild, const std::string& text, const char* tiny = "IWF") {
    rows("guildnote", {{id,
                        {{"guildId", Value(11)},
                         {"time", Value(time)},
                         {"note", Value(text)},
                         {"noteName", Value("Mira")},
                         {"noteGuildId", Value(writerGuild)},
                         {"nodeGuildTinyName", Value(tiny)},
                         {"nodeGuildFlag", Value(1)},
                         {"nodeGuildFColor", Value(2)},
                         {"nodeGuildFEmblem", Value(3)}}}});
  }
  // Opens the guestbook of guild 11 without a parent scene and delivers the notes' reply, so
  // entries() can be read on return.
  UIGuestbook& book() {
    auto& b = make<UIGuestbook>(UIGuestbook::kViewName, {Value(), Value(11)});
    wire.serverSends(MSG_TAG::Guild_NoteShow, "");
    return b;
  }
  // 2026-03-12 00:00 UTC.
  static constexpr double kDay3 = 1773273600;
};

TEST_F(Guestbook, TimeLinesAndSides) {
  // The first note gets a time line. The second follows after exactly 300 s and gets none; the
  // third follows the second after 301 s and gets one.
  note(1, kDay3 - 1000, 11, "first");
  note(2, kDay3 - 700, 0, "300 s later", "");
  note(3, kDay3 - 399, 12, "301 s later", "RSL");
  auto& b = book();
  EXPECT_EQ(wire.sent(MSG_TAG::Guild_NoteShow), std::vector<std::string>{tag(MSG_TAG::Guild_NoteShow) + "[11]"});
  ASSERT_EQ(b.entries().size(), 3u);
  EXPECT_EQ(b.entries()[0].timeLine, true);
  EXPECT_EQ(b.entries()[1].timeLine, false);
  EXPECT_EQ(b.entries()[2].timeLine, true);
  EXPECT_EQ(b.entries()[0].own, true);
  // A note is own when its writer's guild is the guestbook's. Writer guild 0 makes a visitor, as
  // does 12.
  EXPECT_EQ(b.entries()[1].own, false);
  struct Case {
    int idx;
    bool tiny;
    engine::Color3B tint;
  };
  for (const Case& c : {Case{0, true, UIGuestbookNode::kOwnTint}, Case{1, false, UIGuestbookNode::kVisitorTint}}) {
    const auto& e = b.entries()[c.idx];
    auto& row = make<UIGuestbookNode>(UIGuestbookNode::kViewName, {e.note, Value(e.timeLine), Value(e.own)});
    EXPECT_EQ(shown(bound(row, "labelTinyName")), c.tiny);
    EXPECT_EQ(row.bubble()->getColor(), c.tint);
    const float bubbleX = row.bubble()->getPosition().x;
    EXPECT_EQ(bubbleX > UIGuestbookNode::kWidth / 2, e.own) << "own notes on the right";
  }
}

TEST_F(Guestbook, DayWordsAtOneInTheMorning) {
  struct Case {
    double time;
    std::string text;
  };
  // At 01:00, 02:00 the day before is 23 hours ago and still reads as yesterday, since calendar
  // days count. 23:00 on the 10th is 26 hours ago and two dates back, so the full date is shown.
  const Case cases[] = {
      {kDay3 + 60, "今天 00:01"}, {kDay3 - 22 * 3600, "昨天 02:00"}, {kDay3 - 86400 - 3600, "2026-03-10 23:00"}};
  for (const Case& c : cases) {
    note(1, c.time, 11, "x");
    auto& row = make<UIGuestbookNode>(UIGuestbookNode::kViewName,
                                      {Value(data().GetPlayerData("guildnote", 1)), Value(true), Value(true)});
    EXPECT_EQ(textOf(bound(row, "labelTime")), c.text);
    row.removeFromParent();
  }
}

TEST_F(Guestbook, TallNotesFacesAndMarkup) {
  // The size is worked out from the text without a row, as the list needs heights before it makes
  // rows. The second argument says whether a time line is on top, which adds 23 to the height.
  const engine::Size one = UIGuestbookNode::CalculateCellSize("one line", false);
  const engine::Size many = UIGuestbookNode::CalculateCellSize(std::string(400, 'w'), false);
  EXPECT_EQ(one.width, 722);
  EXPECT_GT(many.height, one.height + 18) << "several lines";
  EXPECT_EQ(UIGuestbookNode::CalculateCellSize("one line", true).height, one.height + 23);
  // The bubble's width is held between 47 and 605: widths of 0 give the lower bound, a text 900
  // wide the upper one.
  EXPECT_EQ(UIGuestbookNode::bubbleWidth(0, 0), 47);
  EXPECT_EQ(UIGuestbookNode::bubbleWidth(900, 0), 605);
  note(1, kDay3, 11, "hi [1] <font color='#ff0000'>red</font>");
  auto& row = make<UIGuestbookNode>(UIGuestbookNode::kViewName,
                                    {Value(data().GetPlayerData("guildnote", 1)), Value(false), Value(true)});
  // The face code turns into an image, while the typed tag has its angle brackets escaped.
  // Otherwise writers could put their own markup into the guestbook.
  const std::string markup = row.noteText()->getString();
  EXPECT_NE(markup.find("res/icon/face/1.png"), std::string::npos);
  EXPECT_EQ(markup.find("<font color='#ff0000'>"), std::string::npos) << "a typed tag stays text";
  EXPECT_NE(markup.find("&lt;font color='#ff0000'&gt;red"), std::string::npos) << markup;
}

TEST_F(Guestbook, RebuildsScrollToTheNewestNote) {
  // Six long notes are taller than the list, so the top and the end are different offsets and the
  // scroll can be seen.
  for (int i = 0; i < 6; ++i) note(1 + i, kDay3 - 6000 + 1000 * i, 11, std::string(200, 'w'));
  auto& b = book();
  const float top = b.list()->getContentOffset().y;
  frames(60);
  EXPECT_NE(b.list()->getContentOffset().y, top) << "moved off the top";
  EXPECT_NEAR(b.list()->getContentOffset().y, b.list()->maxContainerOffset().y, 1);
  // The same id with a short text lowers the total height, so the end offset changes and the list
  // must settle on the new one.
  note(1, kDay3 - 6000, 11, "short");  // a change rebuilds and scrolls again
  frames(60);
  EXPECT_NEAR(b.list()->getContentOffset().y, b.list()->maxContainerOffset().y, 1);
}

TEST_F(Guestbook, WritingKeepsTheTextOnError) {
  auto& b = book();
  b.Send();
  EXPECT_TRUE(wire.sent(MSG_TAG::Guild_NoteWrite).empty()) << "an empty box sends nothing";
  b.box()->setText("hello");
  b.Send();
  EXPECT_EQ(wire.sent(MSG_TAG::Guild_NoteWrite),
            std::vector<std::string>{tag(MSG_TAG::Guild_NoteWrite) + "[501,11,hello]"});
  // After an error the text stays in the box to be sent again, and the guestbook shows no toast.
  // The box is emptied after the accepted reply, not on sending.
  wire.serverSends(MSG_TAG::Guild_NoteWrite, "too fast");
  EXPECT_EQ(b.box()->getText(), "hello");
  EXPECT_TRUE(toasts.shown.empty());
  b.Send();
  wire.serverSends(MSG_TAG::Guild_NoteWrite, "");
  EXPECT_EQ(b.box()->getText(), "");
}

TEST_F(Guestbook, DeleteNeedsTheRightInTheOwnGuestbook) {
  struct Case {
    double memberGuild, authority, noteGuild;
    bool canDelete;
  };
  // Officers (rank 2) hold the note right, plain members (rank 1) not.
  for (const Case& c : {Case{11, 2, 11, true}, Case{11, 2, 12, false}, Case{11, 1, 11, false}}) {
    member(1, kPlayer, c.authority, {{"guildId", Value(c.memberGuild)}});
    rows("guildnote", {{5, {{"guildId", Value(c.noteGuild)}, {"time", Value(kDay3)}}}});
    const Value arg(data().GetPlayerData("guildnote", 5));
    // The popup is created directly and not added to a scene. v owns it, so the plain pointer
    // below is valid until the end of this pass.
    core::Ref<app::ViewBase> v = app_->createView(alliance::HintGuestBook::kViewName, core::Args(&arg, 1));
    auto* hint = dynamic_cast<alliance::HintGuestBook*>(v.get());
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->canDelete(), c.canDelete);
    EXPECT_EQ(shown(bound(*hint, "btnDelete")), c.canDelete);
  }
}

}  // namespace
}  // namespace allianceviewtest
