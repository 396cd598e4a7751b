// What the editor's tools page may reach of the converter by name.

#include "app/models/editor/templateconvertor.hpp"
#include "core/host.hpp"

namespace editor {
namespace {

using TC = TemplateConvertor;

// Built at the first call and kept in a function-local static, so later calls return the same
// table.
const core::MemberTable<TC>& members() {
  static const auto table = [] {
    core::MemberTable<TC> t;
    // Takes any number of arguments, each one a path; the argument order is the merge order, so a
    // later file's values win.
    t.method("LoadConfig",
             [](TC& c, core::Args a) {
               std::vector<std::string> paths;
               for (std::size_t i = 0; i < a.size(); ++i) paths.push_back(core::argAs<std::string>(a, i, "LoadConfig"));
               c.LoadConfig(paths);
               return core::Value();
             })
        .method("Convert", &TC::Convert)
        .method("ReplaceOutPath", &TC::ReplaceOutPath)
        .method("WriteStringToFile",
                [](TC& c, core::Args a) {
                  // Both texts are held as strings for the length of the call, since the method
                  // takes its text as a view.
                  c.WriteStringToFile(core::argAs<std::string>(a, 0, "WriteStringToFile"),
                                      core::argAs<std::string>(a, 1, "WriteStringToFile"));
                  return core::Value();
                })
        .method("removeDirectory", &TC::removeDirectory);
    return t;
  }();
  return table;
}

}  // namespace

const core::MemberTable<TemplateConvertor>& TemplateConvertor::memberTable() { return members(); }

}  // namespace editor
