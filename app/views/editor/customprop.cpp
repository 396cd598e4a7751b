/*
 * Edits properties whose shape is described by a table: a list of rows (customAry) or one pick
 * from a list (customSel). CustomProp::Create chooses the control by the "type" field and builds
 * it as a name with a button showing a summary of the value. Pressing the button opens a panel
 * that works on a deep copy of the value, and changes there go through Update, which redraws the
 * panel and its error text. onOk takes the copy over and calls the callback, while onCancel drops
 * it. Controls nest, because each cell of a list row is made by the same factory.
 */
#include "app/views/editor/customprop.hpp"

#include <algorithm>

#include "app/models/editor/propvalue.hpp"
#include "app/views/editor/viewconfig.hpp"
#include "core/callable.hpp"
#include "core/format.hpp"
#include "core/log.hpp"
#include "engine/director.hpp"

namespace editor {
namespace {

constexpr float kRow = ViewConfig::PropHeight;
const char* const kAcceptHint = "点击遮罩任意位置关闭界面";

// The marker of a row of single values not chosen yet: never stored, since
// the panel refuses it.
const core::Ref<core::Table>& unchosen() {
  static const core::Ref<core::Table> marker = core::Table::make();
  return marker;
}
// Compares identity, not content: an ordinary empty table is not taken for the marker.
bool isUnchosen(const core::Value& v) { return v.isTable() && &v.asTable() == unchosen().get(); }

std::string text(const core::Value& v) { return std::string(v.textOr("")); }

int lineCount(const std::string& s) { return 1 + static_cast<int>(std::count(s.begin(), s.end(), '\n')); }

// The rows of a list from the first up to the first gap.
std::vector<core::Value> rowsOf(const core::Value& list) { return listElements(list); }

// In a list of single values the row is itself the cell, and the marker reads as nil there.
// Otherwise the cell is the row's field under the column's name, and a row that is not a table has
// only nil cells.
core::Value cellOf(const core::Value& row, const core::Table& column, bool single) {
  if (single) return isUnchosen(row) ? core::Value() : row;
  return row.isTable() ? row.asTable().get(column.get("name")) : core::Value();
}

}  // namespace

// ---- the panel ----

EditPanel::EditPanel(CustomBase& owner) {
  // The panel takes three quarters of the visible size, centred. A view of 1280 by 720 gives a
  // panel of 960 by 540 at (160, 90).
  const engine::Size s = engine::Director::instance().getVisibleSize();
  setLayer({0, 0, 0, 0.8f});
  viewSize = {s.width * 0.75f, s.height * 0.75f};
  viewPos = {(s.width - viewSize.width) / 2, (s.height - viewSize.height) / 2};
  addChild(rectangle(viewPos, {viewPos.x + viewSize.width, top()}, kBrown, 1, {1, 1, 1, 1}), -1);
  auto state = label("", ViewConfig::FontSize);
  state->setAnchorPoint({0, 1});
  state->setPosition(viewPos.x, top());
  stateLb = state.get();
  addChild(state);
  auto error = label("", ViewConfig::FontSize);
  error->setTextColor({255, 0, 0});
  error->setAnchorPoint({1, 0});
  error->setPosition(viewPos.x + viewSize.width, viewPos.y);
  errorLb = error.get();
  addChild(error);
  auto c = textButton(
      "取消", [o = &owner] { o->onCancel(); }, ViewConfig::ButtonFontSize);
  c->setAnchorPoint({1, 1});
  c->setPosition(viewPos.x + viewSize.width, top());
  cancel = c.get();
  addChild(c);
  // What no control takes, on the panel or the mask, means accept.
  onOutside = [o = &owner] { o->onOk(); };
}

// ---- common ----

CustomBase::~CustomBase() {
  // The panel's cancel button and its outside action hold a plain pointer to this control, so the
  // panel must not stay open after it.
  if (editer) editer->close();
}

void CustomBase::build(core::Ref<core::Table> info, core::Value initData, Callback cb) {
  propInfo = std::move(info);
  callback = std::move(cb);
  auto name = label(text(propInfo->get("name")) + ":", ViewConfig::FontSize);
  name->setAnchorPoint({0, 1});
  name->setPosition(0, kRow);
  addChild(name);
  auto b = textButton(
      "nil", [this] { CreateEditPanel(); }, ViewConfig::FontSize);
  b->setAnchorPoint({0, 1});
  b->setPosition(name->getContentSize().width, kRow);
  menuLabel = b.get();
  addChild(b);
  // Comes last because SetData ends in Update, which writes to menuLabel. The callback is not
  // called for this first value.
  SetData(std::move(initData));
}

void CustomBase::SetData(core::Value data) {
  resData = std::move(data);
  descData = describe(resData);
  if (editer) {
    // Edits made in the open panel are dropped; it opens on the new value.
    onCancel();
    // CreateEditPanel returns at once while editer is set, so it relies on onCancel having cleared
    // it.
    CreateEditPanel();
  }
  Update();
}

// One row for each line of the button's text: a list summary of three lines takes 3 * kRow, and a
// value without a description counts as the single line "nil".
float CustomBase::GetHeight() const {
  return static_cast<float>(lineCount(descData.isText() ? text(descData) : "nil")) * kRow;
}

void CustomBase::Update() {
  if (editer) {
    // Goes before the check: for a list it turns a value that is not a table into an empty one,
    // whose rows isOk then counts.
    updatePanel();
    const std::optional<std::string> error = isOk();
    editer->errorLb->setString(error ? *error : kAcceptHint);
  }
  // The button shows the accepted description, so edits in the open panel do not appear on it
  // until onOk.
  setButtonText(*menuLabel, descData.isText() ? text(descData) : "nil");
  menuLabel->setContentSize(menuLabel->getTitleRenderer()->getContentSize());
}

void CustomBase::CreateEditPanel() {
  if (editer) return;
  editer = core::Ref<EditPanel>(new EditPanel(*this));
  // A deep copy, because rows are changed in place: with shared tables a cancelled edit would
  // already be in resData.
  editer->resData = deepCopy(resData);
  // Fills the panel before Update draws it. For a choice this also resets tapped, which
  // updatePanel reads for its state text.
  fillPanel();
  Update();
  editer->show();
}

void CustomBase::onOk() {
  // isOk returns the error text, so a value here means refusal: the panel stays open and nothing
  // is stored.
  if (!editer || isOk()) return;
  resData = editer->resData;
  descData = describe(resData);
  // Moving the reference out clears editer, so during close and the callback the control already
  // counts as closed. The local reference keeps the panel alive until this function ends.
  core::Ref<EditPanel> panel = std::move(editer);
  panel->close();
  Update();
  if (callback) callback(resData, descData);
}

void CustomBase::onCancel() {
  if (!editer) return;
  core::Ref<EditPanel> panel = std::move(editer);
  panel->close();
  // With editer cleared this redraws only the button, from the old value. The callback is not
  // called.
  Update();
}

// ---- CustomAry ----

bool CustomAry::singleValues() const {
  const core::Value c = propInfo->get("column");
  // A first element that is a table means that "column" is a list of columns. Otherwise "column"
  // itself describes the one value in each row, and a missing "column" also counts as single.
  return !c.isTable() || !c.asTable().get(1.0).isTable();
}

std::vector<core::Ref<core::Table>> CustomAry::columns() const {
  const core::Value c = propInfo->get("column");
  std::vector<core::Ref<core::Table>> out;
  if (!c.isTable()) return out;
  if (singleValues()) {
    out.push_back(c.tableRef());
    return out;
  }
  for (const core::Value& col : rowsOf(c))
    if (col.isTable()) out.push_back(col.tableRef());
  return out;
}

std::optional<std::string> CustomAry::isOk() const {
  if (!editer) return std::nullopt;
  const std::vector<core::Value> rows = rowsOf(editer->resData);
  const std::vector<core::Ref<core::Table>> cols = columns();
  const bool single = singleValues();
  // Missing cells are reported before a wrong row count, and the first one found wins. The message
  // counts rows from 1.
  for (std::size_t i = 0; i < rows.size(); ++i)
    for (const auto& col : cols)
      if (cellOf(rows[i], *col, single).isNil())
        return "未选择第" + std::to_string(i + 1) + "行，栏位" + text(col->get("name")) + "的数据";
  const double count = static_cast<double>(rows.size());
  const double minAmt = propInfo->get("minAmt").numberOr(0), maxAmt = propInfo->get("maxAmt").numberOr(0);
  // Both limits are inclusive: with 1 and 3, lists of one to three rows pass. A limit that is not
  // given reads as 0, so without maxAmt any row is too many.
  if (count < minAmt || count > maxAmt)
    return "数组数量" + core::formatNumber(count) + "超出限定数量" + core::formatNumber(minAmt) + "/" +
           core::formatNumber(maxAmt);
  return std::nullopt;
}

// Works without a control, from the description and the data alone, so nested lists can use it
// too. With columns id and num, a row gives a line such as "id=Sword,num=3", and the rows are
// joined by line breaks, which GetHeight later counts.
core::Value CustomAry::GetDesc(const core::Table& propInfo, const core::Value& dataAry) {
  if (dataAry.isNil()) return core::Value("nil");
  const core::Value c = propInfo.get("column");
  const bool single = !c.isTable() || !c.asTable().get(1.0).isTable();
  // A cell whose value matches no choice shows raw: the summary is still made.
  auto part = [](const core::Table& col, const core::Value& v) {
    const core::Value d = CustomProp::GetDesc(col, v);
    return d.isText() ? text(d) : valueText(v);
  };
  std::vector<std::string> lines;
  for (const core::Value& row : rowsOf(dataAry)) {
    if (single) {
      if (c.isTable()) lines.push_back(part(c.asTable(), row));
      continue;
    }
    std::string line;
    for (const core::Value& col : rowsOf(c)) {
      if (!col.isTable()) continue;
      const core::Value cell = cellOf(row, col.asTable(), false);
      if (cell.isNil()) continue;
      if (!line.empty()) line += ",";
      line += text(col.asTable().get("name")) + "=" + part(col.asTable(), cell);
    }
    // An entry of none of the columns (a hand-typed one) shows its own
    // fields, so it is not hidden from the summary.
    if (line.empty() && row.isTable())
      row.asTable().forEach([&](const core::Value& k, const core::Value& v) {
        line += (line.empty() ? "" : ",") + valueText(k) + "=" + valueText(v);
      });
    if (!line.empty()) lines.push_back(line);
  }
  // No lines gives a nil description, which the button shows as "nil".
  if (lines.empty()) return {};
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i) out += (i ? "\n" : "") + lines[i];
  return core::Value(out);
}

