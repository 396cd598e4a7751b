// The description and name editors: the input checks, the change request
// and how the reply's pairs are routed.

#include <gtest/gtest.h>

#include "app/controls/component/nodebits.hpp"
#include "app/views/alliance/uidescedit.hpp"
#include "engine/ui/edit_box.hpp"
#include "engine/ui/text.hpp"
#include "native/qelnetmsg.hpp"
#include "tests/app/views/alliance/allianceview_fixture.hpp"
#include "tests/support/log_capture.hpp"

namespace allianceviewtest {
namespace {

using alliance::UIDescEdit;
using alliance::UINameEdit;
namespace MSG_TAG = native::MSG_TAG;
using Toasts = std::vector<std::pair<std::string, bool>>;

// The number counts copies, not bytes or units: 48 copies of "中" are 144 bytes in UTF-8 but 96
// units for the length check.
std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// The player has authority 0 and 500 gold, enough for the rename price of 100, so a test about a
// short purse has to lower the gold itself.
class Editors : public AllianceViewFixture {
 protected:
  void SetUp() override {
    AllianceViewFixture::SetUp();
    guild({{"name", Value("Iron Wolves")}, {"tinyName", Value("IWF")}});
    member(1, kPlayer, 0);
    rows("player", {{kPlayer, {{"playerId", Value(kPlayer)}, {"gold", Value(500)}}}});
  }
  // The last argument selects which text is edited: true is the announcement inside the alliance,
  // sent as type 3, and false is the public one, sent as type 2.
  UIDescEdit& desc(const std::string& last, bool inner) {
    return make<UIDescEdit>(UIDescEdit::kViewName, {Value(scene_), Value(last), Value(inner)});
  }
  UINameEdit& names() { return make<UINameEdit>(UINameEdit::kViewName, {Value(scene_)}); }
  // The fields follow the message type in the order given: first the number of pairs, then a type
  // and an error text for each. An empty text accepts that type, so {2, 0, "", 1, ""} accepts both
  // names, and a lone 0 carries no pairs.
  void changeReply(std::initializer_list<core::Value> fields) {
    auto m = native::QelNetMsg::create();
    m->WriteType(MSG_TAG::Guild_Change);
    for (const core::Value& f : fields) m->Write(f);
    wire.serverSends(m);
  }
  static std::string text(engine::Node& view, const char* name) {
    auto* t = dynamic_cast<engine::ui::Text*>(app::nodebits::bound(view, name));
    return t ? t->getString() : "<none>";
  }
  // Builds the form in which the wire records a sent message: the type's number, then the fields
  // in brackets separated by commas.
  std::string change(const std::string& fields) { return std::to_string(MSG_TAG::Guild_Change) + "[" + fields + "]"; }
};

TEST_F(Editors, TheDescriptionEditorsTitlesAndPrefill) {
  UIDescEdit& inner = desc("old news", true);
  EXPECT_EQ(text(inner, "labelTitle"), "联盟公告(对内展示)");
  EXPECT_EQ(text(inner, "titledesc"), "联盟公告");
  EXPECT_EQ(inner.box()->getText(), "old news");
  EXPECT_EQ(inner.getParent(), scene_.get()) << "a popup over its parent";
  UIDescEdit& outer = desc("", false);
  EXPECT_EQ(text(outer, "labelTitle"), "联盟宣言(对外展示)");
  EXPECT_EQ(text(outer, "titledesc"), "联盟宣言");
}

// A Chinese character counts as two units and a Latin letter as one. So 96 letters and 48
// characters both just fit, while 97 letters or 49 characters, which are 98 units, are refused.
// Empty text, markup and line breaks pass and are sent unchanged.
TEST_F(Editors, TheDescriptionCheckAndWhatIsSent) {
  struct Case {
    std::string typed;
    bool inner;
    std::string toast;  // "" passes
  };
  const Case cases[] = {
      {repeat("a", 96), true, ""},
      {repeat("a", 97), true, "请勿超过96个字符"},
      {repeat("中", 48), false, ""},
      {repeat("中", 49), false, "请勿超过96个字符"},
      {"", true, ""},
      {"<b>!@#</b> 换行\n第二行", false, ""},
  };
  for (const Case& c : cases) {
    // The trace and the toasts are shared by all cases, so what an earlier case sent or showed
    // must be cleared before this one is judged.
    wire.trace.clear();
    toasts.shown.clear();
    UIDescEdit& e = desc("", c.inner);
    e.box()->setText(c.typed);
    e.sure();
    if (c.toast.empty()) {
      EXPECT_TRUE(toasts.shown.empty()) << c.typed;
      // The request starts with its number of changes, always 1 here, followed by the type and the
      // text.
      EXPECT_EQ(wire.sent(MSG_TAG::Guild_Change),
                std::vector<std::string>{change(std::string(c.inner ? "1,3," : "1,2,") + c.typed)})
          << c.typed;
      changeReply({Value(0)});
    } else {
      EXPECT_EQ(toasts.shown, (Toasts{{c.toast, false}})) << c.typed.size();
      EXPECT_TRUE(wire.sent(MSG_TAG::Guild_Change).empty());
    }
  }
}

TEST_F(Editors, TheDescriptionEditorStaysOpenOnlyOnItsOwnTypesError) {
  UIDescEdit& e = desc("x", true);
  e.sure();
  // The pair names type 3, which this editor sent, so its text is shown as a toast and the editor
  // stays open for another try.
  changeReply({Value(1), Value(3), Value("权限不足")});
  EXPECT_EQ(toasts.shown, (Toasts{{"权限不足", false}}));
  EXPECT_EQ(e.getParent(), scene_.get());
  e.sure();
  changeReply({Value(1), Value(2), Value("权限不足")});  // another type's pair: accepted
  frames(30);
  EXPECT_EQ(e.getParent(), nullptr) << "closed";
  toasts.shown.clear();
  UIDescEdit& again = desc("x", false);
  // Typing 49 characters goes over the limit, and finishing the input runs the check without a
  // call to sure().
  again.box()->typeText(repeat("中", 49));
  again.box()->pressDone();
  EXPECT_FALSE(toasts.shown.empty()) << "the check runs when editing returns";
}

TEST_F(Editors, TheNameEditorNeedsBothRowsAndStartsFromThem) {
  // The editor takes its starting texts from the alliance row. Without it the view is still
  // created, but it reports that it is not opened and logs an error, which is taken here before
  // the second attempt.
  data().DeletePlayerData("guild", kGuild);
  UINameEdit& none = names();
  EXPECT_FALSE(none.opened());
  ASSERT_FALSE(testsupport::takeErrors().empty());
  guild({{"name", Value("Iron Wolves")}, {"tinyName", Value("IWF")}});
  UINameEdit& e = names();
  ASSERT_TRUE(e.opened());
  EXPECT_EQ(e.box(1)->getText(), "Iron Wolves");
  EXPECT_EQ(e.box(2)->getText(), "IWF");
  // Opening fills the boxes without checking them, so there is neither an error nor a tick yet.
  EXPECT_EQ(e.error(1), "");
  EXPECT_EQ(e.mark(1), "");
  auto* price = dynamic_cast<engine::ui::Text*>(app::nodebits::bound(e, "costVal"));
  ASSERT_NE(price, nullptr);
  EXPECT_EQ(price->getString(), "100");
}

// The long name is checked first, and a failure there ends the check, so the short name keeps its
// blank mark; "-" stands for that. Spaces at the ends are trimmed, and the trimmed name is put
// back in the box, but a space inside "Iron Wolf" counts as a special symbol. The lower limit is
// in units: "中国" has 4 and passes, "中" has 2.
TEST_F(Editors, TheNameChecksEdgeCases) {
  struct Case {
    std::string name, tiny;
    std::string nameError, tinyError;  // "-": not tested
    std::string nameAfter;
  };
  const Case cases[] = {
      {"中国", "ABC", "", "", "中国"},
      {"中", "ABC", "不能少于4个字符", "-", "中"},
      {"Iron Wolf", "ABC", "请勿包含特殊符号", "-", "Iron Wolf"},
      {"  Wolves ", "ABC", "", "", "Wolves"},
      {"Wolves", "中A", "", "只能使用数字和英文字母", "Wolves"},
      {"Wolves", "AB", "", "简称必须为3个字符", "Wolves"},
      {"Wolves", " AB1 ", "", "", "Wolves"},
      {"Wolves", "ABCD", "", "简称必须为3个字符", "Wolves"},
  };
  for (const Case& c : cases) {
    wire.trace.clear();
    UINameEdit& e = names();
    // Setting the text directly bypasses the limit that applies while typing, which is how the
    // four letters of "ABCD" get as far as the check.
    e.box(1)->setText(c.name);
    e.box(2)->setText(c.tiny);
    e.sure();
    EXPECT_EQ(e.box(1)->getText(), c.nameAfter) << c.name;
    EXPECT_EQ(e.error(1), c.nameError) << c.name;
    EXPECT_EQ(e.mark(1), c.nameError.empty() ? UINameEdit::kTick : UINameEdit::kCross) << c.name;
    if (c.tinyError == "-") {
      EXPECT_EQ(e.mark(2), "") << "the tiny name is not tested: " << c.name;
    } else {
      EXPECT_EQ(e.error(2), c.tinyError) << c.tiny;
      EXPECT_EQ(e.mark(2), c.tinyError.empty() ? UINameEdit::kTick : UINameEdit::kCross) << c.tiny;
    }
    // Both texts must be empty for a request to go out. The "-" of an untested short name is not
    // empty, so those cases expect nothing sent.
    const bool sent = c.nameError.empty() && c.tinyError.empty();
    EXPECT_EQ(wire.sent(MSG_TAG::Guild_Change).size(), sent ? 1u : 0u) << c.name << "/" << c.tiny;
    if (sent) changeReply({Value(0)});
  }
}

// Input that would pass the limit is refused as a whole, not cut to fit. Six characters make 12
// units and stay, a seventh would make 14. In the short box "AB" plus "CD" would be 4 units, so it
// keeps "AB" and does not become "ABC".
TEST_F(Editors, TypingHoldsTheLastAcceptedText) {
  UINameEdit& e = names();
  e.box(1)->setText("");
  e.box(1)->typeText(repeat("中", 6));
  EXPECT_EQ(e.box(1)->getText(), repeat("中", 6));
  e.box(1)->typeText("中");
  EXPECT_EQ(e.box(1)->getText(), repeat("中", 6)) << "a seventh is refused";
  e.box(2)->setText("");
  e.box(2)->typeText("AB");
  e.box(2)->typeText("CD");
  EXPECT_EQ(e.box(2)->getText(), "AB") << "held at 3 units";
}

// The check stops at the failing name and does not touch the second label, so the result of the
// earlier separate check stays on screen, even though it was not renewed.
TEST_F(Editors, AnEarlierTinyNameLabelStaysWhenTheNameFails) {
  UINameEdit& e = names();
  e.box(2)->setText("AB");
  e.checkTinyName();
  EXPECT_EQ(e.error(2), "简称必须为3个字符");
  e.box(1)->setText("中");
  e.sure();
  EXPECT_EQ(e.error(2), "简称必须为3个字符");
  EXPECT_EQ(e.mark(2), UINameEdit::kCross);
}

TEST_F(Editors, AShortPurseOpensTheLackOfMoneyPromptAndSendsNothing) {
  // One gold less than the price of 100. Both names still get their ticks, so the purse is looked
  // at after the checks and before anything is sent.
  rows("player", {{kPlayer, {{"playerId", Value(kPlayer)}, {"gold", Value(99)}}}});
  UINameEdit& e = names();
  e.box(1)->setText("Wolfpack");
  e.sure();
  EXPECT_EQ(e.mark(1), UINameEdit::kTick);
  EXPECT_EQ(e.mark(2), UINameEdit::kTick);
  EXPECT_TRUE(wire.sent(MSG_TAG::Guild_Change).empty());
  EXPECT_EQ(toasts.shown, Toasts{});
  ASSERT_EQ(views.opened.size(), 1u);
  EXPECT_EQ(views.opened[0].name, "base.view.uialertlackofmoney");
}

TEST_F(Editors, TheRenameSendsBothTextsAndRoutesTheReplyPairs) {
  UINameEdit& e = names();
  e.box(1)->setText("Wolfpack");
  e.sure();
  // Two changes follow the count: type 0 with the name and type 1 with the short name. The short
  // one is sent even though it was not edited.
  EXPECT_EQ(wire.sent(MSG_TAG::Guild_Change), std::vector<std::string>{change("2,0,Wolfpack,1,IWF")});
  // Each pair goes to the box of its type. One error is enough to keep the editor open, while the
  // empty text for type 1 leaves that box with a tick.
  changeReply({Value(2), Value(0), Value("名字已存在"), Value(1), Value("")});
  EXPECT_EQ(e.error(1), "名字已存在");
  EXPECT_EQ(e.mark(1), UINameEdit::kCross);
  EXPECT_EQ(e.error(2), "");
  EXPECT_EQ(e.mark(2), UINameEdit::kTick);
  EXPECT_EQ(e.getParent(), scene_.get());
  e.sure();
  // The reply may carry fewer pairs than were sent. Here only type 1 has an error, and the earlier
  // error of the name is gone.
  changeReply({Value(1), Value(1), Value("简称已存在")});
  EXPECT_EQ(e.error(1), "");
  EXPECT_EQ(e.error(2), "简称已存在");
  EXPECT_EQ(e.getParent(), scene_.get());
  e.sure();
  changeReply({Value(2), Value(0), Value(""), Value(1), Value("")});
  frames(30);
  EXPECT_EQ(e.getParent(), nullptr) << "both accepted: closed";
}

// A reply is used entirely or not at all: a count that does not fit, a wrong field kind or a
// broken type must neither close an editor nor change its labels, and leaves one line in the log.
TEST_F(Editors, AChangeReplyThatCannotBeReadLeavesBothEditorsAsTheyWere) {
  struct Case {
    const char* what;
    std::vector<Value> fields;
    const char* error;
  };
  // Fields are numbered from 1 and the count is field 1. A count of 2 needs two pairs, or 4
  // fields, but only 2 follow it in the second case. Counts outside 0 to 16 are refused before the
  // fields behind them matter, and 0.5 is a number but not a whole one.
  const Case cases[] = {
      {"no count", {}, "read of field 1 as a number past the end (0 fields)"},
      {"shorter than it claims",
       {Value(2), Value(0), Value("名字已存在")},
       "field 1: count 2 needs 4 fields, 2 are left"},
      {"a huge count",
       {Value(1e9), Value(0), Value("")},
       "field 1: count 1000000000 is not a whole number from 0 to 16"},
      {"a negative count", {Value(-1)}, "field 1: count -1 is not a whole number from 0 to 16"},
      {"a text for a type", {Value(1), Value("x"), Value("")}, "field 2 is a string, read as a number"},
      {"a number for an error", {Value(1), Value(0), Value(5)}, "field 3 is a number, read as a string"},
      {"a broken type",
       {Value(1), Value(0.5), Value("")},
       "change type: expected a whole number from -2147483648 to 2147483647, found 0.5"},
  };
  for (const Case& c : cases) {
    auto hostile = [&] {
      auto m = native::QelNetMsg::create();
      m->WriteType(MSG_TAG::Guild_Change);
      for (const Value& f : c.fields) m->Write(f);
      wire.serverSends(m);
    };
    UINameEdit& names = this->names();
    names.box(1)->setText("Wolfpack");
    names.sure();
    // The name editor is still open when the second reply arrives for the description, yet two
    // lines are expected in total, one per message.
    hostile();
    UIDescEdit& desc = this->desc("x", true);
    desc.sure();
    hostile();
    // These are as many frames as an accepted editor needs to close in the other tests, so still
    // having a parent afterwards shows that closing never began.
    frames(30);
    const std::string line =
        "[alliance] reply not read: message " + std::to_string(MSG_TAG::Guild_Change) + ": " + c.error;
    EXPECT_EQ(testsupport::takeErrors(), (std::vector<std::string>{line, line})) << c.what;
    EXPECT_EQ(names.getParent(), scene_.get()) << c.what << ": not closed";
    EXPECT_EQ(names.error(1), "") << c.what << ": no pair is used";
    // The tick comes from the editor's own check before sending, and the unread reply leaves it in
    // place.
    EXPECT_EQ(names.mark(1), UINameEdit::kTick) << c.what;
    EXPECT_EQ(desc.getParent(), scene_.get()) << c.what << ": not closed";
    EXPECT_TRUE(toasts.shown.empty()) << c.what;
    names.removeFromParent();
    desc.removeFromParent();
  }
}

}  // namespace
}  // namespace allianceviewtest
