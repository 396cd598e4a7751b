/*
 * Checks layout files for clashing binding names and for pictures that cannot be found, giving
 * each problem as a line of text. run reads the arguments and calls checkFolder, which collects
 * the .json files below ui and passes each to checkFile. That parses the file and, if this works,
 * sends the layout through BindingWalk and then TextureWalk. Both walk the node tree from the
 * root, building the node path as they go down.
 */
#include "tools/layoutcheck/layoutcheck.hpp"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <set>
#include <sstream>

#include "engine/assets/sheet_reader.hpp"

namespace layoutcheck {

namespace fs = std::filesystem;
using engine::layout::LayoutDesc;
using engine::layout::NodeDesc;
using engine::layout::PropKind;

namespace {

// The whole string must be a number that fits: "2x", "+2" and an overflowing value fail, while
// "-2" passes. Since values are compared and not text, "2" and "02" are the same array index.
bool wholeNumber(const std::string& s, long long& out) {
  if (s.empty()) return false;
  const char* b = s.data();
  const char* e = s.data() + s.size();
  auto [p, ec] = std::from_chars(b, e, out);
  return ec == std::errc() && p == e;
}

// What one binding target (the view, or an array element) holds so far.
struct Target {
  std::map<std::string, std::string> fields;                       // field -> node name
  std::map<std::string, std::map<long long, std::string>> arrays;  // array -> index -> node name
};

// Follows the '#' segments of node names through the tree, keeping one Target for the view and one
// for each array element bound.
class BindingWalk {
 public:
  explicit BindingWalk(const LayoutDesc& desc) : desc_(desc) {}

  std::vector<std::string> run() {
    // Target 0 is the view itself, and the walk from the root starts on it.
    targets_.emplace_back();
    visit(desc_.root, engine::layout::nodePathSegment(desc_.root.name, 0), 0);
    return std::move(problems_);
  }

 private:
  void problem(const std::string& path, const std::string& what) {
    problems_.push_back(desc_.file + ": node " + path + ": " + what);
  }

  void visit(const NodeDesc& node, const std::string& path, std::size_t target) {
    // Local to this node: an element opened by its name affects its own subtree and not its
    // siblings.
    std::size_t current = target;
    for (const Segment& seg : segmentsOf(node.name)) {
      if (seg.op != '#') continue;  // initialisers and update rules name no field
      const std::vector<std::string> pieces = engine::layout::splitUnderscore(seg.param);
      if (pieces.size() == 1) {
        Target& t = targets_[current];
        const std::string& field = pieces[0];
        // The first node keeps the name, so a third node with it is also reported against the
        // first.
        if (auto it = t.fields.find(field); it != t.fields.end()) {
          problem(path, "bind node find duplicate name " + field + " at node " + node.name + " and " + it->second);
        } else if (t.arrays.count(field)) {
          problem(path, "bound name " + field + " at node " + node.name + " is already an array of this target");
        } else {
          t.fields[field] = node.name;
        }
        continue;
      }
      const std::string& array = pieces[0];
      long long index = 0;
      if (!wholeNumber(pieces[1], index)) {
        problem(path, "array index \"" + pieces[1] + "\" of " + array + " at node " + node.name + " is not a number");
        continue;
      }
      Target& t = targets_[current];
      // Fields and arrays share one set of names per target. This catches an array named after a
      // field; the test for a single piece above catches the reverse.
      if (auto it = t.fields.find(array); it != t.fields.end()) {
        problem(path, "bind node find duplicate name " + array + " at node " + node.name + " and " + it->second);
        continue;
      }
      auto& slots = t.arrays[array];
      if (auto it = slots.find(index); it != slots.end()) {
        problem(path, "bind node find duplicate name " + array + " at node " + node.name + " and " + it->second);
        // No element is opened for a refused index, so the rest of the name and the children bind
        // on the target already current.
        continue;
      }
      // Must be stored before emplace_back, which may move the targets and leave t and slots
      // dangling.
      slots[index] = node.name;
      // The element is the target for the rest of its name and its subtree.
      targets_.emplace_back();
      // For the segments list_2 and then icon, the first fills index 2 of list on the view, and
      // the second becomes field icon of that new element.
      current = targets_.size() - 1;
    }
    for (std::size_t i = 0; i < node.children.size(); ++i) {
      const NodeDesc& c = node.children[i];
      visit(c, path + "/" + engine::layout::nodePathSegment(c.name, i), current);
    }
  }

