/*
 * Checks text labels in two stages. LabelTest covers measuring, wrapping, font choice and bitmap
 * font parsing without drawing, while LabelDrawing renders a scene and reads pixels back. Many
 * checks compare a label with measureText, since both must lay text out alike. Tests that need a
 * system font are skipped where there is none, and the log is read to show that a missing file is
 * reported once.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/placeholder.hpp"
#include "engine/assets/texture_cache.hpp"
#include "engine/director.hpp"
#include "engine/file_utils.hpp"
#include "engine/render/scene_renderer.hpp"
#include "engine/render/screenshot.hpp"
#include "engine/text/bmfont.hpp"
#include "engine/text/font.hpp"
#include "engine/text/label.hpp"
#include "tests/engine/assets/assets_fixture.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/support/log_capture.hpp"

namespace engine::text {
namespace {

using render::Image;
using render::Rgba;

// A bitmap font of three glyphs on one 16x16 page; A before B kerns by -1.
const char* kFnt =
    "info face=\"Tiny\" size=10 bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 "
    "padding=0,0,0,0 spacing=1,1\n"
    "common lineHeight=10 base=8 scaleW=16 scaleH=16 pages=1 packed=0\n"
    "page id=0 file=\"tiny_0.png\"\n"
    "chars count=3\n"
    "char id=32   x=0  y=0  width=0 height=0 xoffset=0 yoffset=0 xadvance=3 page=0 chnl=15\n"
    "char id=65   x=0  y=0  width=5 height=7 xoffset=1 yoffset=2 xadvance=6 page=0 chnl=15\n"
    "char id=66   x=6  y=0  width=6 height=7 xoffset=0 yoffset=2 xadvance=7 page=0 chnl=15\n"
    "kernings count=1\n"
    "kerning first=65 second=66 amount=-1\n";

class LabelTest : public assets::testing::AssetsTest {
 protected:
  static bool haveFont() { return !systemFontPath().empty(); }
};

// This is a macro because GTEST_SKIP returns from the function it stands in. Inside a helper it
// would leave only the helper, and the test would run on.
#define NEED_FONT() \
  if (!haveFont()) GTEST_SKIP() << "no system font"

TEST_F(LabelTest, FindsTheChineseCapableSystemFont) {
  NEED_FONT();
  EXPECT_NE(systemFontPath().find("wqy"), std::string::npos) << systemFontPath();
}

TEST_F(LabelTest, ChineseTextMeasuresNonZeroAndTheSameEveryTime) {
  NEED_FONT();
  TextStyle style;
  style.size = 24;
  const Size a = measureText("你好世界", style);
  // Four characters at size 24 should be about 96 wide. The bounds of 57.6 and 134.4 leave room
  // for differences between fonts, yet catch characters measured as nothing or counted byte by
  // byte.
  EXPECT_GT(a.width, 4 * 24 * 0.6f);
  EXPECT_LT(a.width, 4 * 24 * 1.4f);
  EXPECT_GT(a.height, 20);
  EXPECT_EQ(measureText("你好世界", style), a);
  auto label = Label::createWithSystemFont("你好世界", "Arial", 24);
  EXPECT_EQ(label->getTextSize(), a);
  EXPECT_EQ(label->getContentSize(), a);
  EXPECT_EQ(label->getLineCount(), 1);
  EXPECT_TRUE(testsupport::infoLines().empty()) << "a family name means the system font, no warning";
}

TEST_F(LabelTest, WrapsAtSpacesAndBetweenChineseCharacters) {
  NEED_FONT();
  TextStyle style;
  style.size = 20;
  struct Case {
    const char* text;
    const char* fitsOneLine;  // the width to wrap at is this text's
    int lines;
  };
  // Widths are taken from sample text instead of fixed numbers, so the cases do not depend on one
  // font's metrics. Seven Chinese characters at three to a line make 3 + 3 + 1, hence three lines.
  const std::vector<Case> cases = {
      {"hello world again", "hello world", 2}, {"hello world again", "hello world again", 1},
      {"一二三四五六七", "一二三", 3},         {"中文和English混排", "中文和English", 2},
      {"abcdefghijklmnop", "abcd", 4},  // one long word is cut
      {"line one\nline two", "", 2},           {"", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The extra 0.5 keeps rounding from pushing the sample text itself onto a second line. An
    // empty sample gives width 0, which means no wrapping, so only a line break in the text starts
    // a new line.
    const float width = *c.fitsOneLine ? measureText(c.fitsOneLine, style).width + 0.5f : 0;
    auto label = Label::createWithSystemFont(c.text, "", 20, {width, 0});
    EXPECT_EQ(label->getLineCount(), c.lines);
    if (width > 0) {
      EXPECT_LE(label->getTextSize().width, width);
    }
    // Measuring without a label must match the label exactly, or space reserved from measureText
    // would not fit the text.
    EXPECT_EQ(measureText(c.text, style, width), label->getTextSize());
    if (c.lines > 0) {
      // Height depends on the number of lines and not on the characters in them, so one character
      // gives the height of any line. Empty text has no lines and is left out.
      const float line = measureText("一", style).height;
      EXPECT_FLOAT_EQ(label->getTextSize().height, line * static_cast<float>(c.lines));
    }
  }
}

TEST_F(LabelTest, ClosingPunctuationNeverStartsALine) {
  NEED_FONT();
  TextStyle style;
  const float three = measureText("一二三", style).width;
  // "，" may not begin the second line, so "三" goes down with it.
  const Size s = measureText("一二三，", style, three + 0.5f);
  // Without the rule the mark alone would go down, leaving all three characters on the first line.
  // With it the lines are "一二" and "三，".
  EXPECT_EQ(s.height, 2 * measureText("一", style).height);
  // Both lines now hold two characters, so the block is narrower than three. This is what tells
  // the rule apart from a plain wrap, which would also give two lines.
  EXPECT_LT(s.width, three);
}

TEST_F(LabelTest, OutlineGrowsTheSizeByTwiceItsWidth) {
  NEED_FONT();
  auto label = Label::createWithSystemFont("描边 text", "", 22);
  const Size plain = label->getTextSize();
  label->enableOutline({0, 0, 0}, 2);
  // An outline of 2 takes room on both sides, so each dimension grows by 2 + 2 = 4.
  EXPECT_EQ(label->getTextSize(), Size(plain.width + 4, plain.height + 4));
  EXPECT_EQ(label->getContentSize(), label->getTextSize());
  label->disableEffect();
  EXPECT_EQ(label->getTextSize(), plain);
}

TEST_F(LabelTest, DimensionsGiveTheContentSize) {
  NEED_FONT();
  auto label = Label::createWithSystemFont("abc", "", 20, {200, 80}, HAlign::Center, VAlign::Center);
  EXPECT_EQ(label->getContentSize(), Size(200, 80));
  EXPECT_EQ(label->getDimensions(), Size(200, 80));
  // Each dimension is taken on its own: the width stays fixed at 200 while the height follows the
  // text.
  label->setDimensions(200, 0);
  EXPECT_EQ(label->getContentSize(), Size(200, label->getTextSize().height)) << "zero height: the text's";
  label->setDimensions(0, 0);
  EXPECT_EQ(label->getContentSize(), label->getTextSize());
  // Both dimensions are 0 by now, so the new font size alone decides the measured height.
  label->setSystemFontSize(40);
  EXPECT_GT(label->getTextSize().height, 40);
  label->setString("abc def");
  EXPECT_EQ(label->getString(), "abc def");
}

TEST_F(LabelTest, AMissingFontFileFallsBackToTheSystemFontWithOneLine) {
  NEED_FONT();
  auto a = Label::createWithTTF("abc", "fonts/missing.ttf", 20);
  // The second label asks for the same missing file, so a message given per label would make the
  // count below two.
  auto b = Label::createWithTTF("abc", "fonts/missing.ttf", 20);
  EXPECT_GT(a->getTextSize().width, 0);
  int lines = 0;
  for (const std::string& l : testsupport::infoLines()) lines += l.find("fonts/missing.ttf") != std::string::npos;
  EXPECT_EQ(lines, 1);
}

TEST_F(LabelTest, WithoutAUsableSystemFontTextsAreEmptyNotACrash) {
  NEED_FONT();
  // The font path is shared by the whole process. It is kept here and put back at the end, and the
  // loop uses only EXPECT checks so that a failure does not skip the restore.
  const std::string real = systemFontPath();
  write("broken.ttf", "not a font");
  // Covers two ways to fail: a path with no file, and a file that exists but is not a font. The
  // label and measureText both run into the bad font, yet one line per path is allowed.
  for (const std::string& path : {dir_ + "none.ttf", dir_ + "broken.ttf"}) {
    setSystemFontPath(path);
    EXPECT_EQ(systemFontPath(), path);
    auto label = Label::createWithSystemFont("abc", "", 20);
    EXPECT_EQ(label->getTextSize(), Size());
    EXPECT_EQ(measureText("abc", TextStyle{}), Size());
    int lines = 0;
    for (const std::string& l : testsupport::infoLines()) lines += l.find(path) != std::string::npos;
    EXPECT_EQ(lines, 1) << path;
  }
  setSystemFontPath(real);
  EXPECT_GT(measureText("abc", TextStyle{}).width, 0);
}

TEST_F(LabelTest, ReadsBitmapFonts) {
  BMFontParse p = parseBMFont(kFnt, "fonts/tiny.fnt");
  ASSERT_EQ(p.error, "");
  EXPECT_EQ(p.font.face, "Tiny");
  EXPECT_EQ(p.font.lineHeight, 10);
  EXPECT_EQ(p.font.base, 8);
  ASSERT_EQ(p.font.pages, std::vector<std::string>{"tiny_0.png"});
  ASSERT_TRUE(p.font.glyph('B'));
  EXPECT_EQ(p.font.glyph('B')->x, 6);
  EXPECT_EQ(p.font.glyph('B')->xadvance, 7);
  // Kerning depends on the order of the pair: A before B moves closer by 1, while B before A has
  // no entry and gives 0.
  EXPECT_EQ(p.font.kern('A', 'B'), -1);
  EXPECT_EQ(p.font.kern('B', 'A'), 0);
  EXPECT_FALSE(p.font.glyph('C'));
}

TEST_F(LabelTest, RejectsBadBitmapFontsNamingFileAndLine) {
  struct Case {
    const char* what;
    std::string text;
    const char* mention;
  };
  const std::string common = "common lineHeight=10 base=8 pages=1\n";
  // Besides broken syntax, the cases cover values that read well but cannot be used: a negative
  // glyph width, a zero line height, and a page picture whose path climbs out of the font's
  // folder.
  const std::vector<Case> cases = {
      {"empty", "", "no common line"},
      {"no page", common, "pages"},
      {"bad number", common + "page id=0 file=\"a.png\"\nchar id=x\n", "line 3"},
      {"page out of range", common + "page id=3 file=\"a.png\"\n", "line 2"},
      {"char on a missing page", common + "page id=0 file=\"a.png\"\nchar id=65 x=0 y=0 width=1 height=1 page=4\n",
       "line 3"},
      {"negative width", common + "page id=0 file=\"a.png\"\nchar id=65 x=0 y=0 width=-1 height=1\n", "line 3"},
      {"unclosed quote", common + "page id=0 file=\"a.png\n", "line 2"},
      {"page outside", common + "page id=0 file=\"../../etc/passwd\"\n", "line 2"},
      {"zero line height", "common lineHeight=0\n", "line 1"},
  };
  for (const Case& c : cases) {
    BMFontParse p = parseBMFont(c.text, "fonts/bad.fnt");
    EXPECT_NE(p.error.find("fonts/bad.fnt"), std::string::npos) << c.what << ": " << p.error;
    // The file name and the place are looked for separately, leaving the rest of the wording free
    // to change.
    EXPECT_NE(p.error.find(c.mention), std::string::npos) << c.what << ": " << p.error;
  }
}

TEST_F(LabelTest, BitmapFontLabelsLayOutByAdvanceAndKerning) {
  write("fonts/tiny.fnt", kFnt);
  writePng("fonts/tiny_0.png", Image::filled(16, 16, {255, 255, 255, 255}));
  auto label = Label::createWithBMFont("fonts/tiny.fnt", "AB");
  EXPECT_EQ(label->getTextSize(), Size(12, 10));  // 6 - 1 + 7
  EXPECT_EQ(label->getLineCount(), 1);
  // On one line the text would be 12 + 3 + 12 = 27 wide, over the limit of 13, so it breaks at the
  // space.
  auto wrapped = Label::createWithBMFont("fonts/tiny.fnt", "AB AB", HAlign::Left, 13);
  EXPECT_EQ(wrapped->getLineCount(), 2);
  // The space at the break adds no width: counting its advance of 3 would give 15 instead of 12.
  // Two lines of height 10 make 20.
  EXPECT_EQ(wrapped->getTextSize(), Size(12, 20));
  EXPECT_EQ(measureText("AB AB", TextStyle{"fonts/tiny.fnt"}, 13), Size(12, 20));
}

TEST_F(LabelTest, AMissingBitmapFontIsDrawnInTheSystemFont) {
  NEED_FONT();
  // The fallback can be measured only with a real system font, hence the skip above.
  auto label = Label::createWithBMFont("fonts/none.fnt", "12");
  EXPECT_GT(label->getTextSize().width, 0);
  int lines = 0;
  for (const std::string& l : testsupport::infoLines()) lines += l.find("fonts/none.fnt") != std::string::npos;
  EXPECT_EQ(lines, 1);
}

TEST_F(LabelTest, ImageFontsUseOnePicturePerCodepoint) {
  // The picture's name is the prefix followed by the decimal codepoint, so the character 1 is 49
  // and 2 is 50. The pictures differ in size on purpose: widths add up to 10 + 12 = 22, and the
  // taller one sets the height of 20.
  writePng("mainmenu/fnt49.png", Image::filled(10, 20, {255, 0, 0, 255}));
  writePng("mainmenu/fnt50.png", Image::filled(12, 16, {0, 255, 0, 255}));
  auto label = Label::createWithImageFont("12", "mainmenu/fnt");
  EXPECT_EQ(label->getTextSize(), Size(22, 20));
  EXPECT_EQ(label->getContentSize(), Size(22, 20));
  // The pictures go through the shared texture cache under their own names.
  EXPECT_TRUE(assets::TextureCache::instance().getTextureForKey("mainmenu/fnt49.png"));
  EXPECT_TRUE(testsupport::infoLines().empty());

  // A missing picture is a placeholder, said once.
  auto missing = Label::createWithImageFont("133", "mainmenu/fnt");
  // The character 1 still has its real picture, 10 wide, and each 3 takes a full placeholder. The
  // placeholder is the taller of the two and sets the height.
  EXPECT_EQ(missing->getTextSize(), Size(10 + 2 * assets::kPlaceholderSize, assets::kPlaceholderSize));
  // The text has two 3s, so the same missing picture is met twice but reported once.
  EXPECT_EQ(placeholderLines("mainmenu/fnt51.png"), 1);

  // Without placeholders a missing character takes no room.
  assets::setPlaceholderArt(false);
  auto skipped = Label::createWithImageFont("1x", "mainmenu/fnt");
  // The x has no picture and adds nothing, which leaves the size of the 1 alone.
  EXPECT_EQ(skipped->getTextSize(), Size(10, 20));
}

// ---- Drawing -------------------------------------------------------------

class LabelDrawing : public render::testing::RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    // A skip or fatal failure in the base SetUp only returns from that function, so this one has
    // to check for it before it uses the renderer.
    if (IsSkipped() || HasFatalFailure()) return;
    if (systemFontPath().empty()) GTEST_SKIP() << "no system font";
    scenes_ = std::make_unique<render::SceneRenderer>(r());
    dir_ = testsupport::tempDir() + "/";
    // Saved before the paths are replaced. From here on, files are looked up only in the temporary
    // folder.
    saved_ = FileUtils::instance().searchPaths();
    FileUtils::instance().setSearchPaths({dir_});
    assets::TextureCache::instance().removeAll();
    // Placeholder reports are given once per name, so the record is cleared to keep earlier tests
    // from silencing this one.
    assets::resetPlaceholderWarnings();
    assets::setPlaceholderArt(true);
  }
  void TearDown() override {
    // The scene and its labels are let go before the texture cache is emptied.
    Director::instance().reset();
    assets::TextureCache::instance().removeAll();
    // TearDown runs even after a skipped SetUp. An empty dir_ means the search paths were not
    // saved yet, and restoring then would replace the real ones with an empty list.
    if (!dir_.empty()) FileUtils::instance().setSearchPaths(saved_);
  }

  // Gives the scene to the Director, draws one frame on black and reads it back. Calling it again
  // with the same scene shows what changed on its labels since the last frame.
  Image frame(const core::Ref<Node>& scene, render::FrameStats* stats = nullptr) {
    Director::instance().runWithScene(scene);
    render::FrameStats s = scenes_->renderFrame({0, 0, 0, 255});
    if (stats) *stats = s;
    return render::screenshot(r());
  }
  // Columns (world x) where some pixel is lit.
  static std::pair<int, int> litColumns(const Image& img) {
    // These starting values leave lo above hi when no pixel is lit, so the caller's check that hi
    // is greater than lo also catches a blank picture.
    int lo = img.width, hi = -1;
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x) {
        const Rgba p = img.at(x, y);
        // The sum can reach 765, so a limit of 200 leaves out the faint edge pixels of smoothed
        // glyphs.
        if (p.r + p.g + p.b > 200) lo = std::min(lo, x), hi = std::max(hi, x);
      }
    return {lo, hi};
  }
  std::unique_ptr<render::SceneRenderer> scenes_;
  std::string dir_;
  std::vector<std::string> saved_;
};

TEST_F(LabelDrawing, OneQuadInTheTextColourAlignedInItsArea) {
  struct Case {
    HAlign h;
    int minLo, maxHi;  // where the lit columns must lie in a 120-wide area at x 4
  };
  // The area runs from x 4 to 124. Left text must end by 60 and right text start at 64 or later,
  // on either side of the middle, while centred text must stay within 34 of x 64.
  for (const Case& c : {Case{HAlign::Left, 4, 60}, Case{HAlign::Right, 64, 124}, Case{HAlign::Center, 30, 98}}) {
    SCOPED_TRACE(static_cast<int>(c.h));
    auto scene = Node::create();
    auto label = Label::createWithSystemFont("WWW", "", 20, {120, 40}, c.h, VAlign::Center);
    label->setTextColor({255, 255, 0});
    label->setPosition(4, 40);
    scene->addChild(label);
    render::FrameStats stats;
    Image shot = frame(scene, &stats);
    // The whole system font text is drawn into one picture, so three letters still cost one quad.
    EXPECT_EQ(stats.quads, 1);
    auto [lo, hi] = litColumns(shot);
    EXPECT_GE(lo, c.minLo);
    EXPECT_LE(hi, c.maxHi);
    EXPECT_GT(hi, lo);
    // The brightest pixel is the text colour.
    Rgba best{};
    for (int y = 0; y < shot.height; ++y)
      for (int x = 0; x < shot.width; ++x)
        if (shot.at(x, y).r + shot.at(x, y).g > best.r + best.g) best = shot.at(x, y);
    // Smoothed edges mix with the black background, so only the brightest pixel can be expected to
    // show the pure text colour.
    EXPECT_TRUE(render::testing::near(best, {255, 255, 0, 255}, 8));
  }
}

// A text widget sets its string and area on every change; the same ones
// keep the picture, another string or area draws it anew.
TEST_F(LabelDrawing, TheSameTextInTheSameAreaKeepsItsPicture) {
  auto scene = Node::create();
  auto label = Label::createWithSystemFont("12:00", "", 20, {120, 40});
  scene->addChild(label);
  frame(scene);
  // Holding the shared pointer keeps the old texture alive. A new picture then cannot land at the
  // same address and pass for the old one.
  const std::shared_ptr<render::Texture> first = label->renderedPicture();
  ASSERT_TRUE(first);
  label->setString("12:00");
  label->setDimensions(120, 40);
  frame(scene);
  EXPECT_EQ(label->renderedPicture(), first);
  // Only the width changes here and only the string further down, so each is shown to cause a new
  // picture by itself.
  label->setDimensions(100, 40);
  frame(scene);
  EXPECT_NE(label->renderedPicture(), first);
  const std::shared_ptr<render::Texture> second = label->renderedPicture();
  label->setString("12:01");
  frame(scene);
  EXPECT_NE(label->renderedPicture(), second);
}

TEST_F(LabelDrawing, ImageFontPlaceholdersShowAndBitmapFontsDrawAQuadPerGlyph) {
  // Placeholders carry their names' tints; nothing is logged as an error.
  auto scene = Node::create();
  // The characters 7 and 8 have codepoints 55 and 56, and no pictures exist for them. The label is
  // thus two placeholders side by side.
  auto label = Label::createWithImageFont("78", "mainmenu/fnt");
  label->setScale(0.5f);
  label->setPosition(0, 0);
  scene->addChild(label);
  render::FrameStats stats;
  Image shot = frame(scene, &stats);
  EXPECT_EQ(stats.quads, 2);
  for (int i = 0; i < 2; ++i) {
    const std::string name = std::string("mainmenu/fnt") + (i ? "56" : "55") + ".png";
    // At scale 0.5 each 64-pixel picture covers 32 units. Its column 48 lands 24 from its left
    // edge, and its row 48, counted from the top, lands (64 - 48) / 2 = 8 above the bottom.
    const Rgba tint = assets::placeholderImage(name, 64, 64).at(48, 48);
    // Image (48, 48) of glyph i lands at world (i * 32 + 24, 8).
    EXPECT_TRUE(render::testing::near(at(shot, i * 32 + 24, 8), tint, 6)) << name;
  }
  EXPECT_TRUE(testsupport::takeErrors().empty());

  // A bitmap font: one quad per visible glyph, the space draws none.
  ::mkdir((dir_ + "fonts").c_str(), 0755);
  // An ofstream does not create folders, so the folder has to be made first. Font and page are
  // written before the label that loads them.
  std::ofstream(dir_ + "fonts/tiny.fnt") << kFnt;
  ASSERT_EQ(render::savePng(dir_ + "fonts/tiny_0.png", Image::filled(16, 16, {255, 255, 255, 255})), "");
  auto bm = Label::createWithBMFont("fonts/tiny.fnt", "AB A");
  bm->setPosition(10, 100);
  // A fresh scene, so the quad count below holds only the bitmap label: A, B and the last A.
  auto scene2 = Node::create();
  scene2->addChild(bm);
  shot = frame(scene2, &stats);
  EXPECT_EQ(stats.quads, 3);
  // The first A: 5x7 at x 1..5, rows 2..8 from the line's top (y 110).
  EXPECT_TRUE(render::testing::near(at(shot, 13, 104), {255, 255, 255, 255}));
  // The label starts at x 10 and the A has an x offset of 1, so its pixels cover x 11 to 15. Seven
  // rows starting 2 below the top at y 110 cover y 101 to 108, which is why (13, 104) is inside.
  EXPECT_TRUE(render::testing::near(at(shot, 10, 104), {0, 0, 0, 255})) << "left of the x offset";
  // The text colour tints the glyphs.
  bm->setTextColor({255, 0, 0});
  // The page picture is white, so tinted glyphs take on exactly the text colour.
  shot = frame(scene2);
  EXPECT_TRUE(render::testing::near(at(shot, 13, 104), {255, 0, 0, 255}));
}

TEST_F(LabelDrawing, AnOutlineDrawsAroundTheTextInItsColour) {
  auto scene = Node::create();
  auto label = Label::createWithSystemFont("HI", "", 40);
  label->setTextColor({255, 0, 0});
  label->enableOutline({0, 255, 0}, 3);
  label->setPosition(4, 4);
  scene->addChild(label);
  Image shot = frame(scene);
  int red = 0, green = 0;
  for (int y = 0; y < shot.height; ++y)
    for (int x = 0; x < shot.width; ++x) {
      const Rgba p = shot.at(x, y);
      // A pixel counts only if one colour is strong and the other weak, which leaves out the mixed
      // pixels where text and outline meet.
      red += p.r > 200 && p.g < 60;
      green += p.g > 200 && p.r < 60;
    }
  // The limits are low on purpose: they show that both colours were drawn without depending on the
  // shapes of one font.
  EXPECT_GT(red, 20);
  EXPECT_GT(green, 20);
  // Colour changes show at the next frame.
  label->setTextColor({0, 0, 255});
  // Nothing but the text colour has changed since the last frame, so blue pixels show that the
  // colour alone is enough to update the drawing.
  shot = frame(scene);
  int blue = 0;
  for (int y = 0; y < shot.height; ++y)
    for (int x = 0; x < shot.width; ++x) blue += shot.at(x, y).b > 200 && shot.at(x, y).r < 60;
  EXPECT_GT(blue, 20);
}

}  // namespace
}  // namespace engine::text