void CustomAry::fillPanel() {
  auto p = textButton(
      "＋", [this] { addRow(); }, ViewConfig::ButtonFontSize);
  p->setAnchorPoint({0, 0});
  p->setPosition(editer->viewPos);
  editer->plus = p.get();
  editer->addChild(p);
}

void CustomAry::addRow() {
  if (!editer) return;
  if (!editer->resData.isTable()) editer->resData = core::Value(core::Table::make());
  core::Table& rows = editer->resData.asTable();
  const double n = static_cast<double>(rowsOf(editer->resData).size());
  // A new single value gets the marker because nil would leave a gap: rowsOf would stop before it
  // and the row would not be counted or drawn. A row with columns starts as an empty table, and
  // isOk refuses it until its cells are filled.
  rows.set(core::Value(n + 1), singleValues() ? core::Value(unchosen()) : core::Value(core::Table::make()));
  Update();
}

void CustomAry::removeRow(int row) {
  if (!editer || !editer->resData.isTable()) return;
  std::vector<core::Value> rows = rowsOf(editer->resData);
  if (row < 1 || row > static_cast<int>(rows.size())) return;
  // Rows count from 1 and the vector from 0. The list is then rebuilt in a new table, so no gap is
  // left to cut off the later rows.
  rows.erase(rows.begin() + (row - 1));
  auto list = core::Table::make();
  for (core::Value& v : rows) list->push(std::move(v));
  editer->resData = core::Value(list);
  // The nodes below move up with their rows.
  auto& nodes = editer->resEditerAry;
  if (auto it = nodes.find(row); it != nodes.end()) {
    it->second->removeFromParent();
    nodes.erase(it);
  }
  std::map<int, core::Ref<engine::Node>> moved;
  for (auto& [i, node] : nodes) {
    const int at = i > row ? i - 1 : i;
    // The row's callbacks read their row number from this tag, so it must change with the map key.
    // Removing row 2 of 4 keeps 1 and turns 3 into 2 and 4 into 3.
    node->setTag(at);
    placeRow(*node, at);
    moved[at] = node;
  }
  nodes = std::move(moved);
  Update();
}

