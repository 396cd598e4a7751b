// The choice of cities to give up before declaring on city 201 (force
// 300): the listed cities and their marks, the force needed as computed,
// taps flipping marks, and War_RetreatCity with its toasts.

#include <functional>

#include "app/views/war/uiwarretreatcity.hpp"
#include "native/msgtag.hpp"
#include "tests/app/views/war/guildwar_fixture.hpp"
#include "tests/support/touches.hpp"

namespace guildwartest {
namespace {

using war::UIWarRetreatCity;
using war::UIWarRetreatCityNode;

// Covers the dialog in which a guild picks cities to give up before declaring on another. SetUp
// makes the player a guild member and gives city 201 to another guild, so the target itself is not
// in the list. Tests hold cities for the own guild first and then open the dialog, because its
// entries and their first marks come from the records at that moment. Taps go to flip or the
// button, and the results are read from the entries, the labels, the recorded wire messages and
// the toasts.
class Retreat : public GuildWarViews {
 protected:
  void SetUp() override {
    GuildWarViews::SetUp();
    member(kPlayer, kGuild);
    hold(201, kOther, 3);
  }
  UIWarRetreatCity& openRetreat() { return open<UIWarRetreatCity>(UIWarRetreatCity::kViewName, 201); }
  static std::vector<double> listed(const UIWarRetreatCity& r) {
    std::vector<double> out;
    for (const Value& e : r.entries) out.push_back(app::numberField(app::recordField(e, "tmpl"), "id"));
    return out;
  }
  // Walks the node tree depth first, parents before children, so rows come out in display order.
  // Hidden rows are left out. The lambda is a std::function because it calls itself.
  std::vector<UIWarRetreatCityNode*> rows(UIWarRetreatCity& r) {
    std::vector<UIWarRetreatCityNode*> out;
    std::function<void(engine::Node&)> walk = [&](engine::Node& n) {
      for (auto& c : n.getChildren()) {
        if (auto* row = dynamic_cast<UIWarRetreatCityNode*>(c.get()); row && row->isVisible()) out.push_back(row);
        walk(*c);
      }
    };
    walk(r);
    return out;
  }
};

struct NeedCase {
  const char* name;
  double level;
  std::vector<double> declared;
  const char* line;
};

TEST_F(Retreat, ListsTemplatedCitiesWithTheirMarksAndTheForceNeededAsComputed) {
  // The third case shows the sum without capacity: 300 for city 201 plus the held 200 and 100 make
  // 600. The marked 100 is not taken off, and a negative result such as -400 is shown as it is.
  const NeedCase cases[] = {
      {"short of force", 2, {1104}, "已选势力：100    需要势力：100"},
      {"room already: needed below 0", 3, {}, "已选势力：100    需要势力：-400"},
      {"no guild template: no capacity", 9, {}, "已选势力：100    需要势力：600"},
  };
  hold(1103, kGuild, 2, 0);
  hold(1102, kGuild, 1, 1);
  hold(9999, kGuild, 1, 1);  // no template: neither listed nor counted
  for (const NeedCase& c : cases) {
    SCOPED_TRACE(c.name);
    guild(kGuild, c.level);
    // The records outlive the dialog, so without this the first case's declaration on 1104 would
    // count in the later ones.
    data().DeletePlayerDataAll("wardeclare");
    for (std::size_t i = 0; i < c.declared.size(); ++i) declare(static_cast<double>(i + 1), c.declared[i], kGuild);
    UIWarRetreatCity& r = openRetreat();
    // 1103 was held first and so comes first, although its id is the higher one.
    EXPECT_EQ(listed(r), (std::vector<double>{1103, 1102}));  // the mirror's order
    EXPECT_EQ(text(bound(r, "lbSelForce")), c.line);
    r.removeFromParent(true);
  }
}

TEST_F(Retreat, ATapFlipsAMarkAndTwiceLeavesItAsItWas) {
  guild(kGuild, 2);
  hold(1102, kGuild, 1, 1);
  hold(1103, kGuild, 2, 0);
  UIWarRetreatCity& r = openRetreat();
  auto marks = [&] {
    std::vector<bool> out;
    for (UIWarRetreatCityNode* row : rows(r)) out.push_back(shown(bound(*row, "ndSelect")));
    return out;
  };
  EXPECT_EQ(marks(), (std::vector<bool>{true, false}));
  // Index 1 is 1103, since 1102 was held first here. Its 200 joins the 100 already marked, giving
  // 300 selected.
  r.flip(1);
  EXPECT_EQ(marks(), (std::vector<bool>{true, true}));
  EXPECT_EQ(text(bound(r, "lbSelForce")), "已选势力：300    需要势力：0");
  r.flip(1);
  EXPECT_EQ(marks(), (std::vector<bool>{true, false}));
  EXPECT_EQ(r.markedForce, 100);
  // the pushed record does not undo the taps: the entries are built once
  hold(1103, kGuild, 2, 1);
  frames(1);
  EXPECT_EQ(marks(), (std::vector<bool>{true, false}));
  const std::vector<UIWarRetreatCityNode*> shownRows = rows(r);
  // Stops the test before shownRows[1] is read if a row is missing.
  ASSERT_EQ(shownRows.size(), 2u);
  EXPECT_EQ(text(bound(*shownRows[1], "lbForce")), "势力：200");
}

// The flips are zero-based positions in the list, and sent is the message body that follows the
// tag number.
struct SendCase {
  const char* name;
  std::vector<std::size_t> flips;
  const char* sent;
  std::vector<std::string> toasts;
};

TEST_F(Retreat, TheButtonSendsTheMarksInListOrderAndToastsEachGivenUpCity) {
  guild(kGuild, 2);
  // The body starts with the number of cities and then gives their ids. No marks still sends a
  // message, with a count of 0.
  const SendCase cases[] = {
      {"none marked", {}, "[0]", {}},
      {"one", {1}, "[1,1103]", {"+已放弃东林"}},
      {"both", {0, 1}, "[2,1102,1103]", {"+已放弃东关", "+已放弃东林"}},
  };
  for (const SendCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Held again with mark 0 in each case, so every dialog opens with nothing marked and the flips
    // alone decide what is sent.
    hold(1102, kGuild, 1, 0);
    hold(1103, kGuild, 2, 0);
    toasts.shown.clear();
    wire.trace.clear();
    UIWarRetreatCity& r = openRetreat();
    for (std::size_t i : c.flips) r.flip(i);
    testsupport::tapMiddle(*bound(r, "btRetreat"));
    EXPECT_EQ(wire.sent(native::MSG_TAG::War_RetreatCity),
              (std::vector<std::string>{std::to_string(native::MSG_TAG::War_RetreatCity) + c.sent}));
    // The toasts and the closing are checked after the server's answer, not straight after the
    // tap.
    wire.serverSends(native::MSG_TAG::War_RetreatCity, "");
    frames(40);
    EXPECT_EQ(toastTexts(), c.toasts);
    EXPECT_FALSE(isOpen(r));
  }
}

TEST_F(Retreat, WithoutAGuildTheButtonSendsNothing) {
  // Takes back the membership made in SetUp. Unlike a guild member with no marks, who sends a
  // count of 0, this player sends nothing and the dialog stays open.
  forget("guildmember");
  UIWarRetreatCity& r = openRetreat();
  EXPECT_TRUE(r.entries.empty());
  testsupport::tapMiddle(*bound(r, "btRetreat"));
  EXPECT_TRUE(wire.sent(native::MSG_TAG::War_RetreatCity).empty());
  EXPECT_TRUE(isOpen(r));
}

TEST_F(Retreat, ARefusalKeepsTheDialogAndItsMarks) {
  guild(kGuild, 2);
  hold(1102, kGuild, 1, 1);
  UIWarRetreatCity& r = openRetreat();
  testsupport::tapMiddle(*bound(r, "btRetreat"));
  wire.serverSends(native::MSG_TAG::War_RetreatCity, "不是盟主");
  frames(40);
  EXPECT_EQ(toastTexts(), (std::vector<std::string>{"-不是盟主"}));
  EXPECT_TRUE(isOpen(r));
  // City 1102 was marked by its record, without a flip, and its 100 still counts after the
  // refusal, so the player can try again from the same choice.
  EXPECT_EQ(r.markedForce, 100);
}

}  // namespace
}  // namespace guildwartest
