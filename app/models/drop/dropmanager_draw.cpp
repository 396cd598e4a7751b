// The drop manager's drawing half: one reward into the widgets a view
// already has, a small icon-and-amount entry built once on a node, and rows
// of such entries. Entry nodes, icon holders and amount texts stay on their
// nodes and are reused on every refresh; surplus entries are hidden.

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "app/controls/common/localization.hpp"
#include "app/controls/common/mergeinfo.hpp"
#include "app/controls/common/services/hub.hpp"
#include "app/controls/common/services/sceneviews.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/qualityutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/models/currency/currencymanager.hpp"
#include "app/models/drop/droplayout.hpp"
#include "app/models/drop/droplog.hpp"
#include "app/models/drop/dropmanager.hpp"
#include "app/models/item/itemmanager.hpp"
#include "core/format.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/text.hpp"
#include "packages/mvc/myapp.hpp"

namespace drop {
namespace {

using engine::Node;
using engine::ui::Text;

// The picture is loaded at once because the row methods measure an entry right after drawing it; a
// picture arriving later would not be in the measured box.
void setIcon(Node* icon, const std::string& name) {
  if (!icon) return;
  app::PortraitUtil::IconOptions now;
  now.sync = true;
  app::PortraitUtil::SetIcon(icon, core::Value(name), now);
}

// Accepts a null label, so the cases of SetDrop can write their texts without testing each widget.
void setText(Text* label, const std::string& text) {
  if (label) label->setString(text);
}

// A quality that is not a number, such as the field of a missing template, is passed on as no
// quality instead of as 0.
void setQuality(Node* node, const core::Value& quality) {
  if (node) app::QualityUtil::SetQuality(*node, quality.isNumber() ? std::optional(quality.asNumber()) : std::nullopt);
}

std::string digits(double amount) { return core::formatNumber(amount); }

std::string lookup(std::string_view key) { return core::toDisplayText(app::Localization::GetDesc(key)); }

// A node kept on an entry under name, made by make on first use.
Node* kept(Node& owner, const char* name, const std::function<core::Ref<Node>()>& make) {
  // Once the node is bound under name, make is not called again, so position, scale and font set
  // inside it apply only at creation.
  if (Node* n = app::ViewUtil::BoundNode(owner, name)) return n;
  core::Ref<Node> n = make();
  owner.addChild(n);
  // The bound field is how the next refresh finds the node; without it every refresh would add one
  // more child.
  app::ViewUtil::SetBoundField(owner, name, core::Value(core::Ref<core::HostObject>(n.get())));
  return n.get();
}

// The i-th entry node of a row container, added when missing.
Node* entryAt(Node& container, std::size_t i) {
  core::Value list = app::ViewUtil::BoundField(container, "dropNdList");
  if (!list.isTable()) {
    list = core::Value(core::Table::make());
    app::ViewUtil::SetBoundField(container, "dropNdList", list);
  }
  // The table counts from 1, so entry 0 is stored under key 1.
  const double key = static_cast<double>(i + 1);
  const core::Value held = list.asTable().get(key);
  // A slot that is empty or holds something other than a node falls through and is filled with a
  // new node.
  if (held.isHost())
    if (auto* n = dynamic_cast<Node*>(&held.asHost())) return n;
  // The container and the list both take a reference, which keeps the node alive after this local
  // one ends and the plain pointer is returned.
  core::Ref<Node> n = Node::create();
  container.addChild(n);
  list.asTable().set(core::Value(key), core::Value(core::Ref<core::HostObject>(n.get())));
  return n.get();
}

// Hides the entry nodes from count on.
void hideFrom(Node& container, std::size_t count) {
  const core::Value list = app::ViewUtil::BoundField(container, "dropNdList");
  if (!list.isTable()) return;
  // With count 3 and five stored entries, this hides the fourth and fifth. They stay in the list,
  // and the row methods show them again when a longer list needs them.
  for (double i = static_cast<double>(count + 1);; ++i) {
    const core::Value held = list.asTable().get(i);
    // entryAt fills the slots in order from 1, so the first slot without a host object is the end
    // of the list.
    if (!held.isHost()) break;
    if (auto* n = dynamic_cast<Node*>(&held.asHost())) n->setVisible(false);
  }
}

// The entry's box with its children, in the space of its parent.
engine::Rect boxInParent(const Node& entry) {
  const engine::Rect world = entry.getCascadeBoundingBox();
  const Node* parent = entry.getParent();
  if (!parent) return world;
  const engine::Vec2 a = parent->convertToNodeSpace({world.minX(), world.minY()});
  const engine::Vec2 b = parent->convertToNodeSpace({world.maxX(), world.maxY()});
  // A mirrored parent can swap the corners, hence min and abs: corners (10, 5) and (4, 9) give a
  // box at (4, 5), 6 wide and 4 high.
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

// The hero-soul gem on an icon: made once, kept while the icon shows the
// same hero, and dropped by the icon when it shows another picture.
void addSoulGem(Node& icon, const core::Value& quality, bool sameHead) {
  Node* held = app::ViewUtil::BoundNode(icon, "iconSubNode");
  // The bound field can still name a gem that has since left the icon, so its parent is checked
  // before it is reused.
  if (sameHead && held && held->getParent() == &icon) return;
  core::Ref<Node> gem = app::PortraitUtil::GetIconNode("herosoul/q" + core::toDisplayText(quality));
  const engine::Size s = icon.getContentSize();
  gem->setPosition(s.width / 2, s.height / 2);
  icon.addChild(gem, 2);
  // Two records of the same gem: this one lets the icon drop it along with its picture, the bound
  // field below lets the next call find it.
  app::PortraitUtil::SetIconSubNode(&icon, {gem});
  app::ViewUtil::SetBoundField(icon, "iconSubNode", core::Value(core::Ref<core::HostObject>(gem.get())));
}

// The root types whose icon opens a tooltip.
bool hintSupports(int root) {
  switch (root) {
    case DROP_TYPE::Currency:
    case DROP_TYPE::Item:
    case DROP_TYPE::WarjoinerDevote:
    case DROP_TYPE::WarDevote:
    case DROP_TYPE::Hero:
    case DROP_TYPE::TeamHeroXP:
    case DROP_TYPE::HeroSoul: return true;
    default: return false;
  }
}

}  // namespace

// Called at the end of SetDrop for every type. It leaves the panel untouched when there is no
// icon, the type has no tooltip, or the parent is not a plain panel.
void DropManager::setHintTap(const Drop& drop, Node* icon) {
  if (!icon || !hintSupports(GetRootDropType(drop.type))) return;
  // Only a plain panel: buttons and other widgets keep their own taps.
  auto* panel = dynamic_cast<engine::ui::Layout*>(icon->getParent());
  // The cast also accepts classes derived from Layout, so the type name is compared as well to
  // leave those out.
  if (!panel || panel->typeName() != "Layout") return;
  std::string view = kCostHintView;
  // The listener keeps this record by value, so the tooltip shows the reward as it was when drawn.
  core::Value arg(core::Table::map({{core::Value("type"), core::Value(drop.type)},
                                    {core::Value("param"), core::Value(drop.param)},
                                    {core::Value("amount"), core::Value(drop.amount)}}));
  if (GetRootDropType(drop.type) == DROP_TYPE::Item) {
    auto items = getApp().manager<item::ItemManager>();
    const core::Value equip = items->GetEquipTemplate(drop.param);
    // An id known as an item keeps the cost tooltip even if it is also an equipment id, the same
    // precedence as in GetDropName. The equipment tooltip receives the template itself instead of
    // the reward record.
    if (items->GetItemTemplate(drop.param).isNil() && !equip.isNil()) {
      view = kEquipHintView;
      arg = equip;
    }
  }
  panel->setTouchEnabled(true);
  panel->addClickEventListener([icon, view, arg](engine::ui::Widget* sender) {
    // The icon may have left the panel since; the handler lives on the panel.
    const auto& kids = sender->getChildren();
    // The captured icon pointer does not keep the icon alive. Only its address is compared here,
    // and it is dereferenced further down, after it was found among the children.
    if (std::none_of(kids.begin(), kids.end(), [icon](const core::Ref<Node>& k) { return k.get() == icon; })) return;
    if (!app::hasService<app::SceneViews>()) {
      kLog.info("no scene views service: %s not shown", view.c_str());
      return;
    }
    const engine::Vec2 at = icon->convertToWorldSpace({0, 0});
    const core::Value argv[] = {arg};
    app::sceneViews().showHint(view, argv, at.x, at.y, std::nullopt, sender->getContentSize());
  });
}

// Draws by root type, then runs two shared steps after the switch: the tooltip and the visibility
// of the amount. Cases therefore leave with break, not return; a return would skip both steps.
void DropManager::SetDrop(const Drop& drop, Node* icon, Text* amountText, Text* nameText, Node* qualityNode,
                          bool skipAmtCheck) {
  const int root = GetRootDropType(drop.type);
  // Hero and soldier losses handle their amount text themselves.
  bool amountTaken = false;
  // The template lookups are lambdas so that only the types that need a hero or soldier ask for
  // one.
  auto hero = [&]() { return heroTemplate(drop.param); };
  auto soldier = [&]() { return soldierTemplate(drop.param); };
  auto soldierHead = [&](const core::Value& tmpl) {
    const core::Value resid = app::recordField(tmpl, "resid");
    // A soldier without a resid uses its id as the picture name: param 301 gives head/301.
    setIcon(icon, "head/" + (resid.isNil() ? digits(drop.param) : core::toDisplayText(resid)));
  };
  // These rewards are identified to the currency manager by root type, not by param. Without that
  // manager the icon and texts stay as they were, but the caller still sets the quality.
  auto speCurrency = [&] {
    if (core::Ref<currency::CurrencyManager> cm = getApp().managerIfAny<currency::CurrencyManager>())
      cm->SetSpeCurrency(root, drop.amount, icon, amountText, nameText);
  };
  switch (root) {
    case DROP_TYPE::Currency: {
      core::Ref<currency::CurrencyManager> cm = getApp().managerIfAny<currency::CurrencyManager>();
      if (!cm) {
        kLog.error("no currency manager \"%s\" to draw currency %s", currency::CurrencyManager::kKey,
                   digits(drop.param).c_str());
        break;
      }
      // A code no currency has draws as nothing known.
      const int code = core::wholeOr(drop.param, 0);
      const currency::CurrencyInfo* info = currency::currencyInfo(code);
      setIcon(icon, "currency/" + std::string(info ? info->field : "nil"));
      // setText would accept null too; the test here saves building the string when no label was
      // given.
      if (amountText) setText(amountText, currency::CurrencyManager::GetCurrencyString(drop.amount));
      if (nameText) setText(nameText, cm->GetCurrencyName(code));
      setQuality(qualityNode, core::Value(cm->GetCurrencyQuality(code)));
      break;
    }
    case DROP_TYPE::Item:
      // The item manager writes all four widgets itself, but the visibility step after the switch
      // still applies to the amount.
      getApp().manager<item::ItemManager>()->SetItemInfo(drop.param, core::Value(drop.amount), icon, amountText,
                                                         nameText, qualityNode);
      break;
    case DROP_TYPE::HomeSoldier:
    case DROP_TYPE::TeamSoldier: {
      const core::Value tmpl = soldier();
      soldierHead(tmpl);
      setText(amountText, digits(drop.amount));
      setText(nameText, core::toDisplayText(app::recordField(tmpl, "name")));
      break;
    }
    case DROP_TYPE::PlayerXP:
      setIcon(icon, "other/playerxp");
      setText(amountText, digits(drop.amount));
      setText(nameText, lookup("经验"));
      break;
    case DROP_TYPE::TeamHeroXP:
      setIcon(icon, "currency/heroxp");
      setText(amountText, digits(drop.amount));
      setText(nameText, lookup("英雄经验"));
      break;
    case DROP_TYPE::TeamHeroEXP:
      speCurrency();
      setQuality(qualityNode, core::Value(0));
      break;
    case DROP_TYPE::WarjoinerDevote:
    case DROP_TYPE::WarDevote:
      speCurrency();
      setQuality(qualityNode, core::Value(2));
      break;
    case DROP_TYPE::HeroSoul:
    case DROP_TYPE::Hero: {
      const core::Value tmpl = hero();
      const core::Value quality = app::recordField(tmpl, "quality");
      const std::string head = "head/" + core::toDisplayText(app::recordField(tmpl, "icon"));
      // Has to be read before setIcon below, which changes the portrait name; afterwards the
      // comparison could not tell whether the hero had changed, and addSoulGem would keep an old
      // gem.
      const bool sameHead = icon && app::PortraitUtil::PortraitName(icon) == "icon/" + head + ".png";
      setIcon(icon, head);
      const std::string name = core::toDisplayText(app::recordField(tmpl, "name"));
      if (root == DROP_TYPE::HeroSoul) {
        if (icon) addSoulGem(*icon, quality, sameHead);
        setText(amountText, digits(drop.amount));
        setText(nameText, app::Localization::GetDescText("{1}(魂)", name));
      } else {
        // A hero is a single reward, so its amount is not written. Setting amountTaken keeps the
        // last step of this method from showing the text again.
        amountTaken = true;
        if (amountText) {
          if (skipAmtCheck)
            amountText->setString("1");
          else
            amountText->setVisible(false);
        }
        setText(nameText, name);
      }
      setQuality(nameText, quality);
      setQuality(qualityNode, quality);
      break;
    }
    case DROP_TYPE::SoldierCost: {
      amountTaken = true;
      soldierHead(soldier());
      if (amountText) {
        // The short currency form is used only for amounts from 0 up and when the currency manager
        // is registered; a negative amount is written with its digits.
        const bool shortForm = drop.amount >= 0 && getApp().hasManager(currency::CurrencyManager::kKey);
        amountText->setString(shortForm ? currency::CurrencyManager::GetCurrencyString(drop.amount)
                                        : digits(drop.amount));
      }
      setText(nameText, GetDropName(drop).value_or(""));
      break;
    }
    // A reward of a kind with no drawing draws nothing: information.
    default: kLog.printInfo("can't show drop type %d", root); break;
  }
  setHintTap(drop, icon);
  // Sets the visibility both ways, so a reused label hidden for amount 1 comes back for amount 2.
  // A NaN amount compares false and is hidden.
  if (amountText && !skipAmtCheck && !amountTaken) amountText->setVisible(drop.amount > 1);
}

void DropManager::SetNodeDrop(const Drop& drop, Node& node) {
  Node* icon = kept(node, "dropIcon", [] {
    core::Ref<Node> n = Node::create();
    n->setPosition(21, 0);
    n->setScale(0.4375f);
    return n;
  });
  // If the field holds a node that is not a text, the cast gives null and SetDrop leaves the
  // amount out.
  auto* value = dynamic_cast<Text*>(kept(node, "dropVal", [] {
    core::Ref<Text> t = Text::create("", app::Localization::GetUserFont(), 20);
    // Anchored at its left edge, so a longer amount grows away from the icon instead of over it.
    t->setAnchorPoint({0, 0.5f});
    t->setPosition(42, -3);
    return core::Ref<Node>(t.get());
  }));
  // With the flag set nothing in SetDrop hides the amount, so an entry reused for a different
  // reward does not inherit a hidden text. An amount of 1 is written as well, and a hero shows 1.
  SetDrop(drop, icon, value, nullptr, nullptr, true);
}

// Works in two passes, because centring needs the extent of every entry before the first can be
// placed. Each entry is shown, drawn and only then measured, as its size depends on the amount
// text.
void DropManager::SetNodeDropAry(const std::vector<Drop>& drops, Node& container, bool horizontal, float spacing) {
  std::vector<Node*> entries;
  std::vector<float> extents;
  for (std::size_t i = 0; i < drops.size(); ++i) {
    Node* entry = entryAt(container, i);
    entry->setVisible(true);
    SetNodeDrop(drops[i], *entry);
    const engine::Rect box = boxInParent(*entry);
    // The size is also left on the entry as bound fields; the placing below works from the local
    // extents and does not read them back.
    app::ViewUtil::SetBoundField(
        *entry, "sizeBox",
        core::Value(core::Table::map({{core::Value("width"), core::Value(box.size.width)},
                                      {core::Value("height"), core::Value(box.size.height)}})));
    const float pix = horizontal ? box.size.width : box.size.height;
    app::ViewUtil::SetBoundField(*entry, "sizePix", core::Value(pix));
    entries.push_back(entry);
    extents.push_back(pix);
  }
  // Three entries 40 long with spacing 10 make a line of 140, which centring puts from -70 to 70
  // around the container's origin.
  const LineLayout line = centredLine(extents, spacing);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // In a column the offsets are negated so that later entries go down, and an entry 60 wide is
    // moved to x -30.
    if (horizontal)
      entries[i]->setPosition(line.offsets[i], 0);
    else  // downward from the top, each centred on its own width
      entries[i]->setPosition(-boxInParent(*entries[i]).size.width / 2, -line.offsets[i]);
  }
  // An empty list skips both loops and ends here with every stored entry hidden.
  hideFrom(container, drops.size());
}

void DropManager::SetNodeDropAryContainer(const std::vector<Drop>& drops, Node& container, float maxWidth,
                                          float spacingX, float spacingY) {
  std::vector<Node*> entries;
  std::vector<engine::Size> boxes;
  std::vector<float> leftOfOrigin;
  for (std::size_t i = 0; i < drops.size(); ++i) {
    Node* entry = entryAt(container, i);
    entry->setVisible(true);
    SetNodeDrop(drops[i], *entry);
    const engine::Rect box = boxInParent(*entry);
    kLog.debug("drop node width %f", box.size.width);
    entries.push_back(entry);
    boxes.push_back(box.size);
    // The distance from the box's left edge to the entry's origin. Both are in the container's
    // space, so where an earlier refresh left the entry cancels out: an origin at 100 and a box
    // from 95 give 5.
    leftOfOrigin.push_back(entry->getPosition().x - box.minX());
  }
  const std::vector<engine::Vec2> places = flowRows(boxes, maxWidth, spacingX, spacingY);
  // flowRows gives places for the boxes, while setPosition moves the origin, so the distance is
  // added back: place 200 with distance 5 sets x to 205 and the box starts at 200.
  for (std::size_t i = 0; i < entries.size(); ++i) entries[i]->setPosition(places[i].x + leftOfOrigin[i], places[i].y);
  hideFrom(container, drops.size());
}

}  // namespace drop
