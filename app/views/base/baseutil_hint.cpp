// The UI facade's tooltip entries: a text tooltip on the side of a control
// that the caller names, or beside its centre where it fits.

#include "app/controls/common/servicemodule.hpp"
#include "app/views/base/baseutil.hpp"
#include "app/views/base/hint/hintstring.hpp"
#include "core/callable.hpp"
#include "core/error.hpp"
#include "core/host_convert.hpp"
#include "engine/ui/widget.hpp"
#include "packages/mvc/myapp.hpp"

namespace app {

namespace {

// Held by the caller until it is shown (then the scene holds it).
core::Ref<HintBase> createHint(const char* name, core::Args args) {
  if (!AppStatic) core::raise(std::string("BaseUtil: no app object to create ") + name + " with");
  core::Ref<ViewBase> view = AppStatic->createView(name, args);
  // A null view gives a null cast as well, so both a failed creation and a view of another type
  // end in the error below.
  auto* hint = dynamic_cast<HintBase*>(view.get());
  if (!hint) core::raise(std::string("BaseUtil: \"") + name + "\" is not a tooltip view");
  // The new reference is taken before the local one goes, so the tooltip is held without a gap.
  return core::Ref<HintBase>(hint);
}

// The entry's name goes into the error, as in "BaseUtil.HintString: no target node". The callers
// check here before they create a tooltip, so a missing target leaves none behind.
engine::Node& targetOf(engine::Node* target, const char* entry) {
  if (!target) core::raise(std::string("BaseUtil.") + entry + ": no target node");
  return *target;
}

core::Value widthValue(std::optional<double> width) { return width ? core::Value(*width) : core::Value(); }

// A point of the target's own box, in world coordinates.
engine::Vec2 worldPoint(const engine::Node& target, float fx, float fy) {
  // The factors are shares of the width and height: in a box of 200 by 80, (1, 0.5) is the local
  // point (200, 40), the middle of the right edge.
  const engine::Size s = target.getContentSize();
  return target.convertToWorldSpace(engine::Vec2(s.width * fx, s.height * fy));
}

}  // namespace

// With a named side, the tooltip gets the middle of that edge: for a target of 100 by 40, UP
// starts from the local point (50, 40). Any number that is none of the four sides is treated like
// no direction, with the centre and the target's size passed so that the tooltip can choose.
void BaseUtil::HintString(const std::string& text, engine::Node* target, std::optional<int> direction,
                          std::optional<double> width) {
  engine::Node& t = targetOf(target, "HintString");
  const core::Value args[] = {core::Value(text), widthValue(width)};
  core::Ref<HintBase> hint = createHint(app::HintString::kViewName, core::Args(args, 2));
  switch (direction.value_or(0)) {
    case HintBase::LEFT: hint->ShowHint(worldPoint(t, 0, 0.5f), HintBase::LEFT); break;
    case HintBase::UP: hint->ShowHint(worldPoint(t, 0.5f, 1), HintBase::UP); break;
    case HintBase::RIGHT: hint->ShowHint(worldPoint(t, 1, 0.5f), HintBase::RIGHT); break;
    case HintBase::DOWN: hint->ShowHint(worldPoint(t, 0.5f, 0), HintBase::DOWN); break;
    default: hint->ShowHint(worldPoint(t, 0.5f, 0.5f), std::nullopt, t.getContentSize()); break;
  }
}

void BaseUtil::HintTitleString(const std::string& title, const std::string& text, engine::Node* target,
                               std::optional<double> width) {
  engine::Node& t = targetOf(target, "HintTitleString");
  // The width is the third argument here but the second for HintString, because the title comes
  // first.
  const core::Value args[] = {core::Value(title), core::Value(text), widthValue(width)};
  core::Ref<HintBase> hint = createHint(app::HintTitleString::kViewName, core::Args(args, 3));
  hint->ShowHint(worldPoint(t, 0.5f, 0.5f), std::nullopt, t.getContentSize());
}

void BaseUtil::HintAutoShow(const core::Ref<ViewBase>& view, engine::Node* target) {
  engine::Node& t = targetOf(target, "HintAutoShow");
  auto* hint = dynamic_cast<HintBase*>(view.get());
  if (!hint) core::raise("BaseUtil.HintAutoShow: the view is not a tooltip");
  // The centre comes from the box itself, without worldPoint: a box starting at x 10 with width 60
  // gives 40. Using the target's content size instead would leave out children that reach beyond
  // it.
  const engine::Rect box = t.getCascadeBoundingBox();
  hint->ShowHint(engine::Vec2(box.minX() + box.size.width / 2, box.minY() + box.size.height / 2), std::nullopt,
                 box.size);
}

void BaseUtil::SetHintString(engine::ui::Widget* clickNode, const std::string& text, engine::Node* target,
                             std::optional<int> direction, std::optional<double> width) {
  if (!clickNode) core::raise("BaseUtil.SetHintString: no click node");
  // Checked for its error alone, so that a missing target shows up when the handler is set and not
  // at the first click.
  targetOf(target, "SetHintString");
  // The click node and the target are often one button: the handler holds
  // the target only when it is another node, and lets go of it when the
  // click node is cleaned up, so no node holds itself.
  core::Ref<engine::Node> held = target == clickNode ? core::Ref<engine::Node>() : core::Ref<engine::Node>(target);
  // The raw target pointer stays valid while the handler can run: either held keeps that node
  // alive, or the target is the click node, which owns the handler.
  clickNode->addClickEventListener([text, target, held, direction, width](engine::ui::Widget*) {
    BaseUtil::HintString(text, target, direction, width);
  });
  // Replacing the handler with an empty one releases the held target. If the target is a parent of
  // the click node, the parent holds the child and the child's handler holds the parent; without
  // this step neither would be freed.
  if (held) clickNode->addHandler(engine::Node::Event::Cleanup, [clickNode] { clickNode->addClickEventListener({}); });
}

void BaseUtil::addHintEntries(ServiceModule& module) {
  using core::argAs;
  using Node = engine::Node;
  // Argument places count from 0 and follow the order of the typed methods. The name passed to
  // argAs is that of the entry being called, so keep the two alike when adding one.
  module
      .method("HintString", core::function([](core::Args a) {
                BaseUtil::HintString(textArg(a, 0), argAs<Node*>(a, 1, "HintString"),
                                     argAs<std::optional<int>>(a, 2, "HintString"),
                                     argAs<std::optional<double>>(a, 3, "HintString"));
              }))
      .method("HintTitleString", core::function([](core::Args a) {
                // This entry takes no direction, so its width is at place 3, the place after the
                // target.
                BaseUtil::HintTitleString(textArg(a, 0), textArg(a, 1), argAs<Node*>(a, 2, "HintTitleString"),
                                          argAs<std::optional<double>>(a, 3, "HintTitleString"));
              }))
      .method("HintAutoShow", core::function([](core::Args a) {
                BaseUtil::HintAutoShow(argAs<core::Ref<ViewBase>>(a, 0, "HintAutoShow"),
                                       argAs<Node*>(a, 1, "HintAutoShow"));
              }))
      .method("SetHintString", core::function([](core::Args a) {
                BaseUtil::SetHintString(argAs<engine::ui::Widget*>(a, 0, "SetHintString"), textArg(a, 1),
                                        argAs<Node*>(a, 2, "SetHintString"),
                                        argAs<std::optional<int>>(a, 3, "SetHintString"),
                                        argAs<std::optional<double>>(a, 4, "SetHintString"));
              }))
      .method("CloseHint", core::function([](core::Args) { HintBase::CloseHint(); }));
}

}  // namespace app