void CustomAry::placeRow(engine::Node& node, int row) const {
  // Row 1 sits two row heights below the top, which leaves the first height free for the state
  // text.
  node.setPosition(editer->viewPos.x, editer->top() - kRow * static_cast<float>(row + 1));
}

void CustomAry::makeRow(int row) {
  auto node = engine::Node::create();
  node->setTag(row);
  // A plain pointer for the callbacks of the node's own children: a counted reference there would
  // make the node keep itself alive.
  engine::Node* rowNode = node.get();
  auto minus = textButton(
      "－", [this, rowNode] { removeRow(rowNode->getTag()); }, ViewConfig::ButtonFontSize);
  minus->setAnchorPoint({0, 0});
  minus->setPosition(0, 0);
  node->addChild(minus);
  const std::vector<core::Ref<core::Table>> cols = columns();
  const bool single = singleValues();
  const float left = minus->getContentSize().width + 1;
  // The columns share what the minus button leaves: 960 wide with left at 60 and three columns
  // gives 300 each. Without columns the division is skipped.
  const float width = cols.empty() ? 0 : (editer->viewSize.width - left) / static_cast<float>(cols.size());
  const core::Value rowValue = editer->resData.asTable().get(static_cast<double>(row));
  for (std::size_t k = 0; k < cols.size(); ++k) {
    const core::Ref<core::Table> col = cols[k];
    auto cell =
        CustomProp::Create(col, width, cellOf(rowValue, *col, single),
                           [this, rowNode, col, single](const core::Value& v, const core::Value& desc) {
                             // Takes the row from the tag at the time of the change, since rows
                             // removed in the meantime may have moved this one up.
                             const int at = rowNode->getTag();
                             core::printInfo("set desc %s at %d", desc.isText() ? text(desc).c_str() : "nil", at);
                             if (!editer || !editer->resData.isTable()) return;
                             core::Table& rows = editer->resData.asTable();
                             if (single) {
                               rows.set(core::Value(static_cast<double>(at)), v);
                             } else {
                               core::Value r = rows.get(static_cast<double>(at));
                               // A row that is not a table, such as a hand-typed value, is
                               // replaced by a new one. It is put in the list first, so the field
                               // set below lands in the list's row.
                               if (!r.isTable()) {
                                 r = core::Value(core::Table::make());
                                 rows.set(core::Value(static_cast<double>(at)), r);
                               }
                               r.asTable().set(col->get("name"), v);
                             }
                             Update();
                           });
    // A column of a type the factory does not know gives null. Its place in the row stays empty.
    if (!cell) continue;
    cell->setPosition(left + width * static_cast<float>(k), 0);
    node->addChild(cell);
  }
  placeRow(*node, row);
  editer->addChild(node);
  editer->resEditerAry[row] = node;
}

