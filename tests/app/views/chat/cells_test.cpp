// The chat line cells in numbers: an own line is the mirror image of
// another's, the heights and bubble sizes of empty and long texts, the
// office icon by channel and cell kind, the faces against other bracketed
// text and typed markup, and the date words.

#include <gtest/gtest.h>

#include "app/controls/component/richtext.hpp"
#include "app/controls/message/synctimer.hpp"
#include "app/views/chat/uichatnode.hpp"
#include "engine/ui/image_widget.hpp"
#include "tests/app/views/chat/chat_fixture.hpp"

namespace chattest {
namespace {

using app::nodebits::bound;
using chat::UIChatCountryNode;
using chat::UIChatGuildNode;
using chat::UIChatLineNode;

// The mirror checks below turn a left edge x into a right edge W - x. Were W 684, a bubble from 94
// to 294 would have to come back from 390 to 590 on an own line.
constexpr float W = UIChatLineNode::CELL_W;

// Tests one line cell at a time, without a page or list around it. A talk record goes through the
// data model first, so that onUpdate gets the same kind of value as in the app, and the results
// are read from the bound nodes.
class ChatCells : public ChatViews {
 protected:
  // Writes the line under id 1 in channel 2, spoken 50 seconds before kNoon by player 7, who is
  // not kPlayer. Repeated calls reuse that id, so a test should update its cell right after
  // calling this.
  Value line(const std::string& content, const std::string& param = "", double country = 1) {
    talk({{1, 2, 50, 7, content, param, country}});
    return Value(data().GetPlayerData("talk", 1));
  }
  UIChatLineNode& cell(const char* kind) { return make<UIChatLineNode>(kind); }
  // A part's box in the cell's space, whatever its anchor and flip.
  std::pair<float, float> span(UIChatLineNode& c, engine::Node* n, float width = -1) {
    // A negative width stands for the node's own content width. The note text is measured by its
    // bounding box instead, so its caller passes that width in.
    if (width < 0) width = n->getContentSize().width;
    const float a = c.convertToNodeSpace(n->convertToWorldSpace({0, 0})).x;
    const float b = c.convertToNodeSpace(n->convertToWorldSpace({width, 0})).x;
    // A node with scale -1 has its local zero at the right. With the origin at 100 and a width of
    // 20, the two ends come out as 100 and 80, and ordering them gives 80 to 100.
    return {std::min(a, b), std::max(a, b)};
  }
};

TEST_F(ChatCells, AnOwnLineIsTheMirrorImageOfAnothersLine) {
  for (const char* kind : {UIChatCountryNode::kViewName, UIChatGuildNode::kViewName}) {
    SCOPED_TRACE(kind);
    const Value talk = line("今晚八点集合[3]", "2");
    UIChatLineNode& c = cell(kind);
    struct Shot {
      std::pair<float, float> bubble, arrow, text, name;
      float arrowScale;
      engine::Color3B tint;
    };
    // Lays out the same cell again and copies the numbers out. Shot has to hold values instead of
    // nodes, because the next call moves those very nodes.
    auto shoot = [&](bool own) {
      // Channel 3 together with the office param "2" gives the guild cell its icon. Without it
      // nothing would stand before the name there, and the check on the name's left edge would
      // fail.
      c.onUpdate(talk, false, own, 3);
      engine::Node* bubble = bound(c, "imageBubble");
      engine::Node* arrow = bound(c, "imageArrow");
      const float textW = c.noteText()->getBoundingBox()->size.width;
      return Shot{span(c, bubble),    span(c, arrow),    span(c, c.noteText(), textW), span(c, bound(c, "labelName")),
                  arrow->getScaleX(), bubble->getColor()};
    };
    // The other player's layout is taken first, the own one second, so the second call also has to
    // replace every position, scale and tint the first one left on the cell.
    const Shot other = shoot(false), own = shoot(true);
    EXPECT_FLOAT_EQ(other.bubble.first, W - own.bubble.second);
    EXPECT_FLOAT_EQ(other.bubble.second, W - own.bubble.first);
    EXPECT_FLOAT_EQ(other.arrow.first, W - own.arrow.second);
    EXPECT_FLOAT_EQ(other.text.first, W - own.text.second) << "the own text ends at the right";
    EXPECT_FLOAT_EQ(other.arrowScale, 1);
    EXPECT_FLOAT_EQ(own.arrowScale, -1);
    EXPECT_EQ(other.tint, (engine::Color3B{0xDF, 0x60, 0x60}));
    EXPECT_EQ(own.tint, (engine::Color3B{0x6F, 0x9B, 0xD3}));
    // The header starts at the name node on another's line, ends there on an own.
    const float nameHome = *c.home("nodeName");
    EXPECT_FLOAT_EQ(own.name.second, W - nameHome);
    EXPECT_GT(other.name.first, nameHome) << "icon and country name stand before the name";
    const bool guild = std::string(kind) == UIChatGuildNode::kViewName;
    // The cell is still in its own-line layout here, yet home() gives the unmirrored place: 94 on
    // the country cell and 14 on the guild cell.
    EXPECT_EQ(*c.home("imageBubble"), guild ? 94 - 80 : 94) << "guild parts stand in the flag's place";
    EXPECT_EQ(c.home("nodeFlag").has_value(), !guild);
  }
}

TEST_F(ChatCells, HeightsAndBubblesOfEmptyAndLongTexts) {
  EXPECT_EQ(UIChatLineNode::CalculateCellSize("", false), (engine::Size{684, 79}));
  EXPECT_EQ(UIChatLineNode::CalculateCellSize("", true), (engine::Size{684, 102}));
  // The text has no blank in it, so it fits the width of 558 only if the wrapping breaks inside a
  // word.
  const std::string longText(400, 'w');
  const engine::Size wrapped = UIChatLineNode::textSize(longText);
  EXPECT_LE(wrapped.width, 558);
  EXPECT_GT(wrapped.height, 2 * UIChatLineNode::textSize("w").height) << "wrapped into lines";
  EXPECT_FLOAT_EQ(UIChatLineNode::CalculateCellSize(longText, false).height, 79 + wrapped.height);

  // The rows follow one rule: take the wider of text and header, cap it at 558 and add 9. So 20
  // and 140 give 149, while a header of 700 is cut to 558 and gives 567.
  struct Case {
    float text, header, bubble;
  } cases[] = {{0, 0, 9}, {100, 40, 109}, {20, 140, 149}, {558, 0, 567}, {0, 700, 567}};
  for (const Case& k : cases) EXPECT_FLOAT_EQ(UIChatLineNode::bubbleWidth(k.text, k.header), k.bubble);

  UIChatLineNode& c = cell(UIChatCountryNode::kViewName);
  c.onUpdate(line(""), false, false);
  auto* bubble = dynamic_cast<engine::ui::ImageWidget*>(bound(c, "imageBubble"));
  ASSERT_NE(bubble, nullptr);
  EXPECT_FLOAT_EQ(c.getContentSize().height, 79);
  EXPECT_FLOAT_EQ(bubble->getContentSize().height, 60);
  // The drawn image is 25 wider than what bubbleWidth() gives. With an empty text the header alone
  // sets the width.
  EXPECT_FLOAT_EQ(bubble->getContentSize().width, 9 + c.headerWidth() + 25) << "from the header alone";
  EXPECT_EQ(bound(c, "nodePos")->getPosition(), (engine::Vec2{342, 25}));
  // The cell just laid out for an empty text is reused, so bubble, cell height and node position
  // all have to grow from the earlier update. The flag now set adds 23 to the cell's height, 102
  // in place of 79.
  c.onUpdate(line(longText), true, false);
  EXPECT_FLOAT_EQ(bubble->getContentSize().width, 9 + wrapped.width + 25);
  EXPECT_LE(bubble->getContentSize().width, 567 + 25);
  EXPECT_FLOAT_EQ(bubble->getContentSize().height, 60 + wrapped.height);
  EXPECT_FLOAT_EQ(c.getContentSize().height, 102 + wrapped.height);
  // The node moves by the text height alone. The 23 of the flag is not part of it.
  EXPECT_EQ(bound(c, "nodePos")->getPosition(), (engine::Vec2{342, 25 + wrapped.height}));
}

TEST_F(ChatCells, TheOfficeIconByChannelAndKind) {
  struct Case {
    const char* kind;
    double channel;
    std::string param;
    bool icon;
  } cases[] = {
      {UIChatGuildNode::kViewName, 1, "2", false},  {UIChatGuildNode::kViewName, 3, "2", true},
      {UIChatGuildNode::kViewName, 3, "", false},   {UIChatCountryNode::kViewName, 2, "2", true},
      {UIChatCountryNode::kViewName, 2, "", false},
  };
  // The icon needs a param that is not empty, and the guild cell refuses it on channel 1 even
  // then: the first two rows differ in nothing but the channel.
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.kind) + " " + std::to_string(k.channel) + " [" + k.param + "]");
    UIChatLineNode& c = cell(k.kind);
    c.onUpdate(line("你好", k.param), false, false, k.channel);
    EXPECT_EQ(c.officeIcon() != nullptr, k.icon);
    // The country name counts towards the header only while its label is visible, so a hidden
    // label that still has a width must not be added. An icon takes 30 more.
    const float names = bound(c, "labelName")->getContentSize().width +
                        (shown(bound(c, "labelTinyName")) ? bound(c, "labelTinyName")->getContentSize().width : 0);
    EXPECT_FLOAT_EQ(c.headerWidth(), names + (k.icon ? 30 : 0));
  }
}

