/*
 * Tests update rules, strings such as tag_function_spec_spec that sit on nodes and are later run
 * against a data record. Two tests check the parts alone: splitting a rule, and turning one spec
 * into an argument. The binding tests go the whole way: binding a view file records the rules,
 * then UpdateComponent walks the tree, picks the rules of one tag, resolves their specs and calls
 * an operation found for the node or on the view.
 */
#include <gtest/gtest.h>

#include "app/controls/component/updaterules.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "engine/ui/image_view.hpp"
#include "engine/ui/loading_bar.hpp"
#include "engine/ui/text.hpp"
#include "tests/app/controls/component/binding_fixture.hpp"
#include "tests/support/log_capture.hpp"

namespace ViewUtil = app::ViewUtil;
using bindtest::BindingTest;
using bindtest::textOf;
using core::Value;
using engine::Node;

namespace {

core::Ref<core::Table> heroRecord() {
  return core::Table::map({{"name", "Hero"}, {"lv", 3}, {"exp", 40}, {"vip", true}, {"icon", "ui/icon.png"}});
}

}  // namespace

TEST(UpdateRuleRecording, SplitsAtUnderscoresAndNeedsTagAndName) {
  struct Case {
    const char* param;
    bool recorded;
    const char* tag;
    const char* func;
    std::vector<std::string> specs;
  };
  // The split keeps empty pieces: "a__b" gives an empty function name and the spec "b". Without an
  // underscore there is no function name, so nothing is recorded.
  const Case cases[] = {
      {"tmpl", false, "", "", {}},
      {"", false, "", "", {}},
      {"tmpl_setVisible", true, "tmpl", "setVisible", {}},
      {"tmpl_SetLocalString_sname", true, "tmpl", "SetLocalString", {"sname"}},
      {"data_fn_b_~bx_nlv_sname_xy", true, "data", "fn", {"b", "~bx", "nlv", "sname", "xy"}},
      {"a__b", true, "a", "", {"b"}},
  };
  for (const Case& c : cases) {
    auto node = Node::create();
    EXPECT_EQ(ViewUtil::recordUpdateRule(*node, c.param), c.recorded) << c.param;
    const auto& rules = ViewUtil::updateRules(*node);
    if (!c.recorded) {
      EXPECT_TRUE(rules.empty()) << c.param;
      continue;
    }
    ASSERT_EQ(rules.size(), 1u) << c.param;
    EXPECT_EQ(rules[0].tag, c.tag);
    EXPECT_EQ(rules[0].funcName, c.func);
    EXPECT_EQ(rules[0].param, c.specs) << c.param;
  }
  // Rules keep the order they were written in.
  auto node = Node::create();
  ViewUtil::recordUpdateRule(*node, "one_f");
  ViewUtil::recordUpdateRule(*node, "two_g");
  ASSERT_EQ(ViewUtil::updateRules(*node).size(), 2u);
  EXPECT_EQ(ViewUtil::updateRules(*node)[1].tag, "two");
}

TEST(UpdateRuleArguments, SpecsReadTheRecordByPrefix) {
  // Several values pin one conversion each: text with blanks around it and hexadecimal text must
  // read as numbers, while "inf" must not.
  const Value data(core::Table::map({{"name", "Hero"},
                                     {"lv", 3},
                                     {"half", 4.5},
                                     {"huge", 1e14},
                                     {"lvText", " 12 "},
                                     {"hex", "0x10"},
                                     {"bad", "x1"},
                                     {"inf", "inf"},
                                     {"flag", false},
                                     {"zero", 0}}));
  struct Case {
    const char* spec;
    Value expected;
  };
  // The first letter picks the conversion and the rest is the key. b tests for a value as Lua
  // does, where only nil and false are false, so bzero is true; ~ inverts b but has no effect on
  // x. n gives nil for what is not a number, and s gives text even for a missing key, namely
  // "nil".
  const Case cases[] = {
      {"bname", true},    {"bflag", false},  {"bmissing", false}, {"bzero", true},       {"b", true},
      {"~bname", false},  {"~bflag", true},  {"~bmissing", true}, {"~b", false},         {"nlv", 3},
      {"nlvText", 12},    {"nhex", 16},      {"nbad", Value()},   {"ninf", Value()},     {"nmissing", Value()},
      {"sname", "Hero"},  {"slv", "3"},      {"shalf", "4.5"},    {"shuge", "1e+14"},    {"smissing", "nil"},
      {"sflag", "false"}, {"xname", "Hero"}, {"~xname", "Hero"},  {"xmissing", Value()},
  };
  for (const Case& c : cases) EXPECT_TRUE(core::deepEqual(ViewUtil::ruleArgument(c.spec, data), c.expected)) << c.spec;
  // An empty key is the record itself, whatever the prefix.
  EXPECT_EQ(ViewUtil::ruleArgument("x", data).identity(), data.identity());
  EXPECT_EQ(ViewUtil::ruleArgument("~", data).identity(), data.identity());
  EXPECT_EQ(ViewUtil::ruleArgument("", data).identity(), data.identity());
  // No record: keyed specs are absent, "b" says whether one was given.
  EXPECT_TRUE(core::deepEqual(ViewUtil::ruleArgument("b", Value()), false));
  EXPECT_TRUE(core::deepEqual(ViewUtil::ruleArgument("sname", Value()), "nil"));
  EXPECT_TRUE(ViewUtil::ruleArgument("nlv", Value()).isNil());
}

