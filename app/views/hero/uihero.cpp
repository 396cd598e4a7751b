/*
 * Keeps a browse list and the hero shown from it in step with the player's data. callList fetches
 * the entries, onUpdateData finds the shown hero again by its heroKey, and onUpdate merges entry
 * and template into m_currentHero, draws it and passes it to the detail panel. The last... members
 * remember what was drawn before, so that a particle marks a change in the same hero and not a
 * switch to another one. UIHero is the outer scene: it sets up the back buttons and creates
 * UIHeroMain by its registered name.
 */
#include "app/views/hero/uihero.hpp"

#include "app/controls/common/mergeinfo.hpp"
#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/common/viewstack.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/qualityutil.hpp"
#include "app/controls/component/swapdata.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "app/controls/component/viewutil_nodes.hpp"
#include "app/controls/message/messagedelegate.hpp"
#include "app/models/hero/heromanager.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "app/views/base/floatbonus.hpp"
#include "app/views/hero/heroviewutil.hpp"
#include "core/format.hpp"
#include "core/table.hpp"
#include "engine/director.hpp"
#include "native/msgtag.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace heroview {

using app::numberField;
using app::nodebits::bound;
using app::nodebits::onTap;
using app::nodebits::show;

namespace {

constexpr float kPoll = 0.1f, kParticleTime = 1, kParticleFade = 0.25f;

std::string keyOf(const core::Value& entry) { return core::toDisplayText(app::recordField(entry, "heroKey")); }

// Finds the player's record in table tag for one hero and one position, or gives nil when there is
// none.
core::Value recordWhere(app::MyApp& app, const char* tag, double heroId, double pos) {
  auto f = core::Table::map({{core::Value("heroId"), core::Value(heroId)}, {core::Value("pos"), core::Value(pos)}});
  core::Ref<core::HostObject> r = app.manager<playerdata::PlayerDataMgr>()->GetPlayerDataOne(tag, f.get());
  return r ? core::Value(r) : core::Value();
}

// The scene is topmost when its index equals the number of children. A scene that is not found
// counts as not on top.
bool sceneOnTop() {
  const std::optional<app::ViewUtil::SceneView> v = app::ViewUtil::FindSceneView(UIHeroMain::kSceneView);
  return v && v->index == v->count;
}

}  // namespace

// The order matters: the panel and the talent controls must exist before the first drawing, and
// the list and index must be filled before setUpBrowse hands them on.
void UIHeroMain::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  app::MyApp& app = getApp();
  // When the catalog lacks the panel view, m_tabView stays empty, and the code that uses it tests
  // for that.
  if (app::ModuleCatalog::instance().hasView(std::string("app.views.") + kPanelView)) {
    // The panel passes this function on to its experience view, so a level chosen there can also
    // be written to this view's level label.
    auto level = core::function([this](core::Args a) {
      const core::Value f[] = {core::arg(a, 0)};
      app::nodebits::setFormat(bound(*this, "lbLevel"), f);
      return core::Value();
    });
    const core::Value p[] = {core::Value(level)};
    m_tabView = app.createView(kPanelView, core::Args(p, 1));
    if (engine::Node* holder = bound(*this, "tabViewNode")) holder->addChild(m_tabView);
  }
  m_curHeroKey = core::toDisplayText(core::arg(args, 0));
  if (core::arg(args, 1).isCallable()) heroAryFunc_ = core::arg(args, 1).callableRef();
  // onUpdate indexes talents_ without a bounds check, so it needs kTalents entries before any
  // drawing.
  for (int n = 1; n <= kTalents; ++n) talents_.push_back(std::make_unique<HeroTalent>(app, bound(*this, "talent", n)));
  // With noUpdate set this fills the list and the index but draws nothing.
  onUpdateData(true, false);
  setUpBrowse();
  // A change in these tables fetches the list anew, since the change may have reordered it, added
  // to it or shortened it.
  app::ViewUtil::ListenPlayerDataChange(this, app::ViewUtil::PlayerDataTags{"hero", "heroskill", "herotalent"},
                                        [this](const core::Value&, const core::Value&) { onUpdateData(false, true); });
  onTap(bound(*this, "btTalentRand"), [this] { tapTalentRand(); });
}

