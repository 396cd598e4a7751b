// The seven-day aims page: the running day's rows by template id, their
// progress, taken and greyed states, the rewards drawn and flown, the take
// button's toasts and request, the count-down past 24 hours, and a picture.

#include <gtest/gtest.h>

#include <algorithm>

#include "app/controls/common/mergeinfo.hpp"
#include "app/controls/component/colorutil.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/views/activity/uiactivityaim.hpp"
#include "native/msgtag.hpp"
#include "tests/app/views/activity/eventpages_fixture.hpp"
#include "tests/support/node_boxes.hpp"
#include "tests/support/playerdata_rows.hpp"
#include "tests/support/settle_loads.hpp"

namespace {

using activity::UIActivityAim;
using activity::UIActivityAimNode;
using core::Value;
namespace tag = native::MSG_TAG;

// Writes quest and day records into the mirror as the server would, and reads the drawn rows back
// from the page by template id.
class EventAimsTest : public activityviewtest::EventPageFixture {
 protected:
  struct Quest {
    // dataId is the record's key and the number a claim sends. value is the progress, or -1 once
    // the quest line is finished. completeTmplId equals tmplId while a reward waits and is 0
    // otherwise.
    double dataId, tmplId, value, completeTmplId;
  };
  // Syncs the quests under their dataId, so a second call with the same dataId updates that quest
  // and leaves the others as they were.
  void quests(const std::vector<Quest>& qs) {
    std::vector<std::pair<double, std::map<std::string, Value>>> rows;
    for (const Quest& q : qs)
      rows.push_back(
          {q.dataId,
           {{"tmplId", Value(q.tmplId)}, {"value", Value(q.value)}, {"completeTmplId", Value(q.completeTmplId)}}});
    testsupport::syncRecords(mirror(), "task", rows);
  }
  // Sets the running day, which picks the quests shown, and the time in seconds at which the
  // count-down ends.
  void aimDay(double day, double endTime) {
    testsupport::syncRecord(mirror(), "aimTask", 1, {{"tmplId", Value(day)}, {"endTime", Value(endTime)}});
  }
  // Collects the visible rows only, because the page may keep hidden ones, and sorts them by
  // template id so that tests can index them.
  static std::vector<UIActivityAimNode*> rows(UIActivityAim& p) {
    std::vector<UIActivityAimNode*> out;
    std::function<void(engine::Node&)> walk = [&](engine::Node& n) {
      if (auto* r = dynamic_cast<UIActivityAimNode*>(&n); r && r->isVisible()) out.push_back(r);
      for (const auto& c : n.getChildren()) walk(*c);
    };
    walk(*p.list());
    std::sort(out.begin(), out.end(), [](auto* a, auto* b) {
      return app::numberField(a->info(), "tmplId") < app::numberField(b->info(), "tmplId");
    });
    return out;
  }
  // Returns null when no visible row has the template. Look the row up again after a sync instead
  // of keeping the pointer, since the page may redraw its list.
  static UIActivityAimNode* row(UIActivityAim& p, double tmplId) {
    for (auto* r : rows(p))
      if (app::numberField(r->info(), "tmplId") == tmplId) return r;
    return nullptr;
  }
  // A hidden button counts as not greyed, so a row whose reward is taken gives false here.
  static bool greyed(engine::Node& r) {
    engine::Node* bt = app::ViewUtil::BoundNode(r, "btnGetReward");
    return bt && bt->isVisible() && app::ColorUtil::isGray(*bt);
  }
};

constexpr double kNoon = activityviewtest::kNoon;

TEST_F(EventAimsTest, WithoutARecordDayOneQuestsWithRecordsByTemplateIdAndAStillCountDown) {
  // The records come out of order and two of them are not day one's. Without an aimTask record the
  // page falls back to day one and draws 1101 and 1103, sorted by template and not by record key;
  // 1201 and 1999 are left out.
  quests({{9, 1103, 1, 0}, {4, 1101, 0, 0}, {5, 1201, 0, 0}, {6, 1999, 0, 0}});
  auto& p = page<UIActivityAim>();
  std::vector<double> ids;
  for (auto* r : rows(p)) ids.push_back(app::numberField(r->info(), "tmplId"));
  EXPECT_EQ(ids, (std::vector<double>{1101, 1103}));
  EXPECT_EQ(label(p, "lastTime"), "本日剩余时间：00:00:00");
  step(2);
  EXPECT_EQ(label(p, "lastTime"), "本日剩余时间：00:00:00") << "nothing happens at zero";
}

TEST_F(EventAimsTest, ADayOfMoreThan24HoursShowsItsHours) {
  // 30 hours and 5 seconds ahead must read 30:00:05. A clock-style format would wrap the hours at
  // 24 and show 06:00:05.
  aimDay(3, kNoon + 30 * 3600 + 5);
  quests({{1, 1301, 0, 0}});
  auto& p = page<UIActivityAim>();
  EXPECT_EQ(label(p, "lastTime"), "本日剩余时间：30:00:05");
  ASSERT_EQ(rows(p).size(), 1u);
  EXPECT_EQ(label(*rows(p)[0], "name"), "建筑升级");
}

TEST_F(EventAimsTest, ProgressTakenAndGreyedStates) {
  struct Case {
    const char* what;
    Quest quest;
    const char* desc;  // the shown progress text
    const char* text;
    // One quest with a target of 50 in its four states. Progress 20 greys the button; a waiting
    // reward lights it; -1 reads as the full 50/50 instead of a negative count; and -1 with
    // nothing waiting shows the taken mark in place of the button.
    bool taken, greyed;
  } cases[] = {
      {"incomplete", {1, 1102, 20, 0}, "notFinishDesc", "(20/50)", false, true},
      {"complete, reward waiting", {1, 1102, 50, 1102}, "finishDesc", "(50/50)", false, false},
      {"line finished (-1), reward waiting", {1, 1102, -1, 1102}, "finishDesc", "(50/50)", false, false},
      {"complete and taken", {1, 1102, -1, 0}, "finishDesc", "(50/50)", true, false},
  };
  for (const Case& c : cases) {
    // A fresh app per case, so the earlier case's quest record and page are gone.
    TearDown();
    SetUp();
    quests({c.quest});
    auto& p = page<UIActivityAim>();
    UIActivityAimNode* r = row(p, 1102);
    ASSERT_TRUE(r) << c.what;
    EXPECT_EQ(label(*r, c.desc), c.text) << c.what;
    // The two progress labels exclude each other: whichever one the case doesn't name must be
    // hidden.
    EXPECT_FALSE(shown(*r, std::string(c.desc) == "finishDesc" ? "notFinishDesc" : "finishDesc")) << c.what;
    EXPECT_EQ(shown(*r, "text4"), c.taken) << c.what;
    EXPECT_EQ(shown(*r, "btnGetReward"), !c.taken) << c.what;
    EXPECT_EQ(greyed(*r), c.greyed) << c.what;
    // The progress stands right after the name.
    const float nameEnd = app::ViewUtil::BoundNode(*r, "name")->getPosition().x +
                          app::ViewUtil::BoundNode(*r, "name")->getContentSize().width;
    EXPECT_FLOAT_EQ(app::ViewUtil::BoundNode(*r, c.desc)->getPosition().x, nameEnd) << c.what;
  }
}

TEST_F(EventAimsTest, TakeRefusesLocallyThenClaimsAndFliesOnlyCurrencyAndItemRewards) {
  // Three states at once: 1101 is unfinished, 1104 is finished with nothing left to take, and 1103
  // has a reward waiting. The first two refuse with their own toast and send nothing.
  quests({{3, 1101, 1, 0}, {4, 1104, -1, 0}, {7, 1103, 5, 1103}});
  auto& p = page<UIActivityAim>();
  row(p, 1101)->take();
  row(p, 1104)->take();
  EXPECT_EQ(toastTexts(), (std::vector<std::string>{"任务尚未完成", "已经领取奖励"}));
  EXPECT_TRUE(wire->sent(tag::Task_Complete).empty());

  // The server now reports a waiting reward for the quest with record 4. The open page must pick
  // that up from the sync, so the same page is used again.
  quests({{4, 1104, 1, 1104}});
  step(0.1f);
  UIActivityAimNode* hero = row(p, 1104);
  ASSERT_TRUE(hero);
  EXPECT_EQ(hero->flyList().size(), 2u) << "the hero reward is neither shown nor flown";
  hero->take();
  // The claim names the record, 4, and not the template, 1104.
  EXPECT_EQ(wire->sent(tag::Task_Complete), (std::vector<std::string>{"1902[4]"}));
  EXPECT_TRUE(flights.empty()) << "nothing flies before the reply";
  wire->serverSends(tag::Task_Complete, "");
  step(0.1f);
  EXPECT_EQ(flights, (std::vector<std::array<double, 3>>{{1, 2, 5000}, {4, 101, 2}}));
}

TEST_F(EventAimsTest, ARefusedClaimKeepsTheRowAndFliesNothing) {
  quests({{7, 1103, 5, 1103}});
  auto& p = page<UIActivityAim>();
  row(p, 1103)->take();
  // Ends the wait without the reply that would let the rewards fly, so the row must still offer
  // its button afterwards.
  app::MessageDelegate::UnWaitMsg(tag::Task_Complete);  // what MsgError does
  step(0.1f);
  EXPECT_TRUE(flights.empty());
  ASSERT_TRUE(row(p, 1103));
  EXPECT_TRUE(shown(*row(p, 1103), "btnGetReward"));
}

TEST_F(EventAimsTest, RewardDisplaysStandSideBySideAndLeftoversHide) {
  quests({{4, 1104, 0, 0}});
  auto& p = page<UIActivityAim>();
  engine::Node* area = app::ViewUtil::BoundNode(*row(p, 1104), "ndIcon");
  ASSERT_TRUE(area);
  std::vector<engine::Node*> displays;
  // Counts visible displays only, because the row keeps spare ones hidden among the children for
  // its next drawing. The size is asserted before the two are indexed.
  for (const auto& c : area->getChildren())
    if (c->isVisible()) displays.push_back(c.get());
  ASSERT_EQ(displays.size(), 2u);
  EXPECT_FLOAT_EQ(displays[0]->getPosition().x, 0);
  EXPECT_GT(displays[1]->getPosition().x, UIActivityAimNode::kRewardGap + 42);
  // The same row drawn again over a template of one reward hides the
  // second display, and the fly-in list follows.
  auto oneReward = core::Table::map(
      {{Value("id"), Value(1104)},
       {Value("name"), Value("累计登录")},
       {Value("value"), Value(1)},
       {Value("reward"),
        Value(core::Table::list({Value(core::Table::map(
            {{Value("type"), Value(4)}, {Value("param"), Value(101)}, {Value("value"), Value(3)}}))}))}});
  // Updates the row directly with the same quest record merged with a template of one reward, as
  // no shipped table is needed for that. The displays found above are kept by the row, so their
  // pointers can be read again below.
  UIActivityAimNode& r = *row(p, 1104);
  r.onUpdate(Value(app::MergeInfo(Value(mirror().GetPlayerData("task", 4)), Value(oneReward))));
  // The second display is hidden and not removed, so the children have to be counted by
  // visibility.
  std::size_t visible = 0;
  for (const auto& c : area->getChildren()) visible += c->isVisible();
  EXPECT_EQ(visible, 1u);
  EXPECT_EQ(r.flyList().size(), 1u);
  EXPECT_FLOAT_EQ(displays[0]->getPosition().x, 0);
}

TEST_F(EventAimsTest, Picture) {
  if (!startPicture({70, 110, 80})) GTEST_SKIP() << "no GL context: " << error();
  aimDay(1, kNoon + 5 * 3600);
  // Gives the picture a row for each look: 1101 and 1104 unfinished, 1102 with its reward waiting,
  // 1103 taken.
  quests({{1, 1101, 1, 0}, {2, 1102, 50, 1102}, {3, 1103, -1, 0}, {4, 1104, 0, 0}});
  auto& p = page<UIActivityAim>();
  p.setPosition({148, 50});
  testsupport::settleLoads();
  step(0.5f);
  shoot("activity_aim.png");
  ASSERT_EQ(rows(p).size(), 4u);
  // Index 1 is template 1102, the one row with a reward waiting. Its button must show the green of
  // the lit state, which a greyed button would lack.
  EXPECT_GT(count(*app::ViewUtil::BoundNode(*rows(p)[1], "btnGetReward"), {60, 140, 70}), 100);
  const engine::Rect box = testsupport::worldBox(p);
  EXPECT_LE(box.maxX(), visible().width);
  EXPECT_LE(box.maxY(), visible().height);
}

}  // namespace
