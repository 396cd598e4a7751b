/*
 * Checks how a guide file is matched against what is on the scene. topmostNamedView picks the one
 * view that counts, matchGuide looks up that view's name in the file and walks its steps, and
 * checkFilter compares a step's filter with the view's fields and methods. FilterView supplies
 * fixed members for those filters, and the filters are mostly read from script text, so they may
 * hold functions as well as tables. parseMemberKey, tested last, splits a key such as "btTab_2"
 * into a field and an element.
 */
#include <gtest/gtest.h>

#include "app/controls/component/viewutil_binding.hpp"
#include "app/models/guide/guidematch.hpp"
#include "core/script/script.hpp"
#include "engine/ui/button.hpp"
#include "tests/app/models/guide/guide_fixture.hpp"
#include "tests/support/log_capture.hpp"

namespace {

using guide::checkFilter;
using guide::matchGuide;
using guide::topmostNamedView;

// A screen with fields and methods, as filters meet them.
class FilterView final : public app::ViewBase {
 public:
  FilterView(app::MyApp& app, std::string name, core::Args args) : ViewBase(app, std::move(name), args) {
    tabs = core::Table::make();
    for (int i = 1; i <= 3; ++i) {
      auto b = engine::ui::Button::create();
      // Only the second of the three buttons is not bright, so btTab_2 and btTab_1 give opposite
      // answers to the same check, and btTab_4 names no button.
      b->setBright(i != 2);
      tabs->set(static_cast<double>(i), core::Value(core::Ref<engine::Node>(b.get())));
      buttons.push_back(b);
    }
    node = engine::Node::create();
    // Hidden, so that a filter expecting isVisible to be false passes; the same node later serves
    // as a step's sub view.
    node->setVisible(false);
  }
  core::Ref<core::Table> tabs;
  std::vector<core::Ref<engine::ui::Button>> buttons;
  core::Ref<engine::Node> node;
  std::string_view typeName() const override { return "FilterView"; }
  core::Value member(std::string_view name) override;
  core::Value call(std::string_view method, core::Args args) override;
};

// The table is built once and shared by the views, which is why the accessors take the view as an
// argument instead of capturing one. It holds both btTab and btTab_02, so that an exact key can be
// told from a numbered element.
const core::MemberTable<FilterView>& filterMembers() {
  static const auto table = [] {
    core::MemberTable<FilterView> t;
    t.field("level", [](FilterView&) { return core::Value(3); })
        .field("flag", [](FilterView&) { return core::Value(true); })
        .field("btTab", [](FilterView& v) { return core::Value(v.tabs); })
        .field("btTab_02", [](FilterView&) { return core::Value("exact"); })
        .field("nodeNormal", [](FilterView& v) { return core::Value(v.node); })
        .field("info",
               [](FilterView&) {
                 return core::Value(core::Table::map({{"kind", "a"}}));
               })
        .method("isHaveReward", [](FilterView&, core::Args) { return core::Value(true); })
        .method("count", [](FilterView&, core::Args) { return core::Value(1); })
        .method("nothing", [](FilterView&, core::Args) { return core::Value(); })
        .method("echo", [](FilterView&, core::Args a) { return core::arg(a, 0); });
    return t;
  }();
  return table;
}

// Names the table does not have go on to ViewBase, so the view still answers for its inherited
// members.
core::Value FilterView::member(std::string_view name) {
  return filterMembers().getOr(*this, name, [&] { return ViewBase::member(name); });
}
core::Value FilterView::call(std::string_view method, core::Args args) {
  return filterMembers().callOr(*this, method, args, [&] { return ViewBase::call(method, args); });
}

class GuideMatchTest : public guidetest::GuideFixture {
 protected:
  void SetUp() override {
    GuideFixture::SetUp();
    more_.view<FilterView>("probe.filter").view<guidetest::ScreenView>("plot.uiplot");
  }
  static core::Value read(const char* text) { return script::readDocument(text, false).value(); }
  testsupport::StandIns more_;
};

// Comparison is strict in type: level is the number 3, so "3" fails, and a method returning 1 does
// not pass for true. A method's entry must be a table with an optional param list and the expected
// value; leaving out value expects nil, so nothing = {} passes and count = {} fails. Functions in
// the filter get the view and must return a true value, and one failing entry fails the whole
// filter.
TEST_F(GuideMatchTest, FilterEntriesAsTheLanguageReadsThem) {
  core::Ref<app::ViewBase> v = show("probe.filter");
  const core::Value view{core::Ref<engine::Node>(v.get())};
  struct Case {
    const char* filter;
    bool passes;
  };
  const Case cases[] = {
      {"{level = 3}", true},
      {"{level = 4}", false},
      {"{level = \"3\"}", false},
      {"{flag = true}", true},
      {"{missing = 1}", false},
      {"{isHaveReward = {param = {}, value = true}}", true},
      {"{count = {value = true}}", false},  // 1 is not true
      {"{count = {value = 1}}", true},
      {"{nothing = {}}", true},  // no value expects no result
      {"{count = {}}", false},
      {"{echo = {param = {\"x\"}, value = \"x\"}}", true},
      {"{isHaveReward = true}", false},  // a method needs a check table
      {"{btTab_2 = {isBright = {param = {}, value = false}}}", true},
      {"{btTab_1 = {isBright = {param = {}, value = false}}}", false},
      {"{btTab_4 = {isBright = {value = true}}}", false},
      {"{btTab_02 = \"exact\"}", true},  // a leading zero names the exact key
      {"{nodeNormal = {isVisible = {param = {}, value = false}}}", true},
      {"{info = {kind = \"a\"}}", true},
      {"{info = {kind = \"b\"}}", false},
      {"{function(v) return v.level == 3 end, function(v) return v.flag end}", true},
      {"{function(v) return true end, level = 4}", false},
      {"function(v) return nil end", false},
  };
  for (const Case& c : cases) EXPECT_EQ(checkFilter(view, read(c.filter), "probe.filter"), c.passes) << c.filter;
}

TEST_F(GuideMatchTest, PositionsRunFirstThenNamedKeysInOrder) {
  core::Ref<app::ViewBase> v = show("probe.filter");
  std::vector<std::string> order;
  // Makes a filter function that notes its label and returns true, since a failing entry could end
  // the check before the others have run.
  auto note = [&](const char* what) {
    return core::Value(core::function([&order, what](core::Args) {
      order.emplace_back(what);
      return core::Value(true);
    }));
  };
  // Entries are added out of order, b before a and 2 before 1, so the expected order cannot come
  // from insertion.
  auto filter = core::Table::map({{"b", note("b")}, {"a", note("a")}});
  filter->set(2.0, note("2"));
  filter->set(1.0, note("1"));
  filter->set(4.0, note("4"));  // past the hole: a named entry
  EXPECT_TRUE(checkFilter(core::Value(core::Ref<engine::Node>(v.get())), core::Value(filter), "probe.filter"));
  // Positions 1 and 2 form the list, which ends at the missing 3. Key 4 then runs with the named
  // entries, ahead of the strings a and b.
  EXPECT_EQ(order, (std::vector<std::string>{"1", "2", "4", "a", "b"}));
}

TEST_F(GuideMatchTest, OnlyTheTopmostNamedViewCounts) {
  struct Case {
    std::vector<const char*> children;  // bottom to top; "" a plain node
    double openPlots;
    const char* top;  // nullptr: no match
  };
  // Some children are passed over and others block the match. Unnamed nodes, marked nodes and a
  // plot view with no open plot let the view below count. An open plot or the step view on top
  // gives no match at all, even though probe.screen lies beneath.
  const Case cases[] = {
      {{"probe.screen", ""}, 0, "probe.screen"},
      {{"probe.screen", "probe.popup"}, 0, "probe.popup"},
      {{"probe.screen", "plot.uiplot"}, 0, "probe.screen"},
      {{"probe.screen", "plot.uiplot"}, 1, nullptr},
      {{"probe.screen", "guide.uiguidetask"}, 0, nullptr},
      {{"probe.screen", "custom"}, 0, "probe.screen"},
      {{""}, 0, nullptr},
  };
  for (const Case& c : cases) {
    // Children of the case before would otherwise lie under the new ones and could be found in
    // their place, as in the last case, which expects no match.
    scene_->removeAllChildren();
    for (const char* name : c.children) {
      core::Ref<engine::Node> n = engine::Node::create();
      n->setName(name == std::string("custom") ? "probe.custom" : name);
      // The node has a name, so without this mark it would itself be the topmost named view and
      // hide probe.screen.
      if (name == std::string("custom")) app::ViewUtil::SetBoundField(*n, guide::kGuideViewMark, core::Value(true));
      scene_->addChild(n);
    }
    engine::Node* top = topmostNamedView(*scene_, c.openPlots);
    if (!c.top)
      EXPECT_EQ(top, nullptr) << c.children.back();
    else
      EXPECT_EQ(top ? top->getName() : "", c.top) << c.children.back();
  }
}

TEST_F(GuideMatchTest, StepsOfAViewEntry) {
  core::Ref<app::ViewBase> v = show("probe.filter");
  // Step 1 fails its filter, since level is 3. Step 2 passes it, but its sub view is nil, so the
  // search goes on. Step 3 passes and yields a node, so step 4, which has no filter and would
  // match, is not reached.
  const core::Value file = read(R"({["probe.filter"] = {
      {filter = {level = 4}, id = 1},
      {filter = {level = 3}, subView = function(view) return nil end, id = 2},
      {filter = {level = 3}, subView = function(view) return view.nodeNormal end, id = 3},
      {id = 4},
      [6] = {id = 6}}})");
  std::optional<guide::Match> m = matchGuide(file, *scene_, 0);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->info.asTable().get("id").numberOr(0), 3) << "the failing sub view lets the next step win";
  EXPECT_EQ(testsupport::takeErrors().size(), 1u) << "the missing sub view is an error line";
  // The match carries the node that subView returned, not the screen that the file entry is named
  // after.
  EXPECT_EQ(m->view.get(), dynamic_cast<FilterView&>(*v).node.get());
  EXPECT_EQ(&m->info.asTable(), &file.asTable().get("probe.filter").asTable().get(3.0).asTable()) << "the very step";
  // One step without element 1 is a list of one; a hole ends the list.
  const core::Value single = read(R"({["probe.filter"] = {id = 9}})");
  ASSERT_TRUE(matchGuide(single, *scene_, 0));
  EXPECT_EQ(matchGuide(single, *scene_, 0)->info.asTable().get("id").numberOr(0), 9);
  // Step 1 fails and there is no step 2, so the walk stops there. Step 3 has no filter and would
  // match if the hole were skipped.
  const core::Value holes = read(R"({["probe.filter"] = {{filter = {level = 4}}, [3] = {id = 3}}})");
  EXPECT_FALSE(matchGuide(holes, *scene_, 0));
  EXPECT_FALSE(matchGuide(read(R"({["probe.other"] = {id = 1}})"), *scene_, 0));
}

// A key splits only when plain digits without a leading zero follow a non-empty name and an
// underscore. "btTab_12_x" gives btTab and 12, dropping the rest, while a sign, a fraction, a
// leading zero or letters keep the whole key as the name.
TEST(MemberKeys, NumberedElementsOnlyForPlainDigits) {
  struct Case {
    const char* key;
    const char* name;
    double element;  // 0: none
  };
  const Case cases[] = {{"btTab_2", "btTab", 2},     {"btTab_12_x", "btTab", 12},   {"btTab_02", "btTab_02", 0},
                        {"btTab_x", "btTab_x", 0},   {"m_tData", "m_tData", 0},     {"_2", "_2", 0},
                        {"btTab_-1", "btTab_-1", 0}, {"btTab_1.5", "btTab_1.5", 0}, {"plain", "plain", 0}};
  for (const Case& c : cases) {
    const guide::MemberKey k = guide::parseMemberKey(c.key);
    EXPECT_EQ(k.name, c.name) << c.key;
    EXPECT_EQ(k.element.value_or(0), c.element) << c.key;
  }
}

}  // namespace
