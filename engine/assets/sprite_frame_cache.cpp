/*
 * Keeps sprite sheets and their frames by name and builds each frame when it is first asked for. A
 * sheet is read and parsed, its texture comes from TextureCache, and install records the frames
 * and takes one reference on that texture, which removeSpriteFramesFromFile gives back.
 * getSpriteFrame falls back to a drawn placeholder for unknown names, and displayOf widens a
 * trimmed frame to its full size. The maps have no lock, so calls belong on the main thread, as
 * with the texture cache's own maps.
 */
#include <cmath>

#include "engine/assets/placeholder.hpp"
#include "engine/assets/sheet_reader.hpp"
#include "engine/assets/texture_cache.hpp"
#include "engine/file_utils.hpp"

namespace engine::assets {

struct SpriteFrameCache::Impl {
  struct Sheet {
    std::string texture;  // texture cache name; empty for a placeholder sheet
    // The loaded texture is itself a placeholder box, so the frames' rectangles mean nothing in it
    // and build() draws a box for each frame.
    bool placeholderTexture = false;
    std::vector<std::string> frames;
  };
  struct Frame {
    // The sheet that owns the name now; a sheet installed later takes over names it shares.
    std::string sheet;
    SheetFrameData data;
    // Null until build() first runs; after that each request gets this same object.
    std::shared_ptr<const SpriteFrame> built;
  };
  // An untrimmed copy made by displayOf, with the source and rectangle it was made from. The
  // source is held weakly so that this cache doesn't keep a sheet's texture alive.
  struct Padded {
    std::weak_ptr<render::Texture> source;
    render::Rect rect;
    std::shared_ptr<render::Texture> texture;
  };
  std::map<std::string, Sheet> sheets;
  std::map<std::string, Frame> frames;
  std::map<std::string, std::shared_ptr<const SpriteFrame>> placeholders;
  PlaceholderLru placeholderOrder;  // the names of placeholders, for the bound
  std::map<std::string, Padded> padded;
  // Counts frames built and placeholders made; removing sheets doesn't lower it.
  std::size_t made = 0;

  // Keeps the slash: "ui/a.plist" gives "ui/".
  static std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
  }

  // Prefers the name in the metadata, looked up beside the sheet, and falls back to the sheet's
  // own name with .png when that file doesn't exist.
  static std::string textureNameFor(const std::string& plist, const SheetData& sheet) {
    if (!sheet.textureFileName.empty()) {
      const std::string named = folderOf(plist) + sheet.textureFileName;
      if (FileUtils::instance().isFileExist(named)) return named;
    }
    std::string stem = plist;
    const auto dot = stem.rfind('.');
    // The dot must lie inside the file name: "ui/x.plist" becomes "ui/x.png", but the dot in
    // "a.b/sheet" belongs to the folder and gives "a.b/sheet.png".
    if (dot != std::string::npos && dot > folderOf(plist).size()) stem.resize(dot);
    return stem + ".png";
  }

  // Reads and parses; gives the error (naming the file) or "".
  static std::string read(const std::string& plist, SheetData& out) {
    auto text = FileUtils::instance().getStringFromFile(plist);
    if (!text) return "sprite sheet " + plist + ": file not found in the search paths";
    SheetParse parsed = parseSheet(*text, plist);
    if (!parsed.error.empty()) return parsed.error;
    out = std::move(parsed.sheet);
    return "";
  }

  // A sheet that could not be read, with placeholder art on: its frames
  // resolve to placeholders when asked for.
  void addPlaceholderSheet(const std::string& plist, const std::string& why) {
    warnPlaceholder(plist, why);
    // The empty entry makes the sheet count as loaded, so adding it again returns at once without
    // a new read until it is removed.
    sheets[plist] = Sheet{};
  }

