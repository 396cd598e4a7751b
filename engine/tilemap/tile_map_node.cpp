/*
 * Builds a node tree from a parsed tile map and draws the cells in view. createWithInfo loads the
 * pictures of the tile sets into one TilesetArt, then adds a child per tile layer that shares the
 * map and the art. At draw time a layer turns the renderer's view into a range of cells and
 * submits one quad for each cell that has a gid and a picture. The raw pointers to layers and tile
 * sets point into the shared map, so it must stay alive and unchanged while the nodes exist.
 */
#include "engine/tilemap/tile_map_node.hpp"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/assets/texture_cache.hpp"
#include "engine/render/renderer.hpp"

namespace engine::tilemap {

struct TilesetArt {
  struct Picture {
    std::shared_ptr<render::Texture> texture;
    // Pixel size the tile rectangles are measured against.
    float width = 0;
    float height = 0;
  };
  struct Set {
    // Points into the map's own vector; a layer that holds the art also holds the map, which keeps
    // this valid.
    const Tileset* tileset = nullptr;
    Picture picture;               // the tile set's image
    // Keyed by local id, the gid less the set's first gid.
    std::map<int, Picture> tiles;  // tiles with their own image
  };
  std::vector<Set> sets;  // as the map's tile sets
  int maxTileWidth = 0;
  int maxTileHeight = 0;
};

namespace {

// A placeholder has a size of its own: measure against the size the file
// declared so each tile still takes its share of the picture.
TilesetArt::Picture pictureOf(const assets::LoadedTexture& loaded, const TileImage& image) {
  TilesetArt::Picture p;
  p.texture = loaded.texture;
  // Without both declared sizes a placeholder is measured by its own. With 256 declared and a
  // placeholder 16 wide, a tile at x 128 starts at u 0.5; measured against the placeholder it
  // would start at 8.
  const bool declared = image.width > 0 && image.height > 0;
  if (loaded.placeholder && declared) {
    p.width = static_cast<float>(image.width);
    p.height = static_cast<float>(image.height);
  } else {
    p.width = static_cast<float>(loaded.texture->width());
    p.height = static_cast<float>(loaded.texture->height());
  }
  return p;
}

}  // namespace

std::uint32_t TileLayerNode::getTileGIDAt(Vec2 tileCoordinate, TileFlags* flags) const {
  // floor rather than a plain cast: -0.5 becomes column -1, which is outside the layer, where a
  // cast would give column 0.
  return layer_->getTileGIDAt(static_cast<int>(std::floor(tileCoordinate.x)),
                              static_cast<int>(std::floor(tileCoordinate.y)), flags);
}

void TileLayerNode::draw(render::Renderer& renderer, const AffineTransform& world) {
  drawn_ = 0;
  const TileLayer& layer = *layer_;
  const float tw = map_->tileSize.width, th = map_->tileSize.height;
  if (tw <= 0 || th <= 0 || art_->sets.empty()) return;

  // The target's view in this node's space.
  const render::Rect view = renderer.target().view;
  // Culling is done in the node's own space, so it follows the node's position and scale without
  // transforming each cell first.
  const engine::Rect seen = world.inverse().apply(engine::Rect(view.x, view.y, view.width, view.height));
  // A tile larger than its cell reaches right and up from the cell.
  const float padX = std::max(0.0f, static_cast<float>(art_->maxTileWidth) - tw);
  const float padY = std::max(0.0f, static_cast<float>(art_->maxTileHeight) - th);
  // The clamp comes before the cast because casting a double too large for int is undefined. The
  // bounds -1 and n lie one step outside the valid indexes, so a view wholly beside the layer
  // yields an empty range.
  const auto clampIndex = [](double v, int n) { return static_cast<int>(std::clamp(v, -1.0, static_cast<double>(n))); };
  // With 32 pixel cells, a widest tile of 64 and a view from x 100, padX is 32 and (100 - 32) / 32
  // gives column 2, whose tile may cover 64 to 128.
  const int col0 = std::max(0, clampIndex(std::floor((seen.minX() - padX) / tw), layer.width));
  const int col1 = std::min(layer.width - 1, clampIndex(std::floor(seen.maxX() / tw), layer.width));
  // Rows count from the top; y from the bottom.
  const int up0 = std::max(0, clampIndex(std::floor((seen.minY() - padY) / th), layer.height));
  const int up1 = std::min(layer.height - 1, clampIndex(std::floor(seen.maxY() / th), layer.height));
  if (col0 > col1 || up0 > up1) return;

  render::Rgba colour = render::displayedColour(*this);
  colour.a = getDisplayedOpacity();
  const render::Program& program = renderer.program(render::programs::kTextured);

  // The set of the previous tile, kept across cells and rows, since neighbours often share one and
  // the search can then be skipped.
  const TilesetArt::Set* last = nullptr;
  // Runs from the top row down, so a tall tile is submitted after the tiles of the rows it reaches
  // up into.
  for (int up = up1; up >= up0; --up) {
    const int row = layer.height - 1 - up;
    const std::uint32_t* cells = layer.tiles.data() + static_cast<std::size_t>(row) * layer.width;
    for (int col = col0; col <= col1; ++col) {
      const std::uint32_t stored = cells[col];
      const std::uint32_t gid = stored & kGidMask;
      if (gid == 0) continue;
      if (!last || !last->tileset->contains(gid)) {
        last = nullptr;
        for (const TilesetArt::Set& s : art_->sets)
          if (s.tileset->contains(gid)) last = &s;
        if (!last) continue;
      }
      const Tileset& set = *last->tileset;
      const TilesetArt::Picture* pic = &last->picture;
      if (!last->tiles.empty()) {
        // A tile's own picture takes the place of the set's image.
        auto own = last->tiles.find(static_cast<int>(gid - set.firstGid));
        if (own != last->tiles.end()) pic = &own->second;
      }
      if (!pic->texture || pic->width <= 0 || pic->height <= 0) continue;
      const Rect r = set.rectForGID(gid);
      if (r.size.width <= 0 || r.size.height <= 0) continue;

      // Pixels become fractions of the picture: a 32 pixel tile at x 64 in a picture 256 wide runs
      // from 0.25 to 0.375.
      float u0 = r.minX() / pic->width, u1 = r.maxX() / pic->width;
      float v0 = r.minY() / pic->height, v1 = r.maxY() / pic->height;
      // v0 may end up above v1 here; the interpolation below works in either direction.
      if (pic->texture->flipped()) {
        v0 = 1 - v0;
        v1 = 1 - v1;
      }
      const float x0 = static_cast<float>(col) * tw, y0 = static_cast<float>(up) * th;
      // The quad takes the tile's size, not the cell's, so larger tiles overlap their neighbours.
      const float x1 = x0 + r.size.width, y1 = y0 + r.size.height;

      // Corners bottom-left, bottom-right, top-left, top-right, with their
      // place in the tile picture (s right, t down) before flipping.
      render::Quad q;
      const float xs[4] = {x0, x1, x0, x1}, ys[4] = {y0, y0, y1, y1};
      const float ss[4] = {0, 1, 0, 1}, ts[4] = {1, 1, 0, 0};
      for (int i = 0; i < 4; ++i) {
        float s = ss[i], t = ts[i];
        // The picture is transposed first, then mirrored: undo in reverse.
        if (stored & kFlipVertical) t = 1 - t;
        if (stored & kFlipHorizontal) s = 1 - s;
        // With the horizontal and diagonal flags set, the top-left corner (0, 0) becomes (1, 0)
        // and then (0, 1): it shows the picture's bottom-left, a quarter turn clockwise.
        if (stored & kFlipDiagonal) std::swap(s, t);
        const Vec2 p = world.apply(Vec2(xs[i], ys[i]));
        q.v[i] = {p.x, p.y, u0 + s * (u1 - u0), v0 + t * (v1 - v0), colour.r, colour.g, colour.b, colour.a};
      }
      renderer.submit(q, *pic->texture, program, render::BlendMode::Normal);
      ++drawn_;
    }
  }
}

TileMapNode::Made TileMapNode::create(const std::string& tmxFile) {
  MapRead read = readTileMapFile(tmxFile);
  if (!read.map) return {nullptr, read.error};
  return createWithInfo(std::move(read.map));
}

TileMapNode::Made TileMapNode::createWithXML(std::string_view text, const std::string& resourcePath,
                                             const std::string& label) {
  MapRead read = readTileMapText(text, resourcePath, label);
  if (!read.map) return {nullptr, read.error};
  return createWithInfo(std::move(read.map));
}

TileMapNode::Made TileMapNode::createWithInfo(std::shared_ptr<const TileMapInfo> info) {
  if (!info) return {nullptr, "no tile map"};
  auto art = std::make_shared<TilesetArt>();
  auto& textures = assets::TextureCache::instance();
  for (const Tileset& set : info->tilesets) {
    TilesetArt::Set s;
    s.tileset = &set;
    const std::string where = info->fileName + ": tileset \"" + set.name + "\": ";
    if (!set.image.path.empty()) {
      assets::LoadedTexture loaded = textures.addImage(set.image.path);
      // One picture without a texture fails the whole map; a placeholder counts as a texture and
      // lets it load.
      if (!loaded.texture) return {nullptr, where + loaded.error};
      s.picture = pictureOf(loaded, set.image);
    }
    for (const auto& [id, tile] : set.tiles) {
      if (tile.image.path.empty()) continue;
      assets::LoadedTexture loaded = textures.addImage(tile.image.path);
      if (!loaded.texture) return {nullptr, where + loaded.error};
      s.tiles[id] = pictureOf(loaded, tile.image);
      art->maxTileWidth = std::max(art->maxTileWidth, static_cast<int>(s.tiles[id].width));
      art->maxTileHeight = std::max(art->maxTileHeight, static_cast<int>(s.tiles[id].height));
    }
    art->maxTileWidth = std::max(art->maxTileWidth, set.tileWidth);
    art->maxTileHeight = std::max(art->maxTileHeight, set.tileHeight);
    // Pushed even without a shared image, so the entries stay in step with the map's tile sets;
    // draw skips tiles that have no texture.
    art->sets.push_back(std::move(s));
  }

  core::Ref<TileMapNode> node(new TileMapNode());
  node->info_ = info;
  node->setContentSize(Size(info->mapSize.width * info->tileSize.width, info->mapSize.height * info->tileSize.height));
  int z = 0;
  for (const TileMapInfo::LayerOrder& entry : info->order) {
    // Object groups use up a z value too, so z is the place in the file: a layer, a group and a
    // layer give children at 1 and 3.
    ++z;
    if (!entry.tileLayer) continue;
    const TileLayer& layer = info->layers[entry.index];
    core::Ref<TileLayerNode> child(new TileLayerNode(info, &layer, art));
    child->setName(layer.name);
    child->setContentSize(node->getContentSize());
    child->setPosition(layer.offset);
    child->setVisible(layer.visible);
    // Needs an opacity within 0 to 1 to fit the byte, which the map reader ensures by clamping;
    // 0.5 gives 128.
    child->setOpacity(static_cast<std::uint8_t>(std::lround(layer.opacity * 255)));
    node->addChild(child, z);
  }
  return {node, ""};
}

const Property* TileMapNode::getProperty(std::string_view name) const {
  auto it = info_->properties.find(std::string(name));
  return it == info_->properties.end() ? nullptr : &it->second;
}

TileLayerNode* TileMapNode::getLayer(std::string_view name) const {
  for (const auto& child : getChildren()) {
    // Callers may add children of other types to the map node, and the cast passes over them.
    auto* layer = dynamic_cast<TileLayerNode*>(child.get());
    if (layer && layer->getLayerName() == name) return layer;
  }
  return nullptr;
}

}  // namespace engine::tilemap
