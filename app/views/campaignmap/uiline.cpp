/*
 * Draws the raid marches between two sites and walks a figure along the road for each march. A
 * UILine puts two nodes at the middle of the road, turned along it, one for the dotted lines and
 * one for the figures, so everything inside them is placed by x along the road and y across it.
 * Update brings lines and figures in step with new march lists. Each figure then moves itself from
 * the server time and, on arrival, calls back into its line, which forgets the figure and drops
 * the dotted line after the last one.
 */
#include "app/views/campaignmap/uiline.hpp"

#include <cmath>
#include <numbers>

#include "app/controls/common/app_host.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/portraitutil.hpp"
#include "app/controls/component/timeutil.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "app/controls/component/viewutil_calls.hpp"
#include "core/format.hpp"
#include "core/log.hpp"
#include "engine/assets/sprite.hpp"
#include "engine/node_marks.hpp"
#include "engine/ui/text.hpp"
#include "packages/mvc/modulecatalog.hpp"
#include "packages/mvc/myapp.hpp"

namespace campaignmap {

namespace {
const core::LogDomain kLog("campaignmap");
}

// NEUTRAL has no case of its own and comes out black, like an unknown type.
engine::Color3B lineColour(int type) {
  switch (type) {
    case SELF: return {0x00, 0x00, 0xff};
    case ALLY: return {0x00, 0xff, 0x00};
    case ENEMY: return {0xff, 0x71, 0x71};
    default: return {0x00, 0x00, 0x00};
  }
}

// Gives 0 for q to the right of p, -90 for straight up, 90 for straight down and 180 for left.
double lineRotation(engine::Vec2 p, engine::Vec2 q) {
  const double dx = q.x - p.x, dy = q.y - p.y;
  return std::atan2(-dx, -dy) * 180 / std::numbers::pi + 90;
}

core::Ref<LineDraw> LineDraw::create(double length, engine::Color3B colour) {
  core::Ref<LineDraw> n = core::make<LineDraw>();
  // Lets the colour set on this node reach the dots, here and in each later Update.
  n->setCascadeColorEnabled(true);
  // The first sprite measures the dot width and then serves as dot 1. A length of 100 with dots 16
  // wide takes 7 dots, at x from -48 to 48. A count of 0 leaves the node empty.
  auto probe = engine::assets::makeSprite(kDot);
  const double w = probe->getContentSize().width;
  const int count = dotCount(length, w);
  for (int k = 1; k <= count; ++k) {
    auto dot = k == 1 ? probe : engine::assets::makeSprite(kDot);
    dot->setPosition(static_cast<float>(dotX(k, count, w)), 0);
    n->addChild(dot);
  }
  n->setColor(colour);
  return n;
}

void LineDraw::Update(engine::Color3B colour) { setColor(colour); }

// On a road of length 200, a march from 100 to 200 stands at x = -50 at time 125 and at 0 at time
// 150. With isGo false the first of these is 50.
double UIMarchNode::xAt(double now, const MarchInfo& m, double length, bool isGo) {
  const double span = m.endTime - m.startTime;
  // A march of no length stands at its end.
  const double share = span > 0 ? (now - m.startTime) / span : 1;
  const double x = -length / 2 + share * length;
  return isGo ? x : -x;
}

void UIMarchNode::onCreate(core::Args args) {
  length = core::arg(args, 0).numberOr(0);
  isGo = core::arg(args, 1).truthy();
  isFlip = core::arg(args, 2).truthy();
  app::ViewUtil::BindComponent(*this);
  // The march walks its road over the markers and their names.
  engine::setMeantToOverlap(*this, true);
  // The holder is mirrored unless the line faces left. This multiplies the present scale by -1, so
  // it must run once per figure.
  if (!isFlip)
    if (engine::Node* holder = app::nodebits::bound(*this, "nodeArmy")) holder->setScaleX(-holder->getScaleX());
  app::ViewUtil::extendEnterFrame(this)->addEnterFrame("march", [this](float dt) {
    acc_ += dt;
    // The frame callback only gathers time until more than UPDATE_INTERVAL has passed; refresh
    // then decides whether anything changed.
    if (acc_ <= UPDATE_INTERVAL) return;
    acc_ = 0;
    refresh();
  });
}

void UIMarchNode::onUpdate(const MarchInfo& info, int) {
  march = info;
  // Puts the counter over the interval, so the next frame refreshes without waiting.
  acc_ = UPDATE_INTERVAL + 1;
  app::PortraitUtil::SetSkeletonAnima(app::nodebits::bound(*this, "nodeArmy"), std::string(kSkeleton), kAnima);
}

void UIMarchNode::refresh() {
  if (!march || gone_) return;
  // Whole seconds keep refresh from working more than once a second for the same march. They also
  // round arrival up: an endTime of 100.5 is reached when the clock shows 101.
  const double now = std::floor(app::serverTime());
  const Shown shown{now, march->startTime, march->endTime, length, isGo};
  // The march times are part of the comparison, so a changed march is redrawn even within the same
  // second.
  if (shown_ == shown) return;
  shown_ = shown;
  setPosition(static_cast<float>(xAt(now, *march, length, isGo)), getPosition().y);
  const double left = march->endTime - now;
  if (auto* t = app::nodebits::boundText(*this, "labelMarchTime"))
    t->setString(app::TimeUtil::FormatTime("%.2hh:%.2mm:%.2ss", std::max(0.0, left)));
  if (left <= 0) {
    gone_ = true;
    // The callback erases this figure from its line's map, and removal takes it from its parent,
    // so both references can go here. The callback is moved to a local and keep holds the figure
    // until refresh returns.
    std::function<void()> done = std::move(arrived);
    core::Ref<UIMarchNode> keep(this);
    removeFromParent(true);
    if (done) done();
  }
}

UILine::UILine(engine::Node* lineLayer, engine::Node* armyLayer, const LineInfo& first, app::MyApp& app,
               const SiteLookup& sites)
    : info(first), app_(app) {
  const std::optional<engine::Vec2> p = sites(first.fromId), q = sites(first.toId);
  if (!p) kLog.printError("wrong fromCityConfig %s is nil", core::formatNumber(first.fromId).c_str());
  if (!q) kLog.printError("wrong toCityConfig %s is nil", core::formatNumber(first.toId).c_str());
  // Both node pointers stay null when a site is missing; Update and the destructor test for that.
  if (!p || !q) return;
  length = std::hypot(q->x - p->x, q->y - p->y);
  isFlip = lineFlip(*p, *q);
  rotation_ = lineRotation(*p, *q);
  // The middle of the road is the origin because dots and figures are placed from -length / 2 to
  // length / 2. Sites at (0, 0) and (300, 400) give a length of 500 and a middle at (150, 200).
  const engine::Vec2 mid{(p->x + q->x) / 2, (p->y + q->y) / 2};
  lineNode = engine::Node::create();
  armyNode = engine::Node::create();
  for (auto& n : {lineNode, armyNode}) {
    n->setPosition(mid);
    n->setRotation(static_cast<float>(rotation_));
  }
  lineLayer->addChild(lineNode);
  armyLayer->addChild(armyNode);
  Update(first);
}

// The layers hold these nodes too, so dropping the references alone would leave them on the map.
UILine::~UILine() {
  if (lineNode) lineNode->removeFromParent(true);
  if (armyNode) armyNode->removeFromParent(true);
}

// Figures are matched by march key: a known one just gets the new times, an unknown one is created
// first.
void UILine::figures(const std::vector<MarchInfo>& list, int type, std::map<double, core::Ref<UIMarchNode>>& into,
                     bool come) {
  for (const MarchInfo& m : list) {
    auto it = into.find(m.key);
    if (it == into.end()) {
      if (!app::ModuleCatalog::instance().findView(std::string("app.views.") + UIMarchNode::kViewName)) return;
      const core::Value args[] = {core::Value(length), core::Value(true), core::Value(isFlip)};
      core::Ref<app::ViewBase> v = app_.createView(UIMarchNode::kViewName, core::Args(args, 3));
      auto* fig = dynamic_cast<UIMarchNode*>(v.get());
      if (!fig) return;
      // Undoes the turn of armyNode, so the figure stands upright on a slanted road.
      fig->setRotation(static_cast<float>(-rotation_));
      armyNode->addChild(v);
      // The callback outlives the list entry m, so it captures a copy of the key. It also holds a
      // plain this, which is why it is wrapped with armyNode, the node the destructor removes.
      const double key = m.key;
      fig->arrived = app::ViewUtil::SafeAckFunc(armyNode.get(), std::function<void()>([this, key, come] {
                                                  auto& map = come ? comeFigures : goFigures;
                                                  map.erase(key);
                                                  if (map.empty()) {
                                                    core::Ref<LineDraw>& line = come ? comeLine : goLine;
                                                    if (line) line->removeFromParent(true);
                                                    line = nullptr;
                                                  }
                                                  // When one direction's line has just gone, the other
                                                  // moves back to the middle of the road.
                                                  applyOffsets();
                                                }));
      it = into.emplace(m.key, core::Ref<UIMarchNode>(fig)).first;
    }
    it->second->onUpdate(m, type);
  }
}

void UILine::Update(const LineInfo& next) {
  // A UILine belongs to one pair of sites for life, since length, rotation and position are worked
  // out once in the constructor.
  if (next.key != info.key) {
    kLog.printError("wrong line info key!!!");
    return;
  }
  info = next;
  // A line without nodes (a site missing) has nothing to draw.
  if (!lineNode) return;
  // An empty list removes the direction's line, an existing line is only tinted again, and a
  // missing one is built.
  auto side = [&](const std::vector<MarchInfo>& list, int type, core::Ref<LineDraw>& line) {
    if (list.empty()) {
      if (line) line->removeFromParent(true);
      line = nullptr;
    } else if (line) {
      line->Update(lineColour(type));
    } else {
      line = LineDraw::create(length, lineColour(type));
      lineNode->addChild(line);
    }
  };
  side(info.goList, info.goType, goLine);
  side(info.comeList, info.comeType, comeLine);
  figures(info.goList, info.goType, goFigures, false);
  figures(info.comeList, info.comeType, comeFigures, true);
  // Comes last because the offset depends on which lines now exist and must also reach figures
  // just created.
  applyOffsets();
}

// With both directions drawn, going lies at y = 20 and coming at -20; a single one lies at 0. The
// nodes are turned, so y runs across the road. Only y changes here and only x in the figures'
// refresh, so neither undoes the other.
void UILine::applyOffsets() {
  const bool both = goLine && comeLine;
  const float go = both ? static_cast<float>(DOUBLE_LINE_OFFSET) : 0, come = both ? -go : 0;
  auto atY = [](engine::Node& n, float y) { n.setPosition(n.getPosition().x, y); };
  if (goLine) atY(*goLine, go);
  if (comeLine) atY(*comeLine, come);
  for (auto& [_, f] : goFigures) atY(*f, go);
  for (auto& [_, f] : comeFigures) atY(*f, come);
}

// Registers the figure under the same name that figures passes to createView.
void registerUIMarchNode() { app::registerView<UIMarchNode>(UIMarchNode::kViewName); }

}  // namespace campaignmap
