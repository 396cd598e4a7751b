#include "packages/mvc/viewbase.hpp"

namespace app {

ViewBase::ViewBase(MyApp& app, std::string name, core::Args args)
    : app_(&app), name_(std::move(name)), args_(args.begin(), args.end()) {
  setName(name_);
}

}  // namespace app