std::vector<core::Value> UIHeroMain::callList() {
  std::vector<core::Value> out;
  if (!heroAryFunc_) {
    for (const core::Value& h : getApp().manager<hero::HeroManager>()->GetHeroList()) {
      // Roster records get a heroKey built from their dataId, so dataId 12 becomes "hero_12". The
      // key sits in a new table in front of the record, which leaves the record itself unchanged.
      auto key = core::Table::map(
          {{core::Value("heroKey"), core::Value("hero_" + core::formatNumber(numberField(h, "dataId")))}});
      out.push_back(core::Value(app::MergeInfo(core::Value(key), h)));
    }
    return out;
  }
  const core::Value list = heroAryFunc_->call({});
  if (!list.isTable()) return out;
  // The returned table counts from 1 and ends at its first nil.
  for (double i = 1;; ++i) {
    const core::Value e = list.asTable().get(i);
    if (e.isNil()) break;
    out.push_back(e);
  }
  return out;
}

// Refreshes the list and moves the index to wherever the shown hero now stands. noUpdate stops
// both the drawing and a new browse set-up.
void UIHeroMain::onUpdateData(bool noUpdate, bool forceUpdate) {
  const std::vector<core::Value> fresh = callList();
  // The first entry is the fallback when the shown key is no longer in the list. A match at i = 2
  // gives index 3, because the index counts from 1.
  m_currentHeroIdx = 1;
  for (std::size_t i = 0; i < fresh.size(); ++i) {
    if (i < m_heroAry.size())
      m_heroAry[i] = fresh[i];
    else
      m_heroAry.push_back(fresh[i]);
    if (keyOf(fresh[i]) == m_curHeroKey) m_currentHeroIdx = static_cast<int>(i) + 1;
  }
  m_heroAry.resize(fresh.size());
  app::ViewUtil::SetBoundField(*this, "curDataIdx", core::Value(static_cast<double>(m_currentHeroIdx)));
  // A list of another length needs the browse control set up again; the
  // same length keeps it, and its buttons, as they are.
  if (browsed_ != m_heroAry.size() && heroAryFunc_ && !noUpdate) {
    // Returns without drawing here, because the browse callback leads to onUpdate.
    setUpBrowse();
    return;
  }
  if (!noUpdate && !m_heroAry.empty()) onUpdate(forceUpdate);
}

// Notes the list length first, as onUpdateData compares against it to decide whether this set-up
// still fits.
void UIHeroMain::setUpBrowse() {
  browsed_ = m_heroAry.size();
  app::ViewUtil::SetSwapDataAction(
      *this, m_heroAry, m_currentHeroIdx,
      [this](const core::Value&, int idx) {
        // Drawing also stores the new hero's key in m_curHeroKey, so a later data change finds the
        // hero the player browsed to.
        m_currentHeroIdx = idx;
        onUpdate(false);
      },
      true);
}

// Reads the star nodes from the panel's member m_starAry. The result is null without a panel,
// without a table, or when the entry for this star is not a node.
engine::Node* UIHeroMain::starSprite(double star) const {
  if (!m_tabView) return nullptr;
  const core::Value stars = m_tabView->member("m_starAry");
  const core::Value s = stars.isTable() ? stars.asTable().get(star) : core::Value();
  return s.isHost() ? dynamic_cast<engine::Node*>(&s.asHost()) : nullptr;
}

engine::Node* UIHeroMain::skillIcon(int pos) const {
  if (!m_tabView) return nullptr;
  engine::Node* control = app::ViewUtil::BoundNode(*m_tabView, "heroSkill", pos);
  return control ? bound(*control, "nodeIcon") : nullptr;
}

// Checks every kPoll seconds until the scene is on top. A further call for the same node sets its
// poll anew.
void UIHeroMain::particleWhenTop(engine::Node* node, const char* file, engine::Vec2 at, float scale) {
  if (!node) return;
  std::string path(file);
  app::ViewUtil::SetFrequenceCall(node, kPoll, [node, path, at, scale] {
    if (!sceneOnTop()) return;
    // Ends the poll before playing, otherwise the particle would start again at the next tick.
    app::ViewUtil::SetFrequenceCall(node, kPoll);
    app::ViewUtil::PlayTimePartical(*node, path, at, kParticleTime, kParticleFade, scale);
  });
}