TEST_F(ChatCells, CountryNamesOnCountryCellsOnly) {
  UIChatLineNode& country = cell(UIChatCountryNode::kViewName);
  country.onUpdate(line("你好", "", 1), false, false);
  const std::string named = text(bound(country, "labelTinyName"));
  EXPECT_EQ(named, "[" + std::string(war().GetHomePlaceName(Value(1)).textOr("")) + "]");
  // The expected name falls back to an empty text if the war model knows no home place. This line
  // makes sure that country 1 has a real name, not the stand-by name that country 77 gets.
  EXPECT_NE(named, "[黑暗军团]");
  country.onUpdate(line("你好", "", 77), false, false);
  EXPECT_EQ(text(bound(country, "labelTinyName")), "[黑暗军团]");
  UIChatLineNode& guild = cell(UIChatGuildNode::kViewName);
  guild.onUpdate(line("你好"), false, false, 1);
  EXPECT_FALSE(shown(bound(guild, "labelTinyName")));
  EXPECT_EQ(text(bound(guild, "labelName")), "路人7");
}

TEST_F(ChatCells, OnlyTheFacesOneToFortyOneBecomeImages) {
  // Both ends of the range are tried from inside and outside: 1 and 41 turn into images, 0 and 42
  // stay as typed. The last row shows that typed characters are escaped while the inserted image
  // tags are not, so escaping must not run over the finished markup.
  struct Case {
    std::string typed;
    std::string markup;
  } cases[] = {
      {"[1]", "<font color=\"#FFFFFF\"><image src=\"res/icon/face/1.png\"></image></font>"},
      {"[41]", "<font color=\"#FFFFFF\"><image src=\"res/icon/face/41.png\"></image></font>"},
      {"[0][42][smile]", "[0][42][smile]"},
      {"<font color=\"#ff0000\">红</font>", "&lt;font color=&quot;#ff0000&quot;&gt;红&lt;/font&gt;"},
      {"a&b [3]", "a&amp;b <font color=\"#FFFFFF\"><image src=\"res/icon/face/3.png\"></image></font>"},
  };
  for (const Case& c : cases) EXPECT_EQ(UIChatLineNode::lineMarkup(c.typed), c.markup) << c.typed;
  // Drawn and measured alike: a face is a picture, markup is text.
  UIChatLineNode& c = cell(UIChatGuildNode::kViewName);
  c.onUpdate(line("<b>x</b>"), false, false);
  EXPECT_FLOAT_EQ(c.noteText()->getBoundingBox()->size.width, UIChatLineNode::textSize("<b>x</b>").width);
  EXPECT_GT(UIChatLineNode::textSize("<b>x</b>").width, UIChatLineNode::textSize("x").width) << "the tags show";
}