void CustomAry::updatePanel() {
  editer->stateLb->setString("配置数组，最少" + core::formatNumber(propInfo->get("minAmt").numberOr(0)) +
                             "项配置，最多" + core::formatNumber(propInfo->get("maxAmt").numberOr(0)) + "项配置");
  // Changes only the panel's copy, but accepting then stores an empty table where the value was
  // nil.
  if (!editer->resData.isTable()) editer->resData = core::Value(core::Table::make());
  const int n = static_cast<int>(rowsOf(editer->resData).size());
  // Makes only the rows that have no node yet, so existing rows keep their cells.
  for (int i = 1; i <= n; ++i)
    if (!editer->resEditerAry.count(i)) makeRow(i);
}

// ---- CustomSel ----

std::vector<core::Value> CustomSel::entries(const core::Table& propInfo) {
  core::Value list = propInfo.get("showList");
  // showList may be a function. It is called anew each time, so the choices can differ between two
  // calls.
  if (list.isCallable()) list = list.asCallable().invoke();
  return rowsOf(list);
}

namespace {
core::Value entryDesc(const core::Table& propInfo, const core::Value& entry) {
  const core::Value desc = propInfo.get("desc");
  if (!desc.isCallable()) return {};
  core::Value d = desc.asCallable().invoke(entry);
  return d.isNil() ? d : core::Value(valueText(d));
}
// The "data" field of the description names the entry's field that holds the stored value: with
// data "id", the entry {id=5, name="x"} gives 5.
core::Value entryData(const core::Table& propInfo, const core::Value& entry) {
  return entry.isTable() ? entry.asTable().get(propInfo.get("data")) : core::Value();
}
}  // namespace