// Draws the entry at m_currentHeroIdx from top to bottom, then gives the merged hero to the panel.
// Changes are found by comparing with the last drawing, so the last... members must be updated
// after their comparison.
void UIHeroMain::onUpdate(bool) {
  // An empty list leaves the index at 1, which is beyond its size of 0, so nothing is drawn.
  if (m_currentHeroIdx < 1 || static_cast<std::size_t>(m_currentHeroIdx) > m_heroAry.size()) return;
  app::MyApp& app = getApp();
  hero::HeroManager& heroes = *app.manager<hero::HeroManager>();
  const core::Value entry = m_heroAry[static_cast<std::size_t>(m_currentHeroIdx) - 1];
  m_curHeroKey = keyOf(entry);
  const double tmplId = numberField(entry, "tmplId");
  const core::Value tmpl = heroes.GetHeroTemplate(tmplId);
  const bool isTmpl = app::recordField(entry, "isTmpl").truthy();
  // Values written here stay on the overlay's own first table.
  auto own = core::Table::make();
  // An entry marked isTmpl is a hero template and not an owned hero, so star 0, level 1 and the
  // template id are merged in for the later steps to read.
  if (isTmpl)
    m_currentHero =
        core::Value(app::MergeInfo(core::Value(own), entry, tmpl,
                                   core::Value(core::Table::map({{core::Value("star"), core::Value(0)},
                                                                 {core::Value("level"), core::Value(1)},
                                                                 {core::Value("tmplId"), core::Value(tmplId)}}))));
  else
    m_currentHero = core::Value(app::MergeInfo(core::Value(own), entry, tmpl));
  const double dataId = numberField(m_currentHero, "dataId");
  // Reports a new hero as viewed, then clears the flag in own, so the entry from the list is not
  // written to.
  if (numberField(m_currentHero, "new") == 1) {
    const core::Value f[] = {core::Value("hero"), core::Value(dataId)};
    app::MessageDelegate::SendSimpleMsg(native::MSG_TAG::Item_ViewItem, core::Args(f, 2));
    own->set("new", core::Value(0));
  }
  const core::Value level[] = {core::Value(numberField(m_currentHero, "level"))};
  app::nodebits::setFormat(bound(*this, "lbLevel"), level);

  const std::string icon = core::toDisplayText(app::recordField(tmpl, "icon"));
  if (engine::Node* model = bound(*this, "heroIcon")) app::PortraitUtil::SetHeroHead(model, icon);
  app::nodebits::setText(bound(*this, "lbName"), core::toDisplayText(app::recordField(tmpl, "name")));
  if (engine::Node* q = bound(*this, "imgQuality")) app::QualityUtil::SetQuality(*q, numberField(tmpl, "quality"));
  const double star = numberField(m_currentHero, "star");
  app::nodebits::setText(bound(*this, "lbStar"), core::formatNumber(star));
  show(bound(*this, "imgStar"), star > 0);
  show(bound(*this, "imgNoStar"), star < 1);
  if (engine::Node* type = bound(*this, "imgType"))
    app::PortraitUtil::SetIcon(type, core::Value("herotype/" + core::toDisplayText(app::recordField(tmpl, "type"))));

  // For another hero the old values mean nothing. The star baseline is set to the new hero's, the
  // talent and skill baselines are emptied, and pending polls and particles on the star, talent
  // and skill nodes are cleared, so switching heroes does not look like progress.
  if (lastHeroKey != m_curHeroKey) {
    lastHeroKey = m_curHeroKey;
    lastHeroStar = star;
    lastTalentLv.reset();
    if (lastHeroStarNode) {
      app::ViewUtil::SetFrequenceCall(lastHeroStarNode, kPoll);
      app::ViewUtil::PlayTimePartical(*lastHeroStarNode, std::nullopt, {}, 0, 0, 1);
    }
    for (int n = 1; n <= kTalents; ++n)
      if (engine::Node* t = bound(*this, "talent", n)) {
        engine::Node* ic = bound(*t, "skIcon");
        if (!ic) continue;
        app::ViewUtil::SetFrequenceCall(ic, kPoll);
        app::ViewUtil::PlayTimePartical(*ic, std::nullopt, {}, 0, 0, 1);
      }
    for (int n = 1; n <= kSkillPositions; ++n)
      if (engine::Node* ic = skillIcon(n)) {
        app::ViewUtil::SetFrequenceCall(ic, kPoll);
        app::ViewUtil::PlayTimePartical(*ic, std::nullopt, {}, 0, 0, 1);
      }
    lastHeroSkill.clear();
  }
  // A switch has just made both values equal, so this runs when the same hero's star differs from
  // the last drawing, for example 3 after 2, which plays on star sprite 3.
  if (star != lastHeroStar) {
    lastHeroStar = star;
    if (engine::Node* sprite = starSprite(star)) {
      lastHeroStarNode = sprite;
      particleWhenTop(sprite, kStarParticle, {33, 33}, 2);
    }
  }

  const double quality = numberField(tmpl, "quality");
  const int talentLv = heroes.growth.GetTalentLv(quality, star);
  // An empty lastTalentLv means this hero's first drawing, which plays nothing. With 1 stored and
  // 2 now, the talents get their particle.
  const bool raised = lastTalentLv && *lastTalentLv != talentLv;
  const core::Value fixed = app::recordField(tmpl, "talent");
  for (int n = 1; n <= kTalents; ++n) {
    engine::Node* control = bound(*this, "talent", n);
    const core::Value entryN = fixed.isTable() ? fixed.asTable().get(static_cast<double>(n)) : core::Value();
    core::Value talent = app::recordField(entryN, "skill");
    // A talent the template does not fix is looked up in the owned hero's herotalent records by
    // position. A template entry has no such records, so its talent stays nil.
    if (talent.isNil() && !isTmpl) {
      const core::Value rec = recordWhere(app, "herotalent", dataId, n);
      if (!rec.isNil()) talent = core::Value(numberField(rec, "tmplId"));
    }
    talents_[static_cast<std::size_t>(n) - 1]->setTalent(talent, talentLv);
    if (!control) continue;
    if (raised && !talent.isNil()) particleWhenTop(bound(*control, "skIcon"), kTalentParticle, {0, 0}, 1);
    // Marks a template's position whose talent is drawn from a group, as it has no single talent
    // to show yet.
    show(bound(*control, "randDesc"), isTmpl && !app::recordField(entryN, "skillGrp").isNil());
  }
  lastTalentLv = talentLv;
  show(bound(*this, "btTalentRand"), !isTmpl);

  for (int n = 1; n <= kSkillPositions; ++n) {
    const core::Value learnt = isTmpl ? core::Value() : recordWhere(app, "heroskill", dataId, n);
    // One number stands for the whole state of a position: -2 closed, -1 open but empty, otherwise
    // the dataId of the learnt skill. A position that goes from -2 to -1 after a star-up therefore
    // counts as changed, and so does one skill replaced by another.
    double state = kClosedPos;
    if (!learnt.isNil()) {
      state = numberField(learnt, "dataId");
    } else {
      const core::Value row = heroes.growth.GetSkillPosOpenTmpl(quality, n);
      if (!row.isNil() && !isTmpl && star >= numberField(row, "star")) state = kOpenPos;
    }
    auto it = lastHeroSkill.find(n);
    // A position without a stored state is being drawn for the first time for this hero, so it
    // plays nothing.
    if (it != lastHeroSkill.end() && it->second != state) particleWhenTop(skillIcon(n), kSkillParticle, {0, 0}, 1);
    lastHeroSkill[n] = state;
  }
  if (m_tabView) {
    const core::Value a[] = {m_currentHero};
    m_tabView->call("onUpdate", core::Args(a, 1));
  }
}

