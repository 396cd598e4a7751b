/*
 * Keeps a panel of edit rows in step with one record. Fixed rows are added once, each with a
 * closure that binds it; parameter rows are built from a field list chosen by the record's kind.
 * Refresh drives both: it runs the closures, rebuilds the parameter rows if the kind differs from
 * curType, then hands them the parameter table. A panel adds its rows first and calls listen last,
 * since that subscribes Refresh and runs it at once.
 */
#include "app/views/editor/propertypanel.hpp"

#include "app/controls/common/notifydispatch.hpp"
#include "app/models/editor/propvalue.hpp"
#include "app/views/editor/viewconfig.hpp"

namespace editor {

using core::Table;
using core::Value;

namespace {

std::vector<Value> listOf(const Value& v) { return v.isTable() ? listElements(v) : std::vector<Value>{}; }

}  // namespace

Property& PropertyPanel::addProperty(const std::string& key, const std::string& name, const std::string& type,
                                     float width, engine::Vec2 at, Target target) {
  core::Ref<Property> p = Property::create(name, type, width, dataTag);
  Property& row = *p;
  // The closure refers to the row without owning it, so a fixed row must stay a child of the panel
  // while Refresh can run. target is skipped for a null record and need not check for one.
  addFixed(key, p, at, [&row, target = std::move(target)](const core::Ref<Table>& record) {
    row.Update(record && target ? target(record) : record);
  });
  return row;
}

// Fills a first column downwards from firstY to 0, then further columns 320 apart, each starting
// at nextY. With 30-high rows, firstY 60 and nextY 90, items 0 to 2 stand at x, items 3 to 6 at x
// + 320 and item 7 at x + 640, y 90. Neither height may be negative, as the row counts are
// unsigned.
engine::Vec2 columnPlace(std::size_t i, float x, float firstY, float nextY) {
  constexpr float kRow = ViewConfig::PropHeight;
  const auto firstRows = static_cast<std::size_t>(firstY / kRow) + 1;
  if (i < firstRows) return {x, firstY - kRow * static_cast<float>(i)};
  const auto perColumn = static_cast<std::size_t>(nextY / kRow) + 1;
  const std::size_t rest = i - firstRows;
  return {x + 320 * static_cast<float>(1 + rest / perColumn), nextY - kRow * static_cast<float>(rest % perColumn)};
}

PropertySelect& PropertyPanel::addSelect(const std::string& key, const std::string& name, const std::string& type,
                                         float width, engine::Vec2 at, Choices choices, Choices shown, Target target) {
  core::Ref<PropertySelect> p = PropertySelect::create(name, type, width, dataTag);
  PropertySelect& row = *p;
  addFixed(key, p, at,
           [&row, choices = std::move(choices), shown = std::move(shown),
            target = std::move(target)](const core::Ref<Table>& record) {
             if (!record) return row.Update(nullptr, {}, {});
             // The choices come from the whole record even when target binds the row to a table
             // inside it. shown may be left empty, choices may not: it is called unchecked.
             row.Update(target ? target(record) : record, choices(*record),
                        shown ? shown(*record) : std::vector<Value>{});
           });
  return row;
}

PropertyMultySelect& PropertyPanel::addMultySelect(const std::string& key, const std::string& name,
                                                   const std::string& type, float width, engine::Vec2 at,
                                                   Choices choices) {
  core::Ref<PropertyMultySelect> p = PropertyMultySelect::create(name, type, width, dataTag);
  PropertyMultySelect& row = *p;
  addFixed(key, p, at, [&row, choices = std::move(choices)](const core::Ref<Table>& record) {
    if (!record) return row.Update(nullptr, {});
    row.Update(record, choices(*record));
  });
  return row;
}

void PropertyPanel::addFixed(const std::string& key, core::Ref<PropertyRow> row, engine::Vec2 at, Bind bind) {
  row->setPosition(at);
  addChild(row);
  // A repeated key replaces the entry here, but both rows stay in fixed_ and go on being bound.
  m_tProps[key] = row.get();
  fixed_.push_back({row.get(), std::move(bind)});
}

void PropertyPanel::listen(const std::vector<int>& tags) {
  // Call listen once per panel: the exit handler reads refresh_ when it runs, so a second call
  // would leave the first callable registered.
  refresh_ = core::function([this](core::Args) { Refresh(); });
  for (int tag : tags) app::NotifyDispatch::AddNotifyListener(Value(tag), refresh_);
  // The callable holds a bare this, which is why the exit handler has to take it off the same
  // tags.
  addHandler(Event::Exit, [this, tags] {
    for (int tag : tags) app::NotifyDispatch::RemoveNotifyListener(Value(tag), refresh_);
  });
  Refresh();
}

void PropertyPanel::clearParams() {
  for (const auto& p : m_tParamProps) p->removeFromParent();
  // A row may be the one whose edit is running this refresh: it is kept
  // alive until the next rebuild.
  retired_ = std::move(m_tParamProps);
  // A moved-from vector has no guaranteed content, and buildParams counts places from its size.
  m_tParamProps.clear();
  paramInfo_.clear();
}

void PropertyPanel::buildParams(const Value& list) {
  clearParams();
  for (const Value& d : listOf(list)) {
    // Skipped entries take no place: after a field, a non-table and another field, the last one
    // gets place 1.
    if (!d.isTable()) continue;
    const Table& info = d.asTable();
    const std::string name(info.get("name").textOr(""));
    const std::string type(info.get("type").textOr("string"));
    core::Ref<PropertyRow> row;
    if (rowKind(info) == RowKind::SingleChoice)
      row = PropertySelect::create(name, type, paramWidth(), dataTag);
    else
      row = Property::create(name, type, paramWidth(), dataTag);
    row->setPosition(paramPlace(m_tParamProps.size()));
    addChild(row);
    m_tParamProps.push_back(row);
    // Pushed together with the row, so index i means the same field in both vectors.
    paramInfo_.push_back(core::Ref<Table>(&d.asTable()));
  }
}

void PropertyPanel::Refresh() {
  const Value shown = record();
  if (!shown.isTable()) {
    for (Fixed& f : fixed_) f.bind(nullptr);
    clearParams();
    // Forgetting the kind makes the next record that has one build its rows anew.
    curType = Value();
    refreshed(shown);
    return;
  }
  const core::Ref<Table> rec(&shown.asTable());
  for (Fixed& f : fixed_) f.bind(rec);
  const Value kind = kindOf(*rec);
  // While the kind stays the same the rows are kept, so an edit in one of them does not replace
  // it. A nil kind goes through buildParams each time, which just clears the rows.
  if (!core::deepEqual(kind, curType) || kind.isNil()) {
    buildParams(kind.isNil() ? Value() : fieldList(kind));
    curType = kind;
  }
  // Fetched at each refresh, as another record of the same kind reuses the rows with different
  // values.
  const core::Ref<Table> params = paramsOf(*rec);
  for (std::size_t i = 0; i < m_tParamProps.size(); ++i) {
    // buildParams makes only these two row types, which is what allows the static_cast in the
    // other branch.
    if (auto* select = dynamic_cast<PropertySelect*>(m_tParamProps[i].get()))
      select->Update(params, listOf(paramInfo_[i]->get("list")), listOf(paramInfo_[i]->get("showList")));
    else
      static_cast<Property*>(m_tParamProps[i].get())->Update(params);
  }
  // Comes last on both paths, once the rows already show the new state.
  refreshed(shown);
}

}  // namespace editor
