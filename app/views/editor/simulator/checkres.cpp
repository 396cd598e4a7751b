// "CheckCombatRes": every picture and animation the work folder's records
// name is registered and loaded; failed loads are collected and listed.

#include "app/controls/common/recordfamily.hpp"
#include "app/models/buff/buffmanager.hpp"
#include "app/models/combat/control/combatmapmanager.hpp"
#include "app/models/editor/editor.hpp"
#include "app/models/editor/simulator/listing.hpp"
#include "app/models/hero/herofiles.hpp"
#include "app/models/hero/heromanager.hpp"
#include "app/models/skill/skillmanager.hpp"
#include "app/models/soldier/soldiermanager.hpp"
#include "app/views/editor/simulator/simulatorview.hpp"
#include "core/error.hpp"
#include "core/errortrace.hpp"
#include "core/format.hpp"
#include "core/log.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"
#include "engine/file_utils.hpp"
#include "native/filemanager.hpp"
#include "packages/mvc/myapp.hpp"
#include "packages/resource/res.hpp"

namespace editor {
namespace {

using core::Value;

std::string num(const Value& v) { return core::formatNumber(v.numberOr(0)); }
std::string num(double v) { return core::formatNumber(v); }
// Falls back to 0 for a record that isn't a table, so callers testing for > 0 treat such a record
// as naming no resource.
double field(const Value& record, const char* key) {
  return record.isTable() ? record.asTable().get(key).numberOr(0) : 0;
}

// One resource to check: the name it is registered and loaded under, its RES_TYPE, and the paths
// that must exist.
struct Entry {
  std::string name, kind;
  std::vector<std::string> files;  // url, then textures, then atlas
};

// Registers each resource as it is added and keeps the same entry, so the loading pass can later
// go through them in the order they were collected. Repeats are kept: an icon named by two records
// is registered and checked twice.
class ResList {
 public:
  void skeleton(const std::string& name) {
    add({name, app::RES_TYPE::SKELETON, {name + "/skeleton.json", name + "/skeleton.png", name + "/skeleton.atlas"}});
  }
  // The file defaults to the name plus .png. Map backgrounds pass their own path because they are
  // .jpg, while the name stays without an extension.
  void image(const std::string& name, const std::string& file = "") {
    add({name, app::RES_TYPE::IMAGE, {file.empty() ? name + ".png" : file}});
  }
  // Our sheets are a plist and a PNG texture.
  void sheet(const std::string& name) { add({name, app::RES_TYPE::SHEET, {name + ".plist", name + ".png"}}); }
  const std::vector<Entry>& entries() const { return entries_; }

