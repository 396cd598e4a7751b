// Tile maps: reading a 200 x 200 map (two zlib-compressed base64 layers,
// or the same as CSV, and an object group of 400 objects) from its text, and
// one off-screen frame of drawing it, on a screen's view and zoomed out so
// the whole map is in view.

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_summary.hpp"
#include "bench/gl_world.hpp"
#include "engine/assets/texture_cache.hpp"
#include "engine/render/image.hpp"
#include "engine/render/scene_renderer.hpp"
#include "engine/tilemap/tile_map_node.hpp"

namespace {

using namespace engine::tilemap;

// The map header and layer tags in mapText spell out 200 and 32 as text, so a change here has to
// be made there too. The whole map is 200 * 32 = 6400 pixels on a side.
constexpr int kSide = 200;
constexpr int kTile = 32;
constexpr int kObjects = 400;

// Each three bytes become four characters of six bits: 77, 97, 110 join to 0x4D616E, which splits
// into 19, 22, 5, 46 and gives "TWFu". The test is written i + 2 < size, not i < size - 2, because
// the size is unsigned and would wrap for short or empty input. Empty input gives an empty string.
std::string base64(const std::vector<unsigned char>& bytes) {
  static const char* a = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  std::size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    const unsigned v = bytes[i] << 16 | bytes[i + 1] << 8 | bytes[i + 2];
    for (int s : {18, 12, 6, 0}) out += a[(v >> s) & 63];
  }
  // Zero, one or two bytes are left here. One byte gives two characters and "==", two give three
  // characters and "=", so the length stays a multiple of four.
  if (i + 1 == bytes.size()) {
    const unsigned v = bytes[i] << 16;
    out += a[(v >> 18) & 63];
    out += a[(v >> 12) & 63];
    out += "==";
  } else if (i + 2 == bytes.size()) {
    const unsigned v = bytes[i] << 16 | bytes[i + 1] << 8;
    for (int s : {18, 12, 6}) out += a[(v >> s) & 63];
    out += "=";
  }
  return out;
}

// A layer's gids: 64 tiles of an 8 x 8 tile set, some flipped, some empty.
std::vector<std::uint32_t> layerGids(int seed) {
  std::vector<std::uint32_t> gids(kSide * kSide);
  for (int i = 0; i < kSide * kSide; ++i) {
    // The multiplication is unsigned and wraps, so the hash is well defined and the same on each
    // run. That gives the zlib and CSV texts identical tiles, and the seed shifts the pattern
    // between the layers.
    const unsigned h = static_cast<unsigned>(i * 2654435761u + seed * 97u);
    // The range is 1 to 64, matching firstgid 1 and tilecount 64 in the map header; 0 is kept for
    // an empty cell.
    std::uint32_t g = 1 + (h >> 7) % 64;
    if (h % 11 == 0) g |= kFlipHorizontal;
    if (h % 13 == 0) g |= kFlipVertical;
    // This comes after the flip bits are set, so an emptied cell is a plain 0 with no flags. Layer
    // 0 has no empty cells; layer 1 keeps about a third of its tiles.
    if (seed > 0 && h % 3 != 0) g = 0;  // the upper layer is sparse
    gids[i] = g;
  }
  return gids;
}

// Gids are written low byte first by shifting, so the bytes don't depend on the machine's own
// order. One layer is 40,000 gids, or 160,000 bytes before packing.
std::string zlibLayer(const std::vector<std::uint32_t>& gids) {
  std::vector<unsigned char> raw;
  for (std::uint32_t g : gids)
    for (int s = 0; s < 32; s += 8) raw.push_back(static_cast<unsigned char>(g >> s));
  // compressBound gives the worst-case size for the buffer. compress2 then overwrites size with
  // the length it really used, and the resize cuts off the unused tail, which would otherwise be
  // encoded as well.
  uLongf size = compressBound(raw.size());
  std::vector<unsigned char> packed(size);
  compress2(packed.data(), &size, raw.data(), raw.size(), 6);
  packed.resize(size);
  return R"(<data encoding="base64" compression="zlib">)" + base64(packed) + "</data>";
}

