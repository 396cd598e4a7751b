/*
 * Checks how markup becomes a flat list of styled text and image pieces, and how that list is
 * rebuilt, recoloured, wrapped and bound in place of a label. Most tests create a RichText from a
 * string, turn its elements into comparable values and hold them against an expected list. Tokens
 * in square brackets are first rewritten into image tags by ParseFace or ParsePlayerText, and the
 * result goes through the same markup reader. Pieces exist as soon as the string is set, while
 * line counts and sizes are read after formatText. The fixture swaps the process-wide search paths
 * and the placeholder setting for each test and puts them back afterwards.
 */
#include "app/controls/component/richtext.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/controls/common/localization.hpp"
#include "app/controls/component/viewutil_binding.hpp"
#include "engine/assets/texture_cache.hpp"
#include "engine/file_utils.hpp"
#include "engine/ui/text.hpp"
#include "tests/support/errors.hpp"
#include "tests/support/log_capture.hpp"

using app::ParseFace;
using app::ParsePlayerText;
using app::RichText;
using engine::Color3B;
using engine::ui::RichElement;
using engine::ui::RichElementImage;
using engine::ui::RichElementText;

namespace {

constexpr Color3B kWhite{0xFF, 0xFF, 0xFF};
// The colour that grey mode gives to texts and images alike, whatever the markup asked for.
constexpr Color3B kGray{0x84, 0x84, 0x84};

// What one piece shows, for comparing whole lists at once.
struct Piece {
  // Text and image share one flat form: content holds the words or the file path, and the size and
  // font mean something for text alone.
  bool image = false;
  std::string content;  // text or image file
  Color3B colour = kWhite;
  int opacity = 0xFF;
  float size = 20;
  std::string font;  // empty: not compared

  friend bool operator==(const Piece& a, const Piece& b) {
    // An image ignores its size, and an empty font on either side matches every font. This makes
    // the comparison looser than true equality: two pieces with different fonts can both equal a
    // third that has none.
    return a.image == b.image && a.content == b.content && a.colour == b.colour && a.opacity == b.opacity &&
           (a.image || a.size == b.size) && (a.font.empty() || b.font.empty() || a.font == b.font);
  }
  friend std::ostream& operator<<(std::ostream& os, const Piece& p) {
    // The test library uses this operator to show both lists when a comparison fails. The casts
    // make the channels print as numbers; a byte-sized channel would otherwise come out as a
    // character.
    return os << (p.image ? "image " : "text ") << '"' << p.content << "\" rgb(" << int(p.colour.r) << ","
              << int(p.colour.g) << "," << int(p.colour.b) << ") a" << p.opacity << " size " << p.size << " " << p.font;
  }
};

// The font stays empty, so lists built with this helper do not check it; the tests that care about
// the font write the piece out in full.
Piece text(std::string s, Color3B c = kWhite, int opacity = 0xFF, float size = 20) {
  return Piece{false, std::move(s), c, opacity, size, ""};
}
Piece image(std::string file, Color3B c = kWhite, int opacity = 0xFF) {
  return Piece{true, std::move(file), c, opacity, 0, ""};
}

// Flattens the elements in their order. An element that is neither text nor image gets no entry
// here, so it shows up as a list that is too short.
std::vector<Piece> pieces(const RichText& r) {
  std::vector<Piece> out;
  for (const auto& e : r.m_tElements) {
    EXPECT_EQ(e->getTag(), 0);
    if (e->getType() == RichElement::Type::Text) {
      // The cast has no check of its own; it relies on the type test just before it.
      const auto& t = static_cast<const RichElementText&>(*e);
      out.push_back({false, t.getText(), t.getColor(), t.getOpacity(), t.getFontSize(), t.getFontName()});
    } else if (e->getType() == RichElement::Type::Image) {
      const auto& i = static_cast<const RichElementImage&>(*e);
      out.push_back({true, i.getFile(), i.getColor(), i.getOpacity(), 0, ""});
    }
  }
  return out;
}

class RichTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Both settings belong to the whole process, so they are read before anything is changed;
    // TearDown needs the old values even when the test body has failed.
    savedPaths_ = engine::FileUtils::instance().searchPaths();
    savedPlaceholder_ = engine::assets::placeholderArt();
    const std::string root = testsupport::tempDir();
    std::filesystem::create_directories(root + "/res/icon/face");
    // These files hold the three letters "png" and no picture. That is enough for building pieces,
    // where it counts whether the file exists; loading one during layout fails.
    for (const char* name : {"smile", "cry", "3"}) std::ofstream(root + "/res/icon/face/" + name + ".png") << "png";
    // The temporary directory becomes the one search path, so a face resolves if it was written
    // above and real artwork cannot hide a missing file.
    engine::FileUtils::instance().setSearchPaths({root + "/"});
    // Our own error rules for missing pictures apply with placeholder art off.
    engine::assets::setPlaceholderArt(false);
  }
  void TearDown() override {
    engine::FileUtils::instance().setSearchPaths(savedPaths_);
    engine::assets::setPlaceholderArt(savedPlaceholder_);
  }

 private:
  std::vector<std::string> savedPaths_;
  bool savedPlaceholder_ = true;
};

}  // namespace

