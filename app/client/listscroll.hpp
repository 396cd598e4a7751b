#pragma once
// --scroll NAME[:N][,start|,back]: the Nth shown list so named (a scroll,
// list or table view: by its own or bound name, else by the name of the
// nearest named node holding it) jumps to its end, as a player who drags
// it there sees it: its bottom, across its right end, both for a view that
// scrolls both ways. ",start" jumps to its top (or left end); ",back" to
// where it showed before this run's last scroll of it. The jump moves the
// list as a drag does, so a table builds the cells it brings into sight and
// what listens to the list hears it move. It waits, as a press does, until
// the list has shown for a while.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/node.hpp"
#include "engine/ui/scroll_view.hpp"

namespace client {

struct ListScrollStep {
  enum class To { End, Start, Back };
  std::string name;
  int index = 1;  // the Nth shown list so named, in tree order
  To to = To::End;
  // As the option takes it: "NAME[:N][,start|,back]".
  std::string text() const;
};
// Nothing when malformed: an empty name, a count not from 1, another word
// after the comma.
std::optional<ListScrollStep> parseScroll(const std::string& text);
// A --scroll takes its turn among the presses: "--scroll NAME...".
std::string scrollStep(const std::string& text);

// The name a list goes by: its own, its bound one, else its nearest named
// holder's; empty when nothing above it has one.
std::string listName(const engine::Node& list);

struct ShownList {
  std::string press;  // "NAME", "NAME:2", ... in tree order
  engine::ui::ScrollView* list = nullptr;
};
// The shown lists under root, in tree order, whether or not they have room
// to scroll.
std::vector<ShownList> shownLists(engine::Node& root);
// The shown list of that step, or null.
engine::ui::ScrollView* findList(engine::Node& root, const ListScrollStep& step);

// Whether the list has content beyond its view along the way it scrolls.
bool hasRoomToScroll(const engine::ui::ScrollView& list);
// The offsets of its two ends along the way it scrolls.
engine::Vec2 endOffset(const engine::ui::ScrollView& list);
engine::Vec2 startOffset(const engine::ui::ScrollView& list);

// The scrolls of one run: where each list showed before its last scroll,
// for ",back".
class ListScrolls {
 public:
  // Moves the list as the step says; false for a ",back" with nothing to go
  // back to.
  bool scroll(engine::ui::ScrollView& list, const ListScrollStep& step);
  // Whether the step's list shows elsewhere than before its last scroll.
  bool away(engine::Node& root, const ListScrollStep& step) const;
  void clear() { before_.clear(); }

 private:
  std::map<std::string, engine::Vec2> before_;  // by the step's bare name
};

class ListScroll {
 public:
  ListScroll(ListScrollStep step, ListScrolls& scrolls) : step_(std::move(step)), scrolls_(&scrolls) {}

  // Before each frame is stepped.
  void frame(engine::Node* running);
  bool done() const { return done_; }

 private:
  ListScrollStep step_;
  ListScrolls* scrolls_;
  const engine::Node* last_ = nullptr;
  int ready_ = 0;
  bool done_ = false;
};

}  // namespace client
