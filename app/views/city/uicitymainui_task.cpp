// The upper bar's task strip: which quest it offers, its redraw with or
// without the change animation, the tap and the two highlights.

#include <exception>
#include <map>

#include "app/controls/common/localization.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/animationutil.hpp"
#include "app/controls/component/colorutil.hpp"
#include "app/controls/component/qualityutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/models/currency/currencymanager.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/models/task/taskmgr.hpp"
#include "app/views/base/waitingrequest.hpp"
#include "app/views/city/uicitymainui.hpp"
#include "core/error.hpp"
#include "core/format.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"
#include "engine/action_composite.hpp"
#include "engine/action_instant.hpp"
#include "engine/action_interval.hpp"
#include "engine/director.hpp"
#include "engine/layout/timeline.hpp"
#include "engine/node_marks.hpp"
#include "engine/skeleton/skeleton_node.hpp"
#include "engine/ui/text.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace city {

namespace {

// Compares by identity, not content: two nils match, and tables or host objects match when they
// are the same object. An equal copy counts as different, which makes onUpdateTask play the change
// animation.
bool sameTemplate(const core::Value& a, const core::Value& b) {
  if (a.isNil() || b.isNil()) return a.isNil() && b.isNil();
  if (a.isTable() && b.isTable()) return &a.asTable() == &b.asTable();
  if (a.isHost() && b.isHost()) return &a.asHost() == &b.asHost();
  return false;
}

constexpr float kSixtieth = 1.0f / 60;
const engine::Color3B kFlashGrey{128, 128, 128};
const engine::Color3B kWhite{255, 255, 255};

}  // namespace

// The choice is stored in the task manager, so onStripTap acts on the quest picked here and the
// next call can tell whether anything changed. Without that manager the strip is hidden and the
// highlights are left as they are.
void UICityMainUi::onUpdateTask() {
  core::Ref<task::TaskMgr> tasks = getApp().managerIfAny<task::TaskMgr>();
  if (!tasks) {
    if (engine::Node* strip = bound("taskNameBg")) strip->setVisible(false);
    return;
  }
  auto& data = *getApp().manager<playerdata::PlayerDataMgr>();
  std::vector<quicktask::Row> rows;
  std::vector<core::Value> records;
  data.GetPlayerDataAll("task")->forEach([&](const core::Value&, const core::Value& r) {
    // Skipped before either push, since rows and records must stay parallel: the index c.row,
    // chosen from the first list, picks the record from the second.
    if (!r.isHost()) return;
    core::HostObject& row = r.asHost();
    rows.push_back({row.member("dataId").numberOr(0), row.member("tmplId").numberOr(0), row.member("value").numberOr(0),
                    row.member("completeTmplId").numberOr(0)});
    records.push_back(r);
  });
  auto tmplOf = [&](double id) { return tasks->GetTaskTmpl(id); };
  const quicktask::Choice c = quicktask::Choose(rows, [&](double id) -> std::optional<double> {
    const core::Value t = tmplOf(id);
    // An unknown template is reported as having no sort value, while a known one without the field
    // gets 0.
    if (t.isNil()) return std::nullopt;
    return app::recordField(t, "sort").numberOr(0);
  });
  const core::Value show = c.row ? tmplOf(c.showTmplId) : core::Value();
  // Copied before the manager's fields are overwritten; the comparison and the slide-out both need
  // the old state.
  const core::Value before = tasks->quickTaskTmpl;
  const bool waitedBefore = tasks->quickTaskComplete.truthy();
  if (!sameTemplate(show, before) || c.rewardWaits != waitedBefore) {
    // Stored before the animation starts, so an update that arrives while it runs and makes the
    // same choice does a plain redraw instead of starting the movement over.
    tasks->quickTaskTmpl = show;
    tasks->quickTaskData = c.row ? records[*c.row] : core::Value();
    tasks->quickTaskComplete = core::Value(c.rewardWaits);
    animateStrip(!before.isNil(), show, c.rewardWaits, c.anyReward);
  } else {
    drawStrip(show, c.rewardWaits, c.anyReward);
  }
  // These results go under a tag of their own, so they do not overwrite what the taps set under
  // "guowangrenwu".
  const auto [first, second] = tasks->checkHighlight();
  setBtTaskLightTag("checkHighlight", first);
  setTaskQuickLightTag("checkHighlight", second);
}

