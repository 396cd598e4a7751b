/*
 * Draws and drives the two upgrade popups and the effect that follows them. Both popups start with
 * openWith, which stores the parent and the info, draws the current state and wires the buttons,
 * and then add their own preview of the next level or star. A press checks the price and sends the
 * request, and a reply without an error shows the effect and closes the popup. The effect is
 * handed just the record's dataId and reads the record again, so it shows the values held at that
 * moment.
 */
#include "app/views/soldier/uisoldierupgrade.hpp"

#include "app/controls/common/localization.hpp"
#include "app/controls/common/mergeinfo.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/musicutil.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/timelineutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/models/cost/costmgr.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/skill/skillmanager.hpp"
#include "app/models/skill/skilltmpl.hpp"
#include "app/models/soldier/soldiermanager.hpp"
#include "app/views/base/hint/hintbase.hpp"
#include "app/views/base/secondaryview.hpp"
#include "app/views/soldier/soldierviewutil.hpp"
#include "core/format.hpp"
#include "core/log.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"
#include "engine/action.hpp"
#include "engine/director.hpp"
#include "engine/ui/button.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace soldier {

using namespace app::nodebits;

namespace {

constexpr const char* kAttrHint = "hint.hintheroattrbrief";
constexpr const char* kSkillHint = "hint.hintskill";

// Anything but a node gives null. The popup then is not opened through SecondaryView, and close()
// takes it off by itself.
engine::Node* parentOf(const core::Value& v) { return v.isHost() ? dynamic_cast<engine::Node*>(&v.asHost()) : nullptr; }

void setFormat(engine::Node* label, std::vector<core::Value> args) {
  app::ViewUtil::SetLocalString(label, core::Args(args.data(), args.size()));
}

// The four attribute values of the rows, in order: hp, attack, defence and
// the damage range as one text.
std::vector<core::Value> attrValues(const core::Ref<core::Table>& attrs) {
  // Without an attribute table each tag reads as 0, so the rows still get text.
  const auto at = [&](const char* tag) { return attrs ? attrs->get(tag) : core::Value(0); };
  return {at("hp"), at("attack"), at("defence"),
          core::Value(core::toDisplayText(at("dmgMin")) + "-" + core::toDisplayText(at("dmgMax")))};
}

// In the order of attrValues, so entry i - 1 belongs to row i in both.
constexpr const char* kAttrTags[] = {"兵种生命", "兵种攻击", "兵种防御", "兵种伤害"};

// The record's model, name, level tag and stars into one column.
void drawColumn(app::ViewBase& view, const core::Value& info, double star, const char* prefix) {
  // The star is a parameter of its own, so that the star-up popup can draw the same info one star
  // higher.
  SoldierManager& sm = *view.getApp().manager<soldier::SoldierManager>();
  // Gives the node name for the column: with the prefix "next", "modelNode" becomes
  // "nextModelNode", and with an empty prefix it stays as it is. The cast is there because toupper
  // is defined for unsigned char values and not for negative ones.
  const auto name = [prefix](const char* base) {
    std::string s = base;
    if (*prefix) s[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
    return std::string(prefix) + s;
  };
  app::PortraitUtil::SetSoldierModel(bound(view, name("modelNode")),
                                     core::toDisplayText(app::recordField(info, "resid")),
                                     dynamic_cast<engine::ui::Widget*>(bound(view, name("modelTouch"))));
  setText(bound(view, name("soldierName")), core::toDisplayText(app::recordField(info, "name")));
  sm.SetSoldierLevelTag(num(info, "tmplId"), num(info, "level"), bound(view, name("labelLevel")), nullptr, nullptr);
  // Goes through the star nodes until the layout has no more; at star 3 the first three show and
  // the rest are hidden.
  for (int i = 1; engine::Node* s = bound(view, name("soldierStar"), i); ++i) s->setVisible(i <= star);
  setText(bound(view, name("labelStar")), core::formatNumber(star));
}

// Stops at the first cost that fails, so later ones are not checked. An empty price passes.
bool payAll(app::MyApp& app, const std::vector<cost::Cost>& list) {
  auto& costs = *app.manager<cost::CostMgr>();
  for (const cost::Cost& c : list)
    if (!costs.CheckCost(c.type, c.param, c.value, true).first) return false;
  return true;
}

// The cost nodes of a price under holder, each made anew; gives their
// widths in order.
std::vector<float> drawCosts(app::MyApp& app, engine::Node* holder, const std::vector<cost::Cost>& list,
                             std::vector<core::Ref<engine::Node>>& made) {
  // Callers hand in an empty `made`, so widths[i] is the width of made[i]. Without a holder both
  // stay empty.
  std::vector<float> widths;
  if (!holder) return widths;
  auto& costs = *app.manager<cost::CostMgr>();
  for (const cost::Cost& c : list) {
    core::Ref<engine::Node> n = engine::Node::create();
    holder->addChild(n);
    made.push_back(n);
    const std::optional<engine::Size> size = costs.SetCost(*n, c);
    // A cost without a size still gets an entry, of width 0, to keep the two lists in step.
    widths.push_back(size ? size->width : 0);
  }
  return widths;
}

// The skill listed in the info's "skills" row for this star. A row without a whole skId gives
// null, which the callers take as no skill to draw.
core::Ref<const skill::SkillTmpl> starSkill(app::MyApp& app, const core::Value& info, double star) {
  const core::Value entry = rowAt(info, "skills", star);
  const std::optional<int> id = core::wholeIn<int>(app::recordField(entry, "skId"));
  if (!id) return nullptr;
  return app.manager<skill::SkillManager>()->GetSkillTmpl(*id);
}

}  // namespace

// Has to come first in onCreate of either popup, because the rest of it reads info_ and parent_.
void UISoldierUpPopup::openWith(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  parent_ = parentOf(core::arg(args, 0));
  info_ = core::arg(args, 1);
  drawColumn(*this, info_, num(info_, "star"), "");
  onClick(boundButton(*this, "btClose"), [this] { close(); });
  // pressUpgrade is virtual, so this one handler serves both popups.
  onClick(boundButton(*this, "btUpgrade"), [this] { pressUpgrade(); });
}

// Mirrors the opening, which goes through SecondaryView just when there is a parent.
void UISoldierUpPopup::close() {
  if (parent_)
    app::SecondaryView::CloseSecondaryView(parent_, this);
  else
    removeFromParent();
}

// ---- level-up ----

void UISoldierUpLv::onCreate(core::Args args) {
  openWith(args);
  SoldierManager& sm = *getApp().manager<soldier::SoldierManager>();
  const double tmplId = num(info_, "tmplId");
  const double level = num(info_, "level");
  const double star = num(info_, "star");
  sm.SetSoldierLevelTag(tmplId, level + 1, bound(*this, "labelUpLv"), bound(*this, "lbSubLevel"), nullptr);
  // Both sets use the same star, so they differ by the level alone.
  const std::vector<core::Value> now = attrValues(sm.GetSoldierAttrs(tmplId, star, level));
  const std::vector<core::Value> next = attrValues(sm.GetSoldierAttrs(tmplId, star, level + 1));
  // Rows count from 1 and the value lists from 0. A row the layout lacks is skipped.
  for (int i = 1; i <= 4; ++i) {
    engine::Node* row = bound(*this, "soldierAttr", i);
    if (!row) continue;
    setFormat(bound(*row, "attrVal"), {now[i - 1]});
    setFormat(bound(*row, "attrNext"), {next[i - 1]});
    // row and i are captured by value, since the click comes long after the loop has ended. The
    // hint is anchored at the row's top edge, 20 in from its left.
    onClick(dynamic_cast<engine::ui::Widget*>(row), [this, row, i] {
      const core::Value tag[] = {core::Value(kAttrTags[i - 1])};
      auto* hint = dynamic_cast<app::HintBase*>(getApp().createView(kAttrHint, core::Args(tag, 1)).get());
      if (hint) hint->ShowHint(row->convertToWorldSpace({20, row->getContentSize().height}), app::HintBase::UP);
    });
  }

  engine::Node* holder = bound(*this, "costNode");
  std::vector<core::Ref<engine::Node>> made;
  // The current level's row prices the step to the next one: at level 4, row 4 pays for level 5.
  const std::vector<float> widths = drawCosts(getApp(), holder, costList(sm.GetSoldierUpLvTmpl(tmplId, level)), made);
  // Costs run rightwards from the holder's origin: with widths 30 and 40 and the gap of 20, the
  // first stands at 0 and the second at 50.
  float x = 0;
  for (std::size_t i = 0; i < made.size(); ++i) {
    made[i]->setPosition({x, 0});
    x += widths[i] + kCostGap;
  }

  // A barracks row with soldierLv 10 allows the step from 9 to 10 but not from 10 to 11, and no
  // barracks row allows none. The button and price show when the step is allowed, the text naming
  // the needed barracks when it is not.
  const core::Value barrack = sm.GetBarrackTmpl();
  const bool allowed = barrack.isTable() && num(barrack, "soldierLv") >= level + 1;
  show(bound(*this, "btUpgrade"), allowed);
  show(holder, allowed);
  show(bound(*this, "lbErrDesc"), !allowed);
  if (!allowed) setFormat(bound(*this, "lbErrDesc"), {core::Value(sm.GetSoldierNeedBarrack(level + 1))});
  if (parent_) app::SecondaryView::OpenSecondaryView(parent_, core::Ref<engine::Node>(this));
}

// The price is checked before the barracks, so a press that fails both ends without the barracks
// toast. The barracks test is made again here instead of relying on what onCreate showed; for
// whole levels the two conditions agree.
void UISoldierUpLv::pressUpgrade() {
  SoldierManager& sm = *getApp().manager<soldier::SoldierManager>();
  const double tmplId = num(info_, "tmplId");
  const double level = num(info_, "level");
  if (!payAll(getApp(), costList(sm.GetSoldierUpLvTmpl(tmplId, level)))) return;
  const core::Value barrack = sm.GetBarrackTmpl();
  if (!barrack.isTable() || num(barrack, "soldierLv") <= level) {
    app::toasts().show(kBarracksLow, false);
    return;
  }
  const double dataId = num(info_, "dataId");
  sendWaiting(*this, native::MSG_TAG::Soldier_LevelUpgrade, {core::Value(tmplId)},
              [this, dataId](const std::string& error) {
                // An error keeps the popup open, so the player can press again.
                if (!error.empty()) return;
                // The effect is added to the running scene and not to this popup, so closing the
                // popup does not take it away.
                UISoldierUpEffect::Show(getApp(), dataId, UISoldierUpEffect::LEVEL);
                close();
              });
}

// ---- star-up ----

void UISoldierUpStar::onCreate(core::Args args) {
  openWith(args);
  const double star = num(info_, "star");
  // The second column differs from the first by the star alone; the level shown is the same.
  drawColumn(*this, info_, star + 1, "next");

  engine::Node* area = bound(*this, "nodeSkill");
  // The skill shown is the one of the star to be reached, not of the current star. Without one the
  // whole area is hidden.
  core::Ref<const skill::SkillTmpl> sk = starSkill(getApp(), info_, star + 1);
  show(area, static_cast<bool>(sk));
  if (sk) {
    setText(bound(*this, "skName"), sk->name);
    engine::Node* icon = bound(*this, "skIcon");
    setSkillIcon(icon, sk->icon);
    // Capturing sk as a counted reference keeps the skill template alive for as long as the
    // handler exists.
    onClick(dynamic_cast<engine::ui::Widget*>(area), [this, sk, icon] {
      const core::Value a[] = {core::Value(core::Ref<core::HostObject>(const_cast<skill::SkillTmpl*>(sk.get()))),
                               core::Value(1)};
      auto* hint = dynamic_cast<app::HintBase*>(getApp().createView(kSkillHint, core::Args(a, 2)).get());
      if (!hint || !icon) return;
      // A bounding box lies in the space of the icon's parent, so the parent does the conversion
      // to world space.
      const engine::Rect box = icon->getBoundingBox();
      const engine::Vec2 corner = icon->getParent()
                                      ? icon->getParent()->convertToWorldSpace({box.minX() + 36, box.minY()})
                                      : engine::Vec2{box.minX() + 36, box.minY()};
      hint->ShowHint(corner, app::HintBase::RIGHT);
    });
  }

  // Laid leftwards from the area's origin: the first cost stands rightmost,
  // the caption left of them all.
  engine::Node* holder = bound(*this, "costNode");
  std::vector<core::Ref<engine::Node>> made;
  const std::vector<float> widths = drawCosts(getApp(), holder, costList(rowAt(info_, "upgradeStar", star)), made);
  // With widths 30 and 40 and the gap of 20, the costs stand at -50 and -110, and the caption is
  // then put at -110 with its height unchanged.
  float x = 0;
  for (std::size_t i = 0; i < made.size(); ++i) {
    x -= widths[i] + kCostGap;
    made[i]->setPosition({x, 0});
  }
  if (engine::Node* caption = bound(*this, "costLabel")) caption->setPosition(x, caption->getPosition().y);
  if (parent_) app::SecondaryView::OpenSecondaryView(parent_, core::Ref<engine::Node>(this));
}

// Unlike the level-up, this has no barracks condition; the price is the one thing checked before
// sending.
void UISoldierUpStar::pressUpgrade() {
  if (!payAll(getApp(), costList(rowAt(info_, "upgradeStar", num(info_, "star"))))) return;
  const double dataId = num(info_, "dataId");
  sendWaiting(*this, native::MSG_TAG::Soldier_StarUpgrade, {core::Value(num(info_, "tmplId"))},
              [this, dataId](const std::string& error) {
                if (!error.empty()) return;
                // The star sound is played here, while the level sound is played by the effect
                // itself.
                app::MusicUtil::PlayEffect(kSound);
                UISoldierUpEffect::Show(getApp(), dataId, UISoldierUpEffect::STAR);
                close();
              });
}

// ---- the effect ----

void UISoldierUpEffect::Show(app::MyApp& app, double dataId, UI_TYPE kind) {
  // The two arguments must keep the order in which onCreate reads them. Without a running scene
  // the new view is simply dropped.
  engine::Node* scene = engine::Director::instance().getRunningScene();
  const core::Value a[] = {core::Value(dataId), core::Value(static_cast<int>(kind))};
  core::Ref<app::ViewBase> fx = app.createView(kViewName, core::Args(a, 2));
  if (scene && fx) scene->addChild(fx, kZOrder);
}

// i counts from 1, and a number outside the list gives null.
engine::Node* UISoldierUpEffect::particle(int i) const {
  return i >= 1 && static_cast<std::size_t>(i) <= particles_.size() ? particles_[static_cast<std::size_t>(i - 1)].get()
                                                                    : nullptr;
}

void UISoldierUpEffect::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  const double dataId = core::arg(args, 0).numberOr(0);
  // A kind that is not a whole number is treated as a level-up.
  const int kind = core::wholeOr<int>(core::arg(args, 1), LEVEL);
  auto record = getApp().manager<playerdata::PlayerDataMgr>()->GetPlayerData("soldier", dataId);
  // This path returns before the touch handler and the timeline are attached, so a touch could not
  // dismiss the effect; the action does it instead.
  if (!record) {
    // The kind went before its effect: nothing to show.
    runAction(engine::CallFunc::create([this] { removeFromParent(); }));
    return;
  }
  const core::Value rec{core::Ref<core::HostObject>(record)};
  const double tmplId = num(rec, "tmplId");
  const double level = num(rec, "level");
  const double star = num(rec, "star");
  SoldierManager& sm = *getApp().manager<soldier::SoldierManager>();
  const core::Value tmpl = sm.findSoldierTemplate(tmplId);

