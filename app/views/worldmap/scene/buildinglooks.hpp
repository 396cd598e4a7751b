#pragma once
// What a map building draws, as plain records: the show items of its three
// states gathered from an image entry, the state its records give, the
// revival bar of a monster and the title's emblem. The building node puts
// these on screen; keeping them apart lets the rules be checked without a
// scene.

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/models/worldmap/mapdesc/mapdescription.hpp"

namespace worldmap {

struct ShowItem {
  enum class Kind { Image, Skeleton, Particle };
  Kind kind = Kind::Image;
  std::string url;    // image, skeleton json or particle plist
  std::string atlas;  // skeletons
  std::string name;   // the key components are reused by: file, or skeleton folder
  std::string param;  // the skeleton's animation
  bool operator==(const ShowItem&) const = default;
};
using ShowList = std::vector<ShowItem>;

enum class LookState { Normal = 0, Occupy = 1, Open = 2 };
const char* lookStateName(LookState s);  // "normalShow", "occupyShow", "openShow"

struct StateLists {
  std::array<ShowList, 3> lists;
  ShowList& at(LookState s) { return lists[static_cast<int>(s)]; }
  const ShowList& at(LookState s) const { return lists[static_cast<int>(s)]; }
};

using FileExists = std::function<bool(const std::string&)>;

// One state of one image entry: its picture (unless hidden), the skeleton
// folder of that picture, the skeleton list, the particle list and the tag
// list, in that order. Files that are not there are left out, except
// tag-list items. `keys` gathers what should be preloaded.
struct CollectedState {
  ShowList items;
  std::vector<ShowItem> preload;  // images and skeletons
};
CollectedState collectState(const std::optional<std::string>& image, const std::string& spines,
                            const std::string& particles, const std::string& tags, bool hide, const FileExists& exists);

// A resource tag as an item: "x.png" an image, "x.particle" the particle
// of "x.plist", anything else a skeleton folder with an optional "@anim".
ShowItem itemOfTag(const std::string& tag);

// The three lists of one image entry and what each counts; an entry
// without occupied looks shows its normal ones while occupied, uncounted.
struct EntryLooks {
  StateLists lists;
  std::array<int, 3> counted{0, 0, 0};
  std::vector<ShowItem> preload;
};
EntryLooks collectEntry(const ImageRecord& entry, const FileExists& exists);

// The records behind a building's display.
struct DisplayInput {
  bool tmplIsOpen = false;
  std::optional<int> status;  // the "building" record's
  bool monster = false;
  std::optional<double> deadTime;  // the "mapMonster" record's
  double now = 0;
};
struct DisplayState {
  LookState state = LookState::Normal;
  bool opened = false;
};
// The record overrides the template's isOpen both ways; a monster without
// a record counts as opened while it revives.
DisplayState decideDisplay(const DisplayInput& in);

// Percent of the revival bar: full time t = min(max, param + (deadCount -
// 1) * grow). A full time of 0 or less shows a full bar.
double revivalFullTime(double param, double deadCount, double max, double grow);
int revivalPercent(double left, double fullTime);

inline constexpr double kMonsterDeadTimeMax = 3600;
inline constexpr double kMonsterDeadTimeGrow = 300;

}  // namespace worldmap
