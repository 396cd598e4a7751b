#include "app/controls/common/staticresets.hpp"

#include <utility>

namespace app {
namespace {

struct Entry {
  std::string owner;
  StaticReset reset;
};

// Function-local: owners list themselves during static initialisation, in
// an order no one controls.
std::vector<Entry>& entries() {
  static std::vector<Entry> list;
  return list;
}

}  // namespace

bool addStaticReset(const char* owner, StaticReset reset) {
  for (const Entry& e : entries())
    if (e.reset == reset) return true;
  entries().push_back({owner, reset});
  return true;
}

void resetStatics() {
  for (const Entry& e : entries()) e.reset();
}

std::vector<std::string> staticResetOwners() {
  std::vector<std::string> owners;
  for (const Entry& e : entries()) owners.push_back(e.owner);
  return owners;
}

}  // namespace app
