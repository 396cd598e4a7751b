// The mail row and the writer with recording stand-ins: the panels of each
// category, the taken state, the battle section and its loss panels, the
// resources, the row's height, take, delete, reply and join; the writer's
// styles, group ring, contacts panel and sending.

#include <gtest/gtest.h>

#include "app/controls/component/colorutil.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/richtext.hpp"
#include "app/models/alliance/registration.hpp"
#include "app/models/mail/mailrecords.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/mail/uimailnode.hpp"
#include "app/views/mail/uimailwrite.hpp"
#include "engine/ui/edit_box.hpp"
#include "tests/app/views/mail/mail_fixture.hpp"
#include "tests/support/stand_ins.hpp"

namespace mailtest {
namespace {

// Shows one mail after another in the same row, as a list reusing its cells does, so a panel left
// over from the mail before would fail the next check.
class MailRow : public MailViews {
 protected:
  void SetUp() override {
    MailViews::SetUp();
    alliance::registerAllianceModels();
    // The recorder declared here hides the inherited one of the same name, so it has to be
    // registered for the toasts to arrive where these tests read them.
    standIns_.service<app::Toasts>(toasts);
  }
  void TearDown() override {
    // The row goes before the base releases the scene and the list it was made with.
    row_ = nullptr;
    MailViews::TearDown();
  }
  // The row is created once and then only updated. The reference is to that one row, so one taken
  // at the first call also shows the mails of later calls.
  mail::UIMailNode& show(const char* tag, double id) {
    if (!row_) row_ = row(mail::UIMailNode::kViewName);
    auto& r = dynamic_cast<mail::UIMailNode&>(*row_);
    // Kept in a member because the row writes into its entry, and a test reads the height back
    // from there.
    entry_ = entry(data().GetPlayerData(tag, id));
    r.onUpdate(entry_);
    return r;
  }
  void item(double id, double mailId, double type, double param, double value, const char* table = "mailitem") {
    push(table,
         {{id, {{"mailId", Value(mailId)}, {"type", Value(type)}, {"param", Value(param)}, {"value", Value(value)}}}});
  }
  // The row id is ten times the mail's, so a mail has a single text here and a second call would
  // change it.
  void exText(double mailId, const std::string& text) {
    push("mailexitemparam", {{mailId * 10, {{"mailId", Value(mailId)}, {"val", Value(text)}}}});
  }
  // Finds the k-th panel first and the name inside it second, so that a node is looked up in the
  // panel meant. A missing panel gives null, which shown() takes as not shown.
  static engine::Node* in(engine::Node& row, const char* panel, double k, const char* name) {
    engine::Node* p = app::ViewUtil::BoundNode(row, panel, k);
    return p ? app::ViewUtil::BoundNode(*p, name) : nullptr;
  }
  static bool shown(engine::Node* n) { return n && n->isVisible(); }

  testsupport::RecordingToasts toasts;
  core::Ref<app::ViewBase> row_;
  Value entry_;