  std::string install(const std::string& plist, SheetData sheet, const std::string& textureName,
                      const LoadedTexture& loaded) {
    // Two asynchronous loads of one sheet can both get this far; the second stops here and so
    // takes no second texture reference.
    if (sheets.count(plist)) return "";
    if (!loaded.texture) return loaded.error;
    // A placeholder texture has a fixed size unrelated to the sheet, so the bounds are checked
    // against real textures only. Rotated rectangles are already stored as they lie in the
    // texture, so one test serves both kinds.
    if (!loaded.placeholder) {
      const float tw = static_cast<float>(loaded.texture->width()), th = static_cast<float>(loaded.texture->height());
      for (const SheetFrameData& f : sheet.frames)
        if (f.rect.x + f.rect.width > tw || f.rect.y + f.rect.height > th)
          return "sprite sheet " + plist + ": frame \"" + f.name + "\" lies outside its texture " + textureName;
    }
    Sheet s;
    s.texture = textureName;
    s.placeholderTexture = loaded.placeholder;
    // Taken only after the checks, so a refused sheet leaves no reference behind.
    TextureCache::instance().retain(textureName);
    for (SheetFrameData& f : sheet.frames) {
      // A copy, because the frame data is moved away below while the name is still needed as the
      // key.
      const std::string name = f.name;
      s.frames.push_back(name);
      // A padded copy under this name was made for the frame now being replaced.
      padded.erase(name);
      frames[name] = Frame{plist, std::move(f), nullptr};
    }
    sheets[plist] = std::move(s);
    return "";
  }

  std::shared_ptr<const SpriteFrame> build(Frame& f) {
    if (f.built) return f.built;
    ++made;
    auto frame = std::make_shared<SpriteFrame>();
    frame->name = f.data.name;
    frame->offset = f.data.offset;
    frame->originalSize = f.data.originalSize;
    auto sheet = sheets.find(f.sheet);
    const bool placeholderSheet = sheet == sheets.end() || sheet->second.placeholderTexture;
    // removeTexture and removeAll drop a texture whatever its reference count, so the lookup can
    // come back null; the frame then becomes a placeholder.
    auto texture = sheet == sheets.end() ? nullptr : TextureCache::instance().getTextureForKey(sheet->second.texture);
    // Width and height of the upright picture: a rotated frame stored as 20x10 gives w = 10 and h
    // = 20.
    const int w = static_cast<int>(std::lround(f.data.rotated ? f.data.rect.height : f.data.rect.width));
    const int h = static_cast<int>(std::lround(f.data.rotated ? f.data.rect.width : f.data.rect.height));
    if (!texture || placeholderSheet) {
      // The box takes the untrimmed size, so layout stays as with the real art, and its offset is
      // therefore reset to zero.
      const int ow = std::max(1, static_cast<int>(std::lround(f.data.originalSize.width)));
      const int oh = std::max(1, static_cast<int>(std::lround(f.data.originalSize.height)));
      frame->texture = placeholderTexture(f.data.name, ow, oh);
      frame->rect = {0, 0, static_cast<float>(ow), static_cast<float>(oh)};
      frame->offset = {};
      frame->placeholder = true;
    } else if (f.data.rotated) {
      // Sprite nodes draw upright regions only: keep an upright copy.
      const render::Image& src = texture->pixels();
      render::Image img = render::Image::filled(w, h, {});
      const int x0 = static_cast<int>(std::lround(f.data.rect.x)), y0 = static_cast<int>(std::lround(f.data.rect.y));
      // Undoes a clockwise quarter turn. For an upright 10x20 picture at (100, 50), pixel (0, 0)
      // is read from (119, 50) and pixel (9, 19) from (100, 59).
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.set(x, y, src.at(x0 + h - 1 - y, y0 + x));
      frame->texture = render::Texture::deferred(std::move(img)).texture;
      frame->rect = {0, 0, static_cast<float>(w), static_cast<float>(h)};
    } else {
      // Upright frames share the sheet's texture and copy no pixels.
      frame->texture = texture;
      frame->rect = f.data.rect;
    }
    // The kept frame also holds its texture, so it still draws after the texture has left the
    // texture cache.
    f.built = frame;
    return frame;
  }
};