core::Value CustomSel::GetDesc(const core::Table& propInfo, const core::Value& data) {
  if (data.isNil()) return core::Value("nil");
  // The first entry with an equal value wins. A value that matches none gives nil, which a list
  // summary replaces with the raw value.
  for (const core::Value& e : entries(propInfo))
    if (entryData(propInfo, e) == data) return entryDesc(propInfo, e);
  return {};
}

std::optional<std::string> CustomSel::isOk() const {
  // Only nil is refused: a value that was there at opening can be accepted even if no entry has
  // it.
  if (editer && editer->resData.isNil()) return std::string("未选择数据");
  return std::nullopt;
}

void CustomSel::choose(std::size_t i) {
  if (!editer || i >= editer->showList.size()) return;
  const core::Value& e = editer->showList[i];
  editer->resData = entryData(*propInfo, e);
  editer->descData = entryDesc(*propInfo, e);
  tapped = true;
  Update();
}

void CustomSel::fillPanel() {
  // Tells whether a pick was made since this opening, so the state text starts as not chosen even
  // when the current value is highlighted.
  tapped = false;
  // Kept for as long as the panel is open, because drawing and choosing both use positions in this
  // list.
  editer->showList = entries(*propInfo);
  std::vector<core::Value> names;
  // The headings are the keys of the first entry, so a field found only in later entries is not
  // shown.
  if (!editer->showList.empty() && editer->showList.front().isTable())
    editer->showList.front().asTable().forEach([&](const core::Value& k, const core::Value&) { names.push_back(k); });
  const float w = editer->viewSize.width;
  const float colWidth = names.empty() ? w : w / static_cast<float>(names.size());
  for (std::size_t k = 0; k < names.size(); ++k) {
    auto h = label(valueText(names[k]), ViewConfig::FontSize);
    h->setAnchorPoint({0.5f, 1});
    h->setPosition(editer->viewPos.x + colWidth * (static_cast<float>(k) + 0.5f), editer->top() - kRow);
    editer->addChild(h);
  }
  std::vector<core::Value> rows;
  // The table's rows are mere positions; the cells are filled from showList.
  for (std::size_t i = 0; i < editer->showList.size(); ++i) rows.push_back(core::Value(static_cast<double>(i)));
  auto make = [names, colWidth] {
    auto cell = engine::Node::create();
    for (std::size_t k = 0; k < names.size(); ++k) {
      auto l = label("", ViewConfig::FontSize);
      // The draw callback finds its labels by these tags, column k under k + 1.
      l->setTag(static_cast<int>(k) + 1);
      l->setAnchorPoint({0.5f, 0.5f});
      l->setPosition(colWidth * (static_cast<float>(k) + 0.5f), kRow / 2);
      cell->addChild(l);
    }
    return cell;
  };
  // The draw callback uses its idx as it is, counting from 0, while the tap callback's idx counts
  // from 1 and is lowered by one for choose.
  auto table = app::TableViewUtil::CreateTableView(
      w, editer->viewSize.height - 90, {std::function<core::Ref<engine::Node>()>(make)}, w, kRow, rows,
      [this, names](engine::Node& cell, const core::Value&, int idx) {
        if (!editer) return;
        const core::Value& e = editer->showList[static_cast<std::size_t>(idx)];
        // The nil test keeps entries without a data value from being highlighted while nothing is
        // chosen, as nil would equal nil.
        const bool current = entryData(*propInfo, e) == editer->resData && !editer->resData.isNil();
        for (std::size_t k = 0; k < names.size(); ++k) {
          auto* l = dynamic_cast<engine::text::Label*>(cell.getChildByTag(static_cast<int>(k) + 1));
          if (!l) continue;
          const core::Value v = e.isTable() ? e.asTable().get(names[k]) : core::Value();
          l->setString(v.isTable() ? "unknow" : valueText(v));
          l->setTextColor(current ? kCurrent : engine::Color3B{255, 255, 255});
        }
      },
      [this](const core::Value&, int idx, engine::Node&) { choose(static_cast<std::size_t>(idx - 1)); });
  table->setDirection(engine::ui::ScrollView::Direction::Vertical);
  table->setVerticalFillOrder(engine::ui::TableView::VerticalFillOrder::TopDown);
  table->setPosition(editer->viewPos.x, editer->viewPos.y + kRow);
  table->reloadData();
  editer->showTable = table.get();
  editer->addChild(table);
}