  particles_ = stoppedParticles(*this, kParticle);
  app::ViewUtil::SetScreenTouch([this] { touched(); }, bound(*this, "touchNode"));

  timeline_ = app::TimeLineUtil::create(*this);
  if (kind == STAR) {
    setText(bound(*this, "soldierStar"), core::formatNumber(star));
    // starSkill reads "skills" from the info, and the popups were handed record and template
    // already joined, so the two are joined here as well. The record's star is taken as the one
    // reached, hence no + 1.
    const core::Value merged = core::Value(core::Ref<core::HostObject>(app::MergeInfo(rec, tmpl)));
    if (core::Ref<const skill::SkillTmpl> sk = starSkill(getApp(), merged, star)) {
      setSkillIcon(bound(*this, "nodeIcon"), sk->icon);
      setText(bound(*this, "featDesc"), sk->name);
    }
    timeline_->play("upstar", std::nullopt, [] {});
  } else {
    setText(bound(*this, "soldierLv"), core::formatNumber(level));
    // The gain is measured against level - 1, so the record must already hold the raised level.
    // With hp 120 now and 100 a level below, the row shows 20. A missing table counts as 0.
    const auto gain = [&](const char* tag) {
      const auto a = sm.GetSoldierAttrs(tmplId, star, level);
      const auto b = sm.GetSoldierAttrs(tmplId, star, level - 1);
      return (a ? a->get(tag).numberOr(0) : 0) - (b ? b->get(tag).numberOr(0) : 0);
    };
    const core::Value gains[] = {
        core::Value(gain("hp")), core::Value(gain("attack")), core::Value(gain("defence")),
        core::Value(core::formatNumber(gain("dmgMin")) + "-" + core::formatNumber(gain("dmgMax")))};
    for (int i = 1; i <= 4; ++i)
      if (engine::Node* row = bound(*this, "soldierAttr", i)) setFormat(bound(*row, "attrVal"), {gains[i - 1]});
    timeline_->play("uplv", std::nullopt, [] {});
    app::MusicUtil::PlayEffect(kLevelSound);
  }
  // The animation's frame events drive the rest: each name is passed on to the particles, and
  // "close" also lets a touch end the effect.
  if (engine::layout::Timeline* t = timeline_->timeline())
    t->setFrameEventCallFunc([this](const engine::layout::FrameEvent& e) {
      restartParticle(particles_, e.name);
      if (e.name == "close") closable_ = true;
    });
}

// Touches before the "close" event are ignored, so the animation cannot be cut short.
void UISoldierUpEffect::touched() {
  if (closable_) removeFromParent();
}

// All three must be registered before use, since views are created by name, the effect by Show
// among them.
void registerUISoldierUpgrade() {
  app::registerView<UISoldierUpLv>(UISoldierUpLv::kViewName);
  app::registerView<UISoldierUpStar>(UISoldierUpStar::kViewName);
  app::registerView<UISoldierUpEffect>(UISoldierUpEffect::kViewName);
}

}  // namespace soldier