// Only an owned hero gets past this check, which matches the button being hidden for templates.
void UIHeroMain::tapTalentRand() {
  if (m_currentHero.isNil() || app::recordField(m_currentHero, "isTmpl").truthy()) return;
  app::sceneViews().open(kTalentRandView, core::Args(&m_currentHero, 1));
}

void UIHero::onCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  app::nodebits::onClick(app::nodebits::boundButton(*this, "btnCancel"), [] { app::ViewStack::openBottom(); });
  // With an empty view stack there is nothing to return to, so the icon takes the place of the
  // back button.
  const bool canGoBack = app::ViewStack::size() > 0;
  show(bound(*this, "btBack"), canGoBack);
  show(bound(*this, "iconNoBack"), !canGoBack);
  if (canGoBack) onTap(bound(*this, "btBack"), [] { app::ViewStack::openTop(); });
  // The arguments go through unchanged, so the main view reads the key and the list function in
  // the same places as this one.
  core::Ref<app::ViewBase> v = getApp().createView(UIHeroMain::kViewName, args);
  m_mainView = core::Ref<UIHeroMain>(dynamic_cast<UIHeroMain*>(v.get()));
  if (engine::Node* holder = bound(*this, "mainNode"))
    holder->addChild(m_mainView);
  else
    addChild(m_mainView);
}

// Both names must be registered before the scene is created, since UIHero::onCreate makes its main
// view by name.
void registerHeroDetailViews() {
  app::registerView<UIHero>(UIHero::kViewName);
  app::registerView<UIHeroMain>(UIHeroMain::kViewName);
}

}  // namespace heroview