// The comma goes in front of each value but the first, so none trails at the end. A line break
// follows the comma at each multiple of kSide, giving one map row per line.
std::string csvLayer(const std::vector<std::uint32_t>& gids) {
  std::string out = R"(<data encoding="csv">)";
  for (std::size_t i = 0; i < gids.size(); ++i) {
    if (i) out += (i % kSide == 0) ? ",\n" : ",";
    out += std::to_string(gids[i]);
  }
  return out + "</data>";
}

// Only the encoding of the layer data depends on csv. Tiles, tile set and objects are the same
// either way, so the difference between the two load times comes from the layer data.
std::string mapText(bool csv) {
  std::string t =
      R"(<map version="1.10" orientation="orthogonal" width="200" height="200" tilewidth="32" tileheight="32">
 <tileset firstgid="1" name="terrain" tilewidth="32" tileheight="32" tilecount="64" columns="8">
  <image source="terrain.png" width="256" height="256"/>
 </tileset>
)";
  for (int layer = 0; layer < 2; ++layer) {
    const auto gids = layerGids(layer);
    t += " <layer name=\"layer" + std::to_string(layer) + "\" width=\"200\" height=\"200\">" +
         (csv ? csvLayer(gids) : zlibLayer(gids)) + "</layer>\n";
  }
  t += " <objectgroup name=\"road\" offsetx=\"4\" offsety=\"8\">\n";
  for (int i = 0; i < kObjects; ++i) {
    // The products wrap at 6400 to keep each object's origin on the map: object 200 has x = 7400 %
    // 6400 = 1000 and y = 10600 % 6400 = 4200.
    const std::string x = std::to_string(i * 37 % (kSide * kTile)), y = std::to_string(i * 53 % (kSide * kTile));
    // Objects 3, 7, 11 and so on are polygons, 100 of the 400. The other 300 are tile objects with
    // a gid, a size, a rotation of 0, 15 or 30 and one property.
    if (i % 4 == 3)
      t += "  <object id=\"" + std::to_string(i + 1) + "\" name=\"area" + std::to_string(i) + "\" x=\"" + x +
           "\" y=\"" + y + "\"><polygon points=\"0,0 40,0 40,-30 0,-30\"/></object>\n";
    else
      t += "  <object id=\"" + std::to_string(i + 1) + "\" name=\"tree" + std::to_string(i) +
           "\" type=\"decor\" gid=\"" + std::to_string((1 + i % 64) | (i % 5 == 0 ? kFlipHorizontal : 0)) + "\" x=\"" +
           x + "\" y=\"" + y + "\" width=\"64\" height=\"96\" rotation=\"" + std::to_string(i % 3 * 15) +
           "\"><properties><property name=\"layer\" type=\"int\" value=\"2\"/></properties></object>\n";
  }
  return t + " </objectgroup>\n</map>\n";
}

// The static is filled on the first call, so the directory and image are written once per process.
// The path ends in a slash because file names are appended to it directly.
const std::string& folder() {
  static const std::string dir = [] {
    const std::string d = (std::filesystem::temp_directory_path() / "tilemap_bench/").string();
    std::filesystem::create_directories(d);
    engine::render::Image img = engine::render::Image::filled(256, 256, {40, 120, 60, 255});
    // The 256-pixel image holds 8 x 8 tiles of 32. Tiles whose column and row add up to an odd
    // number get a gradient; the rest keep the fill colour. Both coordinates stop at 255, so they
    // fit in a byte.
    for (int y = 0; y < 256; ++y)
      for (int x = 0; x < 256; ++x)
        if ((x / 32 + y / 32) % 2)
          img.set(x, y, {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 200, 255});
    engine::render::savePng(d + "terrain.png", img);
    return d;
  }();
  return dir;
}

