/*
 * Works out which art a battle needs, as names and file paths, and hands such lists to the
 * resource package. For a round it goes through both teams' stacks and heroes, takes their skills'
 * own effects and follows the buff lists through triggers; TeamResEntry turns each name into
 * paths. The scene's fixed art is gathered apart from that and is filtered by the exists callback
 * as it is collected. PackageResources adapts the package to SceneResources, and one shared
 * current loader is what ScopedSceneResources swaps and puts back.
 */
#include "app/views/combat/combatres.hpp"

#include <set>

#include "app/models/combat/buff/buffhandle.hpp"
#include "app/models/combat/field/combatfield.hpp"
#include "app/models/combat/field/combathero.hpp"
#include "app/models/combat/field/combatsoldier.hpp"
#include "app/models/combat/field/combatteam.hpp"
#include "app/models/combat/field/fieldrecords.hpp"
#include "app/models/skill/skilltmpl.hpp"
#include "core/format.hpp"
#include "engine/file_utils.hpp"
#include "packages/resource/res.hpp"

namespace combatview {

namespace {

using combat::records::field;
using combat::records::number;

// The linear scan keeps the list free of repeats and in first-seen order; its cost grows with the
// length of the list.
void add(std::vector<std::string>& items, std::string name) {
  for (const std::string& have : items)
    if (have == name) return;
  items.push_back(std::move(name));
}

// An id of 0 or below adds nothing, so callers can pass template fields without testing them
// first.
void addEffect(std::vector<std::string>& items, double id) {
  if (id > 0) add(items, "skeleton/effect/" + core::formatNumber(id));
}

// A depth-first walk over buffs and the triggers they fire. The two sets are its visited marks and
// last as long as the walk; source and items are references and must outlive it.
struct Walk {
  const EffectSource& source;
  std::vector<std::string>& items;
  std::set<double> effects, triggers;