// Writes the text first and sizes the rest from it. The completion mark follows anyReward, not
// waits. With no quest the strip is hidden and keeps its old text and size.
void UICityMainUi::drawStrip(const core::Value& tmpl, bool waits, bool anyReward) {
  engine::Node* strip = bound("taskNameBg");
  auto* name = dynamic_cast<engine::ui::Text*>(bound("taskName"));
  if (!strip || !name) return;
  strip->setVisible(!tmpl.isNil());
  if (engine::Node* mark = bound("taskComplete")) mark->setVisible(anyReward);
  if (tmpl.isNil()) return;
  const std::string desc = app::textField(tmpl, "desc");
  std::string text;
  if (waits) {
    const std::string claim = app::Localization::GetDescText(kClaimText);
    const auto br = desc.find('\n');
    // A description with the lines "Build" and "1/1" becomes "Build" followed by the claim text.
    // One without a line break is replaced by the claim text altogether.
    text = br == std::string::npos ? claim : desc.substr(0, br) + claim;
    // The other branch sets no quality: leaving the claim state goes through animateStrip, which
    // has put it back to 1.
    app::QualityUtil::SetTextQuality(*name, 2);
  } else {
    text = desc.empty() ? app::textField(tmpl, "name") : desc;
  }
  name->setString(text);
  const engine::Size size = strip->getContentSize();
  // Measured after setString, because the width depends on where the label starts and how wide its
  // new text is.
  const float width = quicktask::StripWidth(name->getPosition().x, name->getContentSize().width);
  strip->setContentSize({width, size.height});
  // Reads the strip's new width, so it must follow the resize.
  adjustTaskQuickLightX();
  if (engine::Node* touch = bound("taskQuick"))
    touch->setContentSize({width + 3 * quicktask::kOutline, size.height + 2 * quicktask::kOutline});
}

// Counted in sixtieths, both branches spend 34 first (14 + 8 + 12, or a single delay), then 24
// more, so the redraw falls at 58. The slide-in takes 14 + 5 and ends at 77.
void UICityMainUi::animateStrip(bool shownBefore, const core::Value& tmpl, bool waits, bool anyReward) {
  engine::Node* strip = bound("taskNameBg");
  auto* name = dynamic_cast<engine::ui::Text*>(bound("taskName"));
  if (!strip || !name) return;
  // Drops the claim quality at once; the later drawStrip sets it again if the new quest waits for
  // its claim.
  app::QualityUtil::SetTextQuality(*name, 1);
  // Taken while the strip still has its old size, so the slide-out covers the old strip's full
  // width.
  const float W = strip->getContentSize().width;
  if (engine::Node* bt = bound("btTask")) {
    // One flash of 10 + 6 + 10 frames, from grey to white and back. Overlay and colour are both
    // undone at the end, or the button would stay grey.
    app::ColorUtil::SetNodeOverlay(*bt, true);
    bt->setColor(kFlashGrey);
    bt->runAction(engine::Sequence::create(
        {engine::TintTo::create(10 * kSixtieth, kWhite), engine::DelayTime::create(6 * kSixtieth),
         engine::TintTo::create(10 * kSixtieth, kFlashGrey), engine::CallFunc::create([bt] {
           app::ColorUtil::SetNodeOverlay(*bt, false);
           bt->setColor(kWhite);
         }),
         engine::DelayTime::create(10 * kSixtieth)}));
  }
  // Ends an earlier movement and its callbacks, so a pending redraw cannot put an older quest on
  // the strip after this one.
  strip->stopAllActions();
  std::vector<engine::ActionRef> move;
  if (shownBefore) {
    move = {engine::DelayTime::create(14 * kSixtieth), engine::MoveTo::create(8 * kSixtieth, {25, 10}),
            engine::MoveTo::create(12 * kSixtieth, {-W, 10})};
  } else {
    // Nothing was on show, so the strip waits to the left for as long as the slide-out would have
    // taken.
    strip->setPosition({-W, 0});
    move = {engine::DelayTime::create(34 * kSixtieth)};
  }
  move.push_back(engine::DelayTime::create(24 * kSixtieth));
  // The quest is captured by value, so the redraw shows what was picked when the animation began.
  move.push_back(engine::CallFunc::create([this, strip, name, shownBefore, tmpl, waits, anyReward] {
    drawStrip(tmpl, waits, anyReward);
    // The start of the slide-in depends on the new text's width, which is known once drawStrip has
    // set the text.
    strip->setPosition({-name->getContentSize().width, 10});
    // The accept message is for a quest that takes over from a strip already in use; a first
    // appearance or a waiting reward stays silent.
    if (shownBefore && !waits && !tmpl.isNil() && app::hasService<app::Toasts>())
      app::toasts().show(app::Localization::GetDescText(kAcceptText, app::textField(tmpl, "name")), true);
  }));
  // Runs to 25, past the resting place, then settles back to 0.
  move.push_back(engine::MoveTo::create(14 * kSixtieth, {25, 10}));
  move.push_back(engine::MoveTo::create(5 * kSixtieth, {0, 10}));
  strip->runAction(engine::Sequence::create(std::move(move)));
  // The strip's own flash beside the movement.
  strip->runAction(
      engine::Sequence::create({engine::DelayTime::create(68 * kSixtieth), engine::CallFunc::create([strip] {
                                  // Begins at 68, ten frames into the slide-in, and ends at 96,
                                  // after the strip has come to rest at 77.
                                  app::ColorUtil::SetNodeOverlay(*strip, true);
                                  strip->setColor(kFlashGrey);
                                }),
                                engine::TintTo::create(10 * kSixtieth, kWhite),
                                engine::TintTo::create(18 * kSixtieth, kFlashGrey), engine::CallFunc::create([strip] {
                                  // The tint ends on grey, so white is put back together with the
                                  // overlay.
                                  app::ColorUtil::SetNodeOverlay(*strip, false);
                                  strip->setColor(kWhite);
                                })}));
}