void load(benchmark::State& state, bool csv) {
  // Built before the loop, so making and compressing the text is not timed.
  const std::string text = mapText(csv);
  for (auto _ : state) {
    MapRead read = readTileMapText(text, folder(), "bench.tmx");
    if (!read.map) {
      state.SkipWithError(read.error.c_str());
      return;
    }
    // Handing over the upper layer's tile pointer keeps the compiler from dropping the read. It
    // relies on the map having two layers, as mapText writes.
    benchmark::DoNotOptimize(read.map->layers[1].tiles.data());
  }
  state.counters["map_kib"] = static_cast<double>(text.size()) / 1024.0;
  state.counters["maps_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
void TileMap_LoadZlib(benchmark::State& state) { load(state, false); }
void TileMap_LoadCsv(benchmark::State& state) { load(state, true); }
BENCHMARK(TileMap_LoadZlib)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(TileMap_LoadCsv)->Unit(benchmark::kMillisecond)->UseRealTime();

// Members are destroyed before the base class, so the nodes and the scene renderer go before the
// renderer and context they draw with.
struct World : bench::GlWorld {
  std::unique_ptr<engine::render::SceneRenderer> scenes;
  core::Ref<engine::Node> root;
  core::Ref<TileMapNode> map;
};

// Built on first use and shared by both frame benchmarks. On failure scenes stays null, which is
// what frame() tests before it touches the map.
World& world() {
  static World w = [] {
    World w;
    static_cast<bench::GlWorld&>(w) = bench::makeGlWorld(0);
    if (!w.renderer) return w;
    TileMapNode::Made made = TileMapNode::createWithXML(mapText(false), folder(), "bench.tmx");
    if (!made.map) {
      w.error = made.error;
      w.renderer.reset();
      return w;
    }
    w.scenes = std::make_unique<engine::render::SceneRenderer>(*w.renderer);
    w.map = made.map;
    w.root = engine::Node::create();
    w.root->addChild(w.map);
    return w;
  }();
  return w;
}

void frame(benchmark::State& state, float scale) {
  World& w = world();
  if (!w.scenes) {
    state.SkipWithError(("no renderer: " + w.error).c_str());
    return;
  }
  w.map->setScale(scale);
  float x = 0;
  engine::render::FrameStats stats;
  for (auto _ : state) {
    // Pan a little each frame, as the camera does.
    w.map->setPosition(-(x += 1.0f), -100);
    w.renderer->beginFrame();
    w.renderer->clear({0, 0, 0, 255});
    w.scenes->draw(*w.root);
    w.renderer->endFrame();
    // Overwritten each frame, so the counters below describe the last frame drawn and not an
    // average.
    stats = w.renderer->stats();
    // Waits until the GL commands are complete. Without it an iteration could end with drawing
    // still queued, and the time would cover little more than submitting it.
    w.context->gl().Finish();
  }
  state.counters["quads_per_frame"] = stats.quads;
  state.counters["draw_calls_per_frame"] = stats.drawCalls;
}
void TileMap_FrameScreenView(benchmark::State& state) { frame(state, 1); }
// 640 / 6400 is a scale of 0.1, which shrinks the map to 640 pixels across.
void TileMap_FrameWholeMap(benchmark::State& state) { frame(state, 640.0f / (kSide * kTile)); }
BENCHMARK(TileMap_FrameScreenView)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(TileMap_FrameWholeMap)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  bench::SummaryReporter reporter;
  if (!bench::runBenchmarks(argc, argv, reporter)) return 1;
  const double zlibMs = reporter.nanos("TileMap_LoadZlib") / 1e6, csvMs = reporter.nanos("TileMap_LoadCsv") / 1e6;
  // Both times must be above zero, since each is a divisor in the maps-per-second figures.
  if (zlibMs > 0 && csvMs > 0)
    std::printf("\n200 x 200 map, 2 layers, %d objects: zlib %.2f ms (%.0f maps/s), csv %.2f ms (%.0f maps/s)\n",
                kObjects, zlibMs, 1000 / zlibMs, csvMs, 1000 / csvMs);
  benchmark::Shutdown();
  // The map's textures go before the context that drew them.
  World& w = world();
  // The World is a static that lives until after main returns, so its context still exists here.
  // The node references are dropped first, then the cache's textures.
  w.root = {};
  w.map = {};
  engine::assets::TextureCache::instance().removeAll();
  return 0;
}