 private:
  testsupport::StandIns standIns_;
};

TEST_F(MailRow, PanelsFollowTheCategoryAndTheTakenState) {
  // The type packs several values: the low byte is the category, the next byte the sub-type, and
  // bit 16 the lock. So 4 + (2 << 8) = 516 is category 4 with sub-type 2, and 3 + (1 << 16) =
  // 65539 is a locked mail of category 3.
  push("mail", {{1, {{"type", Value(4)}, {"time", Value(kNow - 60)}}},
                {2, {{"type", Value(4 + (2 << 8))}, {"time", Value(kNow - 61)}, {"param", Value("3,7")}}},
                {3, {{"type", Value(3)}, {"time", Value(kNow)}}},
                {4, {{"type", Value(3)}, {"time", Value(kNow)}}},
                {5, {{"type", Value(3 + (1 << 16))}, {"time", Value(kNow)}}}});
  item(1, 3, 1, 3, 0);
  item(2, 4, 1, 3, 500);
  item(3, 5, 1, 3, 500);

  mail::UIMailNode& r = show("mail", 1);
  EXPECT_TRUE(visible(r, "mailOpt", 4));
  EXPECT_FALSE(visible(r, "mailOpt", 3));
  EXPECT_TRUE(shown(in(*app::ViewUtil::BoundNode(r, "mailOpt", 4), "mailSubOpt", 1, "btWrite")))
      << "sub-type 0 is a letter";
  // Exactly 60 seconds still reads as just now; the next mail, at 61 seconds, is the first to get
  // an age.
  EXPECT_EQ(text(r, "mailTime"), "刚刚") << "60 s";
  show("mail", 2);
  EXPECT_EQ(text(r, "mailTime"), mail::ageText(61));
  EXPECT_NE(text(r, "mailTime"), "刚刚");
  EXPECT_TRUE(shown(in(*app::ViewUtil::BoundNode(r, "mailOpt", 4), "mailSubOpt", 2, "btJoin")));

  const struct {
    double id;
    bool take, greyed;
  } cases[] = {
      {3, false, true},   // every amount 0: as if taken
      {4, true, false},   // something to take
      {5, false, false},  // locked: taken, attachments in colour
  };
  for (const auto& c : cases) {
    show("mail", c.id);
    // Take and delete exclude each other: wherever there is nothing left to take, the delete
    // button stands in its place.
    EXPECT_EQ(shown(in(r, "mailOpt", 3, "btTake")), c.take) << c.id;
    EXPECT_EQ(shown(in(r, "mailOpt", 3, "btDelete")), !c.take) << c.id;
    EXPECT_EQ(app::ColorUtil::isGray(*app::ViewUtil::BoundNode(r, "mailItem")), c.greyed) << c.id;
    // The attachment is listed in all three states, even with an amount of 0 or when locked.
    EXPECT_EQ(r.flights().size(), 1u) << c.id;
  }
}

// The same string is sent as a letter and as system mail, so the category alone decides whether
// its markup counts.
TEST_F(MailRow, ALettersBodyKeepsItsMarkupAsTextAndSystemMailItsLooks) {
  const std::string typed = "<color=ff0000>[1]";
  push("mail", {{1, {{"type", Value(4)}, {"time", Value(kNow)}, {"desc", Value(typed)}}},
                {2, {{"type", Value(3)}, {"time", Value(kNow)}, {"desc", Value(typed)}}}});
  auto body = [](mail::UIMailNode& r) {
    // Reads the rich text on the description node, where a plain label's string would not do.
    return app::nodebits::richOn(app::ViewUtil::BoundNode(r, "mailDesc"))->getString();
  };
  EXPECT_EQ(body(show("mail", 1)), app::ParsePlayerText(typed)) << "a player wrote it";
  // Makes sure that the parsing changes this string; otherwise the check above would also pass for
  // a body left untouched.
  EXPECT_NE(app::ParsePlayerText(typed), typed);
  EXPECT_EQ(body(show("mail", 2)), typed) << "the server's mail keeps its markup";
}

// Each mail leaves out other keys of the battle text, and the row must choose its panels by which
// keys are there.
TEST_F(MailRow, TheBattleSectionAndTheResources) {
  push("mail",
       {{1, {{"type", Value(2)}}}, {2, {{"type", Value(2)}}}, {3, {{"type", Value(2)}}}, {4, {{"type", Value(2)}}}});
  exText(1,
         "{fieldId=1,atkTeam={},defTeam={},defDead={},drops={{type=1,param=3,amount=10}},"
         "lostDrops={{type=1,param=4,amount=5}}}");
  exText(2, "{atkTeam={},defTeam={},lostDrops={{type=1,param=4,amount=5}}}");
  exText(3, "{fieldId=1,atkTeam={},defTeam={},atkDead={}}");
  std::string many = "{drops={";
  // The comma after the last entry is allowed in a table of this syntax. The six-digit amounts
  // make each entry wide enough for twelve of them to need more than one line.
  for (int i = 0; i < 12; ++i) many += "{type=1,param=3,amount=" + std::to_string(100000 + i) + "},";
  exText(4, many + "}}");

  mail::UIMailNode& r = show("mail", 1);
  EXPECT_TRUE(shown(in(r, "mailOpt", 2, "btCamera")));
  EXPECT_TRUE(visible(r, "mailBattleResult"));
  // A loss panel depends on its key being present, not on its content: defDead is an empty table
  // and still gets a panel, while atkDead is absent and gets none.
  EXPECT_EQ(r.atkLossPanel(), nullptr);
  ASSERT_NE(r.defLossPanel(), nullptr);
  EXPECT_EQ(text(*r.defLossPanel(), "lbTitle"), "守方损失");
  EXPECT_EQ(text(r, "lbMailBattleDrop"), "获得资源：") << "only the resources won";
  // The mail has both drops and lostDrops, one resource each. A single child shows that the lost
  // one is not listed beside the won one.
  ASSERT_EQ(app::ViewUtil::BoundNode(r, "ndMailBattleDrop")->getChildren().size(), 1u);

  show("mail", 2);
  EXPECT_FALSE(shown(in(r, "mailOpt", 2, "btCamera"))) << "no fieldId, no replay";
  EXPECT_FALSE(visible(r, "mailBattleResult"));
  // With lostDrops alone the same label changes to losses, so these are shown only when nothing
  // was won.
  EXPECT_EQ(text(r, "lbMailBattleDrop"), "损失资源：");

  // The extra reference keeps the panel alive after the row lets go of it, so that its parent can
  // still be checked.
  const core::Ref<engine::Node> def(r.defLossPanel());
  show("mail", 3);
  EXPECT_EQ(r.defLossPanel(), nullptr) << "removed with its list";
  EXPECT_EQ(def->getParent(), nullptr);
  ASSERT_NE(r.atkLossPanel(), nullptr);
  EXPECT_EQ(text(*r.atkLossPanel(), "lbTitle"), "攻方损失");
  EXPECT_FALSE(visible(r, "mailBattleDrop"));

  show("mail", 4);
  // Further lines go downwards from 0, so the smallest y belongs to the last line.
  float lowest = 0;
  for (const auto& c : app::ViewUtil::BoundNode(r, "ndMailBattleDrop")->getChildren())
    lowest = std::min(lowest, c->getPosition().y);
  EXPECT_LT(lowest, -50) << "twelve resources wrap to further lines";
  EXPECT_GT(app::numberField(entry_, "curContainerH"), 170) << "the row grew";
  // The list has to lay its rows out again once one has changed its height; the row asks for that
  // through this flag on the list it was given.
  EXPECT_TRUE(list().isDirty);
}

// Checks the exact fields of each request, and that a refused press sends nothing. The recorder
// keeps all requests of a test, so the refusals are checked by a count that stays the same or
// before the first valid request.
TEST_F(MailRow, TakeDeleteReplyAndJoin) {
  push("mail", {{1, {{"type", Value(3)}, {"status", Value(0)}}},
                {2, {{"type", Value(4)}, {"param", Value("友人")}}},
                {3, {{"type", Value(4 + (2 << 8))}, {"param", Value("3,7")}}},
                {4, {{"type", Value(4 + (2 << 8))}, {"param", Value("3,x")}}}});
  push("dsmail", {{20, {{"type", Value(1)}}}});
  item(1, 1, 1, 3, 500);
  item(2, 1, 4, 101, 2);

  mail::UIMailNode& r = show("mail", 1);
  r.take();
  EXPECT_EQ(sent(native::MSG_TAG::Mail_Take), std::vector<std::string>{"2704[1]"});
  EXPECT_EQ(r.flights().size(), 2u) << "every attachment flies at once";
  // The reply ends the first request and the pushed status marks the mail as taken, so the second
  // press is stopped by the status. The toast shows that it was.
  reply(native::MSG_TAG::Mail_Take);
  push("mail", {{1, {{"type", Value(3)}, {"status", Value(1)}}}});
  r.take();
  EXPECT_EQ(sent(native::MSG_TAG::Mail_Take).size(), 1u);
  EXPECT_EQ(toasts.shown, (std::vector<std::pair<std::string, bool>>{{"已经领取附件", false}}));
  r.remove(3);
  // The number passed to remove() goes first and the mail's id second.
  EXPECT_EQ(sent(native::MSG_TAG::Mail_Delete), std::vector<std::string>{"2703[3,1]"});

  show("dsmail", 20);
  r.take();
  EXPECT_EQ(sent(native::MSG_TAG::Mail_DsTake), std::vector<std::string>{"2705[20]"});
  r.remove(1);
  // Mails of the "dsmail" table have request numbers of their own, and their delete carries only
  // the id; the 1 passed in doesn't reach the message.
  EXPECT_EQ(sent(native::MSG_TAG::Mail_DsDelete), std::vector<std::string>{"2706[20]"});

  show("mail", 2);
  r.reply();
  ASSERT_EQ(views.opened.size(), 1u);
  EXPECT_EQ(views.opened[0].name, "mail.uimailwrite");
  // The letter's param is the name of the one who wrote it, handed on as the recipient of the
  // answer.
  EXPECT_EQ(views.opened[0].args[1].textOr(""), "友人");

  show("mail", 4);
  // The mail with the bad param comes first, while no join request has been recorded yet.
  r.join();
  EXPECT_TRUE(sent(native::MSG_TAG::Guild_Join).empty()) << "a part that is no number sends nothing";
  show("mail", 3);
  r.join();
  // The player's own id leads, followed by the two parts of the param "3,7".
  EXPECT_EQ(sent(native::MSG_TAG::Guild_Join), std::vector<std::string>{"2606[4294967297,3,7]"});
}

// Builds on the row's fixture for its toast recorder and the alliance models; the writer itself is
// opened directly, not through a mail's reply.
class MailWriter : public MailRow {
 protected:
  mail::UIMailWrite& open(int style, Value target) {
    // The arguments are the parent scene, the style (1 for a letter, 2 for a group mail) and the
    // target, which a test may set to something that is no name.
    const Value args[] = {Value(scene_), Value(style), target};
    writer_ = app_->createView(mail::UIMailWrite::kViewName, core::Args(args, 3));
    step(0.3f);
    return dynamic_cast<mail::UIMailWrite&>(*writer_);
  }
  // Looks on the writer itself first and then in the panel of style 1, so callers needn't know
  // which of the two holds the box.
  static engine::ui::EditBox* box(engine::Node& w, const char* name) {
    engine::Node* n = app::ViewUtil::BoundNode(w, name);
    if (!n)
      if (engine::Node* p = app::ViewUtil::BoundNode(w, "nodeStyle", 1)) n = app::ViewUtil::BoundNode(*p, name);
    return dynamic_cast<engine::ui::EditBox*>(n);
  }
  // The answer to a written mail carries a second string, the illegal words, so it is put together
  // here instead of through reply(). The fields must be written in the order type, error, illegal
  // words.
  void writeReply(const std::string& error, const std::string& illegal) {
    auto m = native::QelNetMsg::create();
    m->WriteType(native::MSG_TAG::Mail_Write);
    m->WriteString(error);
    m->WriteString(illegal);
    wire->serverSends(m);
  }
  // Three members of one alliance: the player, the leader with authority 0 and a member with
  // authority 1. The leader's row stands before the other's, so a list in plain table order would
  // differ from the sorted one the test expects.
  void members() {
    auto m = [](double player, double authority, const char* name) {
      return Fields{{"memPlayerId", Value(player)}, {"guildId", Value(5)}, {"authority", Value(authority)},
                    {"name", Value(name)},          {"level", Value(12)},  {"joinTime", Value(kNow - 200000)}};
    };
    push("guildmember", {{1, m(kMe, 2, "我")}, {2, m(20, 0, "盟主甲")}, {3, m(21, 1, "长名字的成员")}});
  }
  core::Ref<app::ViewBase> writer_;
};

TEST_F(MailWriter, TheGroupStyleSendsItsRingValue) {
  mail::UIMailWrite& w = open(2, Value("someone"));
  EXPECT_FALSE(visible(w, "nodeStyle", 1));
  EXPECT_TRUE(visible(w, "nodeStyle", 2));
  engine::Node* group = app::ViewUtil::BoundNode(w, "nodeStyle", 2);
  // One step back and one forward return to the starting choice, and the third call moves one past
  // it. That choice sends 3, the second number after the player's id in the request; the 2 before
  // it is the style.
  w.stepGroup(-1);
  EXPECT_EQ(text(*group, "targetName"), "官员及以上");
  w.stepGroup(1);
  EXPECT_EQ(text(*group, "targetName"), "全体成员");
  w.stepGroup(1);
  box(w, "inputDesc")->setText("   ");
  w.send();
  EXPECT_EQ(sent(native::MSG_TAG::Mail_Write), std::vector<std::string>{"2708[4294967297,2,3,   ]"})
      << "spaces are a text; the target of style 2 is ignored";
}

// Goes through a letter's life in one view: empty, sent, refused twice and accepted. Each reply
// has to free the writer for the next send, or the later replies would have nothing to answer.
TEST_F(MailWriter, ALetterIsRefusedEmptyKeptWhenRefusedAndClosedWhenSent) {
  mail::UIMailWrite& w = open(1, Value("友人"));
  EXPECT_EQ(box(w, "inputName")->getText(), "友人");
  w.send();
  EXPECT_TRUE(sent(native::MSG_TAG::Mail_Write).empty());
  EXPECT_EQ(toasts.shown.back(), (std::pair<std::string, bool>{"邮件内容不能为空", false}));
  box(w, "inputDesc")->setText("你好");
  w.send();
  w.send();
  EXPECT_EQ(sent(native::MSG_TAG::Mail_Write), std::vector<std::string>{"2708[4294967297,1,友人,你好]"})
      << "a second press while one is awaited sends nothing";
  writeReply("x", "坏");
  // When the reply names illegal words, they are shown and the error text "x" is not; the next
  // reply has none, so its error is shown as it came.
  EXPECT_EQ(toasts.shown.back(), (std::pair<std::string, bool>{"非法字符:坏", false}));
  w.send();
  writeReply("玩家不存在", "");
  EXPECT_EQ(toasts.shown.back(), (std::pair<std::string, bool>{"玩家不存在", false}));
  // After a refusal the writer stays open with its text, so the player can correct it and send
  // again.
  EXPECT_FALSE(app::SecondaryView::isClosing(&w));
  EXPECT_EQ(box(w, "inputDesc")->getText(), "你好");
  w.send();
  writeReply("", "");
  // Either state counts as closed: the view may still be on its way out or have left the scene
  // already.
  EXPECT_TRUE(app::SecondaryView::isClosing(&w) || !w.getParent());
}

TEST_F(MailWriter, ContactsSlideUpListOtherMembersAndFillTheRecipient) {
  members();
  mail::UIMailWrite& w = open(1, Value(7));
  EXPECT_EQ(box(w, "inputName")->getText(), "") << "a target that is no text is ignored";
  engine::Node* letter = app::ViewUtil::BoundNode(w, "nodeStyle", 1);
  engine::Node* holder = app::ViewUtil::BoundNode(*letter, "nodeContact");
  // Read before the first press, because opening moves the holder; the slide has to end at this
  // place.
  const engine::Vec2 home = holder->getPosition();
  EXPECT_FALSE(visible(*letter, "bgContact"));
  w.toggleContacts();
  ASSERT_NE(w.contacts(), nullptr);
  // The slide starts from y = 0 in the same call, before a frame has run, and is over within the
  // 0.4 s stepped below.
  EXPECT_EQ(holder->getPosition().y, 0);
  EXPECT_TRUE(visible(*letter, "bgContact"));
  step(0.4f);
  EXPECT_EQ(holder->getPosition(), home);
  auto& list = dynamic_cast<mail::UIMailContract&>(*w.contacts());
  // Three members were pushed, but the player can't write to himself and is left out.
  ASSERT_EQ(list.members().size(), 2u);
  EXPECT_EQ(app::textField(list.members()[0], "name"), "长名字的成员") << "rank 1 before the leader";
  EXPECT_FALSE(visible(list, "lbEmptyDesc"));

  // A press mid-slide raises the same view again.
  w.toggleContacts();
  // Six frames are too few for the closing slide to end, so the view still exists when the next
  // press turns it round.
  step(0.1f);
  engine::Node* same = w.contacts();
  w.toggleContacts();
  EXPECT_EQ(w.contacts(), same);
  step(0.4f);
  EXPECT_EQ(holder->getPosition(), home);

  w.choose("盟主甲");
  EXPECT_EQ(box(w, "inputName")->getText(), "盟主甲");
  // The panel counts as closed at once, while its view lives on until the slide is over; the two
  // are checked separately for that reason.
  EXPECT_FALSE(w.contactsOpen());
  step(0.3f);
  EXPECT_EQ(w.contacts(), nullptr) << "gone at the slide's end";
  EXPECT_FALSE(visible(*letter, "bgContact"));
  w.toggleContacts();
  EXPECT_TRUE(w.contactsOpen()) << "the next press opens it again";
  EXPECT_NE(w.contacts(), nullptr);
}

TEST_F(MailWriter, ContactRowsAndEmptyAlliances) {
  members();
  core::Ref<app::ViewBase> node = app_->createView(mail::UIMailContractNode::kViewName);
  scene_->addChild(node);
  auto& r = dynamic_cast<mail::UIMailContractNode&>(*node);
  engine::Node* name = app::ViewUtil::BoundNode(r, "memName");
  engine::Node* level = app::ViewUtil::BoundNode(r, "memLevel");
  // The distance from the end of the name to the level, taken from the layout's own text. After a
  // longer name the level must have moved along to keep it.
  const float gap = level->getPosition().x - name->getPosition().x - name->getContentSize().width;
  // The number is the record's row id, not the player's: row 3 is player 21 and row 2 is the
  // leader, player 20.
  r.Update(Value(data().GetPlayerData("guildmember", 3)));
  EXPECT_EQ(text(r, "memName"), "长名字的成员");
  EXPECT_EQ(text(r, "memLevel"), "Lv.12");
  EXPECT_EQ(text(r, "memAuthority"), "会员");
  EXPECT_FLOAT_EQ(level->getPosition().x - name->getPosition().x - name->getContentSize().width, gap);
  r.Update(Value(data().GetPlayerData("guildmember", 2)));
  EXPECT_EQ(text(r, "memAuthority"), "盟主");

  // With both others gone the player is alone but still in an alliance, so the empty notice and
  // the alliance part show together. Removing the player's own row below is what hides the
  // alliance part.
  data().DeletePlayerData("guildmember", 2);
  data().DeletePlayerData("guildmember", 3);
  core::Ref<app::ViewBase> alone = app_->createView(mail::UIMailContract::kViewName);
  EXPECT_TRUE(visible(*alone, "lbEmptyDesc"));
  EXPECT_TRUE(visible(*alone, "nodeGuild"));
  data().DeletePlayerData("guildmember", 1);
  // A new view is made for each state, so that each one is built from the members as they now
  // stand.
  core::Ref<app::ViewBase> none = app_->createView(mail::UIMailContract::kViewName);
  EXPECT_FALSE(visible(*none, "nodeGuild")) << "outside any alliance";
}

}  // namespace
}  // namespace mailtest
