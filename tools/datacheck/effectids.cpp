/*
 * Turns the text of an effect id list into families and two separate id lists, one line at a time.
 * A family, old or old-triggers line chooses the vector that the bare ids after it go to. The
 * first line that does not fit ends the parse with its number in why.
 */
#include "tools/datacheck/effectids.hpp"

#include <sstream>

namespace datacheck {
namespace {

bool wholeNumber(const std::string& s, double& out) {
  // Nine digits at most keeps the value exact in a double and std::stod from throwing; signs and
  // decimal points are refused below.
  if (s.empty() || s.size() > 9) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  out = std::stod(s);
  return true;
}

}  // namespace

std::optional<EffectIdList> parseEffectIdList(const std::string& text, std::string& why) {
  EffectIdList list;
  // May point into the last element of list.families, which push_back can move, so each branch
  // that adds a family sets it again.
  std::vector<double>* into = nullptr;
  std::istringstream lines(text);
  int number = 0;
  for (std::string line; std::getline(lines, line);) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string head;
    words >> head;
    double id = 0;
    // eof holds only when the number runs to the end of the line, so "12 x" is not an id.
    if (wholeNumber(head, id) && words.eof()) {
      if (!into) {
        why = "line " + std::to_string(number) + ": an id before any family";
        return std::nullopt;
      }
      into->push_back(id);
      continue;
    }
    EffectFamily f;
    if (head == "family" && (words >> f.name >> f.count) && words.eof()) {
      list.families.push_back(f);
      into = &list.families.back().ids;
    } else if (head == "waiting" && (words >> f.name >> f.count >> f.from >> f.to) && words.eof()) {
      f.waiting = true;
      list.families.push_back(f);
      // A waiting family takes no ids: a bare id right after it is refused.
      into = nullptr;
    } else if (head == "old" && words.eof()) {
      into = &list.old;
    } else if (head == "old-triggers" && words.eof()) {
      into = &list.oldTriggers;
    } else {
      why = "line " + std::to_string(number) + ": not an id, family, waiting, old or old-triggers line";
      return std::nullopt;
    }
  }
  return list;
}

}  // namespace datacheck
