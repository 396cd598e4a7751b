/*
 * Turns tagged layout nodes into working controls: an edit box, a table list, a row of stars or a
 * currency panel. RegisterBuiltinInits ties each tag to an initialiser that takes (target, node,
 * tag) and returns the value standing for the control, which may be the node itself, a replacement
 * or a helper object. The list and star closures look up their node or its fields when called,
 * through a holder that goes null with the node. The currency parts need the installed
 * CurrencyLooks, and their hint needs the app object. Loading the viewUtil module runs
 * addViewUtilInits, which registers the tags and offers the initialisers to data.
 */
#include "app/controls/component/builtininits.hpp"

#include <memory>
#include <utility>
#include <vector>

#include "app/controls/common/servicemodule.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/component/bindstate.hpp"
#include "app/controls/component/richtext.hpp"
#include "app/controls/component/tableviewutil.hpp"
#include "app/controls/component/updaterules.hpp"
#include "app/controls/component/viewcache.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "core/callable.hpp"
#include "core/error.hpp"
#include "core/log.hpp"
#include "core/table.hpp"
#include "engine/render/scene_nodes.hpp"
#include "engine/ui/edit_box.hpp"
#include "engine/ui/image_view.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/text_field.hpp"
#include "packages/mvc/myapp.hpp"
#include "packages/mvc/viewbase.hpp"

