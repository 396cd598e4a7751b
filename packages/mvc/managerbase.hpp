#pragma once
// Base of every game-logic manager. A manager is created only by
// MyApp::getManager, lives to the end of the process, and does its setup
// (table files, message handlers, listeners) in init().

#include <string>

#include "core/bound.hpp"
#include "core/host.hpp"

namespace app {

class MyApp;

class ManagerBase : public core::HostObject {
 public:
  ManagerBase(MyApp& app, std::string key) : app_(&app), name_(std::move(key)) {}

  MyApp& getApp() const { return *app_; }
  const std::string& getName() const { return name_; }
  std::string_view typeName() const override { return "ManagerBase"; }

  // The one overridable step; getManager calls it once, right after the
  // constructor, before the manager is stored.
  virtual void init() {}

  // Published for data: the field "name_" and the method getName.
  CORE_BOUND_MEMBERS(ManagerBase, HostObject)

 protected:
  MyApp* app_;
  std::string name_;
};

}  // namespace app
