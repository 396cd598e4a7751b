/*
 * Turns a {type, param} entry into the texts of a tooltip. Both builders switch on the type, fetch
 * language texts or the hero or item template that param names, and write the results to bound
 * nodes at the end. HintCost gathers its texts in a Content whose unset parts hide their rows, and
 * an item whose source leads somewhere also sets gotoAction, which decides whether the button
 * shows. HintDrop also accepts droptype and dropparam and looks only at the low 16 bits of the
 * type, as SupportDrop does.
 */
#include "app/views/hint/hintcost.hpp"

#include <optional>
#include <string>

#include "app/controls/common/services/hub.hpp"
#include "app/controls/common/services/toasts.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/models/city/citymgr.hpp"
#include "app/models/currency/currencymanager.hpp"
#include "app/models/hero/heromanager.hpp"
#include "app/models/item/itemmanager.hpp"
#include "app/models/task/taskmgr.hpp"
#include "app/views/hint/hintdata.hpp"
#include "core/callable.hpp"
#include "core/error.hpp"
#include "core/format.hpp"
#include "core/host_convert.hpp"
#include "core/whole.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "packages/mvc/myapp.hpp"

namespace hint {

namespace {

// An unset part hides its row, while an empty string still shows it. name has no row of its own
// and falls back to an empty title.
struct Content {
  std::optional<std::string> name, desc, source, amount;
};

// droptype is read only when type gives no number, so a type of 0 still wins over it. With
// neither, the result is 0, which no DropType uses.
int entryType(const core::Value& entry, bool orDropType) {
  std::optional<double> t = numberField(entry, "type");
  if (!t && orDropType) t = numberField(entry, "droptype");
  return core::wholeOr(t.value_or(0), 0);
}

double entryParam(const core::Value& entry, bool orDropParam) {
  std::optional<double> p = numberField(entry, "param");
  if (!p && orDropParam) p = numberField(entry, "dropparam");
  return p.value_or(0);
}

core::Value heroTemplate(double id) {
  auto heroes = model<hero::HeroManager>();
  return heroes ? heroes->GetHeroTemplate(id) : core::Value();
}
core::Value itemTemplate(double id) {
  auto items = model<item::ItemManager>();
  return items ? items->GetItemTemplate(id) : core::Value();
}

// The storage building's limit for the currency, when its level's storage
// record lists one.
std::optional<std::string> storageLimit(const std::string& currency) {
  auto city = model<city::CityMgr>();
  if (!city) return std::nullopt;
  auto storage = cityBuilding({{"type", core::Value(city::CityMgr::Storage)}});
  if (!storage) return std::nullopt;
  const core::Value tmpl = city->GetStorageTmpl(core::clampWhole(storage->level, 0));
  // The storage record lists its limits under the same field names as the player record, so the
  // key from currencyField picks the right one.
  const core::Value limit = field(tmpl, currency);
  if (limit.isNil()) return std::nullopt;
  return core::toDisplayText(limit);
}

void showRow(app::HintBase& view, const char* row, const char* text, const std::optional<std::string>& value) {
  if (value) setText(view, text, *value);
  // The row is looked up even without a value, so a layout that lacks it raises for every entry
  // and not just for some.
  node(view, row).setVisible(value.has_value());
}

}  // namespace

void HintCost::onHintCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  const core::Value entry = core::arg(args, 0);
  // Hidden up front; only a currency with a storage limit shows it again.
  node(*this, "ndMaxAmount").setVisible(false);
  Content c;
  const double param = entryParam(entry, false);
  // The whole type: a reward's sub-type bits make another tooltip.
  switch (entryType(entry, false)) {
    case kCurrency: {
      const std::string key = currencyField(core::wholeOr(param, 0));
      // An unknown currency has an empty key. Leaving here keeps every part unset instead of
      // looking up bare keys such as "_desc".
      if (key.empty()) break;
      c.name = text(key);
      c.desc = text(key + "_desc");
      c.source = text(key + "_source");
      if (auto currencies = model<currency::CurrencyManager>()) {
        const core::Value code(param);
        c.amount =
            core::formatNumber(currencies->GetCurrency(core::argAs<int>(core::Args(&code, 1), 0, "GetCurrency")));
      }
      if (auto limit = storageLimit(key)) {
        setText(*this, "lbMaxAmount", *limit);
        node(*this, "ndMaxAmount").setVisible(true);
      }
      break;
    }
    case kItem: {
      const core::Value row = playerRecord("item", {{"tmplId", core::Value(param)}});
      // Set before the template is checked, so the amount shows even for an item without a
      // template. An item the player has no record of shows 0.
      c.amount = core::formatNumber(numberField(row, "stack").value_or(0));
      const core::Value tmpl = itemTemplate(param);
      if (tmpl.isNil()) break;
      c.name = textField(tmpl, "name");
      c.desc = textField(tmpl, "desc");
      const double sourceId = numberField(tmpl, "sourceid").value_or(0);
      // Each break from here on keeps what was gathered so far: no source hides the source row,
      // and a source without goto shows its text but no button.
      if (sourceId <= 0) break;
      auto items = model<item::ItemManager>();
      const core::Value source = items ? items->GetSourceGotoTemplate(sourceId) : core::Value();
      if (source.isNil()) break;
      c.source = textField(source, "desc");
      const core::Value go = field(source, "goto");
      if (go.isNil()) break;
      const core::Value check = field(source, "check");
      // go and check are captured by value because the action runs at a later tap, when this
      // function's locals are gone.
      gotoAction = [go, check] {
        if (check.isCallable()) {
          // Asked again at each tap, so the answer follows the state at that moment. Nil lets the
          // jump go ahead; any other value is the refusal, shown as a toast where that service
          // exists, and ends the tap.
          const core::Value refusal = check.asCallable().invoke();
          if (!refusal.isNil()) {
            if (app::hasService<app::Toasts>()) app::toasts().show(core::toDisplayText(refusal), false);
            return;
          }
        }
        if (app::AppStatic) app::AppStatic->manager<task::TaskMgr>()->DoTaskTmplGoTo(go);
      };
      break;
    }
    case kWarjoinerDevote:
    case kWarDevote:
      c.name = text("countryDevote");
      c.desc = text("countryDevote_desc");
      c.source = text("countryDevote_source");
      break;
    case kHero:
    case kHeroSoul: {
      const core::Value tmpl = heroTemplate(param);
      if (tmpl.isNil()) break;
      // Heroes and their souls share one template and differ only in the description field.
      // Neither sets an amount, so that row stays hidden.
      const bool soul = entryType(entry, false) == kHeroSoul;
      c.name = textField(tmpl, "name");
      c.desc = textField(tmpl, soul ? "soulDesc" : "desc");
      c.source = textField(tmpl, "source");
      break;
    }
    case kTeamHeroXP:
      c.name = text("heroexp");
      c.desc = text("heroexp_desc");
      break;
    default: break;
  }
  setText(*this, "lbTitle", c.name.value_or(""));
  showRow(*this, "ndDesc", "lbDesc", c.desc);
  showRow(*this, "ndSource", "lbSource", c.source);
  showRow(*this, "ndAmount", "lbAmount", c.amount);
  auto* go = dynamic_cast<engine::ui::Button*>(&node(*this, "btGoto"));
  // Checked before it is known whether there is an action, so a wrong layout shows up with the
  // first tooltip opened, whatever its entry.
  if (!go) core::raise("tooltip " + getName() + ": btGoto is not a button");
  go->setVisible(static_cast<bool>(gotoAction));
  // The listener goes through this to the member and holds no copy, so a tap runs whatever
  // gotoAction contains by then.
  if (gotoAction) go->addClickEventListener([this](engine::ui::Widget*) { gotoAction(); });
}