// During a change animation this can still be the old quest's text, as the redraw comes part way
// through it.
std::string UICityMainUi::stripText() const {
  auto* name = dynamic_cast<engine::ui::Text*>(bound("taskName"));
  return name ? name->getString() : std::string();
}

// Does the first thing that applies: claim a waiting reward, follow the quest's goto, show its
// description, or open the quest list.
void UICityMainUi::onStripTap() {
  core::Ref<task::TaskMgr> tasks = getApp().managerIfAny<task::TaskMgr>();
  if (!tasks) return;
  const core::Value tmpl = tasks->quickTaskTmpl;
  if (tmpl.isNil()) return;
  const core::Value record = tasks->quickTaskData;
  if (tasks->quickTaskComplete.truthy() && record.isHost()) {
    // Balances before the claim, one record per currency, and where the
    // rewards fly out from.
    std::map<int, double> before;
    auto& money = *getApp().manager<currency::CurrencyManager>();
    const core::Value reward = app::recordField(tmpl, "reward");
    if (reward.isTable())
      for (std::size_t i = 1; i <= reward.asTable().length(); ++i) {
        const core::Value e = reward.asTable().get(static_cast<double>(i));
        // Entries of type 1 are looked up as currencies, with param telling which one; the others
        // get no fly-out here.
        if (app::recordField(e, "type").numberOr(0) != 1) continue;
        const int type = core::wholeOr(app::recordField(e, "param"), 0);
        // emplace keeps one balance per currency, so two entries of the same currency lead to one
        // animation with the total gain.
        before.emplace(type, money.GetCurrency(type));
      }
    std::optional<engine::Vec2> from;
    if (engine::Node* name = bound("taskName")) from = name->convertToWorldSpace({0, 0});
    const double dataId = record.asHost().member("dataId").numberOr(0);
    // Cleared before the request goes out: a second tap then finds no record here and does not
    // send the claim again. The id was already read from the local copy.
    tasks->quickTaskData = core::Value();
    app::sendWaiting(*this, native::MSG_TAG::Task_Complete, {core::Value(dataId)},
                     [this, before, from](const std::string&) {
                       auto& m = *getApp().manager<currency::CurrencyManager>();
                       // The gain is measured rather than taken from the template: 500 before and
                       // 800 now flies 300. If a balance has not risen, as after a refused claim,
                       // nothing flies for it.
                       for (const auto& [type, was] : before) {
                         const double now = m.GetCurrency(type);
                         if (now > was) app::AnimationUtil::ResourceGet(type, now - was, from, std::nullopt);
                       }
                       onUpdateTask();
                     });
    return;
  }
  const core::Value go = app::recordField(tmpl, "goto");
  if (!go.isNil()) {
    tasks->DoTaskTmplGoTo(go);
    return;
  }
  const std::string desc = app::textField(tmpl, "desc");
  // A quest with a description ends here even when there is no toast service, so the list is for
  // quests with neither a goto nor a description.
  if (!desc.empty()) {
    if (app::hasService<app::Toasts>()) app::toasts().show(desc, true);
    return;
  }
  // The task list belongs to a feature this build may not have.
  engine::Node* scene = engine::Director::instance().getRunningScene();
  if (scene && app::ModuleCatalog::instance().hasView("app.views.task.uitask")) {
    core::guarded([&] {
      core::Ref<app::ViewBase> v = getApp().createView("task.uitask");
      if (v && !v->getParent()) scene->addChild(v);
    });
  }
  setBtTaskLightTag("guowangrenwu", false);
  setTaskQuickLightTag("guowangrenwu", false);
}

