// The alliance against the local server: the embassy opens the own
// alliance, the member page fills from the member request, a promotion is
// pushed and toasted with the new title, a refused demotion toasts the
// server's text, and the waiting devote chest is taken and its popup closes;
// the manage tab changes the flag and the name, takes a request, invites
// and leaves.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/controls/common/app_host.hpp"
#include "app/controls/common/localconfig.hpp"
#include "app/controls/common/notifydispatch.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/viewstack.hpp"
#include "app/controls/component/hugelistutil.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/tableviewutil.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/controls/message/synctimer.hpp"
#include "app/models/alliance/alliancemanager.hpp"
#include "app/models/alliance/registration.hpp"
#include "app/models/city/citymgr.hpp"
#include "app/views/alliance/feedrows.hpp"
#include "app/views/alliance/hintmember.hpp"
#include "app/views/alliance/registration.hpp"
#include "app/views/alliance/uiallianceinfo.hpp"
#include "app/views/alliance/uialliancelist.hpp"
#include "app/views/alliance/uialliancemain.hpp"
#include "app/views/alliance/uialliancereward.hpp"
#include "app/views/alliance/uidescedit.hpp"
#include "app/views/alliance/uifeedcells.hpp"
#include "app/views/alliance/uiflag.hpp"
#include "app/views/alliance/uiguestbook.hpp"
#include "app/views/alliance/uihelp.hpp"
#include "app/views/alliance/uilistcreate.hpp"
#include "app/views/alliance/uimaincommunicate.hpp"
#include "app/views/alliance/uimainmanage.hpp"
#include "app/views/alliance/uimainmember.hpp"
#include "app/views/alliance/uip2p.hpp"
#include "app/views/alliance/uiverify.hpp"
#include "core/table.hpp"
#include "engine/director.hpp"
#include "engine/file_utils.hpp"
#include "engine/ui/edit_box.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/myapp.hpp"
#include "tests/integration/loopback_fixture.hpp"
#include "tests/integration/screen_loopback.hpp"
#include "tests/support/economy_models.hpp"
#include "tests/support/log_capture.hpp"
#include "tests/support/stand_ins.hpp"
#include "tools/localserver/localserver.hpp"

namespace {

using loopback::pumpUntil;
namespace tag = native::MSG_TAG;

constexpr double kPlayer = 50101;

class AllianceLoopback : public loopback::ScreenLoopback {
 protected:
  void registerModules(testsupport::StandIns& standIns) override {
    engine::FileUtils::instance().setWritablePath(testsupport::tempDir());
    app::LocalConfig::Reset();
    testsupport::registerEconomyModels();
    city::registerCityMgr();
    alliance::registerAllianceModels();
    alliance::registerAllianceViews();
    standIns.service<app::SceneEntry>(scenes)
        .service<app::SceneViews>(views)
        .service<app::Alerts>(alerts)
        .service<app::Toasts>(toasts);
  }
  void dropViews() override { made_.clear(); }
  template <class V>
  V& make(const char* name, std::vector<core::Value> args = {}) {
    made_.push_back(app_->createView(name, core::Args(args.data(), args.size())));
    if (!made_.back()->getParent()) scene_->addChild(made_.back());
    return *dynamic_cast<V*>(made_.back().get());
  }
  double field(double id, const char* name) {
    core::Ref<core::HostObject> r = data().GetPlayerData("guildmember", id);
    return r ? r->member(name).numberOr(-1) : -1;
  }
  bool toasted(const std::string& text) {
    return pumpUntil([&] {
      frame();
      return !toasts.shown.empty() && toasts.shown.back().first == text;
    });
  }
  // Logged in once the record asked for is in, with the server's clock.
  bool logInUntil(localserver::LocalServer& server, const char* table, double id) {
    if (!logIn(server, [&] { return data().GetPlayerData(table, id) != nullptr; })) return false;
    data().m_nPlayerID = core::Value(kPlayer);
    app::MessageDelegate::SendSimpleMsg(tag::Base_TimeSync, {});
    return pumpUntil([] { return app::SyncTimer::state().m_nServerBaseTime.has_value(); });
  }
  // The own alliance scene on its feed tab.
  alliance::UIMainCommunicate* openFeed() {
    auto& scene = make<alliance::UIAllianceMain>(alliance::UIAllianceMain::kViewName, {core::Value(2)});
    return dynamic_cast<alliance::UIMainCommunicate*>(scene.pageView());
  }
  // The feed's row of that kind holding the record, or nothing.
  static core::Value feedRow(alliance::UIMainCommunicate& page, int type, double id) {
    for (const core::Value& r : page.rows())
      if (app::numberField(r, "type") == type && app::numberField(app::recordField(r, "data"), "dataId") == id)
        return r;
    return {};
  }
  alliance::UIMemberNode* row(alliance::UIMainMember& page, std::size_t i) {
    engine::ui::TableViewCell* cell = page.list()->cellAtIndex(i);
    return cell ? dynamic_cast<alliance::UIMemberNode*>(cell->getChildren().front().get()) : nullptr;
  }

