#pragma once
// A loader for the battle scene's art that keeps books instead of loading:
// references per item, the groups made, and the background loads, which
// complete when the test says (by default on the next stepped frame).

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/views/combat/combatres.hpp"

namespace combatviewtest {

class FakeResources final : public combatview::SceneResources {
 public:
  enum class Completes { NextFrame, AtOnce, Held };
  Completes completes = Completes::NextFrame;
  std::set<std::string> missing;  // paths the build lacks

  bool exists(const std::string& path) override { return !missing.contains(path); }
  void makeGroup(const std::string& group, const std::vector<combatview::ResEntry>& items) override {
    if (items.empty())
      groups.erase(group);
    else
      groups[group] = items;
  }
  void loadGroupSync(const std::string& group) override { take(group); }
  void loadGroup(const std::string& group, std::function<void()> done) override {
    take(group);
    ++asyncLoads;
    if (completes == Completes::AtOnce)
      done();
    else
      pending.push_back(std::move(done));
  }
  void release(const std::vector<std::string>& items) override {
    for (const std::string& name : items)
      if (auto it = refs.find(name); it != refs.end() && --it->second == 0) refs.erase(it);
  }
  void removeGroup(const std::string& group) override { groups.erase(group); }

  // Completes the waiting loads, the oldest first, or the newest first.
  void completeAll(bool newestFirst = false) {
    std::vector<std::function<void()>> now;
    now.swap(pending);
    if (newestFirst) std::reverse(now.begin(), now.end());
    for (auto& done : now) done();
  }
  // Called by the fixture after each stepped frame.
  void frameStepped() {
    if (completes == Completes::NextFrame) completeAll();
  }
  std::vector<std::string> names(const std::string& group) const {
    std::vector<std::string> out;
    if (auto it = groups.find(group); it != groups.end())
      for (const auto& e : it->second) out.push_back(e.name);
    return out;
  }
  // One reference per group holding the item: what a scene that loaded
  // each group once and released the ones before holds.
  bool heldOncePerGroup() const {
    std::map<std::string, int> want;
    for (const auto& [group, items] : groups)
      for (const auto& e : items) ++want[e.name];
    return want == refs;
  }
  int held() const {
    int n = 0;
    for (const auto& [name, count] : refs) n += count;
    return n;
  }

  std::map<std::string, std::vector<combatview::ResEntry>> groups;
  std::map<std::string, int> refs;
  std::vector<std::function<void()>> pending;
  int asyncLoads = 0;

 private:
  void take(const std::string& group) {
    if (auto it = groups.find(group); it != groups.end())
      for (const auto& e : it->second) ++refs[e.name];
  }
};

}  // namespace combatviewtest
