// The skill-book cell: the book's icon, its stack and its quality frame,
// the highlight of the chosen book, grey for a book that cannot be learnt,
// and a reused cell that shows nothing of the last book when the next one
// has no template.

#include <gtest/gtest.h>

#include "app/controls/component/qualityutil.hpp"
#include "app/views/hero/herowidgets.hpp"
#include "engine/ui/widget.hpp"
#include "tests/app/views/hero/heroview_fixture.hpp"
#include "tests/support/log_capture.hpp"

namespace {

using core::Value;
using heroview::UITinySkill;

// Builds the nested info that a cell's Update takes: the stack under item, the template id under
// tmpl, and canLearn at the top level.
Value book(double tmplId, double stack, bool canLearn) {
  return heroviewtest::table({{"item", heroviewtest::table({{"stack", Value(stack)}})},
                              {"tmpl", heroviewtest::table({{"id", Value(tmplId)}})},
                              {"canLearn", Value(canLearn)}});
}

class TinySkill : public heroviewtest::HeroViewFixture {
 protected:
  void SetUp() override {
    HeroViewFixture::SetUp();
    // Book 101 is the one that gets an icon file here.
    writePng("icon/item/101.png");
  }
  static engine::render::Look look(UITinySkill& cell) {
    // The cast is to a reference, so a nodeItem that isn't a widget throws and fails the test
    // instead of reading through a null pointer.
    return dynamic_cast<engine::ui::Widget&>(*part(cell, "nodeItem")).getLook();
  }
  // The icon is added as a child of nodeIcon, so no children means that no icon is shown.
  static bool hasIcon(UITinySkill& cell) { return !part(cell, "nodeIcon")->getChildren().empty(); }
};

TEST_F(TinySkill, OneCellShowsEachBookAsItIsAndForgetsTheLastOne) {
  auto& cell = make<UITinySkill>(UITinySkill::kViewName);
  struct Case {
    const char* what;
    double tmplId, stack;
    bool canLearn, sel;
    const char* amount;
    bool icon, grey;
    engine::Color3B frame;
  };
  const engine::Color3B green = app::QualityUtil::GetQualityColor(2);
  const engine::Color3B white = app::QualityUtil::GetQualityColor(std::nullopt);
  // The order matters because one cell goes through all rows. The unknown template follows a grey
  // book with an icon, so anything left over would show; its stack of 7 must give an empty amount.
  // The last row checks that the cell recovers.
  const Case cases[] = {
      {"learnable, chosen", 101, 3, true, true, "3", true, false, green},
      {"not learnable", 101, 1, false, false, "1", true, true, green},
      {"no template", 999999, 7, true, false, "", false, false, white},
      {"learnable again", 101, 2, true, false, "2", true, false, green},
  };
  for (const Case& c : cases) {
    cell.Update(book(c.tmplId, c.stack, c.canLearn), c.sel);
    EXPECT_EQ(textOf(cell, "labelAmount"), c.amount) << c.what;
    EXPECT_EQ(shown(cell, "sprHighlight"), c.sel) << c.what;
    EXPECT_EQ(look(cell), c.grey ? engine::render::Look::Grey : engine::render::Look::Normal) << c.what;
    EXPECT_EQ(hasIcon(cell), c.icon) << c.what;
    const engine::Color3B f = part(cell, "imgQuality")->getColor();
    EXPECT_TRUE(f.r == c.frame.r && f.g == c.frame.g && f.b == c.frame.b) << c.what;
  }
  // An unknown template is reported as information, and the list of logged errors must stay empty.
  EXPECT_TRUE(testsupport::loggedInfo("can't find item tmpl 999999"));
  EXPECT_EQ(testsupport::takeErrors(), std::vector<std::string>{});
}

TEST_F(TinySkill, DataReachesUpdateByName) {
  auto& cell = make<UITinySkill>(UITinySkill::kViewName);
  // The call by name passes its arguments by position: first the book, then whether it is chosen.
  const Value a[] = {book(101, 5, true), Value(true)};
  cell.call("Update", core::Args(a, 2));
  EXPECT_EQ(textOf(cell, "labelAmount"), "5");
  EXPECT_TRUE(shown(cell, "sprHighlight"));
}

}  // namespace