void CustomSel::updatePanel() {
  editer->stateLb->setString(tapped ? "选择列表中的一项，当前选择" +
                                          (editer->descData.isText() ? text(editer->descData) : "")
                                    : "选择列表中的一项，当前未选择");
  // Redraws the rows so that the highlight follows the latest choice.
  if (editer->showTable) editer->showTable->reloadDataInPlace();
}

// ---- factory ----

core::Ref<CustomBase> CustomProp::Create(const core::Ref<core::Table>& propInfo, float, core::Value initData,
                                         CustomBase::Callback callback) {
  // A missing description gives null, as an unknown type does below, so callers have to check the
  // result.
  if (!propInfo) return nullptr;
  const std::string_view type = propInfo->get("type").textOr("");
  core::Ref<CustomBase> w;
  if (type == "customAry")
    w = core::Ref<CustomBase>(new CustomAry());
  else if (type == "customSel")
    w = core::Ref<CustomBase>(new CustomSel());
  else
    return nullptr;
  // Makes the name and the button that SetData and Update rely on, so no control is returned
  // without it.
  w->build(propInfo, std::move(initData), std::move(callback));
  return w;
}

core::Value CustomProp::GetDesc(const core::Table& propInfo, const core::Value& data) {
  const std::string_view type = propInfo.get("type").textOr("");
  if (type == "customAry") return CustomAry::GetDesc(propInfo, data);
  if (type == "customSel") return CustomSel::GetDesc(propInfo, data);
  // Nil for other types, which makes a list summary fall back to the raw value.
  return {};
}

}  // namespace editor