// This list has to match the cases of HintDrop::onHintCreate: a type accepted here without a case
// there would open a tooltip with no name or description.
bool HintDrop::SupportDrop(const core::Value& entry) {
  switch (entryType(entry, true) & 0xffff) {
    case kCurrency:
    case kItem:
    case kWarjoinerDevote:
    case kWarDevote:
    case kHero:
    case kTeamHeroXP:
    case kHeroSoul: return true;
    default: return false;
  }
}

void HintDrop::onHintCreate(core::Args args) {
  app::ViewUtil::BindComponent(*this);
  const core::Value entry = core::arg(args, 0);
  const double param = entryParam(entry, true);
  std::string name, desc;
  // A type of 65540 (0x10004) is masked to 4 and described as an item, whereas HintCost compares
  // the whole 65540 and finds no case.
  switch (entryType(entry, true) & 0xffff) {
    case kCurrency: {
      const std::string key = currencyField(core::wholeOr(param, 0));
      name = text(key);
      desc = text(key + "_desc");
      break;
    }
    case kItem: {
      const core::Value tmpl = itemTemplate(param);
      name = textField(tmpl, "name");
      desc = textField(tmpl, "desc");
      break;
    }
    case kWarjoinerDevote:
    case kWarDevote:
      name = text("countryDevote");
      desc = text("countryDevote_desc");
      break;
    case kHero:
    case kHeroSoul: {
      const core::Value tmpl = heroTemplate(param);
      name = textField(tmpl, "name");
      desc = textField(tmpl, (entryType(entry, true) & 0xffff) == kHeroSoul ? "soulDesc" : "desc");
      break;
    }
    case kTeamHeroXP:
      name = text("heroexp");
      desc = text("heroexp_desc");
      break;
    default: break;
  }
  setText(*this, "lbName", name);
  engine::ui::Text& d = label(*this, "lbDesc");
  d.setTextAreaSize({288, 0});
  d.setString(desc);
}

}  // namespace hint
