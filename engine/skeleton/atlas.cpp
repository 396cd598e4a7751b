/*
 * Reads atlas text line by line into pages and regions, stopping at the first error with its line
 * number. A blank line ends a page, a line without a colon names a page or region, and a line with
 * one sets a key on whichever is open. A region is built up in region_ and joins the atlas only
 * when the next name, a blank line or the end of the text closes it and its checks pass.
 */
#include "engine/skeleton/atlas.hpp"

#include <charconv>
#include <cstdio>

namespace engine::skeleton {

// Linear search in file order, so the first of several regions with one name wins. The pointer
// goes into regions and is valid only while that vector is not changed.
const AtlasRegion* Atlas::findRegion(std::string_view name) const {
  for (const AtlasRegion& r : regions)
    if (r.name == name) return &r;
  return nullptr;
}

namespace {

// The result is a view into the same text. A trailing carriage return is dropped too, so files
// with CRLF line ends read the same.
std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// "a, b, c" into exactly n whole numbers of a sane size.
bool numbers(std::string_view value, int* out, int n) {
  for (int i = 0; i < n; ++i) {
    std::string_view part = value;
    const auto comma = value.find(',');
    // Each part but the last needs a comma after it and the last must have none, so "1, 2, 3"
    // fails for n = 2 as surely as "1" does.
    if (i + 1 < n) {
      if (comma == std::string_view::npos) return false;
      part = value.substr(0, comma);
      value.remove_prefix(comma + 1);
    } else if (comma != std::string_view::npos) {
      return false;
    }
    part = trim(part);
    if (part.empty()) return false;
    long long v = 0;
    auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), v);
    // The whole part has to be used up: "12px" stops at the p and is refused.
    if (ec != std::errc() || end != part.data() + part.size()) return false;
    // With this bound, sums such as x + width in finishRegion cannot overflow an int.
    if (v < -(1 << 20) || v > (1 << 20)) return false;
    out[i] = static_cast<int>(v);
  }
  return true;
}

// Keeps references to the file name, atlas and error, which must outlive it. The handlers return
// false once fail has filled in the error, and run passes that straight up.
class Reader {
 public:
  Reader(const std::string& file, Atlas& out, core::DataError& error) : file_(file), out_(out), error_(error) {}

  bool run(std::string_view text) {
    bool expectPage = true;
    int line = 0;
    while (!text.empty() || line == 0) {
      ++line;
      const auto nl = text.find('\n');
      std::string_view raw = text.substr(0, nl);
      text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
      line_ = line;
      const std::string_view s = trim(raw);
      if (s.empty()) {
        if (!finishRegion()) return false;
        expectPage = true;
        if (text.empty()) break;
        continue;
      }
      const auto colon = s.find(':');
      if (colon == std::string_view::npos) {
        if (!finishRegion()) return false;
        if (expectPage) {
          // Checks the page before this one, so it has to come before the new page is added and
          // the region count goes back to 0.
          if (!finishPage()) return false;
          out_.pages.push_back(AtlasPage{std::string(s), 0, 0, {}});
          pageRegions_ = 0;
          expectPage = false;
        } else {
          // Starts from a fresh region because the last one was moved from; the flags are reset so
          // that it cannot pass on its predecessor's keys.
          region_ = AtlasRegion{};
          region_.name = std::string(s);
          region_.page = static_cast<int>(out_.pages.size()) - 1;
          inRegion_ = true;
          hasXy_ = hasSize_ = hasOrig_ = false;
          ++pageRegions_;
        }
        continue;
      }
      if (expectPage) return fail("a key before the page's file name");
      const std::string_view key = trim(s.substr(0, colon));
      const std::string_view value = trim(s.substr(colon + 1));
      if (!(inRegion_ ? regionKey(key, value) : pageKey(key, value))) return false;
      if (text.empty()) break;
    }
    if (!finishRegion() || !finishPage()) return false;
    if (out_.pages.empty()) return fail("no pages");
    return true;
  }

 private:
  bool fail(const std::string& what) {
    error_ = core::DataError{file_, line_, "", what};
    return false;
  }