TEST_F(RichTextTest, MarkupBecomesStyledPieces) {
  struct Case {
    const char* name;
    std::string markup;
    std::vector<Piece> expected;
  };
  const Color3B red{0xFF, 0, 0}, green{0, 0xFF, 0}, yellow{0xFF, 0xFF, 0};
  // A colour is read in two-digit slices, each judged alone: '#00' gives red 0 and fills green and
  // blue with 0xFF, '#f' reads its lone digit as 0x0F, and in '#zz0000' the first slice alone
  // falls back to 0xFF. Numeric entities stay undecoded in attributes too, so 'smile&#46;png'
  // names no existing file and that row expects no piece.
  const Case cases[] = {
      {"plain text", "hello", {text("hello")}},
      {"empty string", "", {}},
      {"a red run between white ones", "a<font color='#ff0000'>b</font>c", {text("a"), text("b", red), text("c")}},
      {"double quotes and spaces around =", "<font color = \"#00ff00\">g</font>", {text("g", green)}},
      {"eight digits carry opacity", "<font color='#00ff0080'>g</font>", {text("g", green, 0x80)}},
      {"short colour: missing slices are 0xFF", "<font color='#00'>x</font>", {text("x", {0, 0xFF, 0xFF})}},
      {"one-digit slice is hex", "<font color='#f'>x</font>", {text("x", {0x0F, 0xFF, 0xFF})}},
      {"non-hex slice is 0xFF", "<font color='#zz0000'>x</font>", {text("x", {0xFF, 0, 0})}},
      {"unquoted colour is ignored", "<font color=#ff0000>x</font>", {text("x")}},
      {"colour without # is ignored", "<font color='red'>x</font>", {text("x")}},
      {"upper-case attribute names do not match", "<font COLOR='#ff0000'>x</font>", {text("x")}},
      {"upper-case tag names do not match", "<FONT color='#ff0000'>x</FONT>", {text("x")}},
      {"size and nested colour",
       "<font size='30'><font color='#ffff00'>y</font></font>",
       {text("y", yellow, 0xFF, 30)}},
      {"size not a number keeps the size in force",
       "<font size='30'>a<font size='big'>b</font></font>",
       {text("a", kWhite, 0xFF, 30), text("b", kWhite, 0xFF, 30)}},
      {"fractional size", "<font size='12.5'>a</font>", {text("a", kWhite, 0xFF, 12.5f)}},
      {"nesting restores the outer style",
       "<font color='#ff0000'>r<font color='#00ff00'>g</font>r</font>w",
       {text("r", red), text("g", green), text("r", red), text("w")}},
      {"unknown elements pass their content", "<b>bold</b><br>next", {text("bold"), text("next")}},
      {"line breaks stay in the text", "one\ntwo", {text("one\ntwo")}},
      {"entities", "&lt;b&gt; &amp; &quot;q&quot;&nbsp;x", {text("<b> & \"q\" x")}},
      {"numeric and unknown entities stay", "&#65; &copy; &amp", {text("&#65; &copy; &amp")}},
      {"entities in attribute values", "<image src='res/icon/face/smile&#46;png'>", {}},
      {"image between texts",
       "a<image src='res/icon/face/smile.png'></image>b",
       {text("a"), image("res/icon/face/smile.png"), text("b")}},
      {"image takes the colour in force",
       "<font color='#ff000080'><image src='res/icon/face/cry.png'></font>",
       {image("res/icon/face/cry.png", red, 0x80)}},
      {"missing image file adds nothing", "a<image src='res/icon/face/none.png'>b", {text("a"), text("b")}},
      {"image without src adds nothing", "<image>b</image>", {text("b")}},
      {"img is not an image piece", "<img src='res/icon/face/smile.png'>b", {text("b")}},
  };
  for (const Case& c : cases) {
    // A width of 0 means no wrapping, so the pieces depend on the markup alone.
    auto r = RichText::create(c.markup, 0);
    EXPECT_EQ(pieces(*r), c.expected) << c.name;
    // The object's own list and the list of the underlying engine control have to stay the same
    // length; a piece added to one alone would fail here.
    EXPECT_EQ(r->getElements().size(), r->m_tElements.size()) << c.name;
  }
}