  testsupport::RecordingSceneEntry scenes;
  testsupport::RecordingSceneViews views;
  testsupport::RecordingAlerts alerts;
  testsupport::RecordingToasts toasts;

 private:
  std::vector<core::Ref<app::ViewBase>> made_;
};

TEST_F(AllianceLoopback, EmbassyMembersPromotionAndTheChest) {
  localserver::LocalServer server(loopback::fixtureScenarioOptions("alliance/scenario.json"));
  ASSERT_TRUE(logIn(server, [&] { return data().GetPlayerData("guildmember", kPlayer) != nullptr; }));
  data().m_nPlayerID = core::Value(kPlayer);  // as the login manager keeps it from the login reply
  app::MessageDelegate::SendSimpleMsg(tag::Base_TimeSync, {});
  ASSERT_TRUE(pumpUntil([] { return app::SyncTimer::state().m_nServerBaseTime.has_value(); }));

  app_->manager<city::CityMgr>()->OpenFuncView(city::CityMgr::BuildingFunc_Embassy);
  ASSERT_EQ(scenes.entered, std::vector<std::string>{"alliance.uialliancemain"});
  auto& scene = make<alliance::UIAllianceMain>(scenes.entered[0].c_str());
  auto* page = dynamic_cast<alliance::UIMainMember*>(scene.pageView());
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(replied(tag::Guild_Request));
  EXPECT_EQ(requests(server, "Guild_Request"), std::vector<std::string>{"Guild_Request(7)"});
  ASSERT_EQ(page->rows().size(), 5u);
  EXPECT_TRUE(scene.dotShown(1)) << "the waiting chest";
  EXPECT_TRUE(scene.dotShown(4)) << "a join request the leader has not seen";

  // Promote Ashen (fourth by devote) from member to officer.
  frame();
  alliance::UIMemberNode* ashen = row(*page, 3);
  ASSERT_NE(ashen, nullptr);
  EXPECT_EQ(app::textField(ashen->record(), "name"), "Ashen");
  page->tapRow(ashen->record(), *ashen);
  auto* hint = dynamic_cast<alliance::HintMember*>(scene_->getChildByTag(app::HintBase::kHintTag));
  ASSERT_NE(hint, nullptr);
  EXPECT_TRUE(hint->actions().promote);
  hint->tapPromote(true);
  ASSERT_TRUE(toasted("成功将Ashen提升为官员"));
  EXPECT_TRUE(toasts.shown.back().second);
  EXPECT_EQ(field(50104, "authority"), 2);
  EXPECT_EQ(requests(server, "Guild_Member"), std::vector<std::string>{"Guild_Member(50104, 2)"});
  frame();
  ashen = row(*page, 3);
  ASSERT_NE(ashen, nullptr);
  EXPECT_EQ(app::textField(ashen->record(), "name"), "Ashen");

  // A refused demotion: the server's text as a bad-news toast.
  server.setVar("refuseMember", 1);
  page->tapRow(ashen->record(), *ashen);
  hint = dynamic_cast<alliance::HintMember*>(scene_->getChildByTag(app::HintBase::kHintTag));
  ASSERT_NE(hint, nullptr);
  hint->tapPromote(false);
  ASSERT_TRUE(toasted("权限不足"));
  EXPECT_FALSE(toasts.shown.back().second);
  EXPECT_EQ(field(50104, "authority"), 2);

  // The chest of position 1 earned at level 3: taken, the popup closes.
  page->tapBox();
  ASSERT_EQ(views.opened.size(), 1u);
  EXPECT_EQ(views.opened[0].name, "alliance.uialliancereward");
  std::vector<core::Value> args{core::Value(scene_)};
  args.insert(args.end(), views.opened[0].args.begin(), views.opened[0].args.end());
  auto& popup = make<alliance::UIAllianceReward>(alliance::UIAllianceReward::kViewName, args);
  frame();
  alliance::UIAllianceRewardNode* first = popup.pageView(1);
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(app::nodebits::bound(*first->group(1), "btGetReward")->isVisible());
  first->tapTake();
  ASSERT_TRUE(replied(tag::Guild_TakeDevoteChest));
  EXPECT_EQ(field(kPlayer, "chest"), 0);
  ASSERT_TRUE(pumpUntil([&] {
    frame();
    return popup.getParent() == nullptr;
  }));
  app::NotifyDispatch::DispatchNotifications();
  EXPECT_FALSE(scene.dotShown(1));
}

// A newcomer: the embassy opens the list, the search finds the open
// alliance in the player's country, its info lists the members, a note is
// written in its guestbook, and joining enters the own-alliance scene.
TEST_F(AllianceLoopback, NewcomerSearchesReadsAndJoins) {
  app::ViewStack::Reset();
  localserver::LocalServer server(loopback::fixtureScenarioOptions("alliance/newcomer.json"));
  ASSERT_TRUE(logIn(server, [&] { return data().GetPlayerData("player", kPlayer) != nullptr; }));
  data().m_nPlayerID = core::Value(kPlayer);
  app::MessageDelegate::SendSimpleMsg(tag::Base_TimeSync, {});
  ASSERT_TRUE(pumpUntil([] { return app::SyncTimer::state().m_nServerBaseTime.has_value(); }));

  app_->manager<city::CityMgr>()->OpenFuncView(city::CityMgr::BuildingFunc_Embassy);
  ASSERT_EQ(scenes.entered, std::vector<std::string>{alliance::UIAllianceList::kViewName});
  auto& list = make<alliance::UIAllianceList>(alliance::UIAllianceList::kViewName);
  ASSERT_TRUE(replied(tag::Guild_All));
  auto* browse = dynamic_cast<alliance::UIListBrowse*>(list.pageView());
  ASSERT_NE(browse, nullptr);
  ASSERT_TRUE(pumpUntil([&] {
    frame();
    return browse->rows().size() == 3;
  })) << "the three alliances of country 1";

  list.selectPage(2);
  auto* search = dynamic_cast<alliance::UIListSearch*>(list.pageView());
  ASSERT_NE(search, nullptr);
  search->box()->typeText("iron");
  frame();
  ASSERT_EQ(search->rows().size(), 1u);
  EXPECT_EQ(requests(server, "Guild_All").size(), 1u) << "the search filters the mirror";
  search->tapRow(search->rows()[0]);
  ASSERT_EQ(scenes.entered.back(), alliance::UIAllianceInfo::kViewName);
  EXPECT_EQ(app::ViewStack::size(), 1u);

  auto& info = make<alliance::UIAllianceInfo>(alliance::UIAllianceInfo::kViewName, {search->rows()[0]});
  ASSERT_TRUE(replied(tag::Guild_Request));
  ASSERT_TRUE(pumpUntil([&] {
    frame();
    return info.rows().size() == 3;
  }));

  info.tapGuestbook();
  auto* book = dynamic_cast<alliance::UIGuestbook*>(scene_->getChildren().back().get());
  ASSERT_NE(book, nullptr);
  ASSERT_TRUE(replied(tag::Guild_NoteShow));
  ASSERT_TRUE(pumpUntil([&] {
    frame();
    return book->entries().size() == 1;
  }));
  book->box()->setText("<font color='#ff0000'>hi</font>");
  book->Send();
  ASSERT_TRUE(replied(tag::Guild_NoteWrite));
  ASSERT_TRUE(pumpUntil([&] {
    frame();
    return book->entries().size() == 2;
  }));
  EXPECT_EQ(book->box()->getText(), "");
  EXPECT_FALSE(book->entries()[1].own) << "a visitor's note";
  book->close();

  info.tapJoin();
  ASSERT_TRUE(replied(tag::Guild_Join));
  ASSERT_TRUE(pumpUntil([&] {
    frame();
    return scenes.entered.back() == alliance::UIAllianceInfo::kMainView;
  }));
  EXPECT_NE(data().GetPlayerData("guildmember", kPlayer), nullptr);
  EXPECT_EQ(requests(server, "Guild_Join"), std::vector<std::string>{"Guild_Join(50101, 21)"});
  app::ViewStack::Reset();
}

// Founding against the server: a banned word comes back beside the name and
// nothing changes; once the server accepts, the alliance and its leader are
// pushed and the own-alliance scene is entered.
TEST_F(AllianceLoopback, NewcomerFoundsAnAlliance) {
  app::ViewStack::Reset();
  localserver::LocalServer server(loopback::fixtureScenarioOptions("alliance/newcomer.json"));
  ASSERT_TRUE(logIn(server, [&] { return data().GetPlayerData("player", kPlayer) != nullptr; }));
  data().m_nPlayerID = core::Value(kPlayer);
  alliance::UIListCreate::picker() = [](int lo, int) { return lo; };
  auto& list = make<alliance::UIAllianceList>(alliance::UIAllianceList::kViewName, {core::Value(3)});
  auto* create = dynamic_cast<alliance::UIListCreate*>(list.pageView());
  ASSERT_NE(create, nullptr);
  ASSERT_TRUE(replied(tag::Guild_Request));
  create->box(alliance::UIListCreate::kName)->setText("Wolfpack");
  create->box(alliance::UIListCreate::kTiny)->setText("WLF");
  server.setVar("nameError", "keyWords:狼群");
  create->tapCreate();
  ASSERT_TRUE(pumpUntil([&] {
    frame();
    return !requests(server, "Guild_Create").empty() && !app::MessageDelegate::isWaiting(tag::Guild_Create);
  }));
  EXPECT_EQ(app::nodebits::boundText(*create, "labelNameErr")->getString(), "不合法的字符：狼群");
  EXPECT_EQ(data().GetPlayerData("guild", 30), nullptr);
  server.setVar("nameError", "");
  create->tapCreate();
  ASSERT_TRUE(pumpUntil([&] {
    frame();
    return !scenes.entered.empty() && scenes.entered.back() == alliance::UIListCreate::kMainView;
  }));
  EXPECT_NE(data().GetPlayerData("guild", 30), nullptr);
  EXPECT_NE(data().GetPlayerData("guildmember", kPlayer), nullptr);
  EXPECT_EQ(requests(server, "Guild_Create").back(), R"(Guild_Create(50101, "Wolfpack", "WLF", "", 1, 2, 3, 0))");
  app::ViewStack::Reset();
}

// The manage tab: a flag change comes back pushed and the member page's
// header draws it, a refused rename shows beside the name and a taken one
// renames the alliance, accepting the join request grows the member list,
// the invitation list pages by eight, and the leader, once alone, leaves
// for the root scene.
TEST_F(AllianceLoopback, ManageFlagRenameAcceptInviteAndLeave) {
  auto guildField = [&](const char* name) {
    core::Ref<core::HostObject> g = data().GetPlayerData("guild", 7);
    return g ? g->member(name).numberOr(-1) : -1;
  };
  auto guildText = [&](const char* name) {
    core::Ref<core::HostObject> g = data().GetPlayerData("guild", 7);
    return g ? app::textField(core::Value(g), name) : std::string("<none>");
  };
  auto settled = [&](int number) {
    return pumpUntil([&] {
      frame();
      app::NotifyDispatch::DispatchNotifications();
      return !app::MessageDelegate::isWaiting(number);
    });
  };
  app::ViewStack::Reset();
  localserver::LocalServer server(loopback::fixtureScenarioOptions("alliance/scenario.json"));
  ASSERT_TRUE(logIn(server, [&] { return data().GetPlayerData("guildmember", kPlayer) != nullptr; }));
  data().m_nPlayerID = core::Value(kPlayer);
  app::MessageDelegate::SendSimpleMsg(tag::Base_TimeSync, {});
  ASSERT_TRUE(pumpUntil([] { return app::SyncTimer::state().m_nServerBaseTime.has_value(); }));

  auto& scene = make<alliance::UIAllianceMain>(alliance::UIAllianceMain::kViewName);
  auto* members = dynamic_cast<alliance::UIMainMember*>(scene.pageView());
  ASSERT_NE(members, nullptr);
  ASSERT_TRUE(replied(tag::Guild_Request));
  ASSERT_EQ(members->rows().size(), 5u);
  auto& tab = make<alliance::UIMainManage>(alliance::UIMainManage::kViewName);
  EXPECT_TRUE(app::nodebits::bound(*tab.slot(5), "sprDot")->isVisible()) << "Vale's request is new";

  // The flag: the editor's save goes out, the pushed row redraws the header.
  tab.tap(4);
  ASSERT_EQ(views.opened.size(), 1u);
  ASSERT_EQ(views.opened[0].name, "alliance.uiflagedit");
  ASSERT_NE(members->title(), nullptr);
  const int loads = members->title()->flag()->loads();
  auto choice = core::Table::make();
  for (int v : {3, 6, 1}) choice->push(core::Value(v));
  const core::Value picked(choice);
  views.opened[0].args[1].asCallable().call(core::Args(&picked, 1));
  ASSERT_TRUE(settled(tag::Guild_Change));
  EXPECT_EQ(requests(server, "Guild_Change"), std::vector<std::string>{"Guild_Change(1, 4, 3, 6, 1)"});
  EXPECT_EQ(guildField("flag"), 3);
  EXPECT_EQ(guildField("fColor"), 6);
  EXPECT_EQ(guildField("fEmblem"), 1);
  ASSERT_TRUE(pumpUntil([&] {
    frame();
    return members->title()->flag()->loads() > loads;
  })) << "the header draws the new flag";

  // The rename: refused beside the name, then taken.
  auto& rename = make<alliance::UINameEdit>(alliance::UINameEdit::kViewName, {core::Value(scene_)});
  ASSERT_TRUE(rename.opened());
  rename.box(1)->setText("Wolfpack");
  rename.box(2)->setText("WPK");
  server.setVar("nameError", "名字已存在");
  rename.sure();
  ASSERT_TRUE(settled(tag::Guild_Change));
  EXPECT_EQ(rename.error(1), "名字已存在");
  EXPECT_EQ(rename.mark(2), alliance::UINameEdit::kTick);
  EXPECT_EQ(guildText("name"), "Iron Wolves");
  server.setVar("nameError", "");
  rename.sure();
  ASSERT_TRUE(settled(tag::Guild_Change));
  EXPECT_EQ(guildText("name"), "Wolfpack");
  EXPECT_EQ(guildText("tinyName"), "WPK");
  EXPECT_EQ(requests(server, "Guild_Change").back(), R"(Guild_Change(2, 0, "Wolfpack", 1, "WPK"))");
  ASSERT_TRUE(pumpUntil([&] {
    frame();
    return rename.getParent() == nullptr;
  }));

  // The request list: accepting Vale makes a member; the stricter rule is
  // saved on closing.
  tab.tap(5);
  ASSERT_EQ(views.opened.back().name, "alliance.uiverify");
  frame();
  app::NotifyDispatch::DispatchNotifications();
  EXPECT_FALSE(app::nodebits::bound(*tab.slot(5), "sprDot")->isVisible()) << "seen";
  auto& verify = make<alliance::UIVerify>(alliance::UIVerify::kViewName, {core::Value(scene_)});
  ASSERT_TRUE(settled(tag::Guild_ApplyShow));
  ASSERT_EQ(verify.rows().size(), 1u);
  frame();
  auto* cell = verify.list()->cellAtIndex(0);
  ASSERT_NE(cell, nullptr);
  auto* request = dynamic_cast<alliance::UIVerifyNode*>(cell->getChildren().front().get());
  ASSERT_NE(request, nullptr);
  request->answer(alliance::UIVerifyNode::kAccept);
  ASSERT_TRUE(settled(tag::Guild_ApplyOpt));
  EXPECT_TRUE(verify.rows().empty());
  EXPECT_NE(data().GetPlayerData("guildmember", 50301), nullptr);
  ASSERT_TRUE(pumpUntil([&] {
    frame();
    return members->rows().size() == 6;
  })) << "the member list grows";
  verify.styleSwitch()->changeBy(1);
  verify.close();
  ASSERT_TRUE(pumpUntil([&] {
    frame();
    return guildField("joinStyle") == 1;
  }));
  EXPECT_EQ(requests(server, "Guild_Change").back(), "Guild_Change(1, 5, 1, 0)");

  // Invitations: a page of eight asks for the next, which holds three.
  auto& invite = make<alliance::UIAllianceInvite>(alliance::UIAllianceInvite::kViewName, {core::Value(scene_)});
  ASSERT_TRUE(pumpUntil([&] {
    frame();
    return invite.players().size() == 8;
  }));
  invite.list()->setContentOffset({0, 0});
  ASSERT_TRUE(pumpUntil([&] {
    frame();
    return invite.complete();
  }));
  EXPECT_EQ(invite.players().size(), 11u);
  const std::vector<std::string> asked = requests(server, "Guild_MemRecommondReq");
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0], "Guild_MemRecommondReq(0, 0)");

  // Leaving: refused while others remain, then alone the leader goes.
  toasts.shown.clear();
  tab.tap(10);
  ASSERT_FALSE(toasts.shown.empty());
  EXPECT_EQ(toasts.shown.back().first, "帮派还有其他成员，不能解散");
  EXPECT_TRUE(alerts.shown.empty());
  for (double id : {50102.0, 50103.0, 50104.0, 50105.0, 50301.0}) {
    const core::Value fields[] = {core::Value(id), core::Value(1)};
    app::MessageDelegate::SendSimpleMsg(tag::Guild_Member, core::Args(fields, 2));
  }
  ASSERT_TRUE(pumpUntil([&] {
    frame();
    return data().GetPlayerData("guildmember", 50301) == nullptr;
  }));
  int toRoot = 0;
  app::ViewStack::setPopToRoot([&] { ++toRoot; });
  tab.tap(10);
  ASSERT_EQ(alerts.shown.size(), 1u);
  alerts.shown[0].press(true);
  ASSERT_TRUE(settled(tag::Guild_Member));
  EXPECT_EQ(requests(server, "Guild_Member").back(), "Guild_Member(50101, 1)");
  EXPECT_EQ(data().GetPlayerData("guildmember", kPlayer), nullptr);
  EXPECT_EQ(toRoot, 1) << "back at the root scene";
  EXPECT_EQ(app::ViewStack::size(), 0u);
  // The scene stays here (scene entry is recorded); its member page says
  // the own row is gone.
  for (const std::string& line : testsupport::takeErrors())
    EXPECT_NE(line.find("can't find player guild member data"), std::string::npos) << line;
  app::ViewStack::Reset();
}

