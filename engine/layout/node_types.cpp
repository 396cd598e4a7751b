/*
 * Turns a checked NodeDesc into live nodes by table: makeTypes lists the node types, each with a
 * factory and a list of properties, and each property pairs a key and a value kind with a small
 * setter. findType gives the entry for a type name and commonProps the properties shared by all
 * types. A factory makes the node, and the setters then cast it back to its class and pass on the
 * value. The setters read no file and check no kinds; they rely on the parser having done so.
 * Asset failures do not stop a build: they are collected as text in the BuildContext. childByName
 * and showImage work on nodes already built.
 */
#include "engine/layout/node_types.hpp"

#include <algorithm>

#include "engine/assets/sprite.hpp"
#include "engine/node_marks.hpp"
#include "engine/render/scene_nodes.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/edit_box.hpp"
#include "engine/ui/image_view.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/list_view.hpp"
#include "engine/ui/loading_bar.hpp"
#include "engine/ui/page_view.hpp"
#include "engine/ui/radial_progress.hpp"
#include "engine/ui/scroll_view.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/text_field.hpp"
#include "engine/ui/widget.hpp"

namespace engine::layout {

namespace {

// The cast is unchecked, so a property list may only be given to a type whose factory makes a T or
// a class derived from it. Putting widgetProps on the Sprite type, for instance, would compile and
// then treat a SpriteNode as a ui::Widget.
template <class T>
T& as(Node& n) {
  // The factory of the node's type made it, so the cast holds.
  return static_cast<T&>(n);
}

// Numbers are held as double in PropValue; the node setters take float, so the value is rounded to
// float precision here.
float f(const PropValue& v) { return static_cast<float>(v.n); }
// Meant for PropKind::Int values, which are whole and fit 32 bits. A double holds every such
// number exactly, so nothing is lost; a fractional Number would be cut towards zero.
int i(const PropValue& v) { return static_cast<int>(v.n); }
// Reads the four numbers as x, y, width, height. The "margin" property is also a Quad but means
// left, top, right, bottom, so it must not go through here.
Rect rectOf(const PropValue& v) { return Rect(v.q[0], v.q[1], v.q[2], v.q[3]); }

// The image calls return their error as text, empty on success, so a result can be passed in
// without a test at the call. A failure is only recorded: the node stays in the tree and the
// properties after it are still applied.
void onError(BuildContext& ctx, const std::string& error) {
  if (!error.empty()) ctx.assetError(error);
}

// Compares names instead of using the position in kHAlign, so that list may be reordered freely.
// Anything but "center" and "right" gives Left; a new name needs a branch here as well as an entry
// in the list.
text::HAlign hAlignOf(const std::string& s) {
  return s == "center" ? text::HAlign::Center : s == "right" ? text::HAlign::Right : text::HAlign::Left;
}
// Same scheme as hAlignOf, with Top as the fallback.
text::VAlign vAlignOf(const std::string& s) {
  return s == "center" ? text::VAlign::Center : s == "bottom" ? text::VAlign::Bottom : text::VAlign::Top;
}

// The names a layout may use; the property specs carry them as the list of allowed Enum values.
const std::vector<std::string> kHAlign = {"left", "center", "right"};
const std::vector<std::string> kVAlign = {"top", "center", "bottom"};

// --- common to every node --------------------------------------------------

std::vector<PropSpec> makeCommon() {
  // A property's place in this list counts towards its slot, and a NodeDesc stores slots, not
  // keys. These come after a type's own properties, so they are kept in a separate list. The
  // opacity cast to uint8_t loses nothing because a Byte is a whole number from 0 to 255.
  return {
      {"position", PropKind::Vec2, {}, [](Node& n, const PropValue& v, BuildContext&) { n.setPosition(v.v); }},
      {"anchor", PropKind::Vec2, {}, [](Node& n, const PropValue& v, BuildContext&) { n.setAnchorPoint(v.v); }},
      {"size",
       PropKind::Vec2,
       {},
       [](Node& n, const PropValue& v, BuildContext&) {
         // Vec2 allows negative numbers but a size must not have them, so each axis is raised to 0
         // on its own: [-5, 20] becomes 0 by 20.
         n.setContentSize(Size(std::max(0.f, v.v.x), std::max(0.f, v.v.y)));
       }},
      {"scale", PropKind::Scale, {}, [](Node& n, const PropValue& v, BuildContext&) { n.setScale(v.v.x, v.v.y); }},
      {"rotation", PropKind::Number, {}, [](Node& n, const PropValue& v, BuildContext&) { n.setRotation(f(v)); }},
      {"visible", PropKind::Bool, {}, [](Node& n, const PropValue& v, BuildContext&) { n.setVisible(v.b); }},
      {"opacity",
       PropKind::Byte,
       {},
       [](Node& n, const PropValue& v, BuildContext&) { n.setOpacity(static_cast<std::uint8_t>(v.n)); }},
      {"colour", PropKind::Colour, {}, [](Node& n, const PropValue& v, BuildContext&) { n.setColor(v.c); }},
      {"zOrder", PropKind::Int, {}, [](Node& n, const PropValue& v, BuildContext&) { n.setLocalZOrder(i(v)); }},
      {"tag", PropKind::Int, {}, [](Node& n, const PropValue& v, BuildContext&) { n.setTag(i(v)); }},
      {"flipX", PropKind::Bool, {}, [](Node& n, const PropValue& v, BuildContext&) { n.setFlippedX(v.b); }},
      {"flipY", PropKind::Bool, {}, [](Node& n, const PropValue& v, BuildContext&) { n.setFlippedY(v.b); }},
      {"overlap", PropKind::Bool, {}, [](Node& n, const PropValue& v, BuildContext&) { setMeantToOverlap(n, v.b); }},
  };
}

// --- common to every widget ------------------------------------------------

const std::vector<std::string> kLayoutTypes = {"none", "linear", "relative"};
// The order matters: a name's index is cast straight to ui::LinearGravity, so "top" must be the
// value 2. Insert or move a name only together with the enum.
const std::vector<std::string> kGravity = {
    "none", "left", "top", "right", "bottom", "centerVertical", "centerHorizontal"};
// The index is cast to ui::RelativeAlign, so the 22 names must stay in the order of its values,
// from "none" at 0 through "centerInParent" at 5 to "locationBelowRightAlign" at 21.
const std::vector<std::string> kAlign = {
    "none",
    "parentTopLeft",
    "parentTopCenterHorizontal",
    "parentTopRight",
    "parentLeftCenterVertical",
    "centerInParent",
    "parentRightCenterVertical",
    "parentLeftBottom",
    "parentBottomCenterHorizontal",
    "parentRightBottom",
    "locationAboveLeftAlign",
    "locationAboveCenter",
    "locationAboveRightAlign",
    "locationLeftOfTopAlign",
    "locationLeftOfCenter",
    "locationLeftOfBottomAlign",
    "locationRightOfTopAlign",
    "locationRightOfCenter",
    "locationRightOfBottomAlign",
    "locationBelowLeftAlign",
    "locationBelowCenter",
    "locationBelowRightAlign",
};

// Gives the position of s, which callers cast to an enum. A name that is not in the list gives the
// list's size, one past the last index (4 for kDirections), so callers depend on the parser having
// accepted only listed names.
template <class List>
int indexIn(const List& list, const std::string& s) {
  return static_cast<int>(std::find(list.begin(), list.end(), s) - list.begin());
}

// Several properties each fill one part of the same LayoutParameter. Reading the current one,
// changing a single field and setting the whole back keeps what earlier properties wrote: "margin"
// followed by "gravity" leaves both in place. The edit is a plain function pointer, so the lambdas
// cannot capture, and v is handed through as an argument instead.
void editLayoutParameter(Node& n, void (*edit)(ui::LayoutParameter&, const PropValue&), const PropValue& v) {
  auto& w = as<ui::Widget>(n);
  ui::LayoutParameter p = w.getLayoutParameter();
  edit(p, v);
  // The edit worked on a local copy, so without this call the widget would never see the change.
  w.setLayoutParameter(p);
}

// Thirteen properties, which take slots 0 to 12 of every type that includes them through
// withWidget. Adding one here moves the slots of all those types' own properties, which is
// harmless only as long as slots are looked up from these lists and never written down elsewhere.
std::vector<PropSpec> widgetProps() {
  return {
      {"ignoreContentSize",
       PropKind::Bool,
       {},
       [](Node& n, const PropValue& v, BuildContext&) { as<ui::Widget>(n).ignoreContentAdaptWithSize(v.b); }},
      {"touchEnabled",
       PropKind::Bool,
       {},
       [](Node& n, const PropValue& v, BuildContext&) { as<ui::Widget>(n).setTouchEnabled(v.b); }},
      {"swallowTouches",
       PropKind::Bool,
       {},
       [](Node& n, const PropValue& v, BuildContext&) { as<ui::Widget>(n).setSwallowTouches(v.b); }},
      {"enabled",
       PropKind::Bool,
       {},
       [](Node& n, const PropValue& v, BuildContext&) { as<ui::Widget>(n).setEnabled(v.b); }},
      {"bright",
       PropKind::Bool,
       {},
       [](Node& n, const PropValue& v, BuildContext&) { as<ui::Widget>(n).setBright(v.b); }},
      {"sizePercent",
       PropKind::Vec2,
       {},
       [](Node& n, const PropValue& v, BuildContext&) {
         // Giving a percent size also switches the widget to percent sizing, so the layout needs
         // no separate key for the mode. The two numbers are passed on as they stand, neither
         // scaled nor clamped.
         auto& w = as<ui::Widget>(n);
         w.setSizeType(ui::SizeType::Percent);
         w.setSizePercent(v.v);
       }},
      {"positionPercent",
       PropKind::Vec2,
       {},
       [](Node& n, const PropValue& v, BuildContext&) {
         // As with sizePercent, the key itself turns the mode on; a layout that leaves it out
         // keeps the widget's existing position type.
         auto& w = as<ui::Widget>(n);
         w.setPositionType(ui::PositionType::Percent);
         w.setPositionPercent(v.v);
       }},
      {"parameterType", PropKind::Enum, kLayoutTypes,
       [](Node& n, const PropValue& v, BuildContext&) {
         // The type says which kind of parent arrangement the other fields are for, but it is
         // stored independently: setting gravity or align does not change it, so a layout has to
         // give "parameterType" as well if it wants a type other than the widget's current one.
         editLayoutParameter(
             n,
             [](ui::LayoutParameter& p, const PropValue& x) {
               p.type = static_cast<ui::LayoutParameter::Type>(indexIn(kLayoutTypes, x.s));
             },
             v);
       }},
      {"margin",
       PropKind::Quad,
       {},
       [](Node& n, const PropValue& v, BuildContext&) {
         // The Quad is read here as left, top, right, bottom, the second of its two meanings.
         editLayoutParameter(
             n,
             [](ui::LayoutParameter& p, const PropValue& x) {
               p.margin = ui::Margin{x.q[0], x.q[1], x.q[2], x.q[3]};
             },
             v);
       }},
      {"gravity", PropKind::Enum, kGravity,
       [](Node& n, const PropValue& v, BuildContext&) {
         // "right" is at index 3 of kGravity and is therefore stored as the LinearGravity whose
         // value is 3.
         editLayoutParameter(
             n,
             [](ui::LayoutParameter& p, const PropValue& x) {
               p.gravity = static_cast<ui::LinearGravity>(indexIn(kGravity, x.s));
             },
             v);
       }},
      {"align", PropKind::Enum, kAlign,
       [](Node& n, const PropValue& v, BuildContext&) {
         editLayoutParameter(
             n,
             [](ui::LayoutParameter& p, const PropValue& x) {
               p.align = static_cast<ui::RelativeAlign>(indexIn(kAlign, x.s));
             },
             v);
       }},
      {"relativeName",
       PropKind::String,
       {},
       [](Node& n, const PropValue& v, BuildContext&) {
         // Names are stored as text only; nothing here looks for a widget of that name, so the
         // order in which siblings are built does not matter to this setter.
         editLayoutParameter(
             n, [](ui::LayoutParameter& p, const PropValue& x) { p.relativeName = x.s; }, v);
       }},
      {"relativeToName",
       PropKind::String,
       {},
       [](Node& n, const PropValue& v, BuildContext&) {
         editLayoutParameter(
             n, [](ui::LayoutParameter& p, const PropValue& x) { p.relativeToName = x.s; }, v);
       }},
  };
}

// Puts the widget properties first and the type's own after them, so a type's first own property
// has slot 13: for Button, "scale9" is 13, "capInsets" 14 and "normal" 15. The argument is taken
// by value because its entries are moved out.
std::vector<PropSpec> withWidget(std::vector<PropSpec> own) {
  std::vector<PropSpec> all = widgetProps();
  for (auto& p : own) all.push_back(std::move(p));
  return all;
}

// Panels and the views built on them share the background and clipping.
const std::vector<std::string> kPanelTypes = {"absolute", "vertical", "horizontal", "relative"};

// One list for four classes: ui::Layout, ScrollView, ListView and PageView. The setters cast to P
// and call its members by name, so P has to offer all of these calls. The template adds nine
// properties; with the widget ones before them they take slots 13 to 21.
template <class P>
std::vector<PropSpec> panelProps() {
  return {
      {"layoutType", PropKind::Enum, kPanelTypes,
       [](Node& n, const PropValue& v, BuildContext&) {
         // kPanelTypes must keep the order of ui::Layout::Type, as "vertical" is passed on as the
         // value 1.
         as<P>(n).setLayoutType(static_cast<ui::Layout::Type>(indexIn(kPanelTypes, v.s)));
       }},
      {"clipping",
       PropKind::Bool,
       {},
       [](Node& n, const PropValue& v, BuildContext&) { as<P>(n).setClippingEnabled(v.b); }},
      {"backgroundColourType",
       PropKind::Enum,
       {"none", "solid", "gradient"},
       [](Node& n, const PropValue& v, BuildContext&) {
         // Chosen by name, so the order of the names in the spec is free; "none" is what remains
         // when the other two do not match.
         as<P>(n).setBackGroundColorType(v.s == "solid"      ? ui::Layout::BackGroundColorType::Solid
                                         : v.s == "gradient" ? ui::Layout::BackGroundColorType::Gradient
                                                             : ui::Layout::BackGroundColorType::None);
       }},
      {"backgroundColour",
       PropKind::Colour,
       {},
       [](Node& n, const PropValue& v, BuildContext&) {
         // The panel takes both gradient colours in one call while the layout gives them as two
         // keys. Reading back the end colour keeps it unchanged, so either key may be given alone
         // and they may be applied in either order.
         auto& p = as<P>(n);
         p.setBackGroundColor(v.c, p.getBackGroundEndColor());
       }},
      {"backgroundEndColour",
       PropKind::Colour,
       {},
       [](Node& n, const PropValue& v, BuildContext&) {
         // The mirror of "backgroundColour": the start colour is read back and kept. With a red
         // start already set, a blue end leads to a call with red and blue.
         auto& p = as<P>(n);
         p.setBackGroundColor(p.getBackGroundColor(), v.c);
       }},
      {"backgroundOpacity",
       PropKind::Byte,
       {},
       [](Node& n, const PropValue& v, BuildContext&) {
         as<P>(n).setBackGroundColorOpacity(static_cast<std::uint8_t>(v.n));
       }},
      {"backgroundScale9",
       PropKind::Bool,
       {},
       [](Node& n, const PropValue& v, BuildContext&) { as<P>(n).setBackGroundImageScale9Enabled(v.b); }},
      {"backgroundCapInsets",
       PropKind::Quad,
       {},
       [](Node& n, const PropValue& v, BuildContext&) { as<P>(n).setBackGroundImageCapInsets(rectOf(v)); }},
      {"backgroundImage",
       PropKind::Image,
       {},
       [](Node& n, const PropValue& v, BuildContext& ctx) { onError(ctx, as<P>(n).setBackGroundImage(v.s)); }},
  };
}

// Cast by index to ScrollView::Direction: "none" is 0 and "both" is 3.
const std::vector<std::string> kDirections = {"none", "vertical", "horizontal", "both"};
// The order follows ListView::Gravity and differs from kGravity: "top" is 3 here but 2 there, so
// the two lists cannot be swapped or merged.
const std::vector<std::string> kListGravity = {"left", "right", "centerHorizontal", "top", "bottom", "centerVertical"};

// Extends the panel list for ScrollView and ListView. S must offer the panel calls as well as the
// scrolling ones, because panelProps is instantiated with the same class.
template <class S>
std::vector<PropSpec> scrollProps() {
  // The panel properties stay in front, so after withWidget "direction" has slot 22: 13 widget
  // properties and 9 panel ones come before it.
  std::vector<PropSpec> p = panelProps<S>();
  p.push_back({"direction", PropKind::Enum, kDirections, [](Node& n, const PropValue& v, BuildContext&) {
                 as<S>(n).setDirection(static_cast<ui::ScrollView::Direction>(indexIn(kDirections, v.s)));
               }});
  p.push_back({"innerSize", PropKind::Vec2, {}, [](Node& n, const PropValue& v, BuildContext&) {
                 // The size of the scrolled content, separate from the view's own "size". Negative
                 // axes become 0 here too.
                 as<S>(n).setInnerContainerSize(Size(std::max(0.f, v.v.x), std::max(0.f, v.v.y)));
               }});
  p.push_back({"bounce", PropKind::Bool, {}, [](Node& n, const PropValue& v, BuildContext&) {
                 as<S>(n).setBounceEnabled(v.b);
               }});
  p.push_back({"inertia", PropKind::Bool, {}, [](Node& n, const PropValue& v, BuildContext&) {
                 as<S>(n).setInertiaScrollEnabled(v.b);
               }});
  return p;
}

// Cast by index to EditBox::InputMode, so "url" must stay at 4 whatever the line breaks suggest.
const std::vector<std::string> kInputModes = {"any", "emailAddress", "numeric",   "phoneNumber",
                                              "url", "decimal",      "singleLine"};
// Cast by index to EditBox::InputFlag; "none" is 0 and "password" is 1.
const std::vector<std::string> kInputFlags = {
    "none", "password", "sensitive", "initialCapsWord", "initialCapsSentence", "initialCapsAllCharacters"};
// Cast by index to EditBox::KeyboardReturnType; "search" is 3.
const std::vector<std::string> kReturnTypes = {"default", "done", "send", "search", "go", "next"};

// --- the types ---------------------------------------------------------------

std::vector<TypeSpec> makeTypes() {
  // Entries are filled by position, so the bare true and false values after a property list depend
  // on the order of the fields in TypeSpec; a field added in the middle there shifts them. The
  // order of types is seen only in typeNames, as findType searches by name.
  std::vector<TypeSpec> t;

  t.push_back({"Node", [](const NodeDesc&, BuildContext&) { return Node::create(); }, {}});

  // A full-screen container: the layout's size unless it gives its own.
  t.push_back({"Layer",
               [](const NodeDesc&, BuildContext& ctx) {
                 auto n = Node::create();
                 // A default set by the factory. A "size" in the layout is applied by a setter,
                 // which needs the finished node, and so replaces it.
                 n->setContentSize(ctx.layoutSize);
                 return n;
               },
               {}});

  // The flag after the property list is true for Sprite, ImageView and RadialProgress, the same
  // three classes showImage can change. Keep the flag and that function in step.
  t.push_back({"Sprite",
               [](const NodeDesc&, BuildContext&) -> core::Ref<Node> { return render::SpriteNode::create(); },
               {
                   {"image",
                    PropKind::Image,
                    {},
                    [](Node& n, const PropValue& v, BuildContext& ctx) {
                      // An empty name means a sprite without an image and is skipped, so it
                      // reports no error. The image setters of the other types pass the name on
                      // even when it is empty.
                      if (!v.s.empty()) onError(ctx, assets::setSpriteImage(as<render::SpriteNode>(n), v.s));
                    }},
                   {"blend",
                    PropKind::Enum,
                    {"normal", "premultiplied", "additive"},
                    [](Node& n, const PropValue& v, BuildContext&) {
                      // "normal" has no test of its own: it is the result when neither of the
                      // other names matches.
                      as<render::SpriteNode>(n).setBlendMode(v.s == "additive"        ? render::BlendMode::Additive
                                                             : v.s == "premultiplied" ? render::BlendMode::Premultiplied
                                                                                      : render::BlendMode::Normal);
                    }},
               },
               true});

  // The plain widget has the shared widget properties and no others, so its own list is simply
  // widgetProps.
  t.push_back({"Widget", [](const NodeDesc&, BuildContext&) -> core::Ref<Node> { return ui::Widget::create(); },
               widgetProps()});

  t.push_back(
      {"Button", [](const NodeDesc&, BuildContext&) -> core::Ref<Node> { return ui::Button::create(); },
       withWidget({
           {"scale9",
            PropKind::Bool,
            {},
            [](Node& n, const PropValue& v, BuildContext&) { as<ui::Button>(n).setScale9Enabled(v.b); }},
           {"capInsets",
            PropKind::Quad,
            {},
            [](Node& n, const PropValue& v, BuildContext&) { as<ui::Button>(n).setCapInsets(rectOf(v)); }},
           {"normal",
            PropKind::Image,
            {},
            [](Node& n, const PropValue& v, BuildContext& ctx) {
              // The three state images are independent properties, so a button may have just one
              // of them, and a failure in one is recorded without holding back the others.
              onError(ctx, as<ui::Button>(n).loadTextureNormal(v.s));
            }},
           {"pressed",
            PropKind::Image,
            {},
            [](Node& n, const PropValue& v, BuildContext& ctx) {
              onError(ctx, as<ui::Button>(n).loadTexturePressed(v.s));
            }},
           {"disabled",
            PropKind::Image,
            {},
            [](Node& n, const PropValue& v, BuildContext& ctx) {
              onError(ctx, as<ui::Button>(n).loadTextureDisabled(v.s));
            }},
           {"titleFont",
            PropKind::String,
            {},
            [](Node& n, const PropValue& v, BuildContext&) { as<ui::Button>(n).setTitleFontName(v.s); }},
           {"titleFontSize",
            PropKind::Number,
            {},
            [](Node& n, const PropValue& v, BuildContext&) { as<ui::Button>(n).setTitleFontSize(f(v)); }},
           {"titleColour",
            PropKind::Colour,
            {},
            [](Node& n, const PropValue& v, BuildContext&) { as<ui::Button>(n).setTitleColor(v.c); }},
           {"title",
            PropKind::Text,
            {},
            [](Node& n, const PropValue& v, BuildContext& ctx) { as<ui::Button>(n).setTitleText(ctx.text(v.s)); }},
           {"pressedAction",
            PropKind::Bool,
            {},
            [](Node& n, const PropValue& v, BuildContext&) { as<ui::Button>(n).setPressedActionEnabled(v.b); }},
           {"zoomScale",
            PropKind::Number,
            {},
            [](Node& n, const PropValue& v, BuildContext&) { as<ui::Button>(n).setZoomScale(f(v)); }},
       })});

  // Outline colour and width go together, so the factory applies them.
  t.push_back({"Text",
               [](const NodeDesc& d, BuildContext&) -> core::Ref<Node> {
                 auto text = ui::Text::create();
                 // Both values are needed in one enableOutline call, so they are fetched from the
                 // description before any setter runs. The keys still stand in the property list
                 // with empty setters: that gives them a slot and a kind, which is what lets them
                 // be stored and found here.
                 const PropValue* colour = d.find("outline");
                 const PropValue* width = d.find("outlineWidth");
                 // Either key alone turns the outline on, with a default for the other:
                 // "outlineWidth" 2 by itself gives opaque black at width 2, and "outline" by
                 // itself gives that colour at width 1. With neither key no outline call is made.
                 if (colour || width)
                   text->enableOutline(
                       colour ? ui::Color4B{colour->c.r, colour->c.g, colour->c.b, 255} : ui::Color4B{0, 0, 0, 255},
                       width ? i(*width) : 1);
                 return text;
               },
               withWidget({
                   {"font",
                    PropKind::String,
                    {},
                    [](Node& n, const PropValue& v, BuildContext&) { as<ui::Text>(n).setFontName(v.s); }},
                   {"fontSize",
                    PropKind::Number,
                    {},
                    [](Node& n, const PropValue& v, BuildContext&) { as<ui::Text>(n).setFontSize(f(v)); }},
                   {"textColour",
                    PropKind::Colour,
                    {},
                    [](Node& n, const PropValue& v, BuildContext&) {
                      // A layout colour has three channels and no alpha, so the text colour is
                      // made fully opaque; transparency comes from the node's "opacity" instead.
                      as<ui::Text>(n).setTextColor(ui::Color4B{v.c.r, v.c.g, v.c.b, 255});
                    }},
                   {"outline", PropKind::Colour, {}, [](Node&, const PropValue&, BuildContext&) {}},
                   {"outlineWidth", PropKind::Int, {}, [](Node&, const PropValue&, BuildContext&) {}},
                   {"hAlign", PropKind::Enum, kHAlign,
                    [](Node& n, const PropValue& v, BuildContext&) {
                      as<ui::Text>(n).setTextHorizontalAlignment(hAlignOf(v.s));
                    }},
                   {"vAlign", PropKind::Enum, kVAlign,
                    [](Node& n, const PropValue& v, BuildContext&) {
                      as<ui::Text>(n).setTextVerticalAlignment(vAlignOf(v.s));
                    }},
                   {"areaSize",
                    PropKind::Vec2,
                    {},
                    [](Node& n, const PropValue& v, BuildContext&) {
                      // The area the text is laid out in, a property apart from the node's "size";
                      // negative axes become 0.
                      as<ui::Text>(n).setTextAreaSize(Size(std::max(0.f, v.v.x), std::max(0.f, v.v.y)));
                    }},
                   {"text",
                    PropKind::Text,
                    {},
                    [](Node& n, const PropValue& v, BuildContext& ctx) { as<ui::Text>(n).setString(ctx.text(v.s)); }},
               })});

  // "scale9" and "capInsets" come before "image" and thus have lower slots, so when properties are
  // applied in stored order the stretching is set up before the texture arrives.
  t.push_back({"ImageView", [](const NodeDesc&, BuildContext&) -> core::Ref<Node> { return ui::ImageView::create(); },
               withWidget({
                   {"scale9",
                    PropKind::Bool,
                    {},
                    [](Node& n, const PropValue& v, BuildContext&) { as<ui::ImageView>(n).setScale9Enabled(v.b); }},
                   {"capInsets",
                    PropKind::Quad,
                    {},
                    [](Node& n, const PropValue& v, BuildContext&) { as<ui::ImageView>(n).setCapInsets(rectOf(v)); }},
                   {"image",
                    PropKind::Image,
                    {},
                    [](Node& n, const PropValue& v, BuildContext& ctx) {
                      onError(ctx, as<ui::ImageView>(n).loadTexture(v.s));
                    }},
               }),
               true});

  t.push_back({"LoadingBar", [](const NodeDesc&, BuildContext&) -> core::Ref<Node> { return ui::LoadingBar::create(); },
               withWidget({
                   {"scale9",
                    PropKind::Bool,
                    {},
                    [](Node& n, const PropValue& v, BuildContext&) { as<ui::LoadingBar>(n).setScale9Enabled(v.b); }},
                   {"capInsets",
                    PropKind::Quad,
                    {},
                    [](Node& n, const PropValue& v, BuildContext&) { as<ui::LoadingBar>(n).setCapInsets(rectOf(v)); }},
                   {"image",
                    PropKind::Image,
                    {},
                    [](Node& n, const PropValue& v, BuildContext& ctx) {
                      onError(ctx, as<ui::LoadingBar>(n).loadTexture(v.s));
                    }},
                   {"direction",
                    PropKind::Enum,
                    {"left", "right"},
                    [](Node& n, const PropValue& v, BuildContext&) {
                      // Only "right" is tested; "left" is the fallback.
                      as<ui::LoadingBar>(n).setDirection(v.s == "right" ? ui::LoadingBar::Direction::Right
                                                                        : ui::LoadingBar::Direction::Left);
                    }},
                   {"percent",
                    PropKind::Percent,
                    {},
                    [](Node& n, const PropValue& v, BuildContext&) { as<ui::LoadingBar>(n).setPercent(f(v)); }},
               })});

  // "maxPercent" stands before "percent", so in slot order the maximum is known when the value is
  // set. "percent" is an Int here and not a Percent, because that kind stops at 100: with a
  // maximum of 200, a value of 150 must still be accepted.
  t.push_back({"Slider", [](const NodeDesc&, BuildContext&) -> core::Ref<Node> { return ui::Slider::create(); },
               withWidget({
                   {"scale9",
                    PropKind::Bool,
                    {},
                    [](Node& n, const PropValue& v, BuildContext&) { as<ui::Slider>(n).setScale9Enabled(v.b); }},
                   {"capInsets",
                    PropKind::Quad,
                    {},
                    [](Node& n, const PropValue& v, BuildContext&) { as<ui::Slider>(n).setCapInsets(rectOf(v)); }},
                   {"bar",
                    PropKind::Image,
                    {},
                    [](Node& n, const PropValue& v, BuildContext& ctx) {
                      // The bar, its filled part and the ball's three states are five separate
                      // images, each reporting its own failure.
                      onError(ctx, as<ui::Slider>(n).loadBarTexture(v.s));
                    }},
                   {"progressBar",
                    PropKind::Image,
                    {},
                    [](Node& n, const PropValue& v, BuildContext& ctx) {
                      onError(ctx, as<ui::Slider>(n).loadProgressBarTexture(v.s));
                    }},
                   {"ballNormal",
                    PropKind::Image,
                    {},
                    [](Node& n, const PropValue& v, BuildContext& ctx) {
                      onError(ctx, as<ui::Slider>(n).loadSlidBallTextureNormal(v.s));
                    }},
                   {"ballPressed",
                    PropKind::Image,
                    {},
                    [](Node& n, const PropValue& v, BuildContext& ctx) {
                      onError(ctx, as<ui::Slider>(n).loadSlidBallTexturePressed(v.s));
                    }},
                   {"ballDisabled",
                    PropKind::Image,
                    {},
                    [](Node& n, const PropValue& v, BuildContext& ctx) {
                      onError(ctx, as<ui::Slider>(n).loadSlidBallTextureDisabled(v.s));
                    }},
                   {"maxPercent",
                    PropKind::Int,
                    {},
                    [](Node& n, const PropValue& v, BuildContext&) { as<ui::Slider>(n).setMaxPercent(i(v)); }},
                   {"percent",
                    PropKind::Int,
                    {},
                    [](Node& n, const PropValue& v, BuildContext&) { as<ui::Slider>(n).setPercent(i(v)); }},
               })});

  // The plain panel: widget properties in slots 0 to 12, then panelProps, and no attach function
  // of its own.
  t.push_back({"Layout", [](const NodeDesc&, BuildContext&) -> core::Ref<Node> { return ui::Layout::create(); },
               withWidget(panelProps<ui::Layout>())});

  t.push_back({"ScrollView", [](const NodeDesc&, BuildContext&) -> core::Ref<Node> { return ui::ScrollView::create(); },
               withWidget(scrollProps<ui::ScrollView>()), false, true,
               [](Node& parent, const core::Ref<Node>& child) {
                 // Children go in through the ScrollView's own addChild, not the one of Node. The
                 // z order is passed explicitly, so a "zOrder" set on the child before it is
                 // attached is kept.
                 as<ui::ScrollView>(parent).addChild(child, child->getLocalZOrder());
               }});

  {
    std::vector<PropSpec> list = scrollProps<ui::ListView>();
    // Added after the scroll properties, so it takes slot 26 and "itemsMargin" takes 27.
    list.push_back({"itemsGravity", PropKind::Enum, kListGravity, [](Node& n, const PropValue& v, BuildContext&) {
                      as<ui::ListView>(n).setGravity(static_cast<ui::ListView::Gravity>(indexIn(kListGravity, v.s)));
                    }});
    list.push_back({"itemsMargin", PropKind::Number, {}, [](Node& n, const PropValue& v, BuildContext&) {
                      as<ui::ListView>(n).setItemsMargin(f(v));
                    }});
    t.push_back({"ListView", [](const NodeDesc&, BuildContext&) -> core::Ref<Node> { return ui::ListView::create(); },
                 withWidget(std::move(list)), false, true,
                 [](Node& parent, const core::Ref<Node>& child) {
                   // Items have to be widgets, and the cast does not check it: a Sprite reaching
                   // this line would be treated as a ui::Widget. The final true below is set only
                   // for ListView and PageView, the two types whose attach function makes this
                   // cast. Unlike ScrollView, no z order is passed.
                   as<ui::ListView>(parent).pushBackCustomItem(core::Ref<ui::Widget>(&as<ui::Widget>(*child)));
                 },
                 true});
  }

  {
    // Built on panelProps and not on scrollProps, so "direction", "innerSize", "bounce" and
    // "inertia" are not properties of a PageView.
    std::vector<PropSpec> page = panelProps<ui::PageView>();
    page.push_back({"scrollThreshold", PropKind::Number, {}, [](Node& n, const PropValue& v, BuildContext&) {
                      as<ui::PageView>(n).setCustomScrollThreshold(f(v));
                    }});
    t.push_back({"PageView", [](const NodeDesc&, BuildContext&) -> core::Ref<Node> { return ui::PageView::create(); },
                 withWidget(std::move(page)), false, true,
                 [](Node& parent, const core::Ref<Node>& child) {
                   // Each child becomes a page of its own and must be a widget, for the same
                   // unchecked cast as in ListView.
                   as<ui::PageView>(parent).addPage(core::Ref<ui::Widget>(&as<ui::Widget>(*child)));
                 },
                 true});
  }

  // Although its class sits in the ui namespace, this type takes no widget properties: "image" has
  // slot 0, and keys such as "touchEnabled" do not belong to it. It must therefore stay in the
  // list of non-widgets at the end of makeTypes.
  t.push_back(
      {"RadialProgress",
       [](const NodeDesc&, BuildContext&) -> core::Ref<Node> { return ui::RadialProgress::create(); },
       {
           {"image",
            PropKind::Image,
            {},
            [](Node& n, const PropValue& v, BuildContext& ctx) {
              onError(ctx, as<ui::RadialProgress>(n).setImage(v.s));
            }},
           {"reverse",
            PropKind::Bool,
            {},
            [](Node& n, const PropValue& v, BuildContext&) { as<ui::RadialProgress>(n).setReverseDirection(v.b); }},
           {"percent",
            PropKind::Percent,
            {},
            [](Node& n, const PropValue& v, BuildContext&) { as<ui::RadialProgress>(n).setPercentage(f(v)); }},
       },
       true});

  // The edit box is made at its size with its background.
  t.push_back(
      {"EditBox",
       [](const NodeDesc& d, BuildContext& ctx) -> core::Ref<Node> {
         // "size" is a common property, not one of this type's own, yet find reaches it by key. It
         // is read early because create wants the size; the clamp matches the one in the common
         // setter, so both give the same result.
         const PropValue* size = d.find("size");
         auto box = ui::EditBox::create(size ? Size(std::max(0.f, size->v.x), std::max(0.f, size->v.y)) : Size());
         // A missing or empty background is left out without an error. A failed one is recorded
         // and the box is still returned. The "background" entry in the list has an empty setter
         // because the work is done here.
         if (const PropValue* bg = d.find("background"); bg && !bg->s.empty()) onError(ctx, box->setBackground(bg->s));
         return box;
       },
       withWidget({
           {"background", PropKind::Image, {}, [](Node&, const PropValue&, BuildContext&) {}},
           {"font",
            PropKind::String,
            {},
            [](Node& n, const PropValue& v, BuildContext&) { as<ui::EditBox>(n).setFontName(v.s); }},
           {"fontSize",
            PropKind::Number,
            {},
            [](Node& n, const PropValue& v, BuildContext&) { as<ui::EditBox>(n).setFontSize(f(v)); }},
           {"fontColour",
            PropKind::Colour,
            {},
            [](Node& n, const PropValue& v, BuildContext&) {
              // Opaque for the same reason as the text colour: the layout gives no alpha.
              as<ui::EditBox>(n).setFontColor(ui::Color4B{v.c.r, v.c.g, v.c.b, 255});
            }},
           {"placeholderFont",
            PropKind::String,
            {},
            [](Node& n, const PropValue& v, BuildContext&) { as<ui::EditBox>(n).setPlaceholderFontName(v.s); }},
           {"placeholderFontSize",
            PropKind::Number,
            {},
            [](Node& n, const PropValue& v, BuildContext&) { as<ui::EditBox>(n).setPlaceholderFontSize(f(v)); }},
           {"placeholderColour",
            PropKind::Colour,
            {},
            [](Node& n, const PropValue& v, BuildContext&) {
              as<ui::EditBox>(n).setPlaceholderFontColor(ui::Color4B{v.c.r, v.c.g, v.c.b, 255});
            }},
           {"maxLength",
            PropKind::Int,
            {},
            [](Node& n, const PropValue& v, BuildContext&) { as<ui::EditBox>(n).setMaxLength(i(v)); }},
           {"inputMode", PropKind::Enum, kInputModes,
            [](Node& n, const PropValue& v, BuildContext&) {
              // "numeric" is at index 2 of kInputModes and becomes the InputMode with the value 2.
              as<ui::EditBox>(n).setInputMode(static_cast<ui::EditBox::InputMode>(indexIn(kInputModes, v.s)));
            }},
           {"inputFlag", PropKind::Enum, kInputFlags,
            [](Node& n, const PropValue& v, BuildContext&) {
              as<ui::EditBox>(n).setInputFlag(static_cast<ui::EditBox::InputFlag>(indexIn(kInputFlags, v.s)));
            }},
           {"returnType", PropKind::Enum, kReturnTypes,
            [](Node& n, const PropValue& v, BuildContext&) {
              // The last of the index casts; kReturnTypes has to follow the enum's order.
              as<ui::EditBox>(n).setReturnType(
                  static_cast<ui::EditBox::KeyboardReturnType>(indexIn(kReturnTypes, v.s)));
            }},
           {"placeholder",
            PropKind::Text,
            {},
            [](Node& n, const PropValue& v, BuildContext& ctx) { as<ui::EditBox>(n).setPlaceHolder(ctx.text(v.s)); }},
           {"text",
            PropKind::Text,
            {},
            [](Node& n, const PropValue& v, BuildContext& ctx) { as<ui::EditBox>(n).setText(ctx.text(v.s)); }},
       })});

  // Close to EditBox in its keys but made without arguments, so its factory reads nothing from the
  // description and every property is applied by a setter.
  t.push_back(
      {"TextField", [](const NodeDesc&, BuildContext&) -> core::Ref<Node> { return ui::TextField::create(); },
       withWidget({
           {"font",
            PropKind::String,
            {},
            [](Node& n, const PropValue& v, BuildContext&) { as<ui::TextField>(n).setFontName(v.s); }},
           {"fontSize",
            PropKind::Number,
            {},
            [](Node& n, const PropValue& v, BuildContext&) { as<ui::TextField>(n).setFontSize(f(v)); }},
           {"textColour",
            PropKind::Colour,
            {},
            [](Node& n, const PropValue& v, BuildContext&) {
              as<ui::TextField>(n).setTextColor(ui::Color4B{v.c.r, v.c.g, v.c.b, 255});
            }},
           {"placeholderColour",
            PropKind::Colour,
            {},
            [](Node& n, const PropValue& v, BuildContext&) {
              as<ui::TextField>(n).setPlaceHolderColor(ui::Color4B{v.c.r, v.c.g, v.c.b, 255});
            }},
           {"areaSize",
            PropKind::Vec2,
            {},
            [](Node& n, const PropValue& v, BuildContext&) {
              // Negative axes are raised to 0, as for the Text type.
              as<ui::TextField>(n).setTextAreaSize(Size(std::max(0.f, v.v.x), std::max(0.f, v.v.y)));
            }},
           {"hAlign", PropKind::Enum, kHAlign,
            [](Node& n, const PropValue& v, BuildContext&) {
              as<ui::TextField>(n).setTextHorizontalAlignment(hAlignOf(v.s));
            }},
           {"vAlign", PropKind::Enum, kVAlign,
            [](Node& n, const PropValue& v, BuildContext&) {
              as<ui::TextField>(n).setTextVerticalAlignment(vAlignOf(v.s));
            }},
           {"maxLength",
            PropKind::Int,
            {},
            [](Node& n, const PropValue& v, BuildContext&) {
              // The limit has a switch of its own, so the key turns it on as well as giving the
              // number. A field whose layout leaves out "maxLength" has neither touched.
              auto& field = as<ui::TextField>(n);
              field.setMaxLengthEnabled(true);
              field.setMaxLength(i(v));
            }},
           {"password",
            PropKind::Bool,
            {},
            [](Node& n, const PropValue& v, BuildContext&) { as<ui::TextField>(n).setPasswordEnabled(v.b); }},
           {"passwordChar",
            PropKind::String,
            {},
            [](Node& n, const PropValue& v, BuildContext&) { as<ui::TextField>(n).setPasswordStyleText(v.s); }},
           {"placeholder",
            PropKind::Text,
            {},
            [](Node& n, const PropValue& v, BuildContext& ctx) { as<ui::TextField>(n).setPlaceHolder(ctx.text(v.s)); }},
           {"text",
            PropKind::Text,
            {},
            [](Node& n, const PropValue& v, BuildContext& ctx) { as<ui::TextField>(n).setString(ctx.text(v.s)); }},
       })});

  // Worked out by exclusion: the four names are the types whose lists do not include widgetProps.
  // A new type counts as a widget unless it is added here, and if it is not one, code that trusts
  // the flag would cast it wrongly.
  for (auto& type : t)
    type.isWidget =
        type.name != "Node" && type.name != "Layer" && type.name != "Sprite" && type.name != "RadialProgress";
  return t;
}

// Built on the first call and then kept unchanged, so pointers into it stay valid. makeTypes
// copies the name lists above, which are globals of this file, so the first call must come after
// they are constructed and not from another file's static initialiser.
const std::vector<TypeSpec>& types() {
  static const std::vector<TypeSpec> t = makeTypes();
  return t;
}

}  // namespace

// Uses the file and path held in the context at this moment, so path has to name the current node
// before its factory or setters run. With file "view.json" and path "root/icon" the entry begins
// "view.json: node root/icon: ".
void BuildContext::assetError(const std::string& error) { errors.push_back(file + ": node " + path + ": " + error); }

// Exact, case-sensitive match: "sprite" does not find "Sprite". An unknown name gives null, which
// the caller must test. The result points into the static table, so it may be kept and must not be
// deleted.
const TypeSpec* findType(std::string_view name) {
  for (const auto& t : types())
    if (t.name == name) return &t;
  return nullptr;
}

// One shared list for all types, built on first use. It is not copied into the TypeSpecs, so code
// that turns a slot into a property has to go on into this list after the type's own.
const std::vector<PropSpec>& commonProps() {
  static const std::vector<PropSpec> c = makeCommon();
  return c;
}

// For messages that list the choices; the names come in the order of registration: "Node, Layer,
// Sprite, Widget" and so on.
std::string typeNames() {
  std::string all;
  // The separator goes in front of each name except the first, found by the string still being
  // empty, so there is no trailing comma.
  for (const auto& t : types()) all += (all.empty() ? "" : ", ") + t.name;
  return all;
}

// Container views have their own way to reach the children a layout gave them, so they are tried
// before the general lookup.
Node* childByName(Node& parent, std::string_view name) {
  // The view's answer is final, even when it finds nothing; the general lookup below is not tried
  // for a scroll view.
  if (auto* scroll = dynamic_cast<ui::ScrollView*>(&parent)) return scroll->getChildByName(name);
  // Pages are compared in order and the first of two equal names wins. If no page matches, the
  // search goes on to the node's direct children.
  if (auto* pages = dynamic_cast<ui::PageView*>(&parent))
    for (ui::Widget* page : pages->getPages())
      if (page->getName() == name) return page;
  return parent.getChildByName(name);
}

// Changes the image of a node whose class is known only at run time, using the same calls as the
// "image" properties. The result is the error text, empty on success, and nothing is recorded in a
// BuildContext: the caller has to look at it.
std::string showImage(Node& node, const std::string& image) {
  // The name is passed on even when empty, unlike in the Sprite type's "image" setter, which skips
  // it.
  if (auto* sprite = dynamic_cast<render::SpriteNode*>(&node)) return assets::setSpriteImage(*sprite, image);
  if (auto* view = dynamic_cast<ui::ImageView*>(&node)) return view->loadTexture(image);
  if (auto* radial = dynamic_cast<ui::RadialProgress*>(&node)) return radial->setImage(image);
  // Reached by other classes, Button and Slider among them; the node is left as it was and the
  // message gives its name.
  return "node \"" + node.getName() + "\" shows no image";
}

}  // namespace engine::layout