SpriteFrameCache& SpriteFrameCache::instance() {
  // Never deleted, so the this captured by pending load callbacks stays valid to the end of the
  // program.
  static SpriteFrameCache* cache = new SpriteFrameCache();
  return *cache;
}

SpriteFrameCache::SpriteFrameCache() : impl_(std::make_unique<Impl>()) {}

std::string SpriteFrameCache::addSpriteFrames(const std::string& plist) {
  Impl& m = *impl_;
  if (m.sheets.count(plist)) return "";
  SheetData sheet;
  std::string error = Impl::read(plist, sheet);
  if (error.empty()) {
    // Worked out first, since the next statement moves the sheet away.
    const std::string textureName = Impl::textureNameFor(plist, sheet);
    error = m.install(plist, std::move(sheet), textureName, TextureCache::instance().addImage(textureName));
  }
  if (error.empty()) return "";
  // Without placeholder art nothing is recorded for a failed sheet, so a later call tries again.
  if (!placeholderArt()) return error;
  m.addPlaceholderSheet(plist, error);
  return "";
}

// Reading and parsing happen here on the calling thread; only the image goes to the worker. done
// may run before this returns, when the sheet is known, can't be read or has its texture cached.
void SpriteFrameCache::addSpriteFramesAsync(const std::string& plist,
                                            std::function<void(const std::string& error)> done) {
  Impl& m = *impl_;
  auto finish = [done](const std::string& error) {
    if (done) done(error);
  };
  if (m.sheets.count(plist)) return finish("");
  SheetData sheet;
  std::string error = Impl::read(plist, sheet);
  if (!error.empty()) {
    if (!placeholderArt()) return finish(error);
    m.addPlaceholderSheet(plist, error);
    return finish("");
  }
  const std::string textureName = Impl::textureNameFor(plist, sheet);
  // Shared because std::function needs a copyable callback, while the callback wants to move the
  // sheet out.
  auto parsed = std::make_shared<SheetData>(std::move(sheet));
  TextureCache::instance().addImageAsync(textureName,
                                         [this, plist, textureName, parsed, finish](const LoadedTexture& t) {
                                           Impl& m = *impl_;
                                           std::string error = m.install(plist, std::move(*parsed), textureName, t);
                                           if (!error.empty() && placeholderArt()) {
                                             m.addPlaceholderSheet(plist, error);
                                             error.clear();
                                           }
                                           finish(error);
                                         });
}

bool SpriteFrameCache::isSheetLoaded(const std::string& plist) const { return impl_->sheets.count(plist) > 0; }

// Gives null for a name no sheet has, whatever the placeholder setting.
std::shared_ptr<const SpriteFrame> SpriteFrameCache::findSpriteFrame(const std::string& frameName) {
  auto it = impl_->frames.find(frameName);
  return it == impl_->frames.end() ? nullptr : impl_->build(it->second);
}

std::size_t SpriteFrameCache::framesMade() const { return impl_->made; }

std::shared_ptr<const SpriteFrame> SpriteFrameCache::getSpriteFrame(const std::string& frameName) {
  // Sheets are asked first, so a frame loaded later replaces the placeholder given out under its
  // name before.
  if (auto found = findSpriteFrame(frameName)) return found;
  if (!placeholderArt()) return nullptr;
  Impl& m = *impl_;
  auto it = m.placeholders.find(frameName);
  if (it != m.placeholders.end()) {
    // Marks it as fresh, so names still being asked for aren't the next to be dropped.
    m.placeholderOrder.use(frameName);
    return it->second;
  }
  warnPlaceholder(frameName, "sprite frame not found in the loaded sheets");
  ++m.made;
  auto frame = std::make_shared<SpriteFrame>();
  frame->name = frameName;
  frame->texture = placeholderTexture(frameName, kPlaceholderSize, kPlaceholderSize);
  frame->rect = {0, 0, static_cast<float>(kPlaceholderSize), static_cast<float>(kPlaceholderSize)};
  frame->originalSize = {static_cast<float>(kPlaceholderSize), static_cast<float>(kPlaceholderSize)};
  frame->placeholder = true;
  // Stored before the bound is applied: the 257th name pushes out the one used longest ago.
  m.placeholders[frameName] = frame;
  // Who holds the dropped frame keeps it: frames are reference counted.
  if (auto dropped = m.placeholderOrder.use(frameName)) m.placeholders.erase(*dropped);
  return frame;
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
  Impl& m = *impl_;
  auto it = m.sheets.find(plist);
  if (it == m.sheets.end()) return;
  for (const std::string& name : it->second.frames) {
    auto f = m.frames.find(name);
    // A later sheet may have taken the name over.
    if (f != m.frames.end() && f->second.sheet == plist) {
      m.frames.erase(f);
      m.padded.erase(name);
    }
  }
  // A sheet from addPlaceholderSheet took no texture reference, so it has none to give back.
  if (!it->second.texture.empty()) TextureCache::instance().release(it->second.texture);
  m.sheets.erase(it);
}

