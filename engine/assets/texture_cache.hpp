#pragma once
// Images and sprite sheets by name, for the whole program. Names are paths
// under the file search paths ("ui/btn.png", "spritesheets/common.plist").
// Textures are deferred (render::Texture::deferred): decoding needs no GL
// context, the upload happens at first draw.
//
// Reference counts: an item that holds a texture retains it; a free
// (release) at count 1 removes it from the cache, so a texture another
// loaded item still uses survives. removeUnusedTextures drops every texture
// whose count is 0 and that nothing outside the cache holds.
//
// With placeholder art on (the default), a missing or undecodable file
// resolves to a generated picture carrying its name, with one warning (an
// info line) per name; off, the load fails with an error naming the file.

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/geometry.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/texture.hpp"

namespace engine::assets {

bool placeholderArt();
void setPlaceholderArt(bool on);

struct LoadedTexture {
  std::shared_ptr<render::Texture> texture;  // null only on failure
  std::string error;                         // names the file
  bool placeholder = false;
};

class TextureCache {
 public:
  static TextureCache& instance();

  // Loads on first use (png or jpg); a cached name is not read again.
  LoadedTexture addImage(const std::string& name);
  // Decodes on a worker thread; callbacks run on the main thread (from the
  // director's frame, or pollCompleted) in the order of the calls. Two
  // calls for one name read the file once. A name already cached calls
  // back before addImageAsync returns.
  using Done = std::function<void(const LoadedTexture&)>;
  void addImageAsync(const std::string& name, Done done);
  // Runs the callbacks of finished async loads; the director's frame calls it.
  void pollCompleted();
  bool isLoading(const std::string& name) const;

  // Null when not cached.
  std::shared_ptr<render::Texture> getTextureForKey(const std::string& name) const;
  void retain(const std::string& name);
  // Count 1 (or not retained): removed from the cache. Otherwise decremented.
  void release(const std::string& name);
  int referenceCount(const std::string& name) const;
  void removeTexture(const std::string& name);
  void removeUnusedTextures();
  void removeAll();
  // One line per texture (name, reference count, size) and a total, for
  // the resource loader's dump.
  std::string getCachedTextureInfo() const;
  // Completed file reads since start (tests: "one read").
  int fileReads() const;
  // Blocks until the worker has decoded every queued file; the callbacks
  // still wait for pollCompleted.
  void waitForLoads();

 private:
  TextureCache();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// One frame of a sheet: the part of the sheet's texture, and the size of
// the untrimmed picture.
struct SpriteFrame {
  std::string name;
  std::shared_ptr<render::Texture> texture;
  render::Rect rect;  // in the texture, pixels from its top-left
  // Stored turned 90 degrees clockwise. Frames from the cache are never
  // rotated: a rotated one gets an upright copy of its picture at load.
  bool rotated = false;
  Vec2 offset;        // trimmed centre from untrimmed centre, y up
  Size originalSize;  // the untrimmed size
  bool placeholder = false;
};

class SpriteFrameCache {
 public:
  static SpriteFrameCache& instance();

  // "spritesheets/S.plist" (XML plist, formats 0-3); its texture is the
  // plist's texture file name next to it, else S.png. Gives the error or "".
  std::string addSpriteFrames(const std::string& plist);
  void addSpriteFramesAsync(const std::string& plist, std::function<void(const std::string& error)> done);
  bool isSheetLoaded(const std::string& plist) const;
  // Frame by its name ("icon_gold.png"); with placeholder art on, a missing
  // frame is a placeholder (never null then).
  std::shared_ptr<const SpriteFrame> getSpriteFrame(const std::string& frameName);
  // Drops the sheet's frames and releases its texture.
  void removeSpriteFramesFromFile(const std::string& plist);
  void removeAll();
  // A frame of a loaded sheet, or null: nothing is made up for a name no
  // sheet has, and nothing is logged.
  std::shared_ptr<const SpriteFrame> findSpriteFrame(const std::string& frameName);
  // The frames made so far: a sheet's frame is made on its first use, a
  // placeholder when first asked for. Never goes down.
  std::size_t framesMade() const;
  // The picture to show the frame on a sprite node, whose content is the
  // whole rectangle: the sheet's texture and rect for an untrimmed frame,
  // else a copy padded to the untrimmed size (made once per frame).
  struct Display {
    std::shared_ptr<render::Texture> texture;
    render::Rect rect;
  };
  Display displayOf(const SpriteFrame& frame);

 private:
  SpriteFrameCache();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// A picture for a missing asset: a framed, tinted rectangle with the name
// drawn on it, of the given size.
render::Image placeholderImage(const std::string& name, int width, int height);

// The graphics library's current error code (glGetError of the current
// context), 0 when no context is current.
int graphicsErrorCode();

}  // namespace engine::assets