  const LayoutDesc& desc_;
  std::vector<Target> targets_;  // by index: a reference would dangle as it grows
  std::vector<std::string> problems_;
};

// Resolves the pictures of one layout: names starting with '#' against the frames of its sheets,
// other names against files under the search paths.
class TextureWalk {
 public:
  TextureWalk(const LayoutDesc& desc, const std::vector<std::string>& searchPaths) : desc_(desc), paths_(searchPaths) {}

  std::vector<std::string> run() {
    // Sheets and listed textures are read before the tree, because check only looks things up in
    // frames_ and missing_.
    for (const std::string& sheet : desc_.sheets) readSheet(sheet);
    for (const std::string& t : desc_.textures)
      if (!isSheet(t) && !fileExists(t)) missing_.insert(t);
    visit(desc_.root, engine::layout::nodePathSegment(desc_.root.name, 0));
    if (desc_.timeline)
      for (std::size_t i = 0; i < desc_.timeline->tracks.size(); ++i) {
        const auto& track = desc_.timeline->tracks[i];
        for (const auto& key : track.keys)
          if (key.value.kind == PropKind::Image) check(key.value.s, "timeline: tracks[" + std::to_string(i) + "]");
      }
    // Listed textures no node names (extra pictures the view uses).
    for (const std::string& t : missing_)
      if (!reported_.count(t))
        problems_.push_back(desc_.file + ": textures: \"" + t + "\" resolves nowhere (no file under the search paths)");
    return std::move(problems_);
  }

 private:
  static bool isSheet(const std::string& t) { return t.size() > 6 && t.compare(t.size() - 6, 6, ".plist") == 0; }

  // The first search path that has the file wins, and an empty result means nowhere. With the
  // error code overload, a path that cannot be queried counts as not found instead of throwing.
  std::string find(const std::string& name) const {
    for (const auto& dir : paths_) {
      std::error_code ec;
      const fs::path p = fs::path(dir) / name;
      if (fs::is_regular_file(p, ec)) return p.string();
    }
    return "";
  }
  bool fileExists(const std::string& name) const { return !find(name).empty(); }

