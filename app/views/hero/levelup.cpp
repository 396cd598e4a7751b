/*
 * Runs the two level-up announcements, which attach themselves to the running scene, fade in and
 * are driven by taps on "lyRoot". The lord's view reads its levels in onCreate, fills its labels
 * in showView, and on the first tap fades out and ends through RemoveThenCall. The heroes' view is
 * a queue: nextHero takes one id, updateHero fills the labels, and the end of the animation arms
 * the next tap, until the queue is empty and the view removes itself. The outer node fades for the
 * whole view, while "ndRoot" fades for the content alone.
 */
#include "app/views/hero/levelup.hpp"

#include "app/controls/common/mergeinfo.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/timelineutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/models/city/citymgr.hpp"
#include "app/models/hero/heromanager.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/views/hero/portrait.hpp"
#include "app/views/hero/uiherohead.hpp"
#include "core/callable.hpp"
#include "core/table.hpp"
#include "engine/action_composite.hpp"
#include "engine/action_instant.hpp"
#include "engine/action_interval.hpp"
#include "engine/director.hpp"
#include "engine/ui/widget.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace heroview {

using app::numberField;
using app::nodebits::bound;
using app::nodebits::show;

namespace {

// The parent the scene views service put first, and the rest of the args.
core::Args ownArgs(core::Args args) {
  // Drops a leading scene node so that index 0 is the view's own first argument either way. The
  // order of the tests matters: the size before the element is read, and isHost before asHost.
  if (args.size() > 0 && args[0].isHost() && dynamic_cast<engine::Node*>(&args[0].asHost()))
    return core::Args(args.data() + 1, args.size() - 1);
  return args;
}

void place(app::ViewBase& view) {
  engine::Node* scene = engine::Director::instance().getRunningScene();
  if (!scene) return;
  view.setPosition({0, 0});
  // A view that already has a parent stays where it is and is only moved to the origin.
  if (!view.getParent()) scene->addChild(core::Ref<engine::Node>(&view), kAnnouncementDepth);
}

void onRootTap(app::ViewBase& view, std::function<void()> fn) {
  app::nodebits::onTap(bound(view, "lyRoot"), std::move(fn));
}

void fadeIn(engine::Node* n) {
  if (!n) return;
  // Cascading makes the children fade along with the node. The opacity is set to 0 first so that
  // the fade starts from nothing.
  n->setCascadeOpacityEnabled(true);
  n->setOpacity(0);
  n->runAction(engine::FadeIn::create(kFadeTime));
}

}  // namespace

// ---- the lord ----

void UIOwnerLevelUpgrade::onCreate(core::Args raw) {
  const core::Args args = ownArgs(raw);
  app::ViewUtil::BindComponent(*this);
  old_ = core::arg(args, 0).numberOr(0);
  callback_ = core::arg(args, 2);
  // The new level is not an argument: it is read from the player record, which must already hold
  // the raised level when this view opens. Without a record it is 0.
  core::Ref<core::HostObject> player = getApp().manager<playerdata::PlayerDataMgr>()->GetPlayerDataOne("player");
  new_ = player ? numberField(core::Value(player), "level") : 0;
  place(*this);
  onRootTap(*this, [this] { tapRoot(); });
  fadeIn(bound(*this, "lyRoot"));
  showView();
}

std::optional<double> UIOwnerLevelUpgrade::castleRow(double level) {
  core::Ref<city::CityMgr> city = getApp().managerIfAny<city::CityMgr>();
  const core::Value tmpl = city ? city->GetBuildingTmpl(kCastle) : core::Value();
  const core::Value rows = app::recordField(tmpl, "upgrade");
  std::optional<double> found;
  // The counter lives in the lambda and counts rows from 1, and a later match overwrites an
  // earlier one. If the rows ask for levels 5, 8 and 8, level 8 gives 3 and level 6 gives nothing.
  // A row whose condition has no number reads as -1.
  hero::forEachRow(rows, [&, n = 0.0](const core::Value& row) mutable {
    ++n;
    if (app::recordField(app::recordField(row, "condition"), "playerLv").numberOr(-1) == level) found = n;
  });
  return found;
}

void UIOwnerLevelUpgrade::showView() {
  const core::Value oldArg[] = {core::Value(old_)}, newArg[] = {core::Value(new_)};
  app::nodebits::setFormat(bound(*this, "lboldlevel"), oldArg);
  app::nodebits::setFormat(bound(*this, "lbnewlevel"), newArg);
  app::nodebits::setFormat(bound(*this, "lblevel"), newArg);
  const std::optional<double> row = castleRow(new_);
  show(bound(*this, "lbHomeDesc"), row.has_value());
  if (row) {
    const core::Value a[] = {core::Value(*row)};
    app::nodebits::setFormat(bound(*this, "lbhomelevel"), a);
  } else if (engine::Node* hero = bound(*this, "lbHeroDesc")) {
    // With the castle line hidden, the hero line moves by 20. The shift is relative to the current
    // position, so it adds up if showView runs again.
    hero->setPosition({hero->getPosition().x, hero->getPosition().y - 20});
  }
  engine::Node* content = bound(*this, "ndRoot");
  if (content) fadeIn(content);
  // Waits as long as the fade-in takes, so "open" starts on content that is fully visible.
  runAction(engine::Sequence::create({engine::DelayTime::create(kFadeTime), engine::CallFunc::create([this] {
                                        app::TimeLineUtil::create(*this)->play("open", std::nullopt, [] {});
                                      })}));
}