 private:
  // createCustomItem takes url, texture and atlas by position, so absent ones are passed as empty
  // strings. An entry needs at least one path, because files[0] is read in any case.
  void add(Entry e) {
    app::RES().ResConfig.createCustomItem(e.name, e.kind, e.files[0], e.files.size() > 1 ? e.files[1] : "",
                                          e.files.size() > 2 ? e.files[2] : "");
    entries_.push_back(std::move(e));
  }
  std::vector<Entry> entries_;
};

}  // namespace

// Works in two passes: the records are walked to collect what they name, then the collected
// entries are loaded one by one. A record that can't be resolved raises and ends the check before
// the loading pass, whereas a resource that fails to load is only noted and the pass goes on.
void SimulatorView::onCheckRes() {
  engine::text::Label* text = addStatus("start check res ......", false);
  const std::string work = getApp().manager<Editor>()->m_sWorkPath;
  ResList res;

  for (double id : recordIds(work + "res/config/buff/effects/", true)) {
    core::printInfo("load  effect tmplId %s", num(id).c_str());
    const Value tmpl = getApp().manager<::buff::BuffManager>()->GetBuffEffectTmpl(id);
    if (!tmpl.isTable()) core::raise("no buff effect record " + num(id));
    const Value params = tmpl.asTable().get("params");
    // An id of 0 or below means no animation at this point. An id of 12 asks for skeleton.json,
    // skeleton.png and skeleton.atlas under skeleton/effect/12.
    if (const double a = field(params, "triganima"); a > 0) res.skeleton("skeleton/effect/" + num(a));
    if (const double a = field(params, "exitanima"); a > 0) res.skeleton("skeleton/effect/" + num(a));
  }
  for (double id : recordIds(work + "res/config/soldiers/", false)) {
    const Value tmpl = getApp().manager<soldier::SoldierManager>()->GetSoldierTemplate(id);
    if (!tmpl.isTable()) core::raise("no soldier record " + num(id));
    res.skeleton("skeleton/soldier/" + num(field(tmpl, "resid")));
    res.image("icon/head/" + num(field(tmpl, "resid")));
  }
  // Ids come in as doubles but GetSkillTmpl takes an int: an id that isn't a whole number from 0
  // to 2147483647 is not looked up and ends in the same raise as an unknown skill.
  auto skillOf = [&](double id) {
    const std::optional<int> whole = core::wholeIn<int>(id, {0, 2147483647});
    core::Ref<const skill::SkillTmpl> s =
        whole ? getApp().manager<skill::SkillManager>()->GetSkillTmpl(*whole) : nullptr;
    if (!s) core::raise("can't find skill template id:" + num(id));
    return s;
  };
  for (double id : recordIds(work + "res/config/skills/", false)) {
    core::Ref<const skill::SkillTmpl> s = skillOf(id);
    if (s->useeffect > 0) res.skeleton("skeleton/effect/" + num(s->useeffect));
    if (s->fieldeffect > 0) res.skeleton("skeleton/effect/" + num(s->fieldeffect));
    // The icon is skipped only when the record is a table without an icon field. If the record
    // isn't a table, the icon held in the template is still checked.
    if (!s->record.isTable() || !s->record.asTable().get("icon").isNil()) res.image("icon/skill/" + num(s->icon));
  }
  for (double id : recordIds(work + "res/config/heros/", false)) {
    const Value tmpl = getApp().manager<hero::HeroManager>()->GetHeroTemplate(id);
    if (!tmpl.isTable()) core::raise("no hero record " + num(id));
    res.image("icon/head/" + num(field(tmpl, "icon")));
    // A talent names one skill or a skill group. The single skill wins when both are set, and a
    // talent with neither adds nothing. Talent icons carry a "b" suffix: icon 101 asks for
    // icon/skill/101b.png.
    hero::forEachRow(tmpl.asTable().get("talent"), [&](const Value& talent) {
      if (!talent.isTable()) return;
      const Value skill = talent.asTable().get("skill"), grp = talent.asTable().get("skillGrp");
      if (!skill.isNil()) {
        res.image("icon/skill/" + num(skillOf(skill.numberOr(0))->icon) + "b");
      } else if (!grp.isNil()) {
        const Value list = app::readTableFile(app::gameFileReader(), "config/herorandskill/" + num(grp));
        if (!list.isTable()) {
          core::printError("hero %s talent grp %s not exist", num(id).c_str(), num(grp).c_str());
          core::raise(core::strprintf("hero %s talent grp %s not exist", num(id).c_str(), num(grp).c_str()));
        }
        hero::forEachRow(
            list, [&](const Value& r) { res.image("icon/skill/" + num(skillOf(field(r, "skillId"))->icon) + "b"); });
      }
    });
  }
  res.sheet("spritesheets/uicombat");
  res.sheet("spritesheets/common");
  for (const char* font : {"font/combat_crit_dmg", "font/combat_norm_dmg", "font/combat_norm_heal"}) res.image(font);
  for (double id : recordIds(work + "res/config/combatmap/", false)) {
    const Value tmpl = getApp().manager<combat::CombatMapManager>()->GetMapTemplate(id);
    if (!tmpl.isTable()) core::raise("no battle map record " + num(id));
    const std::string bg = num(field(tmpl, "bgimage"));
    res.image("combat/map/background/" + bg, "combat/map/background/" + bg + ".jpg");
    // A map's effect is optional: without its skeleton.json nothing is added and nothing is
    // reported. Once the json exists, a missing png or atlas counts as an error.
    if (engine::FileUtils::instance().isFileExist("combat/map/effect/" + bg + "/skeleton.json"))
      res.skeleton("combat/map/effect/" + bg);
    hero::forEachRow(tmpl.asTable().get("obstacles"), [&](const Value& o) {
      if (const double icon = field(o, "icon"); icon > 0) res.image("combat/map/obstacle/" + num(icon));
    });
  }

  const std::string rule(40, '-');
  std::string errors;
  // Each entry gives at most one message: its first missing file or, when the files are all there,
  // the text of the exception from loading.
  for (const Entry& e : res.entries()) {
    std::string message;
    // A placeholder stands in for a missing picture when placeholder art is
    // on: the files themselves must be there.
    for (const std::string& f : e.files) {
      if (!engine::FileUtils::instance().isFileExist(f)) {
        message = "file not found: " + f;
        break;
      }
    }
    if (message.empty()) {
      try {
        app::RES().loadRes(e.name, true);
      } catch (const std::exception& ex) {
        message = ex.what();
      }
    }
    if (message.empty()) continue;
    core::printInfo("%s", rule.c_str());
    core::printInfo("check res.ERROR: %s\n%s", message.c_str(), core::errorTrace().c_str());
    core::printInfo("%s", rule.c_str());
    // The newline goes between messages only, and errors stays empty as long as nothing was noted,
    // which is what picks the final text.
    errors += (errors.empty() ? "" : "\n") + message;
  }
  const std::string end = errors.empty() ? "check res succ!!!" : "check res find error!!!\n" + errors;
  core::printInfo("%s", end.c_str());
  // A raise in the collecting pass never gets here, so the label then keeps its start text.
  text->setString(end);
}

}  // namespace editor