// The state is stored under its tag and the tag set decides whether the light shows, so callers
// with different reasons need not know of one another.
void UICityMainUi::setBtTaskLightTag(const std::string& tag, bool enabled) {
  btTaskTags_.set(tag, enabled);
  setBtTaskLight(btTaskTags_.shown());
}

void UICityMainUi::setTaskQuickLightTag(const std::string& tag, bool enabled) {
  taskQuickTags_.set(tag, enabled);
  setTaskQuickLight(taskQuickTags_.shown());
}

// The light is created at the first enabling and afterwards just shown or hidden. If creation
// yields nothing, the pointer stays empty and the next enabling tries again.
void UICityMainUi::setBtTaskLight(bool enabled) {
  engine::Node* bt = bound("btTask");
  if (!bt) return;
  if (enabled && !btTaskLight_) {
    const core::Value layout("ui/worldmap/anima_taskcircle");
    btTaskLight_ = getApp().createView("base.view.uiemptyview", core::Args(&layout, 1));
    if (!btTaskLight_) return;
    const engine::Size size = bt->getContentSize();
    btTaskLight_->setPosition({size.width / 2, size.height / 2});
    bt->addChild(btTaskLight_);
    if (auto* view = dynamic_cast<app::ViewBase*>(btTaskLight_.get()))
      if (engine::layout::Timeline* t = view->getResourceTimeline()) {
        // A timeline that already has a target has been started on a node, so it is not run a
        // second time; play then selects the loop either way.
        if (!t->getTarget()) view->getResourceNode()->runAction(core::Ref<engine::Action>(t));
        t->play("loop", true);
      }
  }
  if (btTaskLight_) btTaskLight_->setVisible(enabled);
}

void UICityMainUi::setTaskQuickLight(bool enabled) {
  engine::Node* strip = bound("taskNameBg");
  if (!strip) return;
  if (enabled && !taskQuickLight_) {
    taskQuickLight_ = engine::Node::create();
    taskQuickLight_->setName("taskQuickLight");
    // The frame lies round the strip and its text.
    engine::setMeantToOverlap(*taskQuickLight_, true);
    // As a child of the strip, the frame slides and hides with it.
    strip->addChild(taskQuickLight_);
    if (auto skel = app::ViewUtil::SetSimpleSkeleton(taskQuickLight_.get(), "skeleton/ui/maintask_rect"))
      skel->setAnimation(0, "animation", true);
  }
  if (!taskQuickLight_) return;
  taskQuickLight_->setVisible(enabled);
  if (enabled) {
    // The height is read at each enabling to keep the frame centred; x stays as it was.
    taskQuickLight_->setPosition({taskQuickLight_->getPosition().x, strip->getContentSize().height / 2});
    adjustTaskQuickLightX();
  }
}

// Called after each redraw's resize and when the light is enabled, so the frame fits whether the
// strip was sized before or after the light was made. Without a light it does nothing.
void UICityMainUi::adjustTaskQuickLightX() {
  engine::Node* strip = bound("taskNameBg");
  if (!taskQuickLight_ || !strip) return;
  taskQuickLight_->setScaleX(quicktask::LightScaleX(strip->getContentSize().width));
  taskQuickLight_->setScaleY(quicktask::kLightScaleY);
}

// The lights are made on demand, so an empty pointer also means not shown.
bool UICityMainUi::btTaskLightShown() const { return btTaskLight_ && btTaskLight_->isVisible(); }
bool UICityMainUi::taskQuickLightShown() const { return taskQuickLight_ && taskQuickLight_->isVisible(); }

}  // namespace city
