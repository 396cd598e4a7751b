/*
 * Turns image entries and status records into plain lists and numbers that a building node can
 * draw from. collectEntry runs collectState for each look an entry has, and that splits the comma
 * lists and builds the items through itemOfTag and skeletonItem. Files are looked up only through
 * the exists function passed in, and nothing is kept between calls. decideDisplay picks the look
 * and the opened flag separately, while revivalFullTime supplies the full time that revivalPercent
 * divides by.
 */
#include "app/views/worldmap/scene/buildinglooks.hpp"

#include <algorithm>
#include <cmath>

#include "app/models/worldmap/buildingstatus.hpp"
#include "core/whole.hpp"

namespace worldmap {

namespace {

// Empty parts are dropped, so "a,,b," gives a and b, and an empty text gives an empty list.
std::vector<std::string> splitCommas(const std::string& text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t comma = text.find(',', start);
    const std::string part = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (!part.empty()) out.push_back(part);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return out;
}

bool endsWith(const std::string& s, std::string_view tail) {
  // The size test must come first, because the subtraction would wrap around for a text shorter
  // than the tail.
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

ShowItem skeletonItem(const std::string& folder, const std::string& animation) {
  return {ShowItem::Kind::Skeleton, folder + "/skeleton.json", folder + "/skeleton.atlas", folder, animation};
}

}  // namespace

const char* lookStateName(LookState s) {
  switch (s) {
    case LookState::Occupy: return "occupyShow";
    case LookState::Open: return "openShow";
    case LookState::Normal: break;
  }
  return "normalShow";
}

// Suffixes are tested before '@'. "fx/a.particle" becomes "fx/a.plist", where 9 is the length of
// ".particle"; "door@shut" is the folder "door" with animation "shut"; a plain "door" plays
// "animation".
ShowItem itemOfTag(const std::string& tag) {
  if (endsWith(tag, ".png") || endsWith(tag, ".jpg")) return {ShowItem::Kind::Image, tag, "", tag, ""};
  if (endsWith(tag, ".particle")) {
    const std::string plist = tag.substr(0, tag.size() - 9) + ".plist";
    return {ShowItem::Kind::Particle, plist, "", plist, ""};
  }
  const std::size_t at = tag.find('@');
  if (at == std::string::npos) return skeletonItem(tag, "animation");
  return skeletonItem(tag.substr(0, at), tag.substr(at + 1));
}

CollectedState collectState(const std::optional<std::string>& image, const std::string& spines,
                            const std::string& particles, const std::string& tags, bool hide,
                            const FileExists& exists) {
  CollectedState out;
  if (image) {
    if (!hide && exists(*image)) {
      ShowItem it{ShowItem::Kind::Image, *image, "", *image, ""};
      out.items.push_back(it);
      out.preload.push_back(it);
    }
    // The picture's skeleton, also when the picture itself is hidden or missing.
    const std::string folder = endsWith(*image, ".png") ? image->substr(0, image->size() - 4) : *image;
    if (exists(folder + "/skeleton.json")) {
      out.items.push_back(skeletonItem(folder, "animation"));
      out.preload.push_back(out.items.back());
    }
  }
  for (const std::string& part : splitCommas(spines)) {
    const std::size_t at = part.find('@');
    // Without an '@', at is npos and substr returns the whole part.
    const std::string folder = part.substr(0, at);
    if (!exists(folder + "/skeleton.json")) continue;
    out.items.push_back(skeletonItem(folder, at == std::string::npos ? "animation" : part.substr(at + 1)));
    out.preload.push_back(out.items.back());
  }
  // Names in this list carry no extension; ".particle" is added only so that itemOfTag builds the
  // item. Particles are not added to preload.
  for (const std::string& part : splitCommas(particles))
    if (exists(part + ".plist")) out.items.push_back(itemOfTag(part + ".particle"));
  for (const std::string& part : splitCommas(tags)) out.items.push_back(itemOfTag(part));
  return out;
}

EntryLooks collectEntry(const ImageRecord& e, const FileExists& exists) {
  EntryLooks out;
  // The count is read before the items are moved out of c; afterwards the list would no longer
  // give it.
  auto take = [&](LookState s, CollectedState c) {
    out.counted[static_cast<int>(s)] = static_cast<int>(c.items.size());
    out.lists.at(s) = std::move(c.items);
    out.preload.insert(out.preload.end(), c.preload.begin(), c.preload.end());
  };
  take(LookState::Normal, collectState(e.image, e.normalSpine, e.normalParticle, e.normalShow, e.hideImage, exists));
  if (e.occupyImage)
    take(LookState::Occupy, collectState(e.occupyImage, e.occupySpine, e.occupyParticle, e.occupyShow, false, exists));
  else
    out.lists.at(LookState::Occupy) = out.lists.at(LookState::Normal);
  if (e.alterImage)
    take(LookState::Open, collectState(e.alterImage, e.openSpine, e.openParticle, e.openShow, false, exists));
  return out;
}

// The state is only ever Normal or Occupy here; being opened is reported in its own flag. A status
// record also hides the monster rule, so deadTime matters only without one: deadTime 500 at now
// 400 counts as opened.
DisplayState decideDisplay(const DisplayInput& in) {
  DisplayState out;
  out.opened = in.tmplIsOpen;
  if (in.status) {
    if (isOccupiedStatus(*in.status)) out.state = LookState::Occupy;
    out.opened = isOpenedStatus(*in.status);
  } else if (in.monster) {
    out.opened = in.deadTime && *in.deadTime > in.now;
  }
  return out;
}

double revivalFullTime(double param, double deadCount, double max, double grow) {
  // With param 600, max 3600 and grow 300, the third death gives 600 + 2 * 300 = 1200, and the
  // twelfth would give 3900 but is held at 3600.
  return std::min(max, param + (deadCount - 1) * grow);
}

int revivalPercent(double left, double fullTime) {
  if (fullTime <= 0) return 100;
  // With 300 left of 1200 the bar shows 100 - 25 = 75. The limits keep it at 0 when more than the
  // full time is left, and at 100 once the time has run out.
  return 100 - core::clampWhole(std::floor(100 * left / fullTime), 100, {0, 100});
}

}  // namespace worldmap
