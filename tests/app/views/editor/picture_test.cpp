// Pictures of the editor's widgets at the editor's 1280 x 640 screen: a
// panel of each row kind, both choice popups and a talent panel.

#include "app/views/editor/customprop.hpp"
#include "app/views/editor/popupselect.hpp"
#include "app/views/editor/propfield.hpp"
#include "tests/app/views/editor/editor_fixture.hpp"
#include "tests/support/pictures.hpp"

namespace {

using core::Table;
using core::Value;

// Renders the editor's widgets to an image and tests areas of it for expected colours, with wide
// tolerances since text and edges are smoothed. Each test builds its rows from one shared record
// or from a talent description, places them in the scene, opens a popup where needed and then
// takes the picture. Updates and openings must come before the shot, because the image is a copy
// and does not follow later changes.
class EditorPictures : public editortest::EditorViews {
 protected:
  void SetUp() override {
    screen_ = engine::render::testing::makePictureScreen(1280, 640);
    // Without a graphics context the test is skipped here, before the base class sets up the
    // application.
    if (!screen_.context) GTEST_SKIP() << "no GL context: " << screen_.error;
    EditorViews::SetUp();
    record_ = Table::map({{"attack", Value(12.5)}, {"quality", Value(2)}, {"skills", Value(Table::list({3, 5}))}});
  }
  // The scene keeps the row alive after the caller's handle is gone, so the returned reference is
  // good for as long as the row stays in the scene.
  template <class T>
  T& place(core::Ref<T> row, float y) {
    row->setPosition(40, y);
    scene_->addChild(row);
    return *row;
  }
  // Describes a talent as a list of up to three entries with two choice columns. In each column
  // "data" names the field that is stored and "desc" yields the text shown: choosing the first
  // skill stores 101 and shows its name.
  core::Ref<Table> talentInfo() {
    auto skills = Table::list({Value(Table::map({{"id", Value(101)}, {"name", Value("火球")}})),
                               Value(Table::map({{"id", Value(102)}, {"name", Value("冰箭")}}))});
    auto skill = Table::map({{"name", Value("skill")}, {"type", Value("customSel")}, {"data", Value("id")}});
    skill->set("showList", Value(skills));
    skill->set("desc", Value(core::function([](core::Args a) { return a[0].asTable().get("name"); })));
    auto stars = Table::make();
    // Both ends count, so there are six choices, from 0 to 5 stars.
    for (int i = 0; i <= 5; ++i) stars->push(Value(Table::map({{"star", Value(i)}})));
    auto star = Table::map({{"name", Value("star")}, {"type", Value("customSel")}, {"data", Value("star")}});
    star->set("showList", Value(stars));
    star->set("desc", Value(core::function([](core::Args a) { return a[0].asTable().get("star"); })));
    return Table::map({{"name", Value("talent")},
                       {"type", Value("customAry")},
                       {"minAmt", Value(0)},
                       {"maxAmt", Value(3)},
                       {"column", Value(Table::list({Value(skill), Value(star)}))}});
  }
  static Value talent(double skill, double star) {
    return Value(Table::map({{"skill", Value(skill)}, {"star", Value(star)}}));
  }
  engine::render::testing::PictureScreen screen_;
  core::Ref<Table> record_;
};

TEST_F(EditorPictures, EachRowKind) {
  auto& text = place(editor::Property::create("attack", "number", 320, editortest::kTag), 560);
  text.Update(record_);
  auto& choice = place(editor::PropertySelect::create("quality", "number", 320, editortest::kTag), 520);
  // Values and labels are matched by position: the record's quality 2 shows the second label.
  choice.Update(record_, {1, 2, 3}, {"白", "绿", "蓝"});
  auto& multi = place(editor::PropertyMultySelect::create("skills", "number", 320, editortest::kTag), 480);
  // The list is what can be chosen; the record's 3 and 5 are the entries already chosen.
  multi.Update(record_, {1, 3, 5, 7});
  core::Ref<editor::CustomBase> t =
      editor::CustomProp::Create(talentInfo(), 600, Value(Table::list({talent(101, 1), talent(102, 5)})), nullptr);
  place(t, 380);
  const engine::render::Image shot = testsupport::shootPicture(screen_, "editor_rows.png");
  // Rows of text alone cover a few hundredths of their box.
  for (engine::Node* row : {static_cast<engine::Node*>(&text), static_cast<engine::Node*>(&choice),
                            static_cast<engine::Node*>(&multi), static_cast<engine::Node*>(t.get())})
    EXPECT_TRUE(testsupport::drawnOver(shot, row->getCascadeBoundingBox(), 0.02));
  // The edit box's orange background behind the green number.
  EXPECT_GT(testsupport::pixelsIn(shot, text.editID->getCascadeBoundingBox(), {96, 52, 12, 255}), 50);
}

TEST_F(EditorPictures, BothChoicePopups) {
  auto& choice = place(editor::PropertySelect::create("quality", "number", 320, editortest::kTag), 560);
  choice.Update(record_, {1, 2, 3}, {"1:叠加", "2:取大", "3:替换"});
  // Opened only after Update, which supplies the choices the popup lists.
  choice.open();
  engine::render::Image shot = testsupport::shootPicture(screen_, "editor_select_popup.png");
  // The grey panel in the middle, the dimmed layer around it.
  EXPECT_GT(testsupport::pixelsIn(shot, {400, 170, 480, 100}, {178, 178, 178, 255}, true, 10), 10000);
  // The point (100, 100) lies outside the panel, where only the dimmed layer is seen.
  EXPECT_TRUE(testsupport::nearColour(testsupport::pictureAt(shot, 100, 100), {0, 0, 0, 255}, 10));
  // This tap falls outside the grey panel, before the second popup is opened for its own picture.
  tap({20, 20});

  auto& multi = place(editor::PropertyMultySelect::create("skills", "number", 320, editortest::kTag), 520);
  multi.Update(record_, {1, 3, 5, 7});
  multi.open();
  shot = testsupport::shootPicture(screen_, "editor_multi_popup.png");
  // The record holds skills 3 and 5, so two of the four rows should be in this colour.
  EXPECT_GT(testsupport::pixelsIn(shot, {400, 380, 480, 100}, {100, 100, 255, 255}, true, 30), 20)
      << "the chosen rows in light blue";
  // The button is looked up by its label and may be null; the check keeps the next line from
  // dereferencing it.
  ASSERT_NE(button(*scene_, "confirm"), nullptr);
  EXPECT_TRUE(testsupport::drawnOver(shot, *button(*scene_, "confirm")));
}

TEST_F(EditorPictures, ATalentPanel) {
  // One entry of at most three leaves room for the press below to add another.
  core::Ref<editor::CustomBase> t =
      editor::CustomProp::Create(talentInfo(), 600, Value(Table::list({talent(101, 1)})), nullptr);
  place(t, 500);
  t->CreateEditPanel();
  // The label is the full-width plus sign; an ordinary "+" is a different string.
  press("＋");
  const engine::render::Image shot = testsupport::shootPicture(screen_, "editor_talent_panel.png");
  // The editing panel is reached through this member, so it is checked before its labels are used.
  ASSERT_TRUE(t->editer);
  // Brown inside the white frame, the red error line at the lower right.
  EXPECT_GT(testsupport::pixelsIn(shot, {200, 200, 200, 60}, {42, 32, 24, 255}, true, 8), 5000);
  // Counts red pixels inside the label's own box, so an error label that exists but is empty would
  // fail.
  EXPECT_GT(testsupport::pixelsIn(shot, t->editer->errorLb->getCascadeBoundingBox(), {255, 0, 0, 255}, true, 60), 20);
  EXPECT_TRUE(testsupport::drawnOver(shot, *t->editer->stateLb));
}

}  // namespace
