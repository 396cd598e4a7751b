// Breaking down one academy item: the picker from 1 to the stack starting
// at the whole stack, the skill experience of the amount, the request sent
// without waiting, and nothing sent for an item the academy does not take.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/controls/component/uisliderbar.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/views/barrack/barrackdecompose.hpp"
#include "native/msgtag.hpp"
#include "tests/app/views/barrack/barrack_fixture.hpp"

namespace {

using barrack::BarrackDecompose;
using core::Value;
namespace tag = native::MSG_TAG;

class Decompose : public barracktest::AcademyViews {
 protected:
  BarrackDecompose& popup(double tmplId, double stack) {
    row("item", 7, {{"tmplId", Value(tmplId)}, {"stack", Value(stack)}});
    const Value record(data().GetPlayerDataOne("item"));
    return make<BarrackDecompose>(BarrackDecompose::kViewName, {Value(scene_), record});
  }
};

TEST_F(Decompose, ThePickerStartsAtTheWholeStackAndYieldsSkillExperience) {
  auto& p = popup(1105, 5);  // decompose 18 a unit
  EXPECT_EQ(p.slider()->curAmount, 5);
  EXPECT_EQ(p.amount(), 5);
  EXPECT_EQ(textOf(app::ViewUtil::BoundNode(p, "labelPrice")), "90");
  struct Case {
    int set, amount;
    const char* value;
  };
  for (const Case& c : {Case{2, 2, "36"}, Case{0, 1, "18"}, Case{9, 5, "90"}}) {
    p.slider()->setCurAmount(c.set);
    EXPECT_EQ(p.amount(), c.amount) << c.set;
    EXPECT_EQ(textOf(app::ViewUtil::BoundNode(p, "labelPrice")), c.value) << c.set;
  }
  p.slider()->setCurAmount(3);
  p.pressDecompose();
  EXPECT_EQ(sent(tag::Home_BarrackDecompose),
            (std::vector<std::string>{std::to_string(tag::Home_BarrackDecompose) + "[1,1105,3]"}));
  EXPECT_FALSE(app::MessageDelegate::isWaiting(tag::Home_BarrackDecompose));
  frames(30);
  EXPECT_EQ(p.getParent(), nullptr) << "closed at once";
}

TEST_F(Decompose, AnItemTheAcademyDoesNotTakeShowsNoValueAndSendsNothing) {
  auto& p = popup(101, 4);
  EXPECT_FALSE(p.amount());
  EXPECT_EQ(textOf(app::ViewUtil::BoundNode(p, "labelPrice")), "");
  p.pressDecompose();
  EXPECT_TRUE(sent(tag::Home_BarrackDecompose).empty());
}

}  // namespace