  bool pageKey(std::string_view key, std::string_view value) {
    AtlasPage& page = out_.pages.back();
    if (key == "size") {
      int v[2];
      if (!numbers(value, v, 2) || v[0] <= 0 || v[1] <= 0) return fail("bad page size \"" + std::string(value) + "\"");
      page.width = v[0];
      page.height = v[1];
    }
    // format, filter, repeat and pma change nothing we draw.
    return true;
  }

  bool regionKey(std::string_view key, std::string_view value) {
    AtlasRegion& r = region_;
    int v[4];
    auto bad = [&] { return fail("bad \"" + std::string(key) + "\" of region \"" + r.name + "\""); };
    if (key == "rotate") {
      // Only quarter turns or none are accepted; a value such as 180 is an error.
      if (value == "true" || value == "90")
        r.rotated = true;
      else if (value == "false" || value == "0")
        r.rotated = false;
      else
        return bad();
    } else if (key == "xy") {
      if (!numbers(value, v, 2)) return bad();
      r.x = v[0];
      r.y = v[1];
      hasXy_ = true;
    } else if (key == "size") {
      if (!numbers(value, v, 2)) return bad();
      r.width = v[0];
      r.height = v[1];
      hasSize_ = true;
    } else if (key == "bounds") {
      if (!numbers(value, v, 4)) return bad();
      r.x = v[0];
      r.y = v[1];
      r.width = v[2];
      r.height = v[3];
      hasXy_ = hasSize_ = true;
    } else if (key == "orig") {
      if (!numbers(value, v, 2)) return bad();
      r.originalWidth = v[0];
      r.originalHeight = v[1];
      hasOrig_ = true;
    } else if (key == "offset") {
      if (!numbers(value, v, 2)) return bad();
      r.offsetX = v[0];
      r.offsetY = v[1];
    } else if (key == "offsets") {
      if (!numbers(value, v, 4)) return bad();
      r.offsetX = v[0];
      r.offsetY = v[1];
      r.originalWidth = v[2];
      r.originalHeight = v[3];
      hasOrig_ = true;
    } else if (key == "index") {
      if (!numbers(value, v, 1)) return bad();
      r.index = v[0];
    }
    // split and pad belong to nine-patches, which skeletons do not use.
    return true;
  }

  bool finishRegion() {
    if (!inRegion_) return true;
    inRegion_ = false;
    AtlasRegion& r = region_;
    // Checked only now because the keys may come in any order. The error carries the line that
    // closed the region, not the one at fault.
    if (!hasXy_ || !hasSize_) return fail("region \"" + r.name + "\" has no position or size");
    if (r.x < 0 || r.y < 0 || r.width <= 0 || r.height <= 0)
      return fail("region \"" + r.name + "\" has a bad position or size");
    const AtlasPage& page = out_.pages[static_cast<std::size_t>(r.page)];
    // Width and height are those before the turn, so a rotated region covers them swapped: 100 by
    // 20 at x = 50 takes up x from 50 to 70 and needs 100 pixels of height.
    const int w = r.rotated ? r.height : r.width, h = r.rotated ? r.width : r.height;
    // A page without a "size" key has width 0 and skips the bounds check.
    if (page.width > 0 && (r.x + w > page.width || r.y + h > page.height))
      return fail("region \"" + r.name + "\" lies outside its page");
    // With no original size given, nothing counts as trimmed off and the packed size is used.
    if (!hasOrig_) {
      r.originalWidth = r.width;
      r.originalHeight = r.height;
    }
    out_.regions.push_back(std::move(r));
    return true;
  }

  bool finishPage() {
    if (!out_.pages.empty() && pageRegions_ == 0) return fail("page \"" + out_.pages.back().name + "\" has no regions");
    return true;
  }

  const std::string& file_;
  Atlas& out_;
  core::DataError& error_;
  int line_ = 0;
  AtlasRegion region_;
  bool inRegion_ = false;
  bool hasXy_ = false, hasSize_ = false, hasOrig_ = false;
  int pageRegions_ = 0;
};

}  // namespace

core::Decoded<Atlas> parseAtlas(std::string_view text, const std::string& fileName) {
  Atlas out;
  core::DataError error;
  // On failure the partly filled atlas is dropped and only the error is returned.
  if (Reader(fileName, out, error).run(text)) return out;
  return error;
}

}  // namespace engine::skeleton