TEST_F(ChatCells, TheDateWordInTheServersZone) {
  const double now = static_cast<double>(kNoon);  // 2026-03-10 12:00 UTC
  const double h = 3600;
  struct Case {
    double zone;
    double time;
    const char* day;
    const char* clock;
  } cases[] = {
      {0, now - 1 * h, "今天", "11:00"},
      {0, now - 13 * h, "昨天", "23:00"},
      {0, now - 24 * h - 1, "昨天", "11:59"},
      {0, now - 40 * h, "2026-03-08", "20:00"},
      {0, now - 72 * h, "2026-03-07", "12:00"},
      {0, now - 28 * 24 * h, "2026-02-10", "12:00"},  // the same day of the month, a month back
      {8 * h, now - 13 * h, "今天", "07:00"},         // 20:00 in the zone: 07:00 is today there
      {-13 * h, now - 1 * h, "今天", "22:00"},        // 23:00 in the zone: 22:00 the same day there
      {-13 * h, now - 24 * h, "昨天", "23:00"},
  };
  for (const Case& c : cases) {
    // The zone has to be set before lineTime() runs, since the function is given two times and no
    // zone.
    wire.serverClockAt(kNoon, static_cast<std::int64_t>(c.zone));
    const auto [day, clock] = chat::lineTime(now, c.time);
    EXPECT_EQ(day, c.day) << c.time << " zone " << c.zone;
    EXPECT_EQ(clock, c.clock) << c.time << " zone " << c.zone;
  }
  EXPECT_EQ(chat::lineTime(now, 1e300), (std::pair<std::string, std::string>{"", ""})) << "no date: no text";
}

}  // namespace
}  // namespace chattest
