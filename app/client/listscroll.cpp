/*
 * Jumps a named scroll view to one of its ends, or back to where it was before. parseScroll turns
 * the option into a step, ListScroll waits until findList has given the same list for
 * kPressAfterFrames calls in a row, and ListScrolls then moves it. ListScrolls holds the earlier
 * offsets apart from the single steps, so a later ",back" can undo what another step did. The same
 * "NAME:N" spelling is used to find a list and to remember its offset.
 */
#include "app/client/listscroll.hpp"

#include "app/client/buttonpress.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "core/log.hpp"
#include "packages/mvc/transitionutil.hpp"

namespace client {

namespace {

constexpr std::string_view kScrollStep = "--scroll ";

using Direction = engine::ui::ScrollView::Direction;

// A press's "NAME", "NAME:2", ...
std::string indexed(const std::string& name, int index) {
  // Index 1 is left out, so "bag" and "bag:1" come to the same text and find the same list.
  return index == 1 ? name : name + ":" + std::to_string(index);
}

std::string ownName(const engine::Node& node) {
  if (!node.getName().empty()) return node.getName();
  const auto bound = app::ViewUtil::BindName(node);
  return bound ? *bound : std::string();
}

// Counts shown lists alone, so hiding one moves the numbers of those after it. Lists without a
// name take their holder's: two under "panel" become "panel" and "panel:2". Lists inside lists are
// found as well.
void collect(engine::Node& node, std::map<std::string, int>& seen, std::vector<ShownList>& out) {
  if (!node.isVisible()) return;
  if (auto* list = dynamic_cast<engine::ui::ScrollView*>(&node))
    if (const std::string name = listName(*list); !name.empty()) {
      out.push_back({indexed(name, ++seen[name]), list});
    }
  for (const auto& child : node.getChildren()) collect(*child, seen, out);
}

}  // namespace

std::string ListScrollStep::text() const {
  std::string out = indexed(name, index);
  if (to == To::Start) out += ",start";
  if (to == To::Back) out += ",back";
  return out;
}

std::optional<ListScrollStep> parseScroll(const std::string& text) {
  ListScrollStep step;
  std::string rest = text;
  // The last comma splits, so "a,b,start" names the list "a,b", while "a,b" fails on the word "b".
  if (const std::size_t comma = rest.rfind(','); comma != std::string::npos) {
    const std::string word = rest.substr(comma + 1);
    if (word == "start")
      step.to = ListScrollStep::To::Start;
    else if (word == "back")
      step.to = ListScrollStep::To::Back;
    else
      return std::nullopt;
    rest.resize(comma);
  }
  // A press's "NAME:N".
  const std::optional<int> n = takeIndex(rest);
  if (!n) return std::nullopt;
  step.index = *n;
  // Tested after the count is cut off, so that ":2" and ",start" are turned down along with empty
  // text.
  if (rest.empty()) return std::nullopt;
  step.name = rest;
  return step;
}

std::string scrollStep(const std::string& text) { return std::string(kScrollStep) + text; }

std::string listName(const engine::Node& list) {
  for (const engine::Node* n = &list; n; n = n->getParent())
    if (std::string name = ownName(*n); !name.empty()) return name;
  return {};
}

std::vector<ShownList> shownLists(engine::Node& root) {
  std::vector<ShownList> out;
  std::map<std::string, int> seen;
  collect(root, seen, out);
  return out;
}

// Builds the whole listing anew on each call, so the pointer returned belongs to the tree as it
// stands now.
engine::ui::ScrollView* findList(engine::Node& root, const ListScrollStep& step) {
  const std::string want = indexed(step.name, step.index);
  for (const ShownList& l : shownLists(root))
    if (l.press == want) return l.list;
  return nullptr;
}

bool hasRoomToScroll(const engine::ui::ScrollView& list) {
  // The least offset is how far the content outgrows the view, below zero: 900 units of content in
  // a view of 600 give -300.
  const engine::Vec2 lo = list.getMinContainerOffset();
  // Less than a unit is rounding, not content.
  const bool down = lo.y < -0.5f, across = lo.x < -0.5f;
  switch (list.getDirection()) {
    case Direction::Vertical: return down;
    case Direction::Horizontal: return across;
    case Direction::Both: return down || across;
    case Direction::None: return false;
  }
  return false;
}

// Vertical: the bottom lies at 0, the top at the least offset; across, the
// left end at 0 and the right end at the least.
engine::Vec2 endOffset(const engine::ui::ScrollView& list) {
  const engine::Vec2 lo = list.getMinContainerOffset(), at = list.getInnerContainerPosition();
  switch (list.getDirection()) {
    // A list that scrolls one way keeps its offset on the other axis, here and in startOffset.
    case Direction::Vertical: return {at.x, 0};
    case Direction::Horizontal: return {lo.x, at.y};
    case Direction::Both: return {lo.x, 0};
    case Direction::None: return at;
  }
  return at;
}

engine::Vec2 startOffset(const engine::ui::ScrollView& list) {
  const engine::Vec2 lo = list.getMinContainerOffset(), at = list.getInnerContainerPosition();
  switch (list.getDirection()) {
    case Direction::Vertical: return {at.x, lo.y};
    case Direction::Horizontal: return {0, at.y};
    case Direction::Both: return {0, lo.y};
    case Direction::None: return at;
  }
  return at;
}

// An offset is stored before each move to an end and used up by ",back". From -300, ",start" to
// -500 stores -300, a jump to the end at 0 then stores -500, and ",back" returns to -500; a second
// ",back" finds nothing and returns false.
bool ListScrolls::scroll(engine::ui::ScrollView& list, const ListScrollStep& step) {
  // Setting End drops the suffix from text(), so "bag:2,start" and "bag:2,back" share the key
  // "bag:2".
  ListScrollStep bare = step;
  bare.to = ListScrollStep::To::End;
  const std::string key = bare.text();
  engine::Vec2 to;
  if (step.to == ListScrollStep::To::Back) {
    const auto it = before_.find(key);
    if (it == before_.end()) return false;
    to = it->second;
    before_.erase(it);
  } else {
    before_[key] = list.getInnerContainerPosition();
    to = step.to == ListScrollStep::To::End ? endOffset(list) : startOffset(list);
  }
  // Ends a scroll still under way, which could otherwise carry the list on from the new offset.
  list.stopScroll();
  // At once: what a drag to there would show, without a drag's inertia.
  list.scrollToOffset(to, 0);
  return true;
}

// False when nothing is stored or the list is not shown now, so a true answer means that ",back"
// has a place to go and a list to move.
bool ListScrolls::away(engine::Node& root, const ListScrollStep& step) const {
  ListScrollStep bare = step;
  bare.to = ListScrollStep::To::End;
  const auto it = before_.find(bare.text());
  if (it == before_.end()) return false;
  const engine::ui::ScrollView* list = findList(root, bare);
  return list && list->getInnerContainerPosition() != it->second;
}

void ListScroll::frame(engine::Node* running) {
  if (done_ || !running) return;
  engine::ui::ScrollView* list = app::TransitionUtil::current() ? nullptr : findList(*running, step_);
  // A list that vanishes for one frame starts the wait over, as does another list taking its name
  // and number.
  if (!list || list != last_) ready_ = 0;
  last_ = list;
  if (!list || ++ready_ < kPressAfterFrames) return;
  // Set whatever scroll returns: a ",back" with nothing stored is logged and not tried again.
  done_ = true;
  core::printInfo("client: scrolling %s", step_.text().c_str());
  if (!scrolls_->scroll(*list, step_)) core::printInfo("client: no scroll of %s to go back from", step_.name.c_str());
}

}  // namespace client