TEST_F(RichTextTest, TheReaderIsLenient) {
  struct Case {
    const char* name;
    std::string markup;
    std::vector<Piece> expected;
  };
  const Color3B red{0xFF, 0, 0};
  // In the row about inner elements the first end tag closes the size-30 font, so y is back at
  // size 20 but still red; the second closes the open b together with the red font, so z is plain.
  // In the crossed row the end of the font closes the b as well, and the later end of b finds
  // nothing to close. An unterminated quote costs the colour but not the text behind the tag.
  const Case cases[] = {
      // A tag starts with a letter, "/" and a letter, or "!"; other "<" are text.
      {"comparison signs are text", "3 < 5 and 6 > 4", {text("3 < 5 and 6 > 4")}},
      {"a lone < is text", "a < b", {text("a < b")}},
      {"a < before a digit is text", "x<5 y>2", {text("x<5 y>2")}},
      {"a lone > is text", "a > b", {text("a > b")}},
      {"empty brackets are text", "a<>b", {text("a<>b")}},
      {"unterminated tag is text", "a<font color='#ff0000'", {text("a<font color='#ff0000'")}},
      {"unterminated element holds the rest", "a<font color='#ff0000'>b", {text("a"), text("b", red)}},
      {"unclosed image holds the rest",
       "<image src='res/icon/face/smile.png'>rest",
       {image("res/icon/face/smile.png"), text("rest")}},
      {"end tag without open element", "a</font>b", {text("a"), text("b")}},
      {"end tag closes the inner elements too",
       "<font color='#ff0000'><b><font size='30'>x</font>y</font>z",
       {text("x", red, 0xFF, 30), text("y", red), text("z")}},
      {"crossed tags", "<font color='#ff0000'>a<b>b</font>c</b>", {text("a", red), text("b", red), text("c")}},
      {"unterminated quote", "<font color='#ff0000>x</font>", {text("x")}},
      {"garbage in the tag", "<font %% color='#ff0000' / =>x", {text("x", red)}},
      {"self-closing image stays open",
       "<image src='res/icon/face/smile.png'/>x",
       {image("res/icon/face/smile.png"), text("x")}},
      {"comment-like tag", "a<!-- c -->b", {text("a"), text("b")}},
      {"only brackets", "<<<>>>", {text("<<<>>>")}},
      {"paragraph closed by the next one", "<p>a<p>b", {text("a"), text("b")}},
      {"first attribute of a name wins", "<font color='#ff0000' color='#00ff00'>x", {text("x", red)}},
      {"non-positive size is ignored", "<font size='-3'>x<font size='0'>y", {text("x"), text("y")}},
  };
  for (const Case& c : cases) {
    auto r = RichText::create(c.markup, 0);
    EXPECT_EQ(pieces(*r), c.expected) << c.name;
  }
}

