// The buff editor's kind tables (every effect kind's parameters, the
// trigger conditions') and what save writes of new and hand-typed records.

#include <gtest/gtest.h>

#include "app/models/editor/buff/buffeditor.hpp"
#include "tests/app/models/editor/records_fixture.hpp"

namespace {

using namespace recordtest;
namespace eb = editor::buff;

// Checks the parameter tables of the effect and trigger kinds, then what saving writes for a new
// effect and for triggers typed by hand. A template found by its kind is turned by EffectDefine or
// TriggerDefine into a list of rows counted from 1, which give a parameter's type and, for a
// choice, its values and labels. The last two cases go through the model and Save and compare the
// files written with expected text or with the fixture.
TEST(EffectTemplates, EveryKindAscendingWithTheCommonParametersFirst) {
  const auto& all = eb::EffectTemplates();
  // Stops on a wrong count; 46 kinds run from 0 to 45.
  ASSERT_EQ(all.size(), 46u) << "every kind the battle has a handler for";
  const std::vector<std::string> common = {"ownertype", "lifebase",   "lifegrowth", "triganima",  "triganchor",
                                           "exitanima", "exitanchor", "loopanima",  "loopanchor", "stack"};
  for (std::size_t i = 0; i < all.size(); ++i) {
    // Kind equals position, so the table has no gaps or repeats and stays in ascending order.
    EXPECT_EQ(all[i].kind, static_cast<int>(i));
    const std::vector<std::string> n = names(eb::EffectDefine(all[i]));
    // Guards the next line, which reads ten names and would run past the end of a shorter list.
    ASSERT_GE(n.size(), common.size()) << all[i].kind;
    EXPECT_EQ(std::vector<std::string>(n.begin(), n.begin() + 10), common) << all[i].kind;
  }
  const std::vector<std::string> labels = eb::GetTemplateNames();
  ASSERT_EQ(labels.size(), all.size());
  EXPECT_EQ(labels[0], "0:普通伤害");
  for (std::size_t i = 0; i < all.size(); ++i)
    EXPECT_EQ(labels[i], std::to_string(all[i].kind) + ":" + all[i].name) << "values and labels in one order";
}

TEST(EffectTemplates, TheDamageKindListsExactlyItsParametersWithStackAChoice) {
  const eb::EffectTemplate* damage = eb::FindEffectTemplate(Value(0));
  ASSERT_NE(damage, nullptr);
  const Value define = eb::EffectDefine(*damage);
  // Ten common parameters and two of the kind's own, which puts stack at row 10 and extrafactor at
  // row 12 for the lookups below.
  EXPECT_EQ(names(define),
            (std::vector<std::string>{"ownertype", "lifebase", "lifegrowth", "triganima", "triganchor", "exitanima",
                                      "exitanchor", "loopanima", "loopanchor", "stack", "type", "extrafactor"}));
  const Table& stack = define.asTable().get(10.0).asTable();
  EXPECT_TRUE(stack.get("issel").truthy());
  // The values are numbers and the labels texts, paired by position: value 2 goes with "2:取大".
  EXPECT_TRUE(core::deepEqual(stack.get("list"), Value(Table::list({1, 2, 3}))));
  EXPECT_TRUE(
      core::deepEqual(stack.get("showList"), Value(Table::list({Value("1:叠加"), Value("2:取大"), Value("3:替换")}))));
  EXPECT_EQ(define.asTable().get(12.0).asTable().get("type").textOr(""), "string") << "a formula stays a text";
  // One past the last kind, 45.
  EXPECT_EQ(eb::FindEffectTemplate(Value(46)), nullptr);
  // The lookup does not turn text into a number, so "0" does not find kind 0.
  EXPECT_EQ(eb::FindEffectTemplate(Value("0")), nullptr);
}

TEST(EffectTemplates, ANewEffectOwnsItsDefaultParameters) {
  const Value a = eb::EffectDefault(), b = eb::EffectDefault();
  EXPECT_TRUE(core::deepEqual(a, b));
  // Changes the nested table, not just the record: a params table shared between the two would
  // show 4 in the other one.
  a.asTable().get("params").asTable().set("ownertype", 4);
  EXPECT_EQ(b.asTable().get("params").asTable().get("ownertype").asNumber(), 1);
  // Kept as source text rather than a function. It gives 0 at level 1 and 20 at level 3.
  EXPECT_EQ(a.asTable().get("params").asTable().get("extrafactor").textOr(""),
            "function(level) return 10 * math.max(level - 1, 0) end");
}

TEST(TriggerTemplates, EachConditionKindListsWhatTheGameReads) {
  // The names and types run in parallel: in kind 1, grouplist is an array and buffnum a number.
  const struct {
    int kind;
    std::vector<std::string> params;
    std::vector<std::string> types;
  } cases[] = {
      {0, {}, {}},
      {1, {"grouplist", "buffnum"}, {"array", "number"}},
      {2, {"skilltype", "subtype"}, {"number", "number"}},
      {3, {"skilltype", "subtype"}, {"number", "number"}},
      {4, {"grouplist", "buffnum"}, {"array", "number"}},
      {5, {"compareFunc"}, {"string"}},
      {6, {}, {}},
      {7, {"racelist"}, {"array"}},
  };
  // Both run from kind 0 to 7, so a kind added to the table without a case here fails.
  ASSERT_EQ(eb::TriggerTemplates().size(), std::size(cases));
  for (const auto& c : cases) {
    const eb::TriggerTemplate* t = eb::FindTriggerTemplate(Value(c.kind));
    ASSERT_NE(t, nullptr) << c.kind;
    const Value define = eb::TriggerDefine(*t);
    EXPECT_EQ(names(define), c.params) << c.kind;
    std::vector<std::string> types;
    for (double i = 1; define.asTable().has(i); ++i) {
      // A row without a text type becomes "?", which fails the comparison below.
      types.emplace_back(define.asTable().get(i).asTable().get("type").textOr("?"));
      EXPECT_FALSE(define.asTable().get(i).asTable().has("issel")) << "text rows only";
    }
    EXPECT_EQ(types, c.types) << c.kind;
  }
  EXPECT_EQ(eb::FindTriggerTemplate(Value(8)), nullptr);
}

class BuffRecords : public RecordModels {
 protected:
  void registerModels() override { eb::registerBuffModels(); }
};

TEST_F(BuffRecords, ANewEffectSavedAsSevenExportsLineByLine) {
  eb::BuffEditor& m = model<eb::BuffEditor>();
  m.AddEffect();
  // The first record of an empty set gets id 1. Without the change to 7 there would be no file
  // named 7 to compare.
  ASSERT_TRUE(m.ChangeEffectID(1, 7));
  m.Save();
  // The file is named by the id. Keys are in text order, indented by four spaces a level, with a
  // comma after the last one too.
  EXPECT_EQ(editortest::readAll(work + "export/res/config/buff/effects/7"),
            "{\n"
            "    [\"group\"]=1001,\n"
            "    [\"params\"]={\n"
            "        [\"extrafactor\"]=\"function(level) return 10 * math.max(level - 1, 0) end\",\n"
            "        [\"ownertype\"]=1,\n"
            "        [\"type\"]=1,\n"
            "    },\n"
            "    [\"tmplid\"]=7,\n"
            "    [\"type\"]=0,\n"
            "}");
}

TEST_F(BuffRecords, TriggerFieldsNoPanelShowsPassThroughSaveAndExport) {
  // Has to be written before the model is made, since loading happens then.
  editortest::writeFile(work + "EditorConfig/buff/trigger/config", fixture("buff/triggers"));
  eb::BuffEditor& m = model<eb::BuffEditor>();
  // Parsed from the fixture's own text, so the comparison does not depend on what the model
  // loaded.
  const Value before = app::Serialize::unserialize(fixture("buff/triggers"));
  // Deleting an effect leaves the triggers that name it alone: the effectlist is still {3, 99}
  // after the save.
  m.DelEffect(3);  // the first trigger names effect 3
  m.Save();
  EXPECT_TRUE(core::deepEqual(master("buff/trigger"), before));
  EXPECT_TRUE(core::deepEqual(exported("buff/triggers", "2"), before.asTable().get(2.0)));
  EXPECT_FALSE(exported("buff/triggers", "1").asTable().has("params")) << "a trigger without params stays so";
  EXPECT_TRUE(core::deepEqual(exported("buff/triggers", "1").asTable().get("effectlist"), Value(Table::list({3, 99}))));
}
}  // namespace
