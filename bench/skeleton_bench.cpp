// 200 skeletons of 30 bones, each with an attachment per bone: one frame is
// updating all of them (animation, pose, world transforms) and building
// (or drawing off-screen) their quads.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "bench/gl_world.hpp"
#include "engine/skeleton/skeleton_node.hpp"

namespace {

using engine::skeleton::SkeletonNode;

// One frame covers 200 × 30 = 6,000 bones, each with its own slot and attachment.
constexpr int kSkeletons = 200;
constexpr int kBones = 30;

struct Texts {
  std::string json, atlas;
};

// Writes the skeleton as JSON text, so that parsing can be timed on the same input that the other
// benchmarks animate.
Texts thirtyBoneTexts() {
  std::string bones = R"({"name":"root"})", slots, skin, keys;
  for (int i = 1; i < kBones; ++i) {
    const std::string name = "b" + std::to_string(i);
    // A tree: every bone hangs off the one three places before it.
    const std::string parent = i < 3 ? "root" : "b" + std::to_string(i - 2);
    // Bones 1 and 2 hang off the root and the rest continue two chains, b1, b3 ... b29 and b2, b4
    // ... b28, so a parent is listed before its children. The rotation stays within -20 to 19
    // degrees: bone 6 gets 42 % 40 - 20 = -18.
    bones += R"(,{"name":")" + name + R"(","parent":")" + parent + R"(","length":10,"x":10,"rotation":)" +
             std::to_string(i * 7 % 40 - 20) + "}";
  }
  // Starts at 0, unlike the loop above, because the root also gets a slot and keys.
  for (int i = 0; i < kBones; ++i) {
    const std::string bone = i == 0 ? "root" : "b" + std::to_string(i);
    const std::string slot = "s" + std::to_string(i);
    // The comma goes before every entry but the first, as JSON allows none at the end. The bone
    // list needs no such test because it already starts with the root.
    if (i) slots += ",", skin += ",", keys += ",";
    slots += R"({"name":")" + slot + R"(","bone":")" + bone + R"(","attachment":"box"})";
    skin += "\"" + slot + R"(":{"box":{"x":5,"width":10,"height":6}})";
    // The rotation ends at the angle it began with, while the translation ends at (2, 1) and so
    // jumps back when the walk loops. One key carries a curve, so eased and plain keys are both
    // exercised.
    keys +=
        "\"" + bone +
        R"(":{"rotate":[{"time":0,"angle":0},{"time":0.5,"angle":15,"curve":[0.25,0,0.75,1]},{"time":1,"angle":0}],)" +
        R"("translate":[{"time":0,"x":0,"y":0},{"time":1,"x":2,"y":1}]})";
  }
  const std::string json = R"({"bones":[)" + bones + R"(],"slots":[)" + slots + R"(],"skins":{"default":{)" + skin +
                           R"(}},"animations":{"walk":{"bones":{)" + keys + "}}}}";
  // One page with a single region, box, the name every slot's attachment uses.
  const std::string atlas = "\npage.png\nsize: 32,32\nbox\n  xy: 0, 0\n  size: 10, 6\n";
  return {json, atlas};
}

// Returns null after printing the reason if the text does not parse; callers must test for it and
// skip.
std::shared_ptr<engine::skeleton::SkeletonData> thirtyBones() {
  const Texts t = thirtyBoneTexts();
  auto parsed = engine::skeleton::parseSkeleton(t.json, "bench.json", t.atlas, "bench.atlas", 1);
  if (!parsed) {
    std::fprintf(stderr, "bench skeleton: %s\n", parsed.errorText().c_str());
    return nullptr;
  }
  return *parsed;
}

std::vector<core::Ref<SkeletonNode>> makeSkeletons(const std::shared_ptr<engine::skeleton::SkeletonData>& data) {
  std::vector<core::Ref<SkeletonNode>> nodes;
  for (int i = 0; i < kSkeletons; ++i) {
    auto n = SkeletonNode::create(data);
    n->setAnimation(0, "walk", true);
    // Skeleton 50 starts 0.25 s into the one-second walk, so the nodes do not all sit between the
    // same keys at once.
    n->update(static_cast<float>(i) / kSkeletons);  // spread the phases
    nodes.push_back(n);
  }
  return nodes;
}

