/*
 * Builds small sheets from plist text and a 16 x 16 picture, loads them through SpriteFrameCache,
 * and checks the frames, sprites, texture counts, callbacks and errors that come out. kFrames is
 * the common description: frameDict and plist write it out in formats 0 to 3, sheetPicture paints
 * pixels to match, and the tests compare what was loaded with it. Sheets hold counted references
 * on textures in TextureCache, so several tests look at both caches. The last test gives text
 * straight to parseSheet, without files or caches.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/sheet_reader.hpp"
#include "engine/assets/sprite.hpp"
#include "engine/director.hpp"
#include "tests/engine/assets/assets_fixture.hpp"

namespace engine::assets {
namespace {

using render::Image;
using render::Rgba;

const Rgba kRed{255, 0, 0, 255};
const Rgba kGreen{0, 255, 0, 255};

// The unrotated picture of the rotated frame: 3 x 2, every pixel its own.
Rgba rotPixel(int x, int y) { return {static_cast<std::uint8_t>(x * 80), static_cast<std::uint8_t>(y * 100), 7, 255}; }

// 16 x 16: "plain.png" red at (0,0) 4x4; "trim.png" green at (4,0) 4x2
// (untrimmed 8x6, offset (1,-1)); "rot.png" at (8,0), stored turned
// clockwise, so 2 wide and 3 tall.
Image sheetPicture() {
  Image img = Image::filled(16, 16, {0, 0, 0, 0});
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) img.set(x, y, kRed);
  for (int y = 0; y < 2; ++y)
    for (int x = 4; x < 8; ++x) img.set(x, y, kGreen);
  // Turning clockwise moves upright pixel (x, y) to column 1 - y, row x. Read backwards, stored
  // (sx, sy) holds upright (sy, 1 - sx): stored (0, 0) is upright (0, 1), the bottom-left corner.
  for (int sy = 0; sy < 3; ++sy)
    for (int sx = 0; sx < 2; ++sx) img.set(8 + sx, sy, rotPixel(sy, 1 - sx));
  return img;
}

std::string key(const std::string& k, const std::string& v) { return "<key>" + k + "</key>" + v; }
std::string str(const std::string& v) { return "<string>" + v + "</string>"; }
std::string num(double v) {
  char buf[32];
  // %g prints a small whole value without a decimal point, as the integer element needs; other
  // values go out as real.
  std::snprintf(buf, sizeof buf, "%g", v);
  return (v == static_cast<int>(v) ? "<integer>" : "<real>") + std::string(buf) +
         (v == static_cast<int>(v) ? "</integer>" : "</real>");
}
std::string boolean(bool b) { return b ? "<true/>" : "<false/>"; }

// One frame as a sheet describes it. x and y are its corner in the sheet picture, ox and oy shift
// the trimmed part from the centre of the untrimmed picture with y up, and sw and sh are the
// untrimmed size.
struct FrameSpec {
  std::string name;
  int x, y, w, h;  // unrotated size
  bool rotated;
  float ox, oy;
  int sw, sh;
};

// The rectangles must match what sheetPicture paints. rot.png is given as 3 x 2 although it covers
// 2 x 3 pixels of the sheet.
const std::vector<FrameSpec> kFrames = {
    {"plain.png", 0, 0, 4, 4, false, 0, 0, 4, 4},
    {"trim.png", 4, 0, 4, 2, false, 1, -1, 8, 6},
    {"rot.png", 8, 0, 3, 2, true, 0, 0, 3, 2},
};

// Writes one frame with the keys of the given format; the default branch serves format 3. Formats
// 0 and 1 are written without any mark for rotation, so a rotated frame cannot be described in
// them and plist has to leave it out.
std::string frameDict(const FrameSpec& f, int format) {
  auto rect = "{{" + std::to_string(f.x) + "," + std::to_string(f.y) + "},{" + std::to_string(f.w) + "," +
              std::to_string(f.h) + "}}";
  auto point = [](float a, float b) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "{%g,%g}", a, b);
    return std::string(buf);
  };
  std::string d;
  switch (format) {
    case 0:
      // Format 0 has a number for each key instead of strings. trim.png goes out with an original
      // height of -6 and must be read back as 6.
      d = key("x", num(f.x)) + key("y", num(f.y)) + key("width", num(f.w)) + key("height", num(f.h)) +
          key("offsetX", num(f.ox)) + key("offsetY", num(f.oy)) + key("originalWidth", num(f.sw)) +
          key("originalHeight", num(-f.sh));  // older tools wrote it negative
      break;
    case 1:
      d = key("frame", str(rect)) + key("offset", str(point(f.ox, f.oy))) + key("sourceSize", str(point(f.sw, f.sh)));
      break;
    case 2:
      // The sourceColorRect given here fits none of the frames, so a reader that took a size from
      // it would fail the size checks.
      d = key("frame", str(rect)) + key("offset", str(point(f.ox, f.oy))) + key("rotated", boolean(f.rotated)) +
          key("sourceColorRect", str("{{0,0},{1,1}}")) + key("sourceSize", str(point(f.sw, f.sh)));
      break;
    default:
      // Format 3 has its own key names, and the empty aliases array makes the reader step over a
      // value that is neither a string nor a number.
      d = key("aliases", "<array/>") + key("spriteOffset", str(point(f.ox, f.oy))) +
          key("spriteSize", str(point(f.w, f.h))) + key("spriteSourceSize", str(point(f.sw, f.sh))) +
          key("textureRect", str(rect)) + key("textureRotated", boolean(f.rotated));
  }
  return "<dict>" + d + "</dict>";
}

// An empty textureFile leaves the texture key out of the metadata, so the sheet names no texture
// at all.
std::string plist(int format, const std::string& textureFile, bool withRotated) {
  std::string frames;
  for (const FrameSpec& f : kFrames)
    if (withRotated || !f.rotated) frames += key(f.name, frameDict(f, format));
  std::string meta = key("format", num(format)) + key("size", str("{16,16}"));
  if (!textureFile.empty()) meta += key("textureFileName", str(textureFile));
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" +
         key("frames", "<dict>" + frames + "</dict>") + key("metadata", "<dict>" + meta + "</dict>") +
         "</dict></plist>\n";
}

class SpriteFrameCacheTest : public testing::AssetsTest {
 protected:
  SpriteFrameCache& frames() { return SpriteFrameCache::instance(); }
  TextureCache& textures() { return TextureCache::instance(); }
  // The picture goes under the texture's name, or under the sheet's own name if the texture is
  // empty or a .pvr. For "packed" with "packed.pvr.ccz" the plist names the .pvr file, but only
  // packed.png is written.
  void writeSheet(const std::string& name, int format, bool withRotated = true, const std::string& texture = "s.png") {
    write("spritesheets/" + name + ".plist", plist(format, texture, withRotated));
    writePng("spritesheets/" + (texture.empty() || texture.find(".pvr") != std::string::npos ? name + ".png" : texture),
             sheetPicture());
  }
};

TEST_F(SpriteFrameCacheTest, ReadsEveryFormatKeepingUntrimmedSizeAndOffset) {
  for (int format = 0; format <= 3; ++format) {
    SCOPED_TRACE("format " + std::to_string(format));
    // Each round writes the same file names, so the sheet and texture of the round before must be
    // gone or they would be used again.
    reset();
    const bool rotation = format >= 2;
    writeSheet("s", format, rotation);
    setPlaceholderArt(false);
    ASSERT_EQ(frames().addSpriteFrames("spritesheets/s.plist"), "");
    EXPECT_TRUE(frames().isSheetLoaded("spritesheets/s.plist"));
    auto sheetTexture = textures().getTextureForKey("spritesheets/s.png");
    ASSERT_TRUE(sheetTexture);
    for (const FrameSpec& spec : kFrames) {
      if (spec.rotated && !rotation) continue;
      SCOPED_TRACE(spec.name);
      auto f = frames().getSpriteFrame(spec.name);
      ASSERT_TRUE(f);
      EXPECT_FALSE(f->placeholder);
      EXPECT_FALSE(f->rotated) << "frames come upright";
      // originalSize is the size before trimming and rect the trimmed part: 8 x 6 against 4 x 2
      // for trim.png.
      EXPECT_EQ(f->originalSize, Size(static_cast<float>(spec.sw), static_cast<float>(spec.sh)));
      EXPECT_EQ(f->offset, Vec2(spec.ox, spec.oy));
      EXPECT_EQ(f->rect.width, spec.w);
      EXPECT_EQ(f->rect.height, spec.h);
      // An unrotated frame shares the sheet's texture and picks its part with rect. A rotated one
      // has a texture of its own, so its rect position is not compared with the sheet's.
      if (!spec.rotated) {
        EXPECT_EQ(f->texture, sheetTexture);
        EXPECT_EQ(f->rect.x, spec.x);
        EXPECT_EQ(f->rect.y, spec.y);
      } else {
        // An upright copy: each pixel where the unrotated picture has it.
        ASSERT_TRUE(f->texture);
        const Image& up = f->texture->pixels();
        ASSERT_EQ(up.width, 3);
        ASSERT_EQ(up.height, 2);
        for (int y = 0; y < 2; ++y)
          for (int x = 0; x < 3; ++x) EXPECT_EQ(up.at(x, y), rotPixel(x, y)) << x << "," << y;
      }
    }
  }
}

TEST_F(SpriteFrameCacheTest, ASpriteShowsAFrameAtItsUntrimmedSize) {
  writeSheet("s", 2);
  ASSERT_EQ(frames().addSpriteFrames("spritesheets/s.plist"), "");
  std::string error;
  auto plain = makeSprite("#plain.png", &error);
  EXPECT_EQ(error, "");
  EXPECT_EQ(plain->getContentSize(), Size(4, 4));
  EXPECT_EQ(plain->getTexture(), textures().getTextureForKey("spritesheets/s.png")) << "untrimmed: the sheet itself";

  auto trim = makeSprite("#trim.png");
  EXPECT_EQ(trim->getContentSize(), Size(8, 6));
  // 4x2 centred in 8x6, then moved by (1, -1) with y up: columns 3-6, rows 3-4.
  const Image& px = trim->getTexture()->pixels();
  ASSERT_EQ(px.width, 8);
  ASSERT_EQ(px.height, 6);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x) {
      // The left edge is (8 - 4) / 2 + 1 = 3. The top edge is (6 - 2) / 2 + 1 = 3, since an offset
      // of -1 with y up moves the part one row down.
      const bool in = x >= 3 && x <= 6 && y >= 3 && y <= 4;
      EXPECT_EQ(px.at(x, y), in ? kGreen : Rgba{}) << x << "," << y;
    }
  auto rot = makeSprite("#rot.png");
  EXPECT_EQ(rot->getContentSize(), Size(3, 2));
}

TEST_F(SpriteFrameCacheTest, TextureComesFromTheMetadataElseTheSheetsOwnName) {
  // A texture format we do not read: the sheet's own .png serves.
  writeSheet("packed", 3, true, "packed.pvr.ccz");
  // Placeholder art is on here, so the empty error alone would prove little. The cached .png and
  // the frame's placeholder flag show that the real picture was used.
  EXPECT_EQ(frames().addSpriteFrames("spritesheets/packed.plist"), "");
  EXPECT_TRUE(textures().getTextureForKey("spritesheets/packed.png"));
  EXPECT_FALSE(frames().getSpriteFrame("plain.png")->placeholder);
}

TEST_F(SpriteFrameCacheTest, FreeingASheetKeepsATextureAnotherItemUses) {
  writeSheet("s", 1, false);
  // The image item of the same texture.
  ASSERT_TRUE(textures().addImage("spritesheets/s.png").texture);
  textures().retain("spritesheets/s.png");
  ASSERT_EQ(frames().addSpriteFrames("spritesheets/s.plist"), "");
  // One reference is the retain above and the other is the sheet's; addImage by itself adds none.
  EXPECT_EQ(textures().referenceCount("spritesheets/s.png"), 2);
  frames().removeSpriteFramesFromFile("spritesheets/s.plist");
  EXPECT_FALSE(frames().isSheetLoaded("spritesheets/s.plist"));
  // findSpriteFrame is asked because getSpriteFrame would answer a missing name with a placeholder
  // while the art is on.
  EXPECT_FALSE(frames().findSpriteFrame("plain.png"));
  EXPECT_TRUE(textures().getTextureForKey("spritesheets/s.png"));
  EXPECT_EQ(textures().referenceCount("spritesheets/s.png"), 1);

  // Alone, the sheet takes its texture with it.
  textures().release("spritesheets/s.png");
  // With the count back at 0, the newly loaded sheet holds the only reference, so freeing it must
  // drop the texture.
  ASSERT_EQ(frames().addSpriteFrames("spritesheets/s.plist"), "");
  frames().removeSpriteFramesFromFile("spritesheets/s.plist");
  EXPECT_FALSE(textures().getTextureForKey("spritesheets/s.png"));
}

TEST_F(SpriteFrameCacheTest, TwoSheetsOnOneTextureShareIt) {
  writeSheet("s", 1, false);
  // Both sheets hold plain.png and trim.png. The one loaded later takes over the names, so
  // removing the first must not remove them.
  write("spritesheets/t.plist", plist(1, "s.png", false));
  ASSERT_EQ(frames().addSpriteFrames("spritesheets/s.plist"), "");
  ASSERT_EQ(frames().addSpriteFrames("spritesheets/t.plist"), "");
  EXPECT_EQ(textures().referenceCount("spritesheets/s.png"), 2);
  frames().removeSpriteFramesFromFile("spritesheets/s.plist");
  EXPECT_TRUE(textures().getTextureForKey("spritesheets/s.png"));
  EXPECT_TRUE(frames().findSpriteFrame("plain.png")) << "the later sheet's frame of that name stays";
  // Gives back the second sheet's reference, the last one on the texture.
  frames().removeAll();
  EXPECT_FALSE(textures().getTextureForKey("spritesheets/s.png"));
  EXPECT_FALSE(frames().findSpriteFrame("plain.png"));
}

TEST_F(SpriteFrameCacheTest, AsyncSheetLoadsReadTheTextureOnceAndCallBackInOrder) {
  writeSheet("s", 2);
  // The reads are compared as a difference, so files read before this point do not matter.
  const int reads = textures().fileReads();
  std::vector<std::string> calls;
  // The error is added to the number, so a plain "1" means the first callback ran without an
  // error.
  frames().addSpriteFramesAsync("spritesheets/s.plist", [&](const std::string& e) { calls.push_back("1" + e); });
  frames().addSpriteFramesAsync("spritesheets/s.plist", [&](const std::string& e) { calls.push_back("2" + e); });
  EXPECT_FALSE(frames().isSheetLoaded("spritesheets/s.plist"));
  // The wait finishes the reading and the step gives finished work its turn on this thread, so the
  // callbacks are checked only after both.
  textures().waitForLoads();
  Director::instance().step(0);
  EXPECT_EQ(calls, (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(textures().fileReads(), reads + 1);
  EXPECT_TRUE(frames().findSpriteFrame("rot.png"));
  // No wait or step follows this request: the callback has to run inside the call itself.
  bool now = false;
  frames().addSpriteFramesAsync("spritesheets/s.plist", [&](const std::string&) { now = true; });
  EXPECT_TRUE(now) << "a loaded sheet calls back at once";
}

// A frame's first use makes it; later uses hand back the one made, and a
// name no sheet has makes nothing with placeholder art off.
TEST_F(SpriteFrameCacheTest, AFrameIsMadeOnItsFirstUseOnly) {
  writeSheet("s", 2);
  ASSERT_EQ(frames().addSpriteFrames("spritesheets/s.plist"), "");
  setPlaceholderArt(false);
  // Counted after the sheet is loaded. If loading already made the frames, the first use below
  // would add nothing and the test would fail.
  const std::size_t before = frames().framesMade();
  ASSERT_TRUE(frames().findSpriteFrame("plain.png"));
  EXPECT_EQ(frames().framesMade(), before + 1);
  ASSERT_TRUE(frames().getSpriteFrame("plain.png"));
  ASSERT_TRUE(frames().findSpriteFrame("rot.png"));
  // plain.png was asked for twice, by find and then by get, but made once; with rot.png that gives
  // 2.
  EXPECT_EQ(frames().framesMade(), before + 2);
  EXPECT_FALSE(frames().getSpriteFrame("no_such.png"));
  EXPECT_EQ(frames().framesMade(), before + 2);
  setPlaceholderArt(true);
  ASSERT_TRUE(frames().getSpriteFrame("no_such.png"));
  ASSERT_TRUE(frames().getSpriteFrame("no_such.png"));
  EXPECT_EQ(frames().framesMade(), before + 3) << "a placeholder is made once";
}

TEST_F(SpriteFrameCacheTest, ATruncatedPlistGivesAnErrorNamingTheFile) {
  const std::string whole = plist(2, "s.png", true);
  // Half the text leaves its elements unclosed. The texture is written whole, so the error can
  // only come from the plist.
  write("spritesheets/cut.plist", whole.substr(0, whole.size() / 2));
  writePng("spritesheets/s.png", sheetPicture());
  setPlaceholderArt(false);
  const std::string error = frames().addSpriteFrames("spritesheets/cut.plist");
  EXPECT_NE(error.find("spritesheets/cut.plist"), std::string::npos) << error;
  EXPECT_FALSE(frames().isSheetLoaded("spritesheets/cut.plist"));
  EXPECT_FALSE(frames().getSpriteFrame("plain.png")) << "no placeholders with the setting off";
  std::string async = "not called";
  // A sheet that cannot be parsed also calls back within the call, with the error. The starting
  // text would fail the check if the callback never ran.
  frames().addSpriteFramesAsync("spritesheets/cut.plist", [&](const std::string& e) { async = e; });
  EXPECT_NE(async.find("spritesheets/cut.plist"), std::string::npos) << async;

  // With placeholder art, a warning and placeholder frames.
  setPlaceholderArt(true);
  // The same broken file now gives an empty error; the log line and the frame's placeholder flag
  // are what tell of it.
  EXPECT_EQ(frames().addSpriteFrames("spritesheets/cut.plist"), "");
  EXPECT_EQ(placeholderLines("spritesheets/cut.plist"), 1);
  auto f = frames().getSpriteFrame("plain.png");
  ASSERT_TRUE(f);
  EXPECT_TRUE(f->placeholder);
}

TEST_F(SpriteFrameCacheTest, AFrameOutsideItsTextureIsRefused) {
  write("spritesheets/big.plist", plist(1, "small.png", false));
  // plain.png just fits in 4 x 4, but trim.png starts at x = 4 and reaches 8, so it is the frame
  // the error must name.
  writePng("spritesheets/small.png", Image::filled(4, 4, kRed));
  setPlaceholderArt(false);
  const std::string error = frames().addSpriteFrames("spritesheets/big.plist");
  EXPECT_NE(error.find("spritesheets/big.plist"), std::string::npos) << error;
  EXPECT_NE(error.find("trim.png"), std::string::npos) << error;
  // A refused sheet must leave no reference on the texture, or nothing would ever give it back.
  EXPECT_EQ(textures().referenceCount("spritesheets/small.png"), 0);
}

TEST_F(SpriteFrameCacheTest, MissingSheetsFramesAndTexturesArePlaceholders) {
  // A missing sheet: loaded as a placeholder, its frames made when asked.
  EXPECT_EQ(frames().addSpriteFrames("spritesheets/none.plist"), "");
  EXPECT_EQ(placeholderLines("spritesheets/none.plist"), 1);
  auto f = frames().getSpriteFrame("none_icon.png");
  ASSERT_TRUE(f);
  EXPECT_TRUE(f->placeholder);
  EXPECT_EQ(f->originalSize, Size(kPlaceholderSize, kPlaceholderSize));
  // The second request gives the same frame object, not an equal copy, and adds no log line.
  EXPECT_EQ(frames().getSpriteFrame("none_icon.png"), f);
  EXPECT_EQ(placeholderLines("none_icon.png"), 1);

  // A sheet whose texture is missing: frames of their known size.
  write("spritesheets/notex.plist", plist(2, "notex.png", true));
  EXPECT_EQ(frames().addSpriteFrames("spritesheets/notex.plist"), "");
  EXPECT_EQ(placeholderLines("spritesheets/notex.png"), 1);
  // The plist could be read, so the placeholder takes its untrimmed 8 x 6 size from there and not
  // kPlaceholderSize. Layouts keep their measures without the picture.
  auto trim = frames().getSpriteFrame("trim.png");
  ASSERT_TRUE(trim);
  EXPECT_TRUE(trim->placeholder);
  EXPECT_EQ(trim->originalSize, Size(8, 6));
  EXPECT_EQ(trim->texture->width(), 8);
  EXPECT_EQ(trim->texture->height(), 6);
  EXPECT_EQ(placeholderLines("trim.png"), 0) << "the texture was the missing name";

  auto sprite = makeSprite("#nowhere.png");
  EXPECT_EQ(sprite->getContentSize(), Size(kPlaceholderSize, kPlaceholderSize));
  makeSprite("#nowhere.png");
  EXPECT_EQ(placeholderLines("nowhere.png"), 1);

  setPlaceholderArt(false);
  std::string error;
  // With the art off, makeSprite still returns a sprite, but one without a texture, and the reason
  // goes into error.
  auto none = makeSprite("#gone.png", &error);
  EXPECT_FALSE(none->getTexture());
  EXPECT_NE(error.find("gone.png"), std::string::npos);
}

TEST(SheetReader, RejectsBadSheetsNamingTheFileAndFrame) {
  // Also parsed whole at the end, which shows that the cut-short case fails because of the cut.
  const std::string good = plist(2, "s.png", true);
  struct Case {
    const char* what;
    std::string xml;
    // Text the error must contain besides the file name; null if the file name is enough.
    const char* mention;
  };
  // open and close wrap the body of a single frame called f.png, so a case spells out only the
  // keys it is about.
  const std::string open = "<plist><dict><key>frames</key><dict><key>f.png</key><dict>";
  const std::string close = "</dict></dict></dict></plist>";
  const std::vector<Case> cases = {
      {"not XML", "<<<", nullptr},
      {"empty", "", nullptr},
      {"no plist", "<dict/>", nullptr},
      {"no frames", "<plist><dict><key>metadata</key><dict/></dict></plist>", "frames"},
      {"unknown format",
       "<plist><dict><key>frames</key><dict/><key>metadata</key><dict><key>format</key><integer>7</integer></dict>"
       "</dict></plist>",
       "format"},
      {"format 0 without x", open + "<key>y</key><integer>0</integer>" + close, "f.png"},
      {"frame not a rect", open + "<key>frame</key><string>{{1,2},{3}}</string>" + close, "f.png"},
      {"number not a number", open + "<key>frame</key><string>{{a,2},{3,4}}</string>" + close, "f.png"},
      {"negative size", open + "<key>frame</key><string>{{0,0},{-3,4}}</string>" + close, "f.png"},
      {"huge size", open + "<key>frame</key><string>{{0,0},{1e30,4}}</string>" + close, "f.png"},
      {"key without value", "<plist><dict><key>frames</key></dict></plist>", "frames"},
      {"cut short", good.substr(0, good.size() - 30), nullptr},
  };
  for (const Case& c : cases) {
    SheetParse p = parseSheet(c.xml, "spritesheets/x.plist");
    EXPECT_NE(p.error.find("spritesheets/x.plist"), std::string::npos) << c.what << ": " << p.error;
    if (c.mention) {
      EXPECT_NE(p.error.find(c.mention), std::string::npos) << c.what << ": " << p.error;
    }
  }
  SheetParse ok = parseSheet(good, "s.plist");
  EXPECT_EQ(ok.error, "");
  EXPECT_EQ(ok.sheet.frames.size(), 3u);
  EXPECT_EQ(ok.sheet.textureFileName, "s.png");
}

}  // namespace
}  // namespace engine::assets