  void readSheet(const std::string& sheet) {
    const std::string path = find(sheet);
    if (path.empty()) {
      problems_.push_back(desc_.file + ": textures: sheet \"" + sheet +
                          "\" resolves nowhere (no file under the search paths)");
      return;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    engine::assets::SheetParse parsed = engine::assets::parseSheet(text.str(), path);
    if (!parsed.error.empty()) {
      problems_.push_back(desc_.file + ": textures: " + parsed.error);
      // A sheet that fails to parse adds no frames, so its pictures are reported again wherever
      // the layout uses them, unless another sheet has a frame of that name.
      return;
    }
    for (const auto& frame : parsed.sheet.frames) frames_.insert(frame.name);
  }

  void check(const std::string& image, const std::string& where) {
    if (image.empty()) return;
    if (image[0] == '#') {
      // The '#' is only a marker: "#ok.png" looks for the frame "ok.png".
      if (!frames_.count(image.substr(1)))
        problems_.push_back(desc_.file + ": " + where + ": texture \"" + image +
                            "\" resolves nowhere (no frame of a sheet the layout lists)");
      return;
    }
    // run has already searched the disk for the listed textures, so a set lookup is enough. Each
    // use of a missing one gives its own line.
    if (missing_.count(image)) {
      reported_.insert(image);
      problems_.push_back(desc_.file + ": " + where + ": texture \"" + image +
                          "\" resolves nowhere (no file under the search paths)");
    }
  }

  void visit(const NodeDesc& node, const std::string& path) {
    for (const auto& [slot, value] : node.props)
      if (value.kind == PropKind::Image) check(value.s, "node " + path);
    for (std::size_t i = 0; i < node.children.size(); ++i) {
      const NodeDesc& c = node.children[i];
      visit(c, path + "/" + engine::layout::nodePathSegment(c.name, i));
    }
  }

  const LayoutDesc& desc_;
  // Held by reference, so the vector must outlive the walk; checkTextures uses the walk within a
  // single expression.
  const std::vector<std::string>& paths_;
  std::set<std::string> frames_;
  std::set<std::string> missing_;
  std::set<std::string> reported_;
  std::vector<std::string> problems_;
};

}  // namespace

std::vector<std::string> checkBindings(const LayoutDesc& desc) { return BindingWalk(desc).run(); }

std::vector<std::string> checkTextures(const LayoutDesc& desc, const std::vector<std::string>& searchPaths) {
  return TextureWalk(desc, searchPaths).run();
}

std::vector<std::string> checkFile(const std::string& path, const std::vector<std::string>& searchPaths) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {path + ": cannot read the file"};
  std::string text;
  // One byte past the limit is enough for the reader to refuse the file.
  text.resize(engine::layout::kMaxFileBytes + 1);
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  // Cuts the buffer to the bytes really read; a file shorter than the buffer is the normal case.
  text.resize(static_cast<std::size_t>(in.gcount()));
  auto parsed = engine::layout::parseLayout(text, path);
  // Without a parsed layout there is nothing to walk, so the parse error is the only problem
  // given.
  if (!parsed) return {parsed.errorText()};
  std::vector<std::string> problems = checkBindings(**parsed);
  for (auto& p : checkTextures(**parsed, searchPaths)) problems.push_back(std::move(p));
  return problems;
}

Report checkFolder(const std::string& folder, std::vector<std::string> searchPaths) {
  Report report;
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    report.problems.push_back(folder + ": no such folder");
    return report;
  }
  if (searchPaths.empty()) {
    // The parent comes first and so wins when both have the file: for "/data/res" the order is
    // "/data", then "/data/res".
    searchPaths.push_back(fs::absolute(fs::path(folder)).lexically_normal().parent_path().string());
    searchPaths.push_back(folder);
  }
  const fs::path ui = fs::path(folder) / "ui";
  std::vector<std::string> files;
  // A folder without ui gives no problem and 0 layouts checked.
  if (fs::is_directory(ui, ec)) {
    // The error code forms keep an unreadable folder from throwing. The error ends the walk and is
    // reported below, while the files found up to then are still checked.
    for (auto it = fs::recursive_directory_iterator(ui, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
      if (it->is_regular_file(ec) && it->path().extension() == ".json") files.push_back(it->path().string());
    }
    if (ec) report.problems.push_back(ui.string() + ": " + ec.message());
  }
  // The walk has no set order; sorting gives the report a stable one.
  std::sort(files.begin(), files.end());
  for (const std::string& f : files) {
    ++report.checked;
    for (auto& p : checkFile(f, searchPaths)) report.problems.push_back(std::move(p));
  }
  return report;
}

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::vector<std::string> search;
  std::string folder;
  for (std::size_t i = 0; i < args.size(); ++i) {
    // A --search with nothing after it falls to the next branch and ends in the usage text.
    if (args[i] == "--search" && i + 1 < args.size()) {
      search.push_back(args[++i]);
    } else if (!args[i].empty() && args[i][0] == '-') {
      // An empty folder is the sign of bad usage, so an unknown option or a second folder clears
      // one already read.
      folder.clear();
      break;
    } else if (folder.empty()) {
      folder = args[i];
    } else {
      folder.clear();
      break;
    }
  }
  if (folder.empty()) {
    err << "usage: layoutcheck [--search DIR]... FOLDER\n"
           "  checks every layout (.json) under FOLDER/ui; textures are looked up in the\n"
           "  --search folders, or in FOLDER's parent and FOLDER when none is given\n";
    return 2;
  }
  Report report = checkFolder(folder, search);
  // Problems go to err and the summary to out, so the two can be separated.
  for (const auto& p : report.problems) err << p << "\n";
  out << "layoutcheck: " << report.checked << " layouts checked, " << report.problems.size() << " problems\n";
  return report.problems.empty() ? 0 : 1;
}

}  // namespace layoutcheck
