#pragma once
// Checks the layouts of a resource folder before they ship: every file reads
// as a layout, no two nodes bind the same name on one binding target, and
// every texture a layout names resolves to a file under the search paths or
// to a frame of a sheet the layout lists.

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "engine/layout/binding_name.hpp"
#include "engine/layout/layout_desc.hpp"

namespace layoutcheck {

// One operator ('#', '@' or '$') and its parameter, as node names carry them
// (the view binding's own reading: engine/layout/binding_name.hpp).
using Segment = engine::layout::BindingSegment;
inline std::vector<Segment> segmentsOf(std::string_view name) { return engine::layout::bindingSegments(name); }

// Each a line naming the file and the node path.
std::vector<std::string> checkBindings(const engine::layout::LayoutDesc& desc);
std::vector<std::string> checkTextures(const engine::layout::LayoutDesc& desc,
                                       const std::vector<std::string>& searchPaths);
// Reads and checks one file.
std::vector<std::string> checkFile(const std::string& path, const std::vector<std::string>& searchPaths);

struct Report {
  int checked = 0;
  std::vector<std::string> problems;
};
// Every ".json" below folder/ui, in name order. Without search paths the
// folder and its parent are searched.
Report checkFolder(const std::string& folder, std::vector<std::string> searchPaths = {});

// The command line: layoutcheck [--search DIR]... FOLDER. Gives the exit
// status: 0 all good, 1 problems, 2 bad usage.
int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace layoutcheck
