#pragma once
// Base of every view: a scene-graph node created only by
// MyApp::createView, named after its module ("hero.uiherolist").

#include <string>
#include <vector>

#include "core/value.hpp"
#include "engine/node.hpp"

namespace app {

class MyApp;

class ViewBase : public engine::Node {
 public:
  ViewBase(MyApp& app, std::string name, core::Args args);

  MyApp& getApp() const { return *app_; }
  const std::string& getName() const { return name_; }
  std::string_view typeName() const override { return "ViewBase"; }
  // The creation arguments, empty ones kept in place.
  const std::vector<core::Value>& creationArgs() const { return args_; }

 protected:
  MyApp* app_;
  std::string name_;
  std::vector<core::Value> args_;
};

}  // namespace app
