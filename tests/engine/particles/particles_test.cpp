/*
 * Checks particles from text to simulation to files: plist text is parsed into an EmitterConfig, a
 * node simulates that config, and whole files are loaded with their pictures. The simulation tests
 * call update directly on nodes without a texture, so config, seed and step size decide the
 * result. The last test runs the same fixture through the Director's frames and expects the same
 * count. The file tests switch a global placeholder setting, which their fixture saves and puts
 * back.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/texture_cache.hpp"
#include "engine/director.hpp"
#include "engine/particles/emitter_config.hpp"
#include "engine/particles/particle_system_node.hpp"
#include "tests/support/log_capture.hpp"

namespace engine::particles {
namespace {

std::string fixture(const std::string& name) { return std::string(GAME_FIXTURES_DIR) + "/particles/" + name; }

// Binary mode keeps PNG bytes intact and lets texts be compared byte for byte. A file that cannot
// be opened gives an empty string, not a failure here.
std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string plist(const std::string& body) {
  return "<?xml version=\"1.0\"?>\n<plist version=\"1.0\"><dict>" + body + "</dict></plist>\n";
}

// Each value goes out as a <real>, counts and types included; large ones take an exponent, so 5e6
// is written 5e+06.
std::string key(const std::string& k, double v) {
  std::ostringstream s;
  s << "<key>" << k << "</key><real>" << v << "</real>";
  return s.str();
}

EmitterConfig parsed(const std::string& text) {
  EmitterConfig c;
  std::string error;
  // EXPECT and not ASSERT, because ASSERT needs a function that returns void. After a failed parse
  // the caller goes on with whatever c holds.
  EXPECT_TRUE(parseEmitterPlist(text, "t.plist", c, error)) << error;
  return c;
}

core::Ref<ParticleSystemNode> system(const EmitterConfig& c) {
  return ParticleSystemNode::createWithConfig(c, nullptr);
}

void run(ParticleSystemNode& node, float seconds, float dt = 1.0f / 60) {
  // Rounds to whole steps, so a quotient just under 60 does not lose one: 1 s is 60 updates, 0.45
  // s is 27 and 0.05 s is 3.
  for (int i = 0, n = static_cast<int>(std::lround(seconds / dt)); i < n; ++i) node.update(dt);
}

TEST(EmitterPlist, ReadsTheDesignersKeys) {
  EmitterConfig c = parsed(readText(fixture("steady.plist")));
  EXPECT_EQ(c.type, EmitterConfig::Type::Gravity);
  EXPECT_EQ(c.maxParticles, 200);
  EXPECT_FLOAT_EQ(c.lifespan, 0.5f);
  EXPECT_FLOAT_EQ(c.lifespanVariance, 0.4f);
  EXPECT_FLOAT_EQ(c.gravity.y, -10);
  EXPECT_FLOAT_EQ(c.emissionRate, 400);
  EXPECT_EQ(c.textureFileName, "dot.png");
  EXPECT_EQ(c.blendDestination, 771);
}

TEST(EmitterPlist, ShippedSparkleIsTheBuiltInEmitter) {
  const std::string dir = std::string(GAME_SOURCE_DIR) + "/res/particles/";
  // The shipped file and the built-in text must match to the byte, so a change to one has to be
  // made in the other.
  EXPECT_EQ(readText(dir + "sparkle.plist"), builtinEmitterPlist());
  EmitterConfig c = parsed(builtinEmitterPlist());
  EXPECT_EQ(c.textureFileName, "sparkle.png");
  EXPECT_GT(c.maxParticles, 0);
}

TEST(EmitterPlist, BadTextGivesAnErrorNamingTheFile) {
  struct Case {
    const char* what;
    std::string text;
    std::string expected;
  };
  // Rows about a fault in another key put a valid maxParticles first, since its absence is an
  // error in itself. The huge number, 1e30, would fit in a float and is refused all the same.
  const std::vector<Case> cases = {
      {"truncated", readText(fixture("truncated.plist")), "t.plist: bad XML"},
      {"empty", "", "t.plist: bad XML"},
      {"no dict", "<plist></plist>", "t.plist: no <plist><dict>"},
      {"no maxParticles", plist(key("angle", 3)), "t.plist: no \"maxParticles\""},
      {"key without value", plist(key("maxParticles", 3) + "<key>angle</key>"), "key \"angle\" has no value"},
      {"bad number", plist("<key>maxParticles</key><real>many</real>"), "key \"maxParticles\": bad number \"many\""},
      {"huge number", plist(key("maxParticles", 3) + key("speed", 1e30)), "key \"speed\": bad number"},
      {"unknown type", plist(key("maxParticles", 3) + key("emitterType", 5)), "unknown \"emitterType\""},
      {"too many", plist(key("maxParticles", 5e6)), "\"maxParticles\" out of range"},
      {"negative count", plist(key("maxParticles", -1)), "\"maxParticles\" out of range"},
      {"stray element", plist("<real>1</real>"), "<real> where a <key> belongs"},
  };
  for (const Case& c : cases) {
    EmitterConfig config;
    std::string error;
    EXPECT_FALSE(parseEmitterPlist(c.text, "t.plist", config, error)) << c.what;
    // Looks for a part of the message, so a row needs only the words that matter to it.
    EXPECT_NE(error.find(c.expected), std::string::npos) << c.what << ": " << error;
  }
}

TEST(ParticleSystem, FixedSeedGivesAStableCountAtOneSecond) {
  EmitterConfig c = parsed(readText(fixture("steady.plist")));
  auto a = system(c);
  // The count is exact, so it moves with the seed, the step size or the order of random draws. A
  // mean life of 0.5 s at 400 per second would keep about 200 alive, close to the cap.
  run(*a, 1);
  // Rate 400/s, at most 200 alive, lives of 0.1 to 0.9 s.
  EXPECT_EQ(a->getParticleCount(), 196);
  auto b = system(c);
  run(*b, 1);
  ASSERT_EQ(b->getParticleCount(), a->getParticleCount());
  // Exact comparison is meant: the same seed and the same steps must give the same floats, not
  // just close ones.
  for (std::size_t i = 0; i < a->particles().size(); ++i) {
    EXPECT_EQ(a->particles()[i].pos.x, b->particles()[i].pos.x);
    EXPECT_EQ(a->particles()[i].life, b->particles()[i].life);
  }
  auto other = system(c);
  // The seed is set before the first update, so it governs the particles from the very first one.
  other->setSeed(99);
  run(*other, 1);
  EXPECT_NE(other->particles()[0].life, a->particles()[0].life);
  // A reset starts over from the seed.
  a->resetSystem();
  EXPECT_EQ(a->getParticleCount(), 0);
  // A second run gives 196 again only if the reset puts the random sequence back too, not just the
  // particle list.
  run(*a, 1);
  EXPECT_EQ(a->getParticleCount(), 196);
}

TEST(ParticleSystem, StopEndsEmissionAndTheRestPlaysOut) {
  auto s = system(parsed(readText(fixture("steady.plist"))));
  run(*s, 0.5f);
  ASSERT_GT(s->getParticleCount(), 0);
  s->stopSystem();
  EXPECT_FALSE(s->isActive());
  const int before = s->getParticleCount();
  // Three steps are shorter than the shortest life, 0.1 s, so the youngest particles must still be
  // there, while none may be added.
  run(*s, 0.05f);
  EXPECT_LE(s->getParticleCount(), before);
  EXPECT_GT(s->getParticleCount(), 0);
  run(*s, 0.9f);  // the longest life
  EXPECT_EQ(s->getParticleCount(), 0);
}

TEST(ParticleSystem, DurationEndsEmissionAndAutoRemoveTakesItOut) {
  EmitterConfig c = parsed(readText(fixture("steady.plist")));
  c.duration = 0.5f;
  auto parent = Node::create();
  auto s = system(c);
  s->setAutoRemoveOnFinish(true);
  parent->addChild(s);
  // 27 steps end before the 0.5 s duration, and the six that follow carry it past.
  run(*s, 0.45f);
  EXPECT_TRUE(s->isActive());
  run(*s, 0.1f);
  EXPECT_FALSE(s->isActive());
  // Emission is over but particles are still alive, so the node must stay with its parent until
  // the last one is gone.
  EXPECT_EQ(s->getParent(), parent.get());
  run(*s, 1);
  EXPECT_EQ(s->getParticleCount(), 0);
  // The test's own Ref keeps the node alive after its parent drops it, which is why it can still
  // be asked for its count above.
  EXPECT_EQ(parent->getChildrenCount(), 0u);
}

TEST(ParticleSystem, GravityPullsAndRadialCircles) {
  EmitterConfig g;
  g.maxParticles = 50;
  g.lifespan = 2;
  g.emissionRate = 50;
  g.gravity = {0, -100};
  g.startSize = 4;
  auto fall = system(g);
  run(*fall, 0.5f);
  ASSERT_GT(fall->getParticleCount(), 0);
  for (const Particle& p : fall->particles()) {
    EXPECT_NEAR(p.pos.x, 0, 1e-4);
    EXPECT_LE(p.pos.y, 0);
    EXPECT_LE(p.dir.y, 0);
  }
  // The oldest has fallen furthest: about g t^2 / 2 after 0.5 s.
  float lowest = 0;
  for (const Particle& p : fall->particles()) lowest = std::min(lowest, p.pos.y);
  // 100 * 0.5 * 0.5 / 2 is 12.5. The margin allows for a late first birth and for moving in steps:
  // a particle born 0.02 s in has fallen 11.5.
  EXPECT_NEAR(lowest, -12.5f, 1.5f);

  // The copy keeps the gravity of the first emitter, yet the distances below stay at 50: radial
  // motion does not take it in.
  EmitterConfig r = g;
  r.type = EmitterConfig::Type::Radial;
  r.maxRadius = 50;
  r.minRadius = 50;
  r.rotatePerSecond = 90;
  // Plus or minus 180 degrees spreads the particles round the full circle, so the distance is
  // checked in many directions.
  r.angleVariance = 180;
  auto circle = system(r);
  run(*circle, 0.5f);
  ASSERT_GT(circle->getParticleCount(), 0);
  for (const Particle& p : circle->particles()) EXPECT_NEAR(p.pos.length(), 50, 1e-3);
  // Shrinking radius: from 50 to 0 over the life.
  r.minRadius = 0;
  r.maxParticles = 1;
  r.emissionRate = 1;
  auto spiral = system(r);
  spiral->update(1.0f);  // emitted
  spiral->update(1.0f);  // half its life
  ASSERT_EQ(spiral->getParticleCount(), 1);
  // The lifespan copied from g is 2 s, so after 1 s of ageing the radius is halfway from 50 to 0.
  // The update that emits the particle must not age it as well.
  EXPECT_NEAR(spiral->particles()[0].radius, 25, 1e-3);
}

TEST(ParticleSystem, PositionTypesDecideWhetherParticlesFollowTheEmitter) {
  EmitterConfig c;
  // With a single particle, the corners summed below belong to one quad.
  c.maxParticles = 1;
  c.lifespan = 10;
  c.emissionRate = 10;
  c.startSize = 2;
  for (PositionType type : {PositionType::Free, PositionType::Relative, PositionType::Grouped}) {
    auto world = Node::create();
    auto holder = Node::create();
    world->addChild(holder);
    auto s = system(c);
    s->setPositionType(type);
    holder->addChild(s);
    // The particle is born before both moves, so the moves show whether it stays behind or
    // follows.
    s->update(0.2f);
    ASSERT_EQ(s->getParticleCount(), 1);
    s->setPosition(100, 0);      // the emitter moves in its parent
    holder->setPosition(0, 50);  // and the parent in the world
    float cx = 0, cy = 0;
    s->forEachQuad(AffineTransform::identity(), [&](const render::Quad& q) {
      // The mean of the four corners is the particle's centre, given in the emitter's own space
      // because the transform is the identity.
      for (const auto& v : q.v) cx += v.x / 4, cy += v.y / 4;
    });
    switch (type) {
      case PositionType::Free:  // stays in the world: shifted back by both moves
        EXPECT_NEAR(cx, -100, 1e-3);
        EXPECT_NEAR(cy, -50, 1e-3);
        break;
      case PositionType::Relative:  // moves with the parent only
        EXPECT_NEAR(cx, -100, 1e-3);
        EXPECT_NEAR(cy, 0, 1e-3);
        break;
      // Tied to the emitter itself, so neither move shows in its own space.
      case PositionType::Grouped:
        EXPECT_NEAR(cx, 0, 1e-3);
        EXPECT_NEAR(cy, 0, 1e-3);
        break;
    }
  }
}

TEST(ParticleSystem, OpacityAndColourTintTheQuads) {
  EmitterConfig c;
  c.maxParticles = 1;
  c.lifespan = 10;
  c.emissionRate = 10;
  c.startColour = {1, 0.5f, 0, 1};
  // Equal start and finish colours keep the particle's age out of the result.
  c.finishColour = c.startColour;
  auto s = system(c);
  s->setOpacity(51);
  s->update(0.2f);
  std::vector<render::Quad> quads;
  s->forEachQuad(AffineTransform::identity(), [&](const render::Quad& q) { quads.push_back(q); });
  ASSERT_EQ(quads.size(), 1u);
  EXPECT_EQ(quads[0].v[0].r, 255);
  // 0.5 * 255 is 127.5, rounded up to 128. The node's opacity of 51 goes into alpha alone: red
  // stays 255, so the colour is not multiplied by alpha.
  EXPECT_EQ(quads[0].v[0].g, 128);
  EXPECT_EQ(quads[0].v[0].a, 51);
}

// The placeholder setting is global, so it is put back even when a test stops early at an ASSERT.
class ParticleFiles : public ::testing::Test {
 protected:
  void SetUp() override { saved_ = assets::placeholderArt(); }
  void TearDown() override { assets::setPlaceholderArt(saved_); }
  bool saved_ = true;
};

TEST_F(ParticleFiles, LoadsAPlistWithItsPicture) {
  auto made = ParticleSystemNode::create(fixture("steady.plist"));
  ASSERT_TRUE(made.node) << made.error;
  EXPECT_FALSE(made.placeholder);
  ASSERT_TRUE(made.node->getTexture());
  EXPECT_EQ(made.node->getTexture()->width(), 4);
  EXPECT_EQ(made.node->blendMode(), render::BlendMode::Normal);
}

TEST_F(ParticleFiles, TruncatedFileIsAnErrorNamingIt) {
  // Placeholders stand in for a missing file, not for a broken one, so the setting must make no
  // difference here.
  for (bool on : {true, false}) {
    assets::setPlaceholderArt(on);
    auto made = ParticleSystemNode::create(fixture("truncated.plist"));
    EXPECT_FALSE(made.node);
    // A match at position 0 means the message starts with the full path.
    EXPECT_EQ(made.error.rfind(fixture("truncated.plist") + ": bad XML", 0), 0u) << made.error;
  }
}

TEST_F(ParticleFiles, MissingFileIsOurEmitterWithAPlaceholderOrAnError) {
  assets::setPlaceholderArt(true);
  testsupport::clearLog();
  // A name of this test's own: the notice is written once for two loads, so an earlier load under
  // the same name could use it up.
  const std::string name = "particles/open_star_for_test.plist";
  auto a = ParticleSystemNode::create(name);
  auto b = ParticleSystemNode::create(name);
  ASSERT_TRUE(a.node) << a.error;
  EXPECT_TRUE(a.placeholder);
  ASSERT_TRUE(a.node->getTexture());
  EXPECT_EQ(a.node->config().maxParticles, parsed(builtinEmitterPlist()).maxParticles);
  int lines = 0;
  for (const auto& l : testsupport::infoLines())
    lines += l == "particle file " + name + " is missing: a placeholder stands in";
  EXPECT_EQ(lines, 1);

  assets::setPlaceholderArt(false);
  auto c = ParticleSystemNode::create(name);
  EXPECT_FALSE(c.node);
  EXPECT_EQ(c.error, "particle file not found: " + name);
}

// Packs bytes the way textureImageData carries them: gzip first, then base64.
std::string gzipBase64(const std::string& bytes) {
  z_stream z{};
  // Adding 16 to the window bits makes zlib write a gzip header and trailer in place of its own.
  deflateInit2(&z, 9, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
  // The spare bytes leave room for the header and for data that does not shrink, because deflate
  // is called just once.
  std::string out(bytes.size() + 256, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  z.avail_in = static_cast<uInt>(bytes.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  static const char* table = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string b64;
  unsigned buffer = 0;
  int bits = 0;
  for (unsigned char ch : out) {
    // Old bits fall off the top of the unsigned buffer, which does no harm: fewer than six are
    // waiting when a byte comes in, and the mask picks out only those needed.
    buffer = (buffer << 8) | ch;
    bits += 8;
    while (bits >= 6) {
      bits -= 6;
      b64.push_back(table[(buffer >> bits) & 63]);
    }
  }
  // Leftover bits are filled up with zeros to a full six. The single byte "M" gives T, then its
  // last two bits give Q, and padding makes it "TQ==".
  if (bits > 0) b64.push_back(table[(buffer << (6 - bits)) & 63]);
  while (b64.size() % 4) b64.push_back('=');
  return b64;
}

TEST_F(ParticleFiles, EmbeddedPictureIsUsedWhenTheFileIsAbsent) {
  const std::string dir = testsupport::tempDir();
  const std::string png = readText(fixture("dot.png"));
  const std::string good = dir + "/embedded.plist";
  // The temporary stream closes at the end of the statement, so the file is complete before create
  // reads it.
  std::ofstream(good) << plist(key("maxParticles", 5) + "<key>textureFileName</key><string>absent.png</string>" +
                               "<key>textureImageData</key><string>" + gzipBase64(png) + "</string>");
  auto made = ParticleSystemNode::create(good);
  ASSERT_TRUE(made.node) << made.error;
  EXPECT_FALSE(made.placeholder);
  ASSERT_TRUE(made.node->getTexture());
  EXPECT_EQ(made.node->getTexture()->width(), 4);

  // Broken data: a placeholder picture, or with placeholders off an error.
  const std::string bad = dir + "/broken.plist";
  // The text is packed and encoded correctly, so only the last stage, reading it as a PNG, can
  // fail.
  std::ofstream(bad) << plist(key("maxParticles", 5) + "<key>textureFileName</key><string>absent.png</string>" +
                              "<key>textureImageData</key><string>" + gzipBase64("not a png") + "</string>");
  auto placeholder = ParticleSystemNode::create(bad);
  ASSERT_TRUE(placeholder.node) << placeholder.error;
  EXPECT_TRUE(placeholder.placeholder);
  assets::setPlaceholderArt(false);
  auto refused = ParticleSystemNode::create(bad);
  EXPECT_FALSE(refused.node);
  EXPECT_EQ(refused.error, bad + ": \"textureImageData\" is not a PNG picture");
  std::string error;
  render::Image image;
  EXPECT_FALSE(decodeEmbeddedTexture("@@@", "x.plist", image, error));
  EXPECT_EQ(error, "x.plist: \"textureImageData\" is not base64");
  // 40 characters are whole base64 groups and decode to 30 bytes, so the failure comes from the
  // gzip stream being cut short.
  EXPECT_FALSE(decodeEmbeddedTexture(gzipBase64(png).substr(0, 40), "x.plist", image, error));
  EXPECT_EQ(error, "x.plist: \"textureImageData\" does not unpack");
}

TEST_F(ParticleFiles, RunsInTheDirectorsFrames) {
  auto made = ParticleSystemNode::create(fixture("steady.plist"));
  ASSERT_TRUE(made.node);
  auto scene = Node::create();
  scene->addChild(made.node);
  Director::instance().runWithScene(scene);
  // The same 60 steps as run(node, 1), hence the same 196.
  for (int i = 0; i < 60; ++i) Director::instance().step(1.0f / 60);
  EXPECT_EQ(made.node->getParticleCount(), 196);
  made.node->pause();
  // A full second outlasts the longest life, 0.9 s, so an update that got through the pause would
  // change the particles.
  Director::instance().step(1);
  EXPECT_EQ(made.node->getParticleCount(), 196);
  // TearDown here restores the placeholder setting only, so the test lets go of its scene itself.
  Director::instance().reset();
}

}  // namespace
}  // namespace engine::particles