TEST_F(RichTextTest, ChineseTextKeepsItsBytes) {
  const std::string markup = "你好<font color='#ff0000'>世界</font>，[smile]再见";
  // The brackets are rewritten first. All bytes around them must come through unchanged, including
  // the full-width comma that directly follows an end tag.
  auto r = RichText::create(ParseFace(markup), 0);
  EXPECT_EQ(pieces(*r), (std::vector<Piece>{text("你好"), text("世界", {0xFF, 0, 0}), text("，"),
                                            image("res/icon/face/smile.png"), text("再见")}));
  // The test picture is no real PNG: its load error is expected.
  r->formatText();
  EXPECT_FALSE(testsupport::takeErrors().empty());
  EXPECT_EQ(r->getLineCount(), 1);
  EXPECT_GT(r->getContentSize().width, 0);
}

TEST_F(RichTextTest, ParseFaceWritesUnclosedImageTags) {
  struct Case {
    const char* input;
    const char* expected;
  };
  // An opening bracket pairs with the next closing one, so "[a[b]c" yields the name "a[b" and
  // leaves c as text. Quotes and angle brackets in a name are written as entities, which keeps
  // them from ending the attribute or the tag. Empty brackets still give a tag, with an empty
  // name.
  const Case cases[] = {
      {"hi[smile]there", "hi<image src=\"res/icon/face/smile.png\">there"},
      {"no brackets", "no brackets"},
      {"", ""},
      {"[]", "<image src=\"res/icon/face/.png\">"},
      {"[a][b]", "<image src=\"res/icon/face/a.png\"><image src=\"res/icon/face/b.png\">"},
      {"open [only", "open [only"},
      {"close] only", "close] only"},
      {"[a[b]c", "<image src=\"res/icon/face/a[b.png\">c"},
      {"[x\"><font>]", "<image src=\"res/icon/face/x&quot;&gt;&lt;font&gt;.png\">"},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseFace(c.input), c.expected) << c.input;
}

TEST_F(RichTextTest, EmoticonsShowBetweenTheTexts) {
  auto r = RichText::create(ParseFace("hi[smile]there"), 0);
  // The image tag is never closed, so "there" is formally inside it; the reader shows the content
  // of an image element all the same.
  EXPECT_EQ(pieces(*r), (std::vector<Piece>{text("hi"), image("res/icon/face/smile.png"), text("there")}));
  // Without its file the emoticon and its brackets are gone.
  r->setString(ParseFace("hi[nosuch]there"));
  EXPECT_EQ(pieces(*r), (std::vector<Piece>{text("hi"), text("there")}));
  // The name cannot reach outside its tag.
  r->setString(ParseFace("[x'><font color='#ff0000'>]y"));
  // The y is white and not red: the brackets and the font tag are part of the file name, no such
  // file exists, and the whole token disappears without opening a font.
  EXPECT_EQ(pieces(*r), (std::vector<Piece>{text("y")}));
}

// A face from a player keeps its own colours in a line of dark ink, and the
// text after it keeps the ink.
TEST_F(RichTextTest, APlayersFaceIsDrawnInItsOwnColoursWhateverTheInk) {
  constexpr Color3B ink{30, 30, 36};
  // In ordinary markup an image takes the colour in force, which would tint the face with the dark
  // ink. The player variant has to give the image white and then return to the ink for the b.
  auto r = RichText::create(ParsePlayerText("a[3]b"), 0, ink);
  EXPECT_EQ(pieces(*r), (std::vector<Piece>{text("a", ink), image("res/icon/face/3.png"), text("b", ink)}));
  r->setGray(true);
  // Grey mode goes over the face's own white too, so the whole line is grey.
  EXPECT_EQ(pieces(*r), (std::vector<Piece>{text("a", kGray), image("res/icon/face/3.png", kGray), text("b", kGray)}));
}