// Building help and a red packet against the server: the help toasts and
// the request leaves the list; the packet handed out closes its popup and
// its record counts no takes yet.
TEST_F(AllianceLoopback, HelpABuildingAndHandOutARedPacket) {
  localserver::LocalServer server(loopback::fixtureScenarioOptions("alliance/scenario.json"));
  ASSERT_TRUE(logIn(server, [&] { return data().GetPlayerData("countryBuildingHelp", 900) != nullptr; }));
  data().m_nPlayerID = core::Value(kPlayer);
  app::MessageDelegate::SendSimpleMsg(tag::Base_TimeSync, {});
  ASSERT_TRUE(pumpUntil([] { return app::SyncTimer::state().m_nServerBaseTime.has_value(); }));

  auto& help = make<alliance::UIHelp>(alliance::UIHelp::kViewName, {core::Value(scene_)});
  ASSERT_EQ(help.rows().size(), 1u);
  frame();
  auto* row = dynamic_cast<alliance::UIHelpNode*>(help.list()->cellAtIndex(0)->getChildren().front().get());
  ASSERT_NE(row, nullptr);
  row->help();
  ASSERT_TRUE(replied(tag::Country_HelpMember));
  EXPECT_EQ(requests(server, "Country_HelpMember"), std::vector<std::string>{"Country_HelpMember(50102, 900)"});
  ASSERT_FALSE(toasts.shown.empty());
  EXPECT_EQ(toasts.shown.back(), (std::pair<std::string, bool>{"国家贡献：+1", true}));
  ASSERT_TRUE(pumpUntil([&] {
    frame();
    app::NotifyDispatch::DispatchNotifications();
    return help.rows().empty();
  })) << "helped: the request leaves the list";
  help.close();

  auto& red = make<alliance::UIRed>(alliance::UIRed::kViewName, {core::Value(scene_)});
  EXPECT_EQ(red.packets(), 1);
  red.send();
  ASSERT_TRUE(replied(tag::Country_RedCreate));
  ASSERT_TRUE(pumpUntil([&] {
    frame();
    return red.getParent() == nullptr;
  }));
  core::Ref<core::HostObject> packet = data().GetPlayerData("countryRed", 77);
  ASSERT_NE(packet, nullptr);
  auto& record =
      make<alliance::UIRedRecord>(alliance::UIRedRecord::kViewName, {core::Value(scene_), core::Value(packet)});
  EXPECT_TRUE(record.takes().empty());
  EXPECT_EQ(app::nodebits::boundText(record, "labelRemainInfo")->getString(), "已领取0/20个");
}