namespace app::ViewUtil {
namespace {

using engine::Node;

core::Value nodeValue(Node* n) { return core::Value(core::Ref<core::HostObject>(n)); }

// what names the caller's feature and opens the error text.
MyApp& theApp(const char* what) {
  if (!AppStatic) core::raise(std::string(what) + ": no app object");
  return *AppStatic;
}

// A node reached from a closure that the node itself keeps: null once the
// node is gone, so the closure never holds (or outlives) its node.
std::shared_ptr<Node*> weakNode(Node& node) {
  // All copies of the returned pointer share one slot. The node's destruction writes null into it,
  // so a closure must read the slot again on each call and not keep the raw pointer.
  auto alive = std::make_shared<Node*>(&node);
  whenNodeDestroyed(node, [alive] { *alive = nullptr; });
  return alive;
}

// ---- autoTableView ----

core::Ref<Node> makeAutoCell(Node* table) {
  // The bound field autoCellViewName picks the cell: a text goes as argument to an app view, a
  // callable must return a node or an error is raised, and anything else, a missing table
  // included, gives a plain empty node.
  const core::Value name = table ? BoundField(*table, "autoCellViewName") : core::Value();
  if (name.isText()) {
    const core::Value argv[] = {name};
    return theApp("autoTableView").createView("base.view.uiemptyview", core::Args(argv, 1));
  }
  if (name.isCallable()) {
    const core::Value made = name.asCallable().invoke();
    Node* n = made.isHost() ? dynamic_cast<Node*>(&made.asHost()) : nullptr;
    if (!n) core::raise("autoTableView: autoCellViewName gave no node");
    return core::Ref<Node>(n);
  }
  return Node::create();
}

// ---- autoStar ----

struct StarRow {
  // State shared between calls of one row's setStar. stars[0] is the template itself and the
  // copies follow in order. The stars are held strongly but the row's node weakly, because the
  // closure that owns this state is a field of that node.
  std::shared_ptr<Node*> node;
  core::Ref<Node> tmpl;  // image 1; null when the row has none
  double spacing = 0;
  std::vector<core::Ref<Node>> stars;
};

// Gives null for a node that is neither an image view nor a sprite; BindAutoStar uses that as its
// test. Position is left out, since setStar works it out for each star.
core::Ref<Node> copyStar(Node& tmpl) {
  core::Ref<Node> star;
  if (auto* image = dynamic_cast<engine::ui::ImageView*>(&tmpl)) {
    auto copy = engine::ui::ImageView::create(image->getImageName());
    copy->setScale9Enabled(image->isScale9Enabled());
    copy->setCapInsets(image->getCapInsets());
    star = copy;
  } else if (auto* sprite = dynamic_cast<engine::render::SpriteNode*>(&tmpl)) {
    star = engine::render::SpriteNode::create(sprite->getTexture(), sprite->getTextureRect());
  } else {
    return nullptr;
  }
  star->setContentSize(tmpl.getContentSize());
  star->setAnchorPoint(tmpl.getAnchorPoint());
  star->setScale(tmpl.getScaleX(), tmpl.getScaleY());
  star->setRotation(tmpl.getRotation());
  star->setColor(tmpl.getColor());
  star->setOpacity(tmpl.getOpacity());
  return star;
}

// Shows the first count stars and hides the rest. A fraction rounds down: 2.5 shows two, because
// star 3 fails the first test and meets the hiding one. Zero or less hides them all.
void setStar(StarRow& row, double count) {
  Node* node = *row.node;
  // Without a template there is nothing to copy: the row shows nothing.
  if (!node || !row.tmpl) return;
  for (std::size_t i = 1; static_cast<double>(i) <= count; ++i) {
    // Copies are made when first needed and reused afterwards. With the template at x 10 and a
    // spacing of 30, star 3 is placed at 10 + 30 * 2 = 70.
    if (i > row.stars.size()) {
      core::Ref<Node> star = copyStar(*row.tmpl);
      if (!star) return;
      star->setPosition(row.tmpl->getPosition().x + static_cast<float>(row.spacing * static_cast<double>(i - 1)),
                        row.tmpl->getPosition().y);
      node->addChild(star, row.tmpl->getLocalZOrder());
      row.stars.push_back(star);
    }
    row.stars[i - 1]->setVisible(true);
  }
  // Surplus stars are hidden, not removed, so a later higher count finds them again.
  for (std::size_t i = 0; i < row.stars.size(); ++i)
    if (static_cast<double>(i + 1) > count) row.stars[i]->setVisible(false);
}

// ---- currency ----

// The currency model sits above this layer; it installs the looks when it
// is registered.
CurrencyLooks& currencies() {
  CurrencyLooks* looks = currencyLooks();
  if (!looks) core::raise("currency: the currency manager (\"currency.currencymanager\") is not loaded");
  return *looks;
}

// Runs at binding and again on each player data change, so the children cyType and cyValue must
// keep their names while the node is in use; a missing one raises an error.
void refreshCurrency(Node& node, int type) {
  Node* icon = node.getChildByName("cyType");
  if (!icon) core::raise("can't find cyType at node " + node.getName());
  Node* amountLabel = node.getChildByName("cyValue");
  if (!amountLabel) core::raise("can't find cyValue at node " + node.getName());
  currencies().drawBalance(type, *icon, *amountLabel);
}

void showCurrencyHint(Node& panel, int type) {
  MyApp& app = theApp("currency");
  const double currencyDrop = currencies().currencyDropType();
  // The hint's "type" is the drop type that stands for currencies, and "param" says which currency
  // it is.
  const core::Value argv[] = {core::Value(
      core::Table::map({{"type", core::Value(currencyDrop)}, {"param", core::Value(static_cast<double>(type))}}))};
  core::Ref<ViewBase> hint = app.createView(kHintCostView, core::Args(argv, 1));
  // Converted to world space so that the hint follows the panel's place on the screen.
  const engine::Vec2 at = panel.convertToWorldSpace({0, kCurrencyHintY});
  hint->invoke("ShowHint", core::Value(core::Table::map({{"x", at.x}, {"y", at.y}})), core::Value());
}

// i counts from 0 but the error counts from 1: a bad node at i = 1 is reported as argument 2.
Node* nodeArg(core::Args a, std::size_t i, const std::string& op) {
  const core::Value& v = core::arg(a, i);
  Node* n = v.isHost() ? dynamic_cast<Node*>(&v.asHost()) : nullptr;
  if (!n) core::raiseBadArgument(i + 1, op, "node expected");
  return n;
}

// Loading viewUtil registers the tags; data may also call each initialiser
// with (target, node, tag).
void addViewUtilInits(ServiceModule& m) {
  RegisterBuiltinInits();
  const std::pair<const char*, SpecialInit> inits[] = {
      {"BindViewCache", BindViewCache}, {"BindRichText", BindRichText},
      {"BindEditBox", BindEditBox},     {"BindAutoTableView", BindAutoTableView},
      {"BindAutoStar", BindAutoStar},   {"SpecialInitCurrency", SpecialInitCurrency}};
  for (const auto& entry : inits) {
    // The function outlives this loop and its local array, so it captures copies of the name and
    // the initialiser.
    m.method(entry.first, core::function([op = std::string(entry.first), init = entry.second](core::Args a) {
               return init(*nodeArg(a, 0, op), *nodeArg(a, 1, op), textArg(a, 2));
             }));
  }
}

}  // namespace

// The type is the name's place in kCurrencyTagNames counted from 1: the prefix followed by the
// second name gives 2. Reordering that list therefore changes the types. A tag without the prefix
// or with an unknown name gives no value.
std::optional<int> CurrencyTypeOfTag(std::string_view tag) {
  if (!tag.starts_with(kCurrencyTagPrefix)) return std::nullopt;
  const std::string_view name = tag.substr(kCurrencyTagPrefix.size());
  for (std::size_t i = 0; i < kCurrencyTagNames.size(); ++i)
    if (kCurrencyTagNames[i] == name) return static_cast<int>(i + 1);
  return std::nullopt;
}

core::Value BindViewCache(Node&, Node& node, const std::string&) { return core::Value(ViewCache::create(node)); }

// Puts an edit box in the text field's place, with its size, anchor, position, font size and
// placeholder. The box is returned, so callers go on with it and not with the field.
core::Value BindEditBox(Node&, Node& node, const std::string& tag) {
  auto* field = dynamic_cast<engine::ui::TextField*>(&node);
  if (!field) core::raise("special init \"" + tag + "\" needs a text field, got " + std::string(node.typeName()));
  auto box = engine::ui::EditBox::create(field->getContentSize(), kEditBoxBackground);
  box->getBackgroundRenderer()->setVisible(false);
  box->setAnchorPoint(field->getAnchorPoint());
  box->setPosition(field->getPosition());
  // The font is kEditBoxFont whatever the field uses; the field's own font name only goes to the
  // log.
  box->setFont(kEditBoxFont, field->getFontSize());
  box->setPlaceholderFont(kEditBoxFont, field->getFontSize());
  box->setPlaceHolder(field->getPlaceHolder());
  box->setPlaceholderFontColor(field->getPlaceHolderColor());
  core::printInfo("font Name:%s, font Size:%d", field->getFontName().c_str(), static_cast<int>(field->getFontSize()));
  if (Node* parent = field->getParent()) {
    // The parent may hold the last reference to the field, which must last until removeFromParent
    // has returned. A field without a parent leaves the box unattached, for the caller to place.
    core::Ref<Node> keep(field);
    parent->addChild(box);
    field->removeFromParent();
  }
  return core::Value(core::Ref<core::HostObject>(box));
}

core::Value BindAutoTableView(Node&, Node& node, const std::string&) {
  // The callbacks read the table's fields each time; they reach the table
  // weakly, since it keeps them.
  auto table = std::make_shared<std::shared_ptr<Node*>>();
  // There are two levels because the callbacks are made before the list exists: the outer slot is
  // empty until the list has been created, and the inner one goes null when the list is destroyed.
  // In both cases this gives null and the callbacks do without the table.
  auto tableNode = [table]() -> Node* { return *table ? **table : nullptr; };
  CellViewSource cells([tableNode] { return makeAutoCell(tableNode()); });
  ListUpdateFn update = [tableNode](Node& cell, const core::Value& record, int idx) {
    Node* t = tableNode();
    // Read from the list, not from the tagged node, so data sets autoUpdateFunc on the value this
    // initialiser returns. Until it is set, cells stay as they were made.
    const core::Value fn = t ? BoundField(*t, "autoUpdateFunc") : core::Value();
    if (fn.isCallable()) fn.asCallable().invoke(nodeValue(&cell), record, static_cast<double>(idx));
  };
  ListTouchFn touch = [tableNode](const core::Value& record, int idx, Node& cell) {
    Node* t = tableNode();
    const core::Value fn = t ? BoundField(*t, "autoTouchFunc") : core::Value();
    // The order differs from autoUpdateFunc: here the record comes first and the cell last.
    if (fn.isCallable()) fn.asCallable().invoke(record, static_cast<double>(idx), nodeValue(&cell));
  };
  // The list takes the node's size as it is at binding.
  const engine::Size size = node.getContentSize();
  core::Ref<UtilTableView> list = TableViewUtil::CreateTableView(
      size.width, size.height, std::move(cells), std::nullopt, std::nullopt, {}, std::move(update), std::move(touch));
  *table = weakNode(*list);
  list->setDirection(engine::ui::ScrollView::Direction::Vertical);
  list->setVerticalFillOrder(engine::ui::TableView::VerticalFillOrder::TopDown);
  node.addChild(list);
  return core::Value(core::Ref<core::HostObject>(list));
}

// The first child whose name starts with kStarPrefix is the template, and the rest of its name is
// the spacing: the prefix followed by 30 puts the stars 30 apart. Later matches are ignored.
core::Value BindAutoStar(Node&, Node& node, const std::string&) {
  auto row = std::make_shared<StarRow>();
  row->node = weakNode(node);
  for (const core::Ref<Node>& child : node.getChildren()) {
    const std::string& name = child->getName();
    if (!std::string_view(name).starts_with(kStarPrefix)) continue;
    if (!parseNumber(std::string_view(name).substr(kStarPrefix.size()), row->spacing)) {
      core::printError("autoStar spacing of %s is not a number", name.c_str());
      // With a spacing of 0 the row still works, but its stars lie on top of each other.
      row->spacing = 0;
    }
    row->tmpl = child;
    break;
  }
  if (!row->tmpl) {
    // The trial copy is thrown away. It brings an unusable template to light at binding, not at
    // the first setStar that needs a second star; with tmpl null, setStar then does nothing.
    core::printError("can't find autoStar sub component imgStar_space");
  } else if (!copyStar(*row->tmpl)) {
    core::printError("autoStar sub component %s is not an image", row->tmpl->getName().c_str());
    row->tmpl = nullptr;
  } else {
    // The template serves as star 1, so copying starts with star 2.
    row->stars.push_back(row->tmpl);
  }
  SetBoundField(node, "setStar", core::Value(core::function([row](core::Args a) {
                  const core::Value& count = core::arg(a, 0);
                  if (!count.isNumber()) core::raise("bad argument #1 to 'setStar' (number expected)");
                  setStar(*row, count.asNumber());
                })));
  // Hides the template, so the row looks empty until data calls setStar.
  setStar(*row, 0);
  return nodeValue(&node);
}

// Draws the balance at once, then again on every "player" change. An unknown tag raises an error
// before anything is drawn or listened to.
core::Value SpecialInitCurrency(Node&, Node& node, const std::string& tag) {
  const std::optional<int> type = CurrencyTypeOfTag(tag);
  if (!type) core::raise("can't find special init currency tag " + tag);
  refreshCurrency(node, *type);
  Node* raw = &node;
  const int t = *type;
  // The node owns the listener: it goes with the node's cleanup.
  ListenPlayerDataChange(&node, "player",
                         [raw, t](const core::Value&, const core::Value&) { refreshCurrency(*raw, t); });
  // Only a layout panel can be tapped for the hint; other nodes just show the balance. The click
  // handler works on the sender, so it needs no pointer to the node.
  if (auto* panel = dynamic_cast<engine::ui::Layout*>(&node)) {
    panel->setTouchEnabled(true);
    panel->addClickEventListener([t](engine::ui::Widget* sender) { showCurrencyHint(*sender, t); });
  }
  return nodeValue(&node);
}

// All currency tags share one initialiser, which gets the type back from the tag text. The tags
// built here must therefore keep the prefix and name form that CurrencyTypeOfTag takes apart.
void RegisterBuiltinInits() {
  RegisterSpecialInit("viewCache", BindViewCache);
  RegisterSpecialInit("richText", BindRichText);
  RegisterSpecialInit("editBox", BindEditBox);
  RegisterSpecialInit("autoTableView", BindAutoTableView);
  RegisterSpecialInit("autoStar", BindAutoStar);
  for (std::string_view name : kCurrencyTagNames)
    RegisterSpecialInit(std::string(kCurrencyTagPrefix) + std::string(name), SpecialInitCurrency);
}

// Only hands addViewUtilInits to the catalog; the tags are registered when that function runs.
void registerBuiltinInits() { ServiceCatalog::instance().extendModule("component", "viewUtil", addViewUtilInits); }

}  // namespace app::ViewUtil