TEST_F(RichTextTest, PlaceholderArtShowsMissingImages) {
  // This has to come before the text is created, because whether a missing file gets a piece is
  // decided while the pieces are built. With the setting off, as in the other tests, the same
  // input would leave nothing.
  engine::assets::setPlaceholderArt(true);
  auto r = RichText::create(ParseFace("[nosuch]"), 0);
  EXPECT_EQ(pieces(*r), (std::vector<Piece>{image("res/icon/face/nosuch.png")}));
}

TEST_F(RichTextTest, DefaultsAndSetStringWithFont) {
  auto r = RichText::create("x", 0);
  EXPECT_EQ(r->defColor, kWhite);
  EXPECT_EQ(r->defOpacity, 0xFF);
  EXPECT_EQ(r->defFontName, app::Localization::GetUserFont());
  EXPECT_EQ(r->defFontSize, 20);
  EXPECT_FALSE(r->isGray);
  EXPECT_FALSE(r->maxWidth.has_value());
  // The font is compared by itself here, since the text helper leaves it open.
  EXPECT_EQ(pieces(*r).at(0).font, app::Localization::GetUserFont());

  auto half = RichText::create("a<font color='#00ff00'>b</font>", 0, Color3B{1, 2, 3}, 128, "my.ttf", 18);
  // The default opacity of 128 holds for a, which uses the default colour. The colour tag around b
  // has six digits and brings full opacity with it, so b is at 0xFF and not 128. Font and size
  // carry through to both.
  EXPECT_EQ(pieces(*half), (std::vector<Piece>{{false, "a", {1, 2, 3}, 128, 18, "my.ttf"},
                                               {false, "b", {0, 0xFF, 0}, 0xFF, 18, "my.ttf"}}));

  // The empty optionals skip opacity and font so that 24 can stand in the last place, as the size.
  r->setStringWithFont("y", Color3B{9, 9, 9}, std::nullopt, std::nullopt, 24);
  EXPECT_EQ(pieces(*r), (std::vector<Piece>{text("y", {9, 9, 9}, 0xFF, 24)}));
  EXPECT_EQ(r->getString(), "y");
  // The same text with new defaults does not rebuild: setString decides.
  r->setStringWithFont("y", Color3B{1, 1, 1});
  // The pieces keep the old colour and size while defColor already holds the new one: the defaults
  // are stored first, and then the unchanged text stops the rebuild.
  EXPECT_EQ(pieces(*r), (std::vector<Piece>{text("y", {9, 9, 9}, 0xFF, 24)}));
  EXPECT_EQ(r->defColor, (Color3B{1, 1, 1}));
}

TEST_F(RichTextTest, SetStringRebuildsOnlyOnChangeOrForce) {
  auto r = RichText::create("a", 0);
  // Holding a reference keeps the first element alive after the rebuild. Without it the new
  // element could land at the same address, and the inequality check below could fail by chance.
  const core::Ref<RichElement> first = r->m_tElements.at(0);
  r->setString("a");
  EXPECT_EQ(r->m_tElements.at(0).get(), first.get());
  r->setString("a", true);
  ASSERT_EQ(r->m_tElements.size(), 1u);
  EXPECT_NE(r->m_tElements.at(0).get(), first.get());
  // A forced rebuild has to take the old elements out of the control as well; appending would give
  // two here.
  EXPECT_EQ(r->getElements().size(), 1u);
  r->setString("b<font>c</font>");
  EXPECT_EQ(r->getString(), "b<font>c</font>");
  // A font tag without attributes changes no style but still splits the text, so b and c remain
  // separate pieces.
  EXPECT_EQ(pieces(*r), (std::vector<Piece>{text("b"), text("c")}));
  EXPECT_EQ(r->getElements().size(), 2u);
}