void SpriteFrameCache::removeAll() {
  // The names are copied first because each removal erases from the map being walked.
  std::vector<std::string> names;
  for (const auto& [plist, sheet] : impl_->sheets) names.push_back(plist);
  for (const std::string& plist : names) removeSpriteFramesFromFile(plist);
  impl_->frames.clear();
  impl_->placeholders.clear();
  impl_->placeholderOrder.clear();
  impl_->padded.clear();
}

SpriteFrameCache::Display SpriteFrameCache::displayOf(const SpriteFrame& frame) {
  const int ow = static_cast<int>(std::lround(frame.originalSize.width));
  const int oh = static_cast<int>(std::lround(frame.originalSize.height));
  // Trimmed means shifted or of another size than the original; an original size of 0 isn't
  // compared.
  const bool trimmed = frame.offset.x != 0 || frame.offset.y != 0 || (ow > 0 && std::lround(frame.rect.width) != ow) ||
                       (oh > 0 && std::lround(frame.rect.height) != oh);
  if (!trimmed || !frame.texture || !frame.texture->isDeferred() || ow <= 0 || oh <= 0)
    return {frame.texture, frame.rect};
  Impl& m = *impl_;
  // The name alone isn't enough: the copy is reused only if the source texture and all four
  // rectangle values still match, otherwise it is made anew and replaced.
  auto it = m.padded.find(frame.name);
  if (it != m.padded.end() && it->second.source.lock() == frame.texture && it->second.rect.x == frame.rect.x &&
      it->second.rect.y == frame.rect.y && it->second.rect.width == frame.rect.width &&
      it->second.rect.height == frame.rect.height)
    return {it->second.texture, {}};
  // The trimmed picture's centre sits offset (y up) from the untrimmed centre.
  const render::Image& src = frame.texture->pixels();
  render::Image img = render::Image::filled(ow, oh, {});
  const int w = static_cast<int>(std::lround(frame.rect.width)), h = static_cast<int>(std::lround(frame.rect.height));
  // Centres the picture, then shifts it. For 60x40 in 100x80 with offset (5, 10), left = 20 + 5 =
  // 25 and top = 20 - 10 = 10; y is subtracted because image rows run downwards.
  const int left = static_cast<int>(std::lround((ow - w) / 2.0f + frame.offset.x));
  const int top = static_cast<int>(std::lround((oh - h) / 2.0f - frame.offset.y));
  const int sx = static_cast<int>(std::lround(frame.rect.x)), sy = static_cast<int>(std::lround(frame.rect.y));
  // Pixels that the offset pushes beyond the original size are cut off.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (left + x >= 0 && left + x < ow && top + y >= 0 && top + y < oh)
        img.set(left + x, top + y, src.at(sx + x, sy + y));
  auto texture = render::Texture::deferred(std::move(img)).texture;
  // The copy is held strongly and stays until its frame is removed or replaced, or another copy is
  // made under the name.
  m.padded[frame.name] = {frame.texture, frame.rect, texture};
  return {texture, {}};
}

}  // namespace engine::assets
