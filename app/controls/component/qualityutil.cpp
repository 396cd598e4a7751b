/*
 * Maps quality grades, soldier grades and fatigue values to fixed colours, strings and icon ids,
 * and paints scene nodes with them. The setters look a colour up through gradeColor or tiredBand
 * and apply it to the node, in most cases by way of tint, which knows how each kind of node takes
 * a colour. Whole-tree tints run through tintTree, which also leaves a callback on the visited
 * nodes so that the tint can be repeated. module() wraps the same functions for dynamically typed
 * callers, converting arguments and results, and registerQualityUtil publishes it.
 */
#include "app/controls/component/qualityutil.hpp"

#include <algorithm>
#include <array>
#include <cstdint>

#include "app/controls/common/servicemodule.hpp"
#include "app/controls/component/colorutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "core/callable.hpp"
#include "core/host_convert.hpp"
#include "core/log.hpp"
#include "core/table.hpp"
#include "core/whole.hpp"
#include "engine/assets/sprite.hpp"
#include "engine/assets/texture_cache.hpp"
#include "engine/render/scene_nodes.hpp"
#include "engine/ui/image_view.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/loading_bar.hpp"
#include "engine/ui/text.hpp"

namespace app::QualityUtil {
namespace {

using engine::Color3B;
using engine::Node;

constexpr Color3B kWhite{0xFF, 0xFF, 0xFF};
constexpr Color3B kGreen{0x00, 0xFF, 0x3C};
constexpr Color3B kBlue{0x05, 0xA9, 0xFC};
constexpr Color3B kPurple{0xF4, 0x0B, 0xF4};
constexpr Color3B kOrange{0xFF, 0x72, 0x00};
constexpr Color3B kGold{0xFF, 0xFF, 0x00};
// Quality 1 to 6.
constexpr std::array<Color3B, 6> kQualityColors{kWhite, kGreen, kBlue, kPurple, kOrange, kGold};
// Soldier grade 1 to 3.
constexpr std::array<Color3B, 3> kSoldierColors{kGreen, kPurple, kOrange};

// Fatigue bands: the first whose bound holds wins; the last takes the rest.
struct TiredBand {
  double upTo;  // fatigue of at most this (the third band: below 100)
  Color3B bar;
  Color3B text;
};
constexpr Color3B kTiredGreen{0x28, 0xEE, 0x28};
constexpr Color3B kTiredOrange{0xFB, 0x7F, 0x18};
constexpr Color3B kRed{0xFF, 0x00, 0x00};

// The tests run in rising order and each relies on the earlier ones having failed: 40 is still the
// first band, 40.5 the second, 99.9 the third, and 100 or NaN falls through to kFull. The result
// refers to a function static, so it stays valid after the call.
const TiredBand& tiredBand(double fatigue) {
  static const TiredBand kBands[] = {{40, kTiredGreen, kWhite}, {60, kGold, kGold}, {100, kTiredOrange, kTiredOrange}};
  static const TiredBand kFull{0, kRed, kRed};
  if (fatigue <= 40) return kBands[0];
  if (fatigue <= 60) return kBands[1];
  if (fatigue < 100) return kBands[2];
  return kFull;
}

// Grade g picks table[g - 1] by exact comparison: 3 gives table[2], while 0, 2.5, N + 1 and NaN
// match nothing and give otherwise. Comparing instead of casting matters because converting an
// out-of-range double to an index is undefined.
template <std::size_t N>
Color3B gradeColor(const std::array<Color3B, N>& table, std::optional<double> grade, Color3B otherwise) {
  if (!grade) return otherwise;
  for (std::size_t i = 0; i < N; ++i)
    if (*grade == static_cast<double>(i + 1)) return table[i];
  return otherwise;
}

void tint(Node& node, Color3B colour) {
  switch (nodeKind(node)) {
    case NodeKind::Sprite:
    case NodeKind::ImageView: node.setColor(colour); break;
    case NodeKind::Text: {
      auto& text = static_cast<engine::ui::Text&>(node);
      // The alpha is read back from the text, so a tint changes the three colour channels and
      // leaves a faded text faded.
      text.setTextColor({colour.r, colour.g, colour.b, text.getTextColor().a});
      break;
    }
    default:
      // A panel draws its solid or gradient fill in a child of its own: a
      // frame built of panels takes the colour as a picture does, also when
      // only the panel itself is tinted.
      if (dynamic_cast<const engine::ui::Layout*>(&node))
        for (const core::Ref<Node>& c : node.getChildren())
          if (c->typeName() == "ColourFill") c->setColor(colour);
      break;
  }
}

using ColorOf = Color3B (*)(std::optional<double>);

void tintTree(Node& node, ColorOf colorOf, std::optional<double> grade, bool isRecursive) {
  tint(node, colorOf(grade));
  if (!isRecursive) return;
  // The callback repeats the recursive tint from this node down, with the grade given now, so
  // children that arrive later are covered too. It holds a raw pointer and therefore must not run
  // once the node is gone. A non-recursive tint returns above and registers nothing.
  setLookCallBack(node, kQualityKey, [n = &node, colorOf, grade] { tintTree(*n, colorOf, grade, true); });
  for (const core::Ref<Node>& c : lookChildren(node)) tintTree(*c, colorOf, grade, true);
}

// ---- data ----

std::optional<double> gradeArg(core::Args a, std::size_t i) {
  const core::Value& v = core::arg(a, i);
  if (v.isNumber()) return v.asNumber();
  return std::nullopt;
}

core::Value colourValue(Color3B c) { return core::Value(core::Table::map({{"r", c.r}, {"g", c.g}, {"b", c.b}})); }

Color3B colourArg(core::Args a, std::size_t i, const char* fn) {
  const core::Value& v = core::arg(a, i);
  // i counts from 0 while the message counts from 1. An argument past the end is reported as "no
  // value", which keeps it apart from one of the wrong kind.
  if (!v.isTable()) core::raiseBadArgument(i + 1, fn, "table", i < a.size() ? v.kindName() : "no value");
  auto byte = [&](std::string_view key) {
    const core::Value c = v.asTable().get(key);
    return core::clampWhole<std::uint8_t>(c, 0);
  };
  return Color3B{byte("r"), byte("g"), byte("b")};
}

core::Value nodeValue(Node& n) { return core::Value(core::Ref<core::HostObject>(&n)); }

// An omitted flag means true, matching the default in the C++ declarations.
bool recursiveArg(core::Args a, std::size_t i, const char* fn) {
  return core::argAs<std::optional<bool>>(a, i, fn).value_or(true);
}

}  // namespace

// A missing or unlisted quality comes out white, the same as quality 1.
Color3B GetQualityColor(std::optional<double> quality) { return gradeColor(kQualityColors, quality, kWhite); }

// A missing or unlisted grade comes out green, the same as grade 1. The numbering differs from the
// quality table: grade 3 is orange, which GetQualityByColor reads as 5.
Color3B GetSoldierQualityColor(std::optional<double> grade) { return gradeColor(kSoldierColors, grade, kGreen); }

// Undoes GetQualityColor for 1 to 6, since the six colours all differ. The match is exact: {0xFF,
// 0x72, 0x00} gives 5, but {0xFF, 0x72, 0x01} gives 1, which a caller cannot tell from a real
// white.
int GetQualityByColor(Color3B colour) {
  for (std::size_t i = 0; i < kQualityColors.size(); ++i)
    if (kQualityColors[i] == colour) return static_cast<int>(i + 1);
  return 1;
}

engine::render::SpriteNode& SetSpriteQuality(engine::render::SpriteNode& sprite, std::optional<double> quality) {
  // A single tint with no callback registered, unlike a recursive SetQuality.
  sprite.setColor(GetQualityColor(quality));
  return sprite;
}

engine::ui::Text& SetTextQuality(engine::ui::Text& text, std::optional<double> quality) {
  tint(text, GetQualityColor(quality));
  return text;
}

Node& SetQuality(Node& node, std::optional<double> quality, bool isRecursive) {
  tintTree(node, GetQualityColor, quality, isRecursive);
  return node;
}

Node& SetSoliderQuality(Node& node, std::optional<double> grade, bool isRecursive) {
  tintTree(node, GetSoldierQualityColor, grade, isRecursive);
  return node;
}

void SetTiredColor(Node& node, double fatigue) {
  // The two colours of a band differ only up to 40, where the bar is green and the text white; at
  // 50 both are gold.
  const TiredBand& band = tiredBand(fatigue);
  if (auto* bar = dynamic_cast<engine::ui::LoadingBar*>(&node))
    bar->setColor(band.bar);
  else if (nodeKind(node) == NodeKind::Text)
    tint(node, band.text);
}

// Finer steps than the colour bands: 65 and 95 share one colour but give "-60" and "-90". Upper
// bounds are inclusive except the last, so exactly 100 already gives "-99".
std::string GetTiredEffect(double fatigue) {
  if (fatigue <= 40) return "0";
  if (fatigue <= 60) return "-30";
  if (fatigue <= 70) return "-60";
  if (fatigue <= 80) return "-70";
  if (fatigue <= 90) return "-80";
  if (fatigue < 100) return "-90";
  return "-99";
}

// These bounds are separate from those of the colours and the effect text: 35 already has icon -1
// while its effect is still "0".
std::optional<int> GetTiredIcon(double fatigue) {
  if (fatigue <= 30) return std::nullopt;
  if (fatigue <= 60) return -1;
  if (fatigue <= 90) return -2;
  return -3;
}

Node& SetHeroImageQuality(Node& node, double quality) {
  const std::string frame = kHeroFramePrefix + core::toDisplayText(core::Value(quality)) + ".png";
  std::string error;
  // Both loaders hand back a message that is empty on success. The default branch reports by
  // itself and leaves error empty, so an unsupported node is reported once.
  switch (nodeKind(node)) {
    case NodeKind::Sprite:
      error = engine::assets::setSpriteImage(static_cast<engine::render::SpriteNode&>(node), "#" + frame);
      break;
    case NodeKind::ImageView: error = static_cast<engine::ui::ImageView&>(node).loadTexture("#" + frame); break;
    default: core::printError("can't SetHeroImageQuality of %s", std::string(node.typeName()).c_str()); break;
  }
  // The game's sheets are not shipped: with placeholder art a missing frame
  // is an info line, not a bug report.
  if (!error.empty()) {
    if (engine::assets::placeholderArt())
      core::printInfo("SetHeroImageQuality: %s", error.c_str());
    else
      core::printError("SetHeroImageQuality: %s", error.c_str());
  }
  return node;
}

core::Value module() {
  // Built on the first call and shared by every later one, so all callers get the same module
  // object.
  static core::Ref<ServiceModule> m = [] {
    auto mod = ServiceModule::create("QualityUtil");
    // Wraps an operation that takes a node first: the node is converted, op reads its remaining
    // arguments, and the same node is returned so calls can be chained. The wrapper keeps name as
    // a bare pointer, so pass string literals.
    auto nodeOp = [](const char* name, auto op) {
      return core::function([name, op](core::Args a) {
        Node& node = core::argAs<Node>(a, 0, name);
        op(node, a);
        return nodeValue(node);
      });
    };
    mod->method("GetQualityColor",
                core::function([](core::Args a) { return colourValue(GetQualityColor(gradeArg(a, 0))); }))
        .method("GetSoldierQualityColor",
                core::function([](core::Args a) { return colourValue(GetSoldierQualityColor(gradeArg(a, 0))); }))
        .method("GetQualityByColor", core::function([](core::Args a) {
                  return core::Value(GetQualityByColor(colourArg(a, 0, "GetQualityByColor")));
                }))
        .method("SetSpriteQuality", core::function([](core::Args a) {
                  auto& sprite = core::argAs<engine::render::SpriteNode>(a, 0, "SetSpriteQuality");
                  return nodeValue(SetSpriteQuality(sprite, gradeArg(a, 1)));
                }))
        .method("SetTextQuality", core::function([](core::Args a) {
                  auto& text = core::argAs<engine::ui::Text>(a, 0, "SetTextQuality");
                  return nodeValue(SetTextQuality(text, gradeArg(a, 1)));
                }))
        .method("SetQuality",
                nodeOp("SetQuality",
                       [](Node& n, core::Args a) { SetQuality(n, gradeArg(a, 1), recursiveArg(a, 2, "SetQuality")); }))
        .method("SetSoliderQuality", nodeOp("SetSoliderQuality",
                                            [](Node& n, core::Args a) {
                                              SetSoliderQuality(n, gradeArg(a, 1),
                                                                recursiveArg(a, 2, "SetSoliderQuality"));
                                            }))
        .method("SetTiredColor",
                nodeOp("SetTiredColor",
                       [](Node& n, core::Args a) { SetTiredColor(n, core::argAs<double>(a, 1, "SetTiredColor")); }))
        .method("GetTiredEffect", core::function([](core::Args a) {
                  return core::Value(GetTiredEffect(core::argAs<double>(a, 0, "GetTiredEffect")));
                }))
        .method("GetTiredIcon", core::function([](core::Args a) {
                  std::optional<int> icon = GetTiredIcon(core::argAs<double>(a, 0, "GetTiredIcon"));
                  // "No icon" crosses over as an empty value, not as 0.
                  return icon ? core::Value(*icon) : core::Value();
                }))
        .method("SetHeroImageQuality", nodeOp("SetHeroImageQuality", [](Node& n, core::Args a) {
                  SetHeroImageQuality(n, core::argAs<double>(a, 1, "SetHeroImageQuality"));
                }));
    return mod;
  }();
  return core::Value(m);
}

}  // namespace app::QualityUtil

namespace app {

void registerQualityUtil() {
  ServiceCatalog::instance().provide("component", "qualityUtil", QualityUtil::module);
  // The view operation forwards its argument list untouched to the module's own SetQuality, so
  // defaults and argument checks live in one place.
  ViewUtil::RegisterCommonViewOperation(
      "SetQuality", core::function([](core::Args a) { return QualityUtil::module().asHost().call("SetQuality", a); }));
}

}  // namespace app