TEST_F(RichTextTest, GrayModeRecoloursEveryPiece) {
  auto r = RichText::create("a<font color='#ff000080'>b<image src='res/icon/face/smile.png'></font>", 0);
  r->setGray(true);
  EXPECT_TRUE(r->isGray);
  // Grey replaces the colour and keeps the opacity: b and the image stay at 0x80 from the
  // eight-digit colour.
  EXPECT_EQ(pieces(*r), (std::vector<Piece>{text("a", kGray), text("b", kGray, 0x80),
                                            image("res/icon/face/smile.png", kGray, 0x80)}));
  r->setGray(false);
  // Leaving grey mode brings back the colours of the markup, although the string was not set
  // again.
  EXPECT_EQ(pieces(*r), (std::vector<Piece>{text("a"), text("b", {0xFF, 0, 0}, 0x80),
                                            image("res/icon/face/smile.png", {0xFF, 0, 0}, 0x80)}));
}

TEST_F(RichTextTest, WidthAndBoundingBox) {
  // Sixty letters without a space are wider than 408, the limit used further down, so a single
  // line here shows that width 0 really leaves the text unwrapped.
  const std::string longText(60, 'w');
  auto line = RichText::create(longText, 0);
  line->formatText();
  EXPECT_EQ(line->getLineCount(), 1);
  EXPECT_GT(line->getContentSize().width, 408);
  // An ASSERT, because the next line dereferences the optional.
  ASSERT_TRUE(line->getBoundingBox().has_value());
  EXPECT_NEAR(line->getBoundingBox()->size.width, line->getContentSize().width, 0.5);

  auto wrapped = RichText::create(std::string(60, 'w') + " " + std::string(60, 'w'), 408);
  wrapped->formatText();
  EXPECT_GT(wrapped->getLineCount(), 1);
  // With a limit set, the content width is the limit itself and not the width of the longest line.
  EXPECT_EQ(wrapped->getContentSize().width, 408);
  EXPECT_EQ(wrapped->maxWidth, 408);
  // 0 or less stops wrapping and keeps the stored width.
  wrapped->setMaxWidth(0);
  wrapped->formatText();
  EXPECT_EQ(wrapped->getLineCount(), 1);
  EXPECT_EQ(wrapped->maxWidth, 408);

  auto empty = RichText::create("", 0);
  empty->formatText();
  // An empty text has no box even after layout, so callers must be ready for an empty optional.
  EXPECT_FALSE(empty->getBoundingBox().has_value());
}