void UIOwnerLevelUpgrade::tapRoot() {
  // The view stays on screen while it fades, so further taps can arrive; they must not start a
  // second fade.
  if (closing_) return;
  closing_ = true;
  engine::Node* root = bound(*this, "lyRoot");
  // Shared by both ways out: at once when there is no root to fade, otherwise when the fade ends.
  auto finish = [this] { heroview::RemoveThenCall(*this, callback_); };
  if (!root) return finish();
  root->runAction(engine::Sequence::create({engine::FadeOut::create(kFadeTime), engine::CallFunc::create(finish)}));
}

// ---- the heroes ----

void UIHeroUpgradeLevel::onCreate(core::Args raw) {
  const core::Args args = ownArgs(raw);
  app::ViewUtil::BindComponent(*this);
  // The ids are copied into the view's own queue, which nextHero uses up from the front.
  hero::forEachRow(core::arg(args, 0), [this](const core::Value& id) { ids_.push_back(id.numberOr(0)); });
  core::Ref<app::ViewBase> v = getApp().createView(UIHeroHead::kViewName);
  head_ = core::Ref<UIHeroHead>(dynamic_cast<UIHeroHead*>(v.get()));
  // Without a holder the head is not shown, but head_ still keeps it alive for updateHero.
  if (engine::Node* holder = bound(*this, "ndHeroIcon")) holder->addChild(head_);
  place(*this);
  onRootTap(*this, [this] { tapRoot(); });
  fadeIn(bound(*this, "lyRoot"));
  // An empty list goes straight to the closing branch of nextHero.
  nextHero();
}

void UIHeroUpgradeLevel::nextHero() {
  // Disarmed before anything else, so taps during the fades and the animation are ignored. Only
  // the end of "test" arms the view again.
  armed_ = false;
  if (ids_.empty()) {
    if (closing_) return;
    closing_ = true;
    engine::Node* root = bound(*this, "lyRoot");
    auto remove = [this] {
      // The parent may hold the last reference, so this one keeps the view alive until
      // removeFromParent has returned.
      core::Ref<app::ViewBase> keep(this);
      removeFromParent();
    };
    if (!root) return remove();
    root->runAction(engine::Sequence::create({engine::FadeOut::create(kFadeTime), engine::CallFunc::create(remove)}));
    return;
  }
  engine::Node* content = bound(*this, "ndRoot");
  // Read before shownOne_ is set: the first hero has no earlier content to fade out.
  const bool fadeOld = shownOne_;
  shownOne_ = true;
  current_ = ids_.front();
  ids_.pop_front();
  // Filling is put off until the old content has faded, although current_ has already moved on.
  // For two heroes, the first is filled at once at opacity 0 and fades in; a tap then fades it out
  // for 0.25, fills in the second and fades that in.
  auto fill = [this, content] {
    updateHero();
    if (content) content->runAction(engine::FadeIn::create(kFadeTime));
    app::TimeLineUtil::create(*this)->play("test", std::nullopt, [this] { armed_ = true; });
  };
  if (!content) return fill();
  content->setCascadeOpacityEnabled(true);
  if (fadeOld) {
    content->runAction(engine::Sequence::create({engine::FadeOut::create(kFadeTime), engine::CallFunc::create(fill)}));
  } else {
    content->setOpacity(0);
    fill();
  }
}

void UIHeroUpgradeLevel::updateHero() {
  core::Ref<core::HostObject> rec = getApp().manager<playerdata::PlayerDataMgr>()->GetPlayerData("hero", current_);
  const core::Value hero = rec ? core::Value(rec) : core::Value();
  head_->Update(hero, {}, {});
  const double level = numberField(hero, "level"), tmpl = numberField(hero, "tmplId"), star = numberField(hero, "star");
  hero::HeroManager& heroes = *getApp().manager<hero::HeroManager>();
  // Both calls differ only in the level, so the gap is the rise of one level. For a hero now at
  // level 12 they cover 11 and 12; an attack of 100 and then 108 shows 100 with a rise of 8.
  const core::Ref<core::Table> before = heroes.GetHeroAttrs(current_, tmpl, star, level - 1);
  const core::Ref<core::Table> after = heroes.GetHeroAttrs(current_, tmpl, star, level);
  const core::Value prev[] = {core::Value(level - 1)}, cur[] = {core::Value(level)};
  app::nodebits::setFormat(bound(*this, "lbPrevLv"), prev);
  app::nodebits::setFormat(bound(*this, "lbCurLv"), cur);
  int i = 0;
  for (const char* key : {"attack", "defence", "magic", "soldiers"}) {
    // Counted before the null check, so a missing row does not shift the later ones: "defence"
    // stays with number 2.
    ++i;
    engine::Node* row = bound(*this, "lbAttr", i);
    if (!row) continue;
    const double was = before->get(key).numberOr(0), now = after->get(key).numberOr(0);
    const core::Value a[] = {core::Value(was)};
    app::nodebits::setFormat(row, a);
    if (engine::Node* up = bound(*row, "lbAdd")) {
      const core::Value d[] = {core::Value(now - was)};
      app::nodebits::setFormat(up, d);
      // The rise is a child of the row and sits at the row's width, so it must be placed after the
      // row's text is set.
      up->setPosition({row->getContentSize().width, up->getPosition().y});
    }
  }
  // This label takes the count at the new level, while the "soldiers" row above shows the old one.
  const core::Value s[] = {after->get("soldiers")};
  app::nodebits::setFormat(bound(*this, "lbSoldiers"), s);
}

void UIHeroUpgradeLevel::tapRoot() {
  if (armed_) nextHero();
}

void registerLevelUpViews() {
  app::registerView<UIOwnerLevelUpgrade>(UIOwnerLevelUpgrade::kViewName);
  app::registerView<UIHeroUpgradeLevel>(UIHeroUpgradeLevel::kViewName);
}

}  // namespace heroview