  void effect(double id) {
    // The id is marked before its template is read, which is what ends a cycle. If effect 1 fires
    // trigger 7 and that lists effects 1 and 2, the second visit to 1 returns here and 2 is still
    // walked.
    if (!effects.insert(id).second || !source.effect) return;
    const core::Value tmpl = source.effect(id);
    if (!tmpl.isTable()) return;
    const core::Value params = field(tmpl, "params");
    addEffect(items, number(params, "triganima"));
    addEffect(items, number(params, "exitanima"));
    // Any other type of buff ends here with its two animations added.
    if (number(tmpl, "type") != static_cast<int>(combat::BUFFDEFINES::TRIGGER)) return;
    const double triggerId = number(params, "triggerid");
    // Two buffs may name the same trigger; the second stops here, as the effects behind it are
    // already walked.
    if (!triggers.insert(triggerId).second || !source.trigger) return;
    const core::Value trig = source.trigger(triggerId);
    for (const core::Value& next : combat::records::listOf(field(trig, "effectlist")))
      if (next.isNumber()) effect(next.asNumber());
  }
};

void skillItems(const skill::SkillTmpl& t, const EffectSource& source, std::vector<std::string>& items) {
  addEffect(items, t.useeffect);
  addEffect(items, t.fieldeffect);
  // Each skill starts a walk of its own, so an effect shared by two skills is walked twice and add
  // drops the repeated names.
  WalkBuffEffects(t.bufflist, source, items);
}

}  // namespace

void WalkBuffEffects(const std::vector<int>& buffList, const EffectSource& source, std::vector<std::string>& items) {
  Walk walk{source, items, {}, {}};
  for (int id : buffList) walk.effect(id);
}

std::vector<std::string> TeamResourceItems(combat::CombatField& f) {
  std::vector<std::string> items;
  // Either getter may be empty: Walk tests each before it calls it, and then only the skills' own
  // effects are listed.
  const EffectSource source{f.m_BuffGetter.GetEffectTmpl, f.m_BuffGetter.GetTriggerTmpl};
  for (bool isDefend : {false, true}) {
    combat::CombatTeam* team = f.GetTeam(isDefend);
    // A side without a team is passed over whole, its hero included.
    if (!team) continue;
    for (const auto& stack : team->m_tSoldiers) {
      // The stack's count is not looked at, so a stack with none left still has its art listed,
      // although teamLoaded makes no sprite for it.
      const std::string resid = core::formatNumber(number(stack->tmpl, "resid"));
      add(items, "skeleton/soldier/" + resid);
      add(items, "icon/head/" + resid);
      for (const auto& s : stack->skills)
        if (s && s->m_tTmpl) skillItems(*s->m_tTmpl, source, items);
    }
    if (combat::CombatHero* hero = f.GetTeamHero(isDefend))
      for (const auto& s : hero->skills) {
        if (!s || !s->m_tTmpl) continue;
        skillItems(*s->m_tTmpl, source, items);
        // Only hero skills bring an icon; the skills of stacks add effects alone.
        add(items, "icon/skill/" + core::formatNumber(s->m_tTmpl->icon));
      }
  }
  return items;
}

// Builds paths without looking for the files; both users test the url with exists. "icon/head/12"
// gives "icon/head/12.png" with textures and atlas left empty.
ResEntry TeamResEntry(const std::string& name) {
  if (name.starts_with("skeleton/"))
    return {name, app::RES_TYPE::SKELETON, name + "/skeleton.json", name + "/skeleton.png", name + "/skeleton.atlas"};
  return {name, app::RES_TYPE::IMAGE, name + ".png", {}, {}};
}

std::vector<ResEntry> BaseResourceItems(combat::CombatField& f, const std::function<bool(const std::string&)>& exists) {
  std::vector<ResEntry> items;
  // Hides the helper of the same name above. Only the url is tested, so for a skeleton the .json
  // decides, and the first entry of a name wins.
  const auto add = [&](ResEntry e) {
    if (!exists(e.url)) return;
    for (const ResEntry& have : items)
      if (have.name == e.name) return;
    items.push_back(std::move(e));
  };
  for (const char* sheet : {"spritesheets/uicombat", "spritesheets/common"})
    add({sheet, app::RES_TYPE::SHEET, std::string(sheet) + ".plist", std::string(sheet) + ".pvr.ccz", {}});
  for (const char* font : {"font/combat_crit_dmg", "font/combat_norm_dmg", "font/combat_norm_heal"})
    add({font, app::RES_TYPE::IMAGE, std::string(font) + ".png", {}, {}});
  if (f.m_tMap) {
    const combat::CombatMap& map = *f.m_tMap;
    // The background and its effect share one id, so a bgimage of 0 or below leaves out both.
    if (const double bg = number(map.m_tConfig, "bgimage"); bg > 0) {
      const std::string id = core::formatNumber(bg);
      add({"combat/map/background/" + id, app::RES_TYPE::IMAGE, "combat/map/background/" + id + ".jpg", {}, {}});
      const std::string effect = "combat/map/effect/" + id;
      add({effect, app::RES_TYPE::SKELETON, effect + "/skeleton.json", effect + "/skeleton.png",
           effect + "/skeleton.atlas"});
    }
    for (const combat::HexTile* tile : map.tiles())
      if (const double icon = tile->m_tObstacle.isTable() ? number(tile->m_tObstacle, "icon") : 0; icon > 0)
        add(TeamResEntry("combat/map/obstacle/" + core::formatNumber(icon)));
  }
  // Goes through the whole team list of each army, not just the two teams GetTeam returns.
  for (const combat::CombatArmy* army : {f.m_tAtkArmy.get(), f.m_tDefArmy.get()}) {
    if (!army) continue;
    for (const auto& team : army->m_tTeamList)
      if (team && team->m_tHero)
        add(TeamResEntry("icon/head/" + core::formatNumber(number(team->m_tHero->tmpl, "icon"))));
  }
  return items;
}

namespace {

// The resource package.
class PackageResources final : public SceneResources {
 public:
  bool exists(const std::string& path) override { return engine::FileUtils::instance().isFileExist(path); }
  void makeGroup(const std::string& group, const std::vector<ResEntry>& items) override {
    app::Res& res = app::RES();
    std::vector<std::string> names;
    for (const ResEntry& e : items) {
      // Items are registered one by one first, because the group is then made from their names
      // alone.
      res.ResConfig.createCustomItem(e.name, e.kind, e.url, e.textures, e.atlas);
      names.push_back(e.name);
    }
    if (names.empty())
      res.removeGroup(group);
    else
      res.createGroup(group, names, true);
  }
  void loadGroupSync(const std::string& group) override {
    if (app::RES().getGroupByName(group)) app::RES().loadGroupSync(group);
  }
  void loadGroup(const std::string& group, std::function<void()> done) override {
    // With no such group, as after an empty list, done runs before this returns, so a caller must
    // have its state ready before it calls.
    if (!app::RES().getGroupByName(group)) {
      done();
      return;
    }
    app::RES().loadGroup(group, [done = std::move(done)](const std::string&, core::Args) { done(); });
  }
  void release(const std::vector<std::string>& items) override {
    for (const std::string& name : items) app::RES().unloadRes(name);
  }
  void removeGroup(const std::string& group) override { app::RES().removeGroup(group); }
};

// Returned by reference so that ScopedSceneResources can replace the pointer itself; the first
// call fills it with the package.
std::shared_ptr<SceneResources>& current() {
  static std::shared_ptr<SceneResources> loader = packageResources();
  return loader;
}

}  // namespace

std::shared_ptr<SceneResources> packageResources() {
  static const std::shared_ptr<SceneResources> package = std::make_shared<PackageResources>();
  return package;
}

std::shared_ptr<SceneResources> sceneResources() { return current(); }

// The old loader is saved in the initializer, before the body overwrites it. Nested overrides must
// end in reverse order, or an outer loader is put back too early.
ScopedSceneResources::ScopedSceneResources(std::shared_ptr<SceneResources> loader) : previous_(current()) {
  current() = std::move(loader);
}

ScopedSceneResources::~ScopedSceneResources() { current() = std::move(previous_); }

}  // namespace combatview