TEST_F(BindingTest, RulesOfATagCallTheirOperations) {
  // The picture has to exist before the update, or setting the icon would log an error of its own
  // and break the exact error list checked below.
  writePng("ui/icon.png");
  auto v = bound("binding/rules");
  Node* name = ViewUtil::BoundNode(*v, "lbName");
  Node* level = ViewUtil::BoundNode(*v, "lbLevel");
  auto* bar = dynamic_cast<engine::ui::LoadingBar*>(ViewUtil::BoundNode(*v, "barExp"));
  auto* icon = dynamic_cast<engine::ui::ImageView*>(ViewUtil::BoundNode(*v, "imgIcon"));
  Node* vip = ViewUtil::BoundNode(*v, "ndVip");
  Node* noVip = ViewUtil::BoundNode(*v, "ndNoVip");
  ASSERT_TRUE(name && level && bar && icon && vip && noVip);
  EXPECT_TRUE(ViewUtil::updateRules(*ViewUtil::BoundNode(*v, "ndShort")).empty());
  // Drops what binding logged, so the log checks below see only the update.
  testsupport::clearLog();

  const Value data(heroRecord());
  ViewUtil::UpdateComponent(*v, "tmpl", data);
  EXPECT_EQ(textOf(name), "Hero");
  EXPECT_EQ(textOf(level), "3");
  EXPECT_EQ(bar->getPercent(), 40);
  EXPECT_EQ(icon->getImageName(), "ui/icon.png");
  EXPECT_TRUE(vip->isVisible());
  EXPECT_FALSE(noVip->isVisible());
  EXPECT_TRUE(testsupport::loggedInfo("node #lbName$tmpl_setString_sname func setString param Hero"));
  EXPECT_TRUE(testsupport::loggedInfo("node #ndVip$tmpl_setVisible_bvip func setVisible param true"));
  // The missing operation is logged and the rules after it still run.
  EXPECT_EQ(
      testsupport::takeErrors(),
      std::vector<std::string>{"can't find component update function noSuchOp at node #ndMissing$tmpl_noSuchOp_sname"});

  // The view's own method, with the node first and one argument per rule parameter.
  ASSERT_EQ(v->titles.size(), 1u);
  const auto& got = v->titles[0];
  ASSERT_EQ(got.size(), 5u);
  // ndView is reached through item 1, so this also shows that the walk goes down into nested bound
  // nodes while the method called is the outer view's.
  EXPECT_EQ(got[0].identity(), ViewUtil::BoundNode(*ViewUtil::BoundNode(*v, "item", 1), "ndView"));
  // The specs sname, nlv, b and xname become arguments 1 to 4 in that order; b with no key asks
  // whether a record was given, hence true.
  EXPECT_TRUE(core::deepEqual(got[1], "Hero"));
  EXPECT_TRUE(core::deepEqual(got[2], 3));
  EXPECT_TRUE(core::deepEqual(got[3], true));
  EXPECT_TRUE(core::deepEqual(got[4], "Hero"));
  EXPECT_TRUE(testsupport::loggedInfo("node #ndView$tmpl_showTitle_sname_nlv_b_xname func showTitle param data"));

  // Another tag runs only its own rules; an unknown tag changes nothing.
  ViewUtil::UpdateComponent(*v, "hero", data);
  // lbLevel is reached by rules of both tags: this one writes the name where tmpl had put 3.
  EXPECT_EQ(textOf(level), "Hero");
  EXPECT_EQ(textOf(name), "Hero");
  ViewUtil::UpdateComponent(*v, "nothing", Value(core::Table::map({{"name", "Other"}})));
  EXPECT_EQ(textOf(name), "Hero");
  EXPECT_EQ(v->titles.size(), 1u);

  // No record at all.
  ViewUtil::UpdateComponent(*v, "tmpl", Value());
  // Without a record an s spec yields the text "nil" and a b spec false, so the two vip nodes swap
  // over.
  EXPECT_EQ(textOf(name), "nil");
  EXPECT_FALSE(vip->isVisible());
  EXPECT_TRUE(noVip->isVisible());
  EXPECT_EQ(bar->getPercent(), 0);
  testsupport::takeErrors();  // the missing operation again, and the picture "nil"
}

