/*
 * Keeps two maps from module path to factory, one for managers and one for views, in a single
 * shared catalog. The add methods fill them and the find methods return pointers into them, or
 * null for an unknown path.
 */
#include "packages/mvc/modulecatalog.hpp"

#include "packages/mvc/managerbase.hpp"
#include "packages/mvc/viewbase.hpp"

namespace app {

ModuleCatalog& ModuleCatalog::instance() {
  static ModuleCatalog c;
  return c;
}

void ModuleCatalog::addManager(std::string modulePath, ManagerFactory factory) {
  // Registering a path again replaces the earlier factory.
  managers_[std::move(modulePath)] = std::move(factory);
}

void ModuleCatalog::addView(std::string modulePath, ViewFactory factory, const ViewClassFields* classFields) {
  views_[std::move(modulePath)] = ViewEntry{std::move(factory), classFields};
}

const ModuleCatalog::ManagerFactory* ModuleCatalog::findManager(const std::string& modulePath) const {
  auto it = managers_.find(modulePath);
  // The pointer refers to the stored factory: adding other paths leaves it valid, clear() does
  // not.
  return it == managers_.end() ? nullptr : &it->second;
}

const ModuleCatalog::ViewFactory* ModuleCatalog::findView(const std::string& modulePath) const {
  auto it = views_.find(modulePath);
  return it == views_.end() ? nullptr : &it->second.factory;
}

const ViewClassFields* ModuleCatalog::findViewClass(const std::string& modulePath) const {
  auto it = views_.find(modulePath);
  return it == views_.end() ? nullptr : it->second.classFields;
}

std::vector<std::string> ModuleCatalog::managerPaths() const {
  std::vector<std::string> paths;
  paths.reserve(managers_.size());
  // std::map iterates in key order, which is what makes the list sorted.
  for (const auto& entry : managers_) paths.push_back(entry.first);
  return paths;
}

std::vector<std::string> ModuleCatalog::viewPaths() const {
  std::vector<std::string> paths;
  paths.reserve(views_.size());
  for (const auto& entry : views_) paths.push_back(entry.first);
  return paths;
}

void ModuleCatalog::clear() {
  managers_.clear();
  views_.clear();
}

}  // namespace app