// The feed against the server: the tab shows the alliance's rows, an older
// wave of talk comes when its far end is in view, a post comes back
// pushed; from its cells a help toasts and its row leaves, a packet taken
// opens its record, and a loan lent toasts and opens the loan popup, where
// the player's own request is made and cancelled.
TEST_F(AllianceLoopback, TheFeedAndItsCells) {
  localserver::LocalServer server(loopback::fixtureScenarioOptions("alliance/scenario.json"));
  ASSERT_TRUE(logInUntil(server, "guildborrow", 920));
  alliance::UIMainCommunicate* page = openFeed();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->guildId(), 7);
  auto rowOf = [&](int type, double id) { return feedRow(*page, type, id); };
  for (auto [type, id] : {std::pair{alliance::feed::RED, 60.0},
                          {alliance::feed::HELP, 910.0},
                          {alliance::feed::INVEST, 920.0},
                          {alliance::feed::ASSIST_RAID, 930.0},
                          {alliance::feed::ASSIST_DEF, 940.0}})
    EXPECT_FALSE(rowOf(type, id).isNil()) << type;
  EXPECT_FALSE(rowOf(alliance::feed::HELP, 911).isNil()) << "the player's own request shows";
  EXPECT_TRUE(rowOf(alliance::feed::HELP, 912).isNil()) << "full";
  EXPECT_TRUE(rowOf(alliance::feed::HELP, 913).isNil()) << "lapsed";
  EXPECT_TRUE(rowOf(alliance::feed::INVEST, 921).isNil()) << "older than a day";
  EXPECT_EQ(app::numberField(rowOf(alliance::feed::TALK, 922), "time"), app::serverTime() - 150) << "lent";
  ASSERT_EQ(page->talk().size(), 3u);

  // The older end in view: one wave of 8 older lines.
  ASSERT_TRUE(pumpUntil([&] {
    page->list()->setContentOffset(page->list()->minContainerOffset());
    frame();
    return page->talk().size() >= 11;
  }));
  EXPECT_EQ(requests(server, "Guild_TalkRequest").front(), "Guild_TalkRequest(20, 0)");
  EXPECT_FALSE(page->loadComplete());

  // A post comes back pushed.
  page->box()->setText("大家好[2]");
  page->post();
  ASSERT_TRUE(replied(tag::Guild_TalkCreate));
  ASSERT_TRUE(pumpUntil([&] {
    frame();
    return !page->talk().empty() && app::textField(core::Value(page->talk().front()), "content") == "大家好[2]";
  }));
  EXPECT_EQ(page->box()->getText(), "");

  auto cellFor = [&]<class C>(const char* name, const core::Value& row, C*) -> C& {
    auto& c = make<C>(name, {core::Value()});
    c.onUpdate(row);
    return c;
  };
  // Help: the toast, then the row leaves the feed.
  auto& help = cellFor(alliance::UINodeHelp::kViewName, rowOf(alliance::feed::HELP, 910),
                       static_cast<alliance::UINodeHelp*>(nullptr));
  help.press();
  ASSERT_TRUE(replied(tag::Country_HelpMember));
  EXPECT_EQ(toasts.shown.back(), (std::pair<std::string, bool>{"国家贡献：+1", true}));
  ASSERT_TRUE(pumpUntil([&] {
    frame();
    return rowOf(alliance::feed::HELP, 910).isNil();
  }));

  // A packet used up offers only its record; one with takes left is taken
  // and opens its record.
  auto& usedUp = cellFor(alliance::UINodeRed::kViewName, rowOf(alliance::feed::RED, 61),
                         static_cast<alliance::UINodeRed*>(nullptr));
  EXPECT_FALSE(usedUp.robbable());
  auto& red = cellFor(alliance::UINodeRed::kViewName, rowOf(alliance::feed::RED, 60),
                      static_cast<alliance::UINodeRed*>(nullptr));
  ASSERT_TRUE(red.robbable());
  red.press();
  ASSERT_TRUE(replied(tag::Country_RedRob));
  ASSERT_FALSE(views.opened.empty());
  EXPECT_EQ(views.opened.back().name, "alliance.uiredrecord");
  EXPECT_NE(data().GetPlayerData("countryRedTaken", 6001), nullptr);

  // Lending: the toast, the loan popup, and the request becomes a line.
  auto& invest = cellFor(alliance::UINodeInvest::kViewName, rowOf(alliance::feed::INVEST, 920),
                         static_cast<alliance::UINodeInvest*>(nullptr));
  invest.press();
  ASSERT_TRUE(replied(tag::Country_BorrowLend));
  EXPECT_EQ(requests(server, "Country_BorrowLend"), std::vector<std::string>{"Country_BorrowLend(50101, 50103, 920)"});
  EXPECT_EQ(toasts.shown.back(), (std::pair<std::string, bool>{"投资成功", true}));
  EXPECT_EQ(views.opened.back().name, "alliance.uip2p");
  ASSERT_TRUE(pumpUntil([&] {
    frame();
    return rowOf(alliance::feed::INVEST, 920).isNil() && !rowOf(alliance::feed::TALK, 920).isNil();
  }));

  // The loan popup opens on the loan granted; the player's own request
  // comes back pushed and is cancelled.
  auto& loans = make<alliance::UIP2P>(alliance::UIP2P::kViewName, {core::Value(scene_)});
  ASSERT_EQ(loans.tab(), 1);
  auto* granted = dynamic_cast<alliance::UIP2PInvest*>(loans.page());
  ASSERT_NE(granted, nullptr);
  ASSERT_EQ(granted->entries().size(), 1u);
  EXPECT_DOUBLE_EQ(granted->entries()[0].hourly, 55);
  loans.selectTab(2);
  auto* own = dynamic_cast<alliance::UIP2PLoan*>(loans.page());
  ASSERT_NE(own, nullptr);
  ASSERT_EQ(own->pageShown(), alliance::UIP2PLoan::NORMAL);
  own->apply();
  ASSERT_TRUE(replied(tag::Country_BorrowCreate));
  ASSERT_TRUE(pumpUntil([&] {
    frame();
    return own->pageShown() == alliance::UIP2PLoan::APPLY;
  }));
  own->cancel();
  ASSERT_TRUE(replied(tag::Country_BorrowCancel));
  EXPECT_EQ(requests(server, "Country_BorrowCancel"), std::vector<std::string>{"Country_BorrowCancel(8001)"});
  ASSERT_TRUE(pumpUntil([&] {
    frame();
    return own->pageShown() == alliance::UIP2PLoan::NORMAL;
  }));
}