TEST_F(BindingTest, NodeOperationsComeBeforeTheViewsAndNodesAddedLaterRunToo) {
  std::vector<std::string> calls;
  ViewUtil::RegisterCommonViewOperation(
      "SetLocalString", core::function([&](core::Args a) {
        // Argument 0 is the node the rule sits on; the values made from the rule's specs start at
        // 1.
        auto* node = dynamic_cast<Node*>(&core::arg(a, 0).asHost());
        calls.push_back("common " + node->getName() + " " + core::toDisplayText(core::arg(a, 1)));
      }));
  // In these names the part after $ is the update rule. getName() keeps the whole string, which is
  // why the expected calls and errors show it in full.
  write("res/case/ops.json", R"({"version": 1, "root": {"type": "Node", "name": "root", "children": [
      {"type": "Text", "name": "#lbA$t_SetLocalString_sname"},
      {"type": "Node", "name": "#ndStar$t_setStar_nlv"},
      {"type": "Node", "name": "#ndPlain$t_setString_sname"}]}})");
  auto v = bound("case/ops");
  // An operation put onto the node wins over a view member of that name.
  ViewUtil::SetBoundField(*ViewUtil::BoundNode(*v, "ndStar"), "setStar", core::function([&](core::Args a) {
    calls.push_back("star " + core::toDisplayText(core::arg(a, 1)));
  }));
  // A node added after binding, with rules of its own, is visited too.
  auto late = Node::create();
  late->setName("late");
  // The rule is recorded by hand because binding was over before this node joined the tree.
  ViewUtil::recordUpdateRule(*late, "t_SetLocalString_sname");
  v->getResourceNode()->addChild(late);

  ViewUtil::UpdateComponent(*v, "t", Value(core::Table::map({{"name", "N"}, {"lv", 2}})));
  EXPECT_EQ(calls, (std::vector<std::string>{"common #lbA$t_SetLocalString_sname N", "star 2", "common late N"}));
  // setString belongs to texts: a plain node has none, nor has the view.
  EXPECT_EQ(
      testsupport::takeErrors(),
      std::vector<std::string>{"can't find component update function setString at node #ndPlain$t_setString_sname"});
  // The operation captures calls by reference, so it is taken out again before that local goes
  // away.
  ViewUtil::RegisterCommonViewOperation("SetLocalString", nullptr);
}

TEST_F(BindingTest, LaterRegisteredKindOperationWins) {
  std::vector<std::string> calls;
  ViewUtil::RegisterNodeOperation<engine::ui::Text>("paint", [&](engine::ui::Text&, core::Args) {
    calls.push_back("text");
    return Value();
  });
  // A Text is also a Node, so both registrations fit it; the later one wins although the earlier
  // is for the more exact kind.
  ViewUtil::RegisterNodeOperation<Node>("paint", [&](Node&, core::Args) {
    calls.push_back("node");
    return Value();
  });
  auto text = engine::ui::Text::create();
  auto node = Node::create();
  // C++ has no arrays of length 0, so one unused element backs the empty argument list.
  const Value none[1];
  (*ViewUtil::findNodeOperation(*text, "paint"))(*text, core::Args(none, 0));
  (*ViewUtil::findNodeOperation(*node, "paint"))(*node, core::Args(none, 0));
  ViewUtil::RegisterNodeOperation<engine::ui::Text>("paint", [&](engine::ui::Text&, core::Args) {
    calls.push_back("text again");
    return Value();
  });
  (*ViewUtil::findNodeOperation(*text, "paint"))(*text, core::Args(none, 0));
  EXPECT_EQ(calls, (std::vector<std::string>{"node", "node", "text again"}));
  // The lookup gives null when no operation of that name fits: a plain Node is no Text, so it has
  // no setString.
  EXPECT_EQ(ViewUtil::findNodeOperation(*node, "setString"), nullptr);
  EXPECT_NE(ViewUtil::findNodeOperation(*text, "setVisible"), nullptr);
}