TEST_F(RichTextTest, PublishesItsMembersByName) {
  auto r = RichText::create("a", 300);
  EXPECT_EQ(r->member("text").textOr(""), "a");
  EXPECT_EQ(r->member("maxWidth").numberOr(0), 300);
  const core::Value args[] = {core::Value("b")};
  r->call("setString", core::Args(args, 1));
  EXPECT_EQ(r->call("getString", {}).textOr(""), "b");
  const core::Value gray[] = {core::Value(true)};
  r->call("setGray", core::Args(gray, 1));
  EXPECT_TRUE(r->member("isGray").isBool() && r->member("isGray").asBool());
  // The text is not laid out yet, so there is no box and data sees nil; after formatText, further
  // down, the same call returns a table.
  EXPECT_TRUE(r->invoke("getBoundingBox").isNil());
  // The colour arrives as a table, and its channels are held to the byte range: r 300 becomes 255,
  // while 0 and 16 pass as they are. The nil in the font's place lets the size follow it.
  r->invoke("setStringWithFont", "c", core::Table::map({{"r", 300}, {"g", 0}, {"b", 16}}), 128, core::Value(), 30);
  EXPECT_EQ(r->text, "c");
  EXPECT_EQ(r->defColor, (engine::Color3B{255, 0, 16}));
  EXPECT_EQ(r->defOpacity, 128);
  EXPECT_EQ(r->defFontSize, 30);
  r->invoke("formatText");
  EXPECT_TRUE(r->invoke("getBoundingBox").isTable());
  r->invoke("setMaxWidth", 120);
  EXPECT_EQ(r->member("maxWidth"), core::Value(120));

  struct Case {
    const char* method;
    std::vector<core::Value> args;
    const char* error;
  };
  // Arguments are counted from 1 without the object, and a missing one is reported as "no value",
  // apart from one of the wrong type. Nil passes for the optional ones: in the last two rows the
  // places before the bad value are nil, and the error still names #4 or #5.
  const Case cases[] = {
      {"setString", {}, "bad argument #1 to 'setString' (string expected, got no value)"},
      {"setString", {core::Value(5)}, "bad argument #1 to 'setString' (string expected, got number)"},
      {"setMaxWidth", {core::Value("wide")}, "bad argument #1 to 'setMaxWidth' (number expected, got string)"},
      {"setStringWithFont",
       {core::Value("t"), core::Value(), core::Value(), core::Value(3)},
       "bad argument #4 to 'setStringWithFont' (string expected, got number)"},
      {"setStringWithFont",
       {core::Value("t"), core::Value(), core::Value(), core::Value(), core::Value("big")},
       "bad argument #5 to 'setStringWithFont' (number expected, got string)"},
  };
  for (const auto& c : cases) EXPECT_EQ(testsupport::errorOf([&] { r->call(c.method, c.args); }), c.error) << c.method;
  // Writing the field directly would leave the pieces showing the old string, so data has to
  // change the text through setString.
  EXPECT_EQ(testsupport::errorOf([&] { r->setMember("text", core::Value("x")); }),
            "field 'text' of RichText is read-only");
}

TEST_F(RichTextTest, TheRichTextInitialiserReplacesALabel) {
  app::registerRichText();
  EXPECT_TRUE(app::ViewUtil::HasSpecialInit("richText"));

  auto parent = engine::Node::create();
  auto label = engine::ui::Text::create("a<font color='#00ff00'>b</font>", "my.ttf", 22);
  label->setTextColor(engine::ui::Color4B{10, 20, 30, 40});
  // The height of 0 sets no limit; the width of 250 is what the rich text takes over as its
  // wrapping width.
  label->setTextAreaSize(engine::Size(250, 0));
  label->setPosition(5, 6);
  label->setAnchorPoint(engine::Vec2(0.5f, 1));
  label->setName("lbDesc");
  parent->addChild(label);

  const core::Value v = app::ViewUtil::BindRichText(*parent, *label, "richText");
  auto* rich = v.isHost() ? dynamic_cast<RichText*>(&v.asHost()) : nullptr;
  // The cast gives null if the result is no RichText, and the lines below would then dereference
  // it, so the test has to stop here.
  ASSERT_NE(rich, nullptr);
  EXPECT_EQ(rich->getParent(), parent.get());
  // The label has left the tree but can still be read, because the local reference keeps it alive.
  EXPECT_EQ(label->getParent(), nullptr);
  EXPECT_EQ(rich->getName(), "lbDesc");
  EXPECT_EQ(rich->getPosition(), engine::Vec2(5, 6));
  EXPECT_EQ(rich->getAnchorPoint(), engine::Vec2(0.5f, 1));
  EXPECT_EQ(rich->maxWidth, 250);
  EXPECT_EQ(rich->getContentSize().width, 250);
  // The label's alpha of 40 becomes the default opacity and holds for a. The colour tag around b
  // sets its own colour with full opacity, and the label's font and size apply to both.
  EXPECT_EQ(pieces(*rich), (std::vector<Piece>{{false, "a", {10, 20, 30}, 40, 22, "my.ttf"},
                                               {false, "b", {0, 0xFF, 0}, 0xFF, 22, "my.ttf"}}));

  auto notText = engine::Node::create();
  // The initialiser needs a text to take its string and style from; a plain node is refused with
  // an error and not replaced by an empty rich text.
  EXPECT_THROW(app::ViewUtil::BindRichText(*parent, *notText, "richText"), core::ScriptError);
}