// The calls for help against the server: a defence call's cell offers the
// idle teams (a lock bit does not make a team busy), the one picked goes
// with the call's id, and what the server pushes shows: the team no longer
// idle, the defence count at the embassy's limit greys the cell; the raid
// call then sends the last idle team, after which none is left.
TEST_F(AllianceLoopback, AssistsSendAnIdleTeamAndThePushedStateShows) {
  localserver::LocalServer server(loopback::fixtureScenarioOptions("alliance/scenario.json"));
  ASSERT_TRUE(logInUntil(server, "raid", 1));
  alliance::UIMainCommunicate* page = openFeed();
  ASSERT_NE(page, nullptr);
  const core::Value defRow = feedRow(*page, alliance::feed::ASSIST_DEF, 940);
  const core::Value raidRow = feedRow(*page, alliance::feed::ASSIST_RAID, 930);
  ASSERT_FALSE(defRow.isNil());
  ASSERT_FALSE(raidRow.isNil());
  // The picker's offer: the idle teams by record id.
  auto offered = [&] {
    std::vector<double> ids;
    if (views.opened.empty() || views.opened.back().name != "raid.uiteamselect") return ids;
    views.opened.back().args.at(0).asTable().forEach(
        [&](const core::Value&, const core::Value& t) { ids.push_back(app::numberField(t, "dataId")); });
    std::sort(ids.begin(), ids.end());
    return ids;
  };
  auto pick = [&](double teamId) {
    const core::Value team(data().GetPlayerData("team", teamId));
    views.opened.back().args.at(1).callableRef()->call(core::Args(&team, 1));
  };

  auto& def = make<alliance::UINodeAssistDef>(alliance::UINodeAssistDef::kViewName, {core::Value()});
  def.onUpdate(defRow);
  EXPECT_FALSE(def.greyed()) << "two of three defences used";
  def.press();
  ASSERT_EQ(offered(), (std::vector<double>{41, 43}));
  pick(41);
  ASSERT_TRUE(replied(tag::Raid_AssistDefend));
  EXPECT_EQ(requests(server, "Raid_AssistDefend"), std::vector<std::string>{"Raid_AssistDefend(50101, 41, 940)"});
  EXPECT_EQ(data().GetPlayerData("team", 41)->member("status").numberOr(-1), 3);
  def.onUpdate(defRow);
  EXPECT_TRUE(def.greyed());
  toasts.shown.clear();
  def.press();
  EXPECT_EQ(toasts.shown, (std::vector<std::pair<std::string, bool>>{{"已经超过协防次数上限", false}}));

  auto& raid = make<alliance::UINodeAssistRaid>(alliance::UINodeAssistRaid::kViewName, {core::Value()});
  raid.onUpdate(raidRow);
  EXPECT_FALSE(raid.greyed());
  raid.press();
  ASSERT_EQ(offered(), (std::vector<double>{43}));
  pick(43);
  ASSERT_TRUE(replied(tag::Raid_AssistDispatch));
  EXPECT_EQ(requests(server, "Raid_AssistDispatch"), std::vector<std::string>{"Raid_AssistDispatch(50101, 43, 930)"});
  EXPECT_EQ(data().GetPlayerData("raid", 1)->member("assistDispatchTimes").numberOr(-1), 1);
  toasts.shown.clear();
  raid.press();
  EXPECT_EQ(toasts.shown, (std::vector<std::pair<std::string, bool>>{{"没有空闲的队伍", false}}));
}

}  // namespace
