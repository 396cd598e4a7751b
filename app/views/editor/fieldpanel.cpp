/*
 * Turns a list of field descriptors into editing rows and keeps them bound to the selected record.
 * build() makes the rows once; after that each binding passes through bindKey for the key row and
 * refreshed for the structured rows and the layout. Structured edits are written straight into the
 * record, while the key row edits a scratch table so that an id changes only through the record
 * set.
 */
#include "app/views/editor/fieldpanel.hpp"

#include "app/controls/common/notifydispatch.hpp"
#include "app/models/editor/propvalue.hpp"
#include "app/models/editor/recordeditor.hpp"
#include "app/views/editor/editorkit.hpp"
#include "app/views/editor/viewconfig.hpp"
#include "core/log.hpp"

namespace editor {

using core::Table;
using core::Value;

namespace {

constexpr float kRow = ViewConfig::PropHeight;
constexpr float kRowWidth = 320;

// Anything but a table counts as an empty list, so a missing definition gives a page without rows.
std::vector<Value> listOf(const Value& v) { return v.isTable() ? listElements(v) : std::vector<Value>{}; }

std::string textOf(const Table& t, const char* key, const char* fallback) {
  return std::string(t.get(key).textOr(fallback));
}

}  // namespace

void FieldListPanel::build(Setup setup) {
  setup_ = std::move(setup);
  dataTag = Value(setup_.dataTag);
  addChild(rectangle({0, 0}, {setup_.width, kHeight}, {0.5f, 0.5f, 0.5f, 0.5f}));
  const std::string keyField = setup_.records->kind().keyField;
  float y = kHeight - kRow;
  for (const Value& d : listOf(setup_.define)) {
    if (!d.isTable()) continue;
    const core::Ref<Table> info = d.tableRef();
    const std::string name = textOf(*info, "name", "");
    const std::string type = textOf(*info, "type", "string");
    const engine::Vec2 at{0, y};
    // Stepped before the row is made, so a descriptor that yields no widget still uses up its line
    // here; a relayout closes the gap.
    y -= kRow;
    switch (rowKind(*info)) {
      case RowKind::Structured: {
        core::Ref<CustomBase> w =
            CustomProp::Create(info, setup_.width, Value(), [this, name](const Value& v, const Value&) {
              // The record is looked up when the edit is accepted, not when the row is built, so
              // the value goes to whatever is selected then.
              if (const Value r = record(); r.isTable()) {
                r.asTable().set(name, v);
                core::printInfo("%s", setup_.setLog.c_str());
              }
              app::NotifyDispatch::DispatchNotification(dataTag);
            });
        if (!w) continue;
        w->setPosition(at);
        addChild(w);
        m_tCustom[name] = w.get();
        m_tRows.push_back(w.get());
        break;
      }
      case RowKind::MultipleChoice: {
        const Value listfunc = info->get("listfunc");
        m_tRows.push_back(&addMultySelect(
            name, name, textOf(*info, "elementtype", "number"), kRowWidth, at, [listfunc](const Table&) {
              return listfunc.isCallable() ? listOf(listfunc.asCallable().invoke()) : std::vector<Value>{};
            }));
        break;
      }
      case RowKind::SingleChoice: {
        const Value list = info->get("list"), shown = info->get("showList");
        m_tRows.push_back(&addSelect(
            name, name, type, kRowWidth, at, [list](const Table&) { return listOf(list); },
            [shown](const Table&) { return listOf(shown); }));
        break;
      }
      case RowKind::Text:
        if (name == keyField) {
          core::Ref<Property> p = Property::create(name, type, kRowWidth, dataTag);
          Property& row = *p;
          // The row is bound to keyEdit_ through bindKey and never to the record itself.
          addFixed(name, p, at, [this, &row](const core::Ref<Table>& r) { bindKey(row, r); });
          m_tRows.push_back(&row);
        } else {
          m_tRows.push_back(&addProperty(name, name, type, kRowWidth, at));
        }
        break;
    }
  }
  listen({setup_.selectTag, setup_.dataTag});
}

// Compares the scratch table with the record to find a typed id. With id 5 shown and 8 typed,
// keyOf_ and id are both 5 and typed is 8, so renumber(5, 8) is tried. If another record, say 7,
// is now selected, keyOf_ no longer equals id and the leftover text is ignored.
void FieldListPanel::bindKey(Property& row, const core::Ref<Table>& r) {
  if (!r) {
    // Forgetting the id keeps old text from being applied to the next record bound.
    keyOf_ = Value();
    row.Update(nullptr);
    return;
  }
  const std::string_view key = setup_.records->kind().keyField;
  const Value id = r->get(key);
  // A typed id is taken only through the model's renumbering.
  const Value typed = keyEdit_->get(key);
  const bool renumbered = !keyOf_.isNil() && keyOf_ == id && typed != id && id.isNumber() && typed.isNumber() &&
                          setup_.records->renumber(id.asNumber(), typed.asNumber());
  // Read again from the record, so a refused number is replaced by the id still in force.
  keyOf_ = r->get(key);
  keyEdit_ = Table::make();
  keyEdit_->set(key, keyOf_);
  row.Update(keyEdit_);
  // The page keeps showing the record under its new id.
  if (renumbered && setup_.records->selId == id) setup_.records->select(keyOf_);
}

// setup_ starts with a null record set, so asking before build() gives nil.
Value FieldListPanel::record() const { return setup_.records ? setup_.records->selected() : Value(); }

void FieldListPanel::refreshed(const Value& shown) {
  for (auto& [name, w] : m_tCustom) w->SetData(shown.isTable() ? shown.asTable().get(std::string_view(name)) : Value());
  if (!setup_.relayout || !shown.isTable()) return;
  struct Placed {
    engine::Node* row;
    float height;
  };
  std::vector<Placed> column;
  float x = 0, top = kHeight;
  const auto place = [&](engine::Node* row, float h) {
    // A row's origin is the bottom of its first line; further summary lines hang below it.
    row->setPosition(x, top - kRow);
    top -= h;
    column.push_back({row, h});
  };
  const auto nextColumn = [&] {
    x += kRowWidth;
    top = kHeight;
    column.clear();
  };
  for (engine::Node* row : m_tRows) {
    auto* custom = dynamic_cast<CustomBase*>(row);
    const float h = custom ? custom->GetHeight() : kRow;
    // A row at the top of a column is placed even when it is taller than the column, since moving
    // on would not help.
    if (top - h >= 0 || top == kHeight) {
      place(row, h);
      continue;
    }
    // A structured row keeps the column's width for its summary: the text
    // rows above it that leave it no room start the next column instead.
    std::vector<Placed> moved;
    float room = top;
    // Gives back the space of the text rows just above, stopping at another structured row. With
    // 40 left and 100 needed, two rows of 30 raise the room to 70 and then 100.
    while (custom && room < h && !column.empty() && !dynamic_cast<CustomBase*>(column.back().row)) {
      room += column.back().height;
      moved.insert(moved.begin(), column.back());
      column.pop_back();
    }
    if (custom && room >= h) {
      top = room;
      place(row, h);
      // The column is closed after the structured row, and the displaced text rows open the next
      // one in their old order.
      nextColumn();
      for (const Placed& m : moved) place(m.row, m.height);
      continue;
    }
    for (const Placed& m : moved) column.push_back(m);
    nextColumn();
    place(row, h);
  }
}

}  // namespace editor
