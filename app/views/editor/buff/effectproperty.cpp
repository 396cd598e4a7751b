/*
 * Lays out the two property panels of the buff page and ties them to the selected record. Each
 * onCreate adds the fixed fields, fetches the model and then listens for the notifications of its
 * own record kind. The record's "type" leads through fieldList to a template, whose definition
 * gives the parameter rows, and paramPlace says where each of those rows goes. The values of these
 * rows live in the record's "params" table.
 */
#include "app/views/editor/buff/effectproperty.hpp"

#include "app/controls/common/notifydefine.hpp"
#include "app/models/editor/buff/buffeditor.hpp"
#include "app/views/editor/editorkit.hpp"
#include "app/views/editor/viewconfig.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace editor::buff {

using core::Table;
using core::Value;

namespace {

constexpr float kRow = ViewConfig::PropHeight;
constexpr float kPage = 640;
// Row n (from 1 at the top) of the page.
constexpr float rowY(int n) { return kPage - kRow * static_cast<float>(n); }

// Stops one row below the page top: its upper edge is rowY(1), the lower edge of row 1, so the
// backdrop covers row 2 and those below.
void backdrop(app::ViewBase& panel) {
  panel.addChild(rectangle({0, 0}, {960, kPage - kRow}, {0.7f, 0.7f, 0.7f, 0.5f}));
}

void caption(app::ViewBase& panel, float centreX, int row) {
  auto l = label("params:", ViewConfig::FontSize);
  l->setAnchorPoint({0.5f, 0.5f});
  // rowY gives the lower edge of a row, so half a row is added to centre the text in it.
  l->setPosition(centreX, rowY(row) + kRow / 2);
  panel.addChild(l);
}

}  // namespace

Value BuffPanel::kindOf(const Table& r) const { return r.get("type"); }

// Hands out the record's own table, not a copy, so a change made through it lands in the record.
// Params that are missing or not a table give null.
core::Ref<Table> BuffPanel::paramsOf(const Table& r) const {
  const Value p = r.get("params");
  return p.isTable() ? core::Ref<Table>(&p.asTable()) : nullptr;
}

// ---- EffectProperty ----

void EffectProperty::onCreate(core::Args) {
  dataTag = Value(app::NOTIFY_TAG::EDITOR_BUFF_EFFECTDATA_CHANGE);
  backdrop(*this);
  // Two lists are built here, the kinds as values and the names as their labels, so both template
  // calls must keep the same order.
  addSelect(
      "type", "type", "number", 320, {0, rowY(2)},
      [](const Table&) {
        std::vector<Value> kinds;
        for (const EffectTemplate& t : EffectTemplates()) kinds.emplace_back(t.kind);
        return kinds;
      },
      [](const Table&) {
        std::vector<Value> names;
        for (const std::string& n : GetTemplateNames()) names.emplace_back(n);
        return names;
      });
  caption(*this, 160, 3);
  model = getApp().manager<BuffEditor>().get();
  listen({app::NOTIFY_TAG::EDITOR_BUFF_EFFECT_SELECT_CHANGE, app::NOTIFY_TAG::EDITOR_BUFF_EFFECTDATA_CHANGE});
}

// Gives nil while the model is not set.
Value EffectProperty::record() const { return model ? model->effects.selected() : Value(); }
// A kind without a template gives nil, so there is no field list to build rows from.
Value EffectProperty::fieldList(const Value& kind) const {
  const EffectTemplate* t = FindEffectTemplate(kind);
  return t ? EffectDefine(*t) : Value();
}
engine::Vec2 EffectProperty::paramPlace(std::size_t i) const { return columnPlace(i, kRow / 2, rowY(4), rowY(2)); }

// ---- TriggerProperty ----

void TriggerProperty::onCreate(core::Args) {
  dataTag = Value(app::NOTIFY_TAG::EDITOR_BUFF_TRIGGERDATA_CHANGE);
  backdrop(*this);
  addSelect("type", "type", "number", 320, {0, rowY(2)}, [](const Table&) {
    std::vector<Value> kinds;
    for (const TriggerTemplate& t : TriggerTemplates()) kinds.emplace_back(t.kind);
    return kinds;
  });
  addProperty("lasttimefunc", "lasttimefunc", "string", 320, {0, rowY(3)});
  addProperty("delay", "delay", "number", 320, {0, rowY(4)});
  addProperty("inverval", "inverval", "number", 320, {0, rowY(5)});
  addProperty("maxtimes", "maxtimes", "number", 320, {0, rowY(6)});
  // The effect index as it is at each refresh.
  addMultySelect("effectlist", "effectlist", "number", 320, {0, rowY(7)},
                 [this](const Table&) { return model->effects.idsAscending(); });
  caption(*this, 480, 2);
  // The effectlist choices above read the model through this pointer when they are asked for, so
  // it must be set before the first refresh.
  model = getApp().manager<BuffEditor>().get();
  listen({app::NOTIFY_TAG::EDITOR_BUFF_TRIGGER_SELECT_CHANGE, app::NOTIFY_TAG::EDITOR_BUFF_TRIGGERDATA_CHANGE});
}

Value TriggerProperty::record() const { return model ? model->triggers.selected() : Value(); }
Value TriggerProperty::fieldList(const Value& kind) const {
  const TriggerTemplate* t = FindTriggerTemplate(kind);
  return t ? TriggerDefine(*t) : Value();
}
// The parameters start at x 340, to the right of the fixed fields, which begin at 0 and are given
// 320.
engine::Vec2 TriggerProperty::paramPlace(std::size_t i) const { return columnPlace(i, 340, rowY(4), rowY(2)); }

void registerBuffPanels() {
  app::registerView<EffectProperty>("editor.buff.effectproperty");
  app::registerView<TriggerProperty>("editor.buff.triggerproperty");
}

}  // namespace editor::buff