void BM_SkeletonsUpdateAndQuads(benchmark::State& state) {
  auto data = thirtyBones();
  if (!data) return state.SkipWithError("no skeleton");
  // Built before the loop, so parsing and node creation are not timed.
  auto nodes = makeSkeletons(data);
  std::size_t quads = 0;
  for (auto _ : state) {
    for (auto& n : nodes) {
      n->update(1.0f / 60);
      n->forEachQuad(engine::AffineTransform::identity(), [&](const engine::render::Quad& q, const auto&, auto) {
        benchmark::DoNotOptimize(q);
        ++quads;
      });
    }
  }
  // The count runs over all iterations, so it is divided by them to give one frame's quads.
  state.counters["quads/frame"] = static_cast<double>(quads) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SkeletonsUpdateAndQuads)->Unit(benchmark::kMicrosecond);

// The same update without the quads; the gap to the benchmark above is the cost of building them.
void BM_SkeletonsUpdateOnly(benchmark::State& state) {
  auto data = thirtyBones();
  if (!data) return state.SkipWithError("no skeleton");
  auto nodes = makeSkeletons(data);
  for (auto _ : state)
    for (auto& n : nodes) n->update(1.0f / 60);
}
BENCHMARK(BM_SkeletonsUpdateOnly)->Unit(benchmark::kMicrosecond);

void BM_SkeletonsUpdateAndDrawOffScreen(benchmark::State& state) {
  // Static because the library may call this function several times while it settles on an
  // iteration count, and the context should be made once.
  static bench::GlWorld world = bench::makeGlWorld(1);
  if (!world.renderer) return state.SkipWithError(world.error.c_str());
  auto data = thirtyBones();
  if (!data) return state.SkipWithError("no skeleton");
  // The texture is put in place before the coordinates are recomputed. The data was parsed for
  // this call alone, so the other benchmarks do not see the change.
  data->atlas.pages[0].texture = world.textures[0];
  data->updateTextureCoordinates();
  auto nodes = makeSkeletons(data);
  auto& r = *world.renderer;
  for (auto _ : state) {
    r.beginFrame();
    r.clear({0, 0, 0, 255});
    int i = 0;
    for (auto& n : nodes) {
      n->update(1.0f / 60);
      engine::AffineTransform at;
      // Twenty skeletons a row: number 45 is in column 5 of row 2, at (310, 160).
      at.tx = static_cast<float>(40 + (i % 20) * 54);
      at.ty = static_cast<float>(40 + (i / 20) * 60);
      n->draw(r, at);
      ++i;
    }
    r.endFrame();
  }
  state.counters["draw calls"] = r.stats().drawCalls;
  state.counters["quads"] = r.stats().quads;
}
BENCHMARK(BM_SkeletonsUpdateAndDrawOffScreen)->Unit(benchmark::kMicrosecond);

// Reading the skeleton file, and (the peer) only turning its text into a
// JSON tree with the library the reader used before.
void BM_ParseSkeleton(benchmark::State& state) {
  const Texts t = thirtyBoneTexts();
  for (auto _ : state) {
    // The result is dropped inside the loop, so freeing the skeleton is timed too, as freeing the
    // tree is in the peer below.
    auto parsed = engine::skeleton::parseSkeleton(t.json, "bench.json", t.atlas, "bench.atlas", 1);
    benchmark::DoNotOptimize(parsed.ok());
  }
}
BENCHMARK(BM_ParseSkeleton)->Unit(benchmark::kMicrosecond);

void BM_ParseJsonTreeOnlyPeer(benchmark::State& state) {
  const Texts t = thirtyBoneTexts();
  for (auto _ : state) {
    auto tree = nlohmann::json::parse(t.json);
    benchmark::DoNotOptimize(tree.size());
  }
}
BENCHMARK(BM_ParseJsonTreeOnlyPeer)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
