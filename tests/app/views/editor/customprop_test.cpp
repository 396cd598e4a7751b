// The structured editors on the talent descriptor with a stand-in skill
// list: the panel's walk from "＋" to accept, the count limit, cancel,
// nested cells changing only the outer copy, SetData while open, and the
// single choice's own rules.

#include "app/views/editor/customprop.hpp"

#include "app/models/editor/propvalue.hpp"
#include "core/format.hpp"
#include "tests/app/views/editor/editor_fixture.hpp"

namespace {

using core::Table;
using core::Value;
using editor::CustomAry;
using editor::CustomBase;
using editor::CustomProp;
using editor::CustomSel;

// Builds a list table from bare values, so an expected result can be written in place: list({4})
// holds the single number 4.
Value list(std::initializer_list<Value> v) { return Value(Table::list(v)); }
Value talent(double skill, double star) { return Value(Table::map({{"skill", Value(skill)}, {"star", Value(star)}})); }

// Each test makes one widget, works it by taps on the scene and compares two places: the open
// panel's copy in editer->resData, and accepted_, value_ and desc_, which only the outer widget's
// accept callback writes. The gap between them shows whether an edit has left the panel yet.
class Structured : public editortest::EditorViews {
 protected:
  void SetUp() override {
    EditorViews::SetUp();
    // Tests pick entries by position, so the order matters: position 0 is skill 101, position 1 is
    // skill 102.
    skills_ = {Value(Table::map({{"id", Value(101)}, {"name", Value("火球")}, {"quality", Value(2)}})),
               Value(Table::map({{"id", Value(102)}, {"name", Value("冰箭")}, {"quality", Value(3)}}))};
  }
  // The talent descriptor: rows of skill and star, 0 to 3 of them.
  core::Ref<Table> talentInfo() {
    auto skill = Table::map({{"name", Value("skill")}, {"type", Value("customSel")}, {"data", Value("id")}});
    // The list is a function, not a table, so each fetch sees the present skills_ and can be
    // counted. The entries are deep copies, which keeps a widget from changing skills_. It
    // captures the fixture, so the descriptor must not be used after it.
    skill->set("showList", Value(core::function([this](core::Args) {
                 ++fetched_;
                 auto rows = Table::make();
                 for (const Value& s : skills_) rows->push(editor::deepCopy(s));
                 return Value(rows);
               })));
    // The label is name(id): id 102 with name 冰箭 gives "冰箭(102)". A name that is not text becomes
    // empty and a missing id becomes 0.
    skill->set(
        "desc", Value(core::function([](core::Args a) {
          const Table& e = a[0].asTable();
          return Value(std::string(e.get("name").textOr("")) + "(" + core::formatNumber(e.get("id").numberOr(0)) + ")");
        })));
    // Stars start at 0, so an entry's position equals its value: position 3 is star 3.
    auto stars = Table::make();
    for (int i = 0; i <= 5; ++i) stars->push(Value(Table::map({{"star", Value(i)}})));
    auto star = Table::map({{"name", Value("star")}, {"type", Value("customSel")}, {"data", Value("star")}});
    star->set("showList", Value(stars));
    star->set("desc", Value(core::function([](core::Args a) {
                return Value(core::formatNumber(a[0].asTable().get("star").numberOr(0)) + "星激活");
              })));
    // Every call builds new tables, so a test may replace a field such as "column" without
    // affecting another descriptor.
    return Table::map({{"name", Value("talent")},
                       {"type", Value("customAry")},
                       {"minAmt", Value(0)},
                       {"maxAmt", Value(3)},
                       {"column", list({Value(skill), Value(star)})}});
  }
  // Counting the calls apart from keeping their arguments lets a test tell "never accepted" from
  // "accepted with a nil description". widget_ holds the reference, so the returned one stays good
  // until the next make().
  CustomBase& make(core::Ref<Table> info, Value init = {}) {
    widget_ = CustomProp::Create(info, 600, std::move(init), [this](const Value& v, const Value& d) {
      ++accepted_;
      value_ = v;
      desc_ = d;
    });
    EXPECT_TRUE(widget_);
    scene_->addChild(widget_);
    return *widget_;
  }
  static void open(CustomBase& w) { testsupport::tapMiddle(*w.menuLabel); }
  // A tap on the mask, away from every control.
  static void tapMask() { tap({3, 3}); }
  // A closed panel reads as "<closed>", so a comparison fails with a readable text instead of
  // going through a null panel.
  static std::string errorLine(CustomBase& w) { return w.editer ? w.editer->errorLb->getString() : "<closed>"; }
  static std::string stateLine(CustomBase& w) { return w.editer ? w.editer->stateLb->getString() : "<closed>"; }
  // The cell editor of a row (from 1) and a column (from 0) of an open array.
  static CustomBase* cell(CustomBase& w, int row, std::size_t column) {
    // Null for a closed panel or an absent row lets the caller assert; at() alone would throw on a
    // missing row.
    if (!w.editer || !w.editer->resEditerAry.count(row)) return nullptr;
    // A row node also holds its "－" button, so only the CustomBase children are counted, in child
    // order, to find the column.
    std::vector<CustomBase*> cells;
    for (const auto& c : w.editer->resEditerAry.at(row)->getChildren())
      if (auto* b = dynamic_cast<CustomBase*>(c.get())) cells.push_back(b);
    return column < cells.size() ? cells[column] : nullptr;
  }
  // Opens a single choice, taps its entry i and accepts it.
  void choose(CustomBase& sel, std::size_t i) {
    open(sel);
    ASSERT_TRUE(sel.editer);
    engine::ui::TableViewCell* row = sel.editer->showTable->cellAtIndex(i);
    ASSERT_NE(row, nullptr);
    testsupport::tapMiddle(*row);
    // The mask tap is the accept. When sel is a cell of an array it goes to the cell's own panel,
    // and the array's panel stays open underneath.
    tapMask();
    EXPECT_FALSE(sel.editer) << "accepted";
  }
  std::vector<Value> skills_;
  // Making a widget may fetch too, so compare this with an earlier reading, not with a fixed
  // number.
  int fetched_ = 0;
  core::Ref<CustomBase> widget_;
  int accepted_ = 0;
  Value value_, desc_;
};

TEST_F(Structured, TheTalentWalkFromPlusToAccept) {
  CustomBase& w = make(talentInfo());
  EXPECT_EQ(w.menuLabel->getTitleText(), "nil");
  open(w);
  ASSERT_TRUE(w.editer);
  EXPECT_EQ(w.editer->getLocalZOrder(), 9999);
  EXPECT_EQ(stateLine(w), "配置数组，最少0项配置，最多3项配置");
  // The new row starts with both cells unset, and the error names the first gap: skill now, then
  // star once the skill is chosen.
  press("＋");
  EXPECT_EQ(errorLine(w), "未选择第1行，栏位skill的数据");
  CustomBase* skill = cell(w, 1, 0);
  ASSERT_NE(skill, nullptr);
  ASSERT_NE(cell(w, 1, 1), nullptr) << "both cells";
  choose(*skill, 1);
  EXPECT_EQ(skill->menuLabel->getTitleText(), "冰箭(102)");
  EXPECT_EQ(errorLine(w), "未选择第1行，栏位star的数据");
  EXPECT_TRUE(value_.isNil()) << "a cell's accept changes only the panel's copy";
  EXPECT_TRUE(w.resData.isNil());
  // Looked up after the skill's accept, so the pointer is to the cell that stands in the row now.
  CustomBase* star = cell(w, 1, 1);
  ASSERT_NE(star, nullptr);
  choose(*star, 3);
  // This line means that nothing is missing any more, so the next mask tap is accepted.
  EXPECT_EQ(errorLine(w), "点击遮罩任意位置关闭界面");
  EXPECT_EQ(accepted_, 0) << "the cells' accepts reach the panel only";
  tapMask();
  EXPECT_FALSE(w.editer);
  EXPECT_EQ(accepted_, 1);
  EXPECT_TRUE(core::deepEqual(value_, list({talent(102, 3)})));
  EXPECT_EQ(desc_, Value("skill=冰箭(102),star=3星激活"));
  EXPECT_EQ(w.menuLabel->getTitleText(), "skill=冰箭(102),star=3星激活");
  EXPECT_TRUE(testsupport::loggedInfo("set desc 冰箭(102) at 1"));
}

TEST_F(Structured, FourRowsAreRefusedUntilOneIsRemoved) {
  // Four rows are one over maxAmt. Opening on such a value is allowed and reports the error at
  // once; only the accept is refused.
  CustomBase& w = make(talentInfo(), list({talent(101, 1), talent(102, 2), talent(101, 3), talent(102, 4)}));
  open(w);
  EXPECT_EQ(errorLine(w), "数组数量4超出限定数量0/3");
  // The second tap shows that a refusal does not wear off.
  tapMask();
  tapMask();
  ASSERT_TRUE(w.editer) << "refused";
  EXPECT_EQ(accepted_, 0);
  // The first row's "－".
  engine::ui::Button* minus = button(*w.editer->resEditerAry.at(1), "－");
  ASSERT_NE(minus, nullptr);
  // Three rows are left, which passes because the upper limit is inclusive.
  testsupport::tapMiddle(*minus);
  EXPECT_EQ(errorLine(w), "点击遮罩任意位置关闭界面");
  tapMask();
  EXPECT_EQ(accepted_, 1);
  EXPECT_TRUE(core::deepEqual(value_, list({talent(102, 2), talent(101, 3), talent(102, 4)})));
}

TEST_F(Structured, RemovingTheFirstOfThreeMovesTheOthersUp) {
  CustomBase& w = make(talentInfo(), list({talent(101, 1), talent(102, 2), talent(101, 3)}));
  open(w);
  // Taken before the removal: finding the same pointer in row 1 afterwards proves that the row was
  // moved and renumbered, not built again.
  CustomBase* secondSkill = cell(w, 2, 0);
  const float secondY = w.editer->resEditerAry.at(2)->getPosition().y;
  testsupport::tapMiddle(*button(*w.editer->resEditerAry.at(1), "－"));
  ASSERT_EQ(w.editer->resEditerAry.size(), 2u);
  EXPECT_EQ(cell(w, 1, 0), secondSkill);
  // A row is 30 high and y grows upwards, so moving up one row adds 30.
  EXPECT_FLOAT_EQ(w.editer->resEditerAry.at(1)->getPosition().y, secondY + 30);
  EXPECT_EQ(cell(w, 1, 0)->resData, Value(102));
  EXPECT_EQ(cell(w, 2, 1)->resData, Value(3));
  EXPECT_TRUE(core::deepEqual(w.editer->resData, list({talent(102, 2), talent(101, 3)})));
}

TEST_F(Structured, CancelCallsNothingAndKeepsTheValue) {
  CustomBase& w = make(talentInfo(), list({talent(101, 1)}));
  open(w);
  // Two unfinished rows go into the panel's copy. Cancel drops them without the checks that would
  // refuse an accept.
  press("＋");
  press("＋");
  press("取消");
  EXPECT_FALSE(w.editer);
  EXPECT_EQ(accepted_, 0);
  EXPECT_TRUE(core::deepEqual(w.resData, list({talent(101, 1)})));
  EXPECT_EQ(w.menuLabel->getTitleText(), "skill=火球(101),star=1星激活");
}

TEST_F(Structured, AnImmediateAcceptOfNoValueStoresAnEmptyList) {
  CustomBase& w = make(talentInfo());
  open(w);
  // minAmt is 0, so no rows is a valid answer: the nil value becomes an empty table, while its
  // description stays nil.
  tapMask();
  EXPECT_EQ(accepted_, 1);
  ASSERT_TRUE(value_.isTable());
  EXPECT_TRUE(value_.asTable().empty());
  EXPECT_TRUE(desc_.isNil());
  EXPECT_EQ(w.menuLabel->getTitleText(), "nil");
}

TEST_F(Structured, SummariesTakeALineAnEntry) {
  CustomBase& w = make(talentInfo(), list({talent(101, 1), talent(102, 5)}));
  EXPECT_EQ(w.menuLabel->getTitleText(), "skill=火球(101),star=1星激活\nskill=冰箭(102),star=5星激活");
  // Two entries make two lines of 30 each; an empty list still keeps one line for "nil".
  EXPECT_FLOAT_EQ(w.GetHeight(), 60);
  // A skill no longer listed shows raw and never stops the summary.
  w.SetData(list({talent(999, 1)}));
  EXPECT_EQ(w.menuLabel->getTitleText(), "skill=999,star=1星激活");
  w.SetData(list({}));
  EXPECT_EQ(w.menuLabel->getTitleText(), "nil");
  EXPECT_FLOAT_EQ(w.GetHeight(), 30);
}

TEST_F(Structured, SetDataWhileOpenReopensOnTheNewValue) {
  CustomBase& w = make(talentInfo());
  open(w);
  press("＋");
  // Holding a reference keeps the old panel alive, so the new one cannot get the same address and
  // the pointer comparison below means something.
  const core::Ref<editor::EditPanel> before = w.editer;
  w.SetData(list({talent(101, 2)}));
  ASSERT_TRUE(w.editer);
  EXPECT_NE(w.editer.get(), before.get());
  EXPECT_EQ(onScene<editor::EditPanel>(), 1);
  // The row added by "＋" went with the old panel; only the value given to SetData is left.
  EXPECT_TRUE(core::deepEqual(w.editer->resData, list({talent(101, 2)})));
  EXPECT_EQ(accepted_, 0);
}

TEST_F(Structured, SingleChoiceRules) {
  // Columns count from 1, so this is the skill column used as a widget by itself.
  auto info = talentInfo()->get("column").asTable().get(1.0).tableRef();
  CustomBase& w = make(info);
  const int fetchedAtMaking = fetched_;
  open(w);
  EXPECT_EQ(fetched_, fetchedAtMaking + 1) << "entries fetched at each opening";
  EXPECT_EQ(errorLine(w), "未选择数据");
  tapMask();
  ASSERT_TRUE(w.editer) << "no value, no accept";
  press("取消");

  // A value not among the entries shows "nil".
  w.SetData(Value(555));
  EXPECT_EQ(w.menuLabel->getTitleText(), "nil");

  // Opened on an existing value: its row is cyan, nothing tapped yet.
  w.SetData(Value(102));
  // Added after the widget was made, so it is offered only because opening fetches again. Its name
  // is a table, not text, which brings out the "unknow" label.
  skills_.push_back(Value(Table::map({{"id", Value(103)}, {"name", Value(Table::make())}})));
  open(w);
  // The state line speaks of what was tapped since opening, so it reports no choice although 102
  // is the present value.
  EXPECT_EQ(stateLine(w), "选择列表中的一项，当前未选择");
  ASSERT_EQ(w.editer->showList.size(), 3u) << "a skill added since is offered";
  auto colours = [&](std::size_t i) {
    std::vector<std::string> texts;
    bool cyan = true;
    // The labels sit one level down, in the cell's first child. The row counts as cyan only if
    // every label in it is.
    for (const auto& c : w.editer->showTable->cellAtIndex(i)->getChildren()[0]->getChildren())
      if (auto* l = dynamic_cast<engine::text::Label*>(c.get())) {
        texts.push_back(l->getString());
        cyan = cyan && l->getStyle().colour == CustomSel::kCurrent;
      }
    return std::make_pair(texts, cyan);
  };
  EXPECT_TRUE(colours(1).second);
  EXPECT_FALSE(colours(0).second);
  const std::vector<std::string> third = colours(2).first;
  EXPECT_NE(std::find(third.begin(), third.end(), "unknow"), third.end());
  testsupport::tapMiddle(*w.editer->showTable->cellAtIndex(0));
  EXPECT_EQ(stateLine(w), "选择列表中的一项，当前选择火球(101)");
  EXPECT_TRUE(colours(0).second);
  tapMask();
  EXPECT_EQ(value_, Value(101));
}

TEST_F(Structured, RowsOfSingleValuesHoldANotChosenMarkerThatIsNeverStored) {
  auto info = talentInfo();
  // With one descriptor in place of a list of columns, a row holds the bare value: 4, not
  // {star=4}.
  info->set("column", info->get("column").asTable().get(2.0));  // the star column alone
  CustomBase& w = make(info);
  open(w);
  press("＋");
  EXPECT_EQ(errorLine(w), "未选择第1行，栏位star的数据");
  tapMask();
  ASSERT_TRUE(w.editer) << "the marker is refused";
  EXPECT_EQ(cell(w, 1, 0)->menuLabel->getTitleText(), "nil");
  choose(*cell(w, 1, 0), 4);
  EXPECT_EQ(errorLine(w), "点击遮罩任意位置关闭界面");
  tapMask();
  // Position 4 is star 4. The description has no "star=" before it, since the row has no named
  // columns.
  EXPECT_TRUE(core::deepEqual(value_, list({4})));
  EXPECT_EQ(desc_, Value("4星激活"));
}

TEST_F(Structured, OtherTypesMakeNoEditor) {
  // "number" is not a structured type, so Create gives an empty reference and GetDesc gives nil.
  EXPECT_FALSE(CustomProp::Create(Table::map({{"type", Value("number")}}), 100, {}, nullptr));
  EXPECT_TRUE(CustomProp::GetDesc(*Table::map({{"type", Value("number")}}), Value(1)).isNil());
}

}  // namespace
