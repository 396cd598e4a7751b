/*
 * Builds a ProgramCache on the shared context and checks its lookup by name, the built-in programs
 * and the adding of new ones. add() returns an empty string on success or an error text, and get()
 * returns null for an unknown name. The two shader sources below form a valid pair, so a test can
 * break one stage and leave the other sound.
 */
#include <gtest/gtest.h>

#include "engine/render/program.hpp"
#include "tests/engine/render/gl_fixture.hpp"

namespace engine::render {
namespace {

constexpr const char* kVertex = R"(
attribute vec2 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
uniform mat4 u_projection;
varying vec4 v_color;
void main() { gl_Position = u_projection * vec4(a_position, 0.0, 1.0); v_color = a_color; }
)";
// GLSL ES has no default float precision in fragment shaders, so the precision line is required.
// v_color must match the varying that kVertex writes.
constexpr const char* kFragment = R"(
precision mediump float;
varying vec4 v_color;
void main() { gl_FragColor = v_color; }
)";

TEST(ProgramCache, HasEveryBuiltinLookAndNothingElse) {
  RENDER_NEED_CONTEXT();
  auto made = ProgramCache::create(ctx);
  ASSERT_TRUE(made.cache) << made.error;
  for (auto name :
       {programs::kTextured, programs::kGrey, programs::kOverlay, programs::kGreyOverlay, programs::kAlphaMask}) {
    const Program* p = made.cache->get(name);
    ASSERT_NE(p, nullptr) << name;
    EXPECT_EQ(p->name(), name);
    // GL reports -1 for a uniform that the linked program does not have, so 0 or more means it is
    // there.
    EXPECT_GE(p->projectionLocation(), 0) << name;
  }
  EXPECT_GE(made.cache->get(programs::kAlphaMask)->alphaThresholdLocation(), 0);
  EXPECT_EQ(made.cache->get("custom_overlay"), nullptr);
}

TEST(ProgramCache, BadSourcesGiveErrorsThatNameTheProgramAndStage) {
  RENDER_NEED_CONTEXT();
  auto made = ProgramCache::create(ctx);
  ASSERT_TRUE(made.cache) << made.error;
  ProgramCache& cache = *made.cache;
  struct Case {
    const char* what;
    std::string vertex, fragment, expected;
  };
  // The first three cases fail while one stage compiles. In the last, both stages compile alone,
  // and only linking can notice that v_other has no writer in kVertex.
  const Case cases[] = {
      {"vertex syntax", "void main() { gl_Position = ; }", kFragment,
       "program \"bad\": vertex shader failed to compile: "},
      {"fragment syntax", kVertex, "void main() { gl_FragColor = vec4(1.0) }",
       "program \"bad\": fragment shader failed to compile: "},
      {"empty fragment", kVertex, "", "program \"bad\": fragment shader failed to compile: "},
      {"varying read but never written", kVertex,
       "precision mediump float; varying vec4 v_other; void main() { gl_FragColor = v_other; }",
       "program \"bad\" failed to link: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string error = cache.add("bad", c.vertex, c.fragment);
    EXPECT_EQ(error.rfind(c.expected, 0), 0u) << error;
    EXPECT_GT(error.size(), c.expected.size()) << "the driver's log is part of the text";
    // A failed add leaves no entry behind, which is also why the cases can share the name "bad".
    EXPECT_EQ(cache.get("bad"), nullptr);
  }
}

TEST(ProgramCache, AddsANewNameOnceAndRefusesToReplace) {
  RENDER_NEED_CONTEXT();
  auto made = ProgramCache::create(ctx);
  ASSERT_TRUE(made.cache) << made.error;
  ProgramCache& cache = *made.cache;
  EXPECT_EQ(cache.add("custom_flat", kVertex, kFragment), "");
  const Program* first = cache.get("custom_flat");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(cache.add("custom_flat", kVertex, kFragment), "program \"custom_flat\" exists already");
  EXPECT_EQ(cache.add(std::string(programs::kGrey), kVertex, kFragment), "program \"grey\" exists already");
  // The same pointer as before: the refused add neither replaced nor moved the program, so
  // pointers held by callers stay good.
  EXPECT_EQ(cache.get("custom_flat"), first);
}

}  // namespace
}  // namespace engine::render
