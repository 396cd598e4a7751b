// The standalone city icon over sample map 1: its plates by the raid state,
// the holding guild and the raid pairing, the crown, the red name of a
// raided opponent and back, the tap area of the plates asked for and the
// tap reported at the node's origin.

#include <optional>

#include "app/models/campaignmap/campaignmapmgr.hpp"
#include "app/views/campaignmap/nodecity.hpp"
#include "core/callable.hpp"
#include "core/table.hpp"
#include "tests/app/views/war/guildwar_fixture.hpp"

namespace guildwartest {
namespace {

using campaignmap::NodeCity;

// Builds city icons through the view registry, feeds them a site's config with onUpdate and reads
// back their plates, flag, colours and tap area. What an icon shows depends on the config and also
// on the records and server clock at that moment, so a test sets those before it calls onUpdate.
// Taps come back through the callback that make() passes in and are kept in taps and tapped.
class CityIcon : public GuildWarViews {
 protected:
  void registerCityIcon() override { campaignmap::registerNodeCity(); }
  // Without a mask a nil is passed and both plates are built. The scene keeps the node alive after
  // the local reference ends, so the result is good until the node is removed from its parent.
  NodeCity& make(std::optional<int> mask = std::nullopt, bool tappable = false) {
    const Value touch = tappable ? Value(core::function([this](core::Args a) {
      // The callback gets the config, then x and y. A coordinate that is missing or not a number
      // is stored as -1 and so fails the comparison.
      taps.push_back({core::arg(a, 1).numberOr(-1), core::arg(a, 2).numberOr(-1)});
      tapped = core::arg(a, 0);
      return Value();
    }))
                                 : Value();
    const Value args[] = {touch, mask ? Value(*mask) : Value()};
    core::Ref<app::ViewBase> v = app_->createView(NodeCity::kViewName, core::Args(args, 2));
    scene_->addChild(v);
    return *dynamic_cast<NodeCity*>(v.get());
  }
  Value config(double city) { return war().GetCityConfig(city); }
  // The raid pairing of the player at site 10000201 against player 900.
  void paired(double raids) {
    // The record id is the same each time, so a later call changes the raid count of the one
    // pairing and adds no second.
    push("raidgroup", {{1,
                        {{"playerIdA", Value(kPlayer)},
                         {"playerTypeA", Value(0)},
                         {"playerSiteA", Value(10000201)},
                         {"playerIdB", Value(900)},
                         {"playerNameB", Value("对手")},
                         {"playerLevelB", Value(17)},
                         {"playerRaidTimesB", Value(raids)}}}});
  }
  std::vector<std::pair<double, double>> taps;
  Value tapped;
};

// One row of state and the plates expected from it. A holder of 0 is a record with no guild behind
// it, which differs from nullopt, no record at all. The texts level and name_ are compared only
// when the bottom plate is shown; name only labels the row.
struct PlateCase {
  const char* name;
  double city;                   // the site's tmplid (0: a war city with no template)
  bool truce;                    // 02:00, inside the daily raid truce
  std::optional<double> holder;  // the warmap guild, none: no record
  bool stationed;                // the player's stay names this city
  bool nodeShown, topShown, bottomShown, crown;
  const char* level;
  const char* name_;
};

TEST_F(CityIcon, PlatesFollowTheRaidStateTheHolderAndTheStay) {
  const PlateCase cases[] = {
      {"held city", 201, false, kOther, false, true, true, true, false, "Lv.3", "白虎城"},
      {"dark garrison: no top plate", 201, false, 0.0, false, true, false, true, false, "Lv.3", "白虎城"},
      {"no warmap record: no top plate", 201, false, std::nullopt, false, true, false, true, false, "Lv.3", "白虎城"},
      {"stationed: crown", 1103, false, kGuild, true, true, true, true, true, "Lv.2", "东林"},
      {"truce: city keeps its picture", 201, true, kOther, false, true, true, false, false, "", ""},
      {"truce: raid site hidden", 10000201, true, std::nullopt, false, false, false, false, false, "", ""},
      {"raid site in the pairing", 10000201, false, std::nullopt, false, true, false, true, false, "Lv.17", "对手"},
      {"raid site of no pairing", 10000301, false, std::nullopt, false, false, false, false, false, "", ""},
      {"no template: the base camp", 0, false, std::nullopt, false, true, false, true, false, "Lv.1", "大本营"},
  };
  guild(kOther, 2);
  guild(kGuild, 2);
  paired(0);
  for (const PlateCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Ten hours before noon is 02:00.
    wire.serverClockAt(c.truce ? campaignmaptest::kNoon - 10 * 3600 : campaignmaptest::kNoon);
    // Rows share the fixture's data. Without this the holder of the first row would still stand in
    // the row that wants no record, and a stay would carry its crown into later rows.
    forget("warmap");
    data().DeletePlayerDataAll("dsplayercity");
    // Tests whether a holder is given, not its value, so a holder of 0.0 still pushes a record.
    if (c.holder) hold(c.city, *c.holder, 3);
    if (c.stationed) stay(1, c.city, kPlayer);
    NodeCity& node = make();
    // A config made by hand, with a tmplid that has no template, to reach the base camp fallback.
    Value site = c.city == 0 ? Value(core::Table::map({{Value("tmplid"), Value(999)},
                                                       {Value("type"), Value(0)},
                                                       {Value("icon"), Value("campaign/500.png")}}))
                             : config(c.city);
    node.onUpdate(site);
    EXPECT_EQ(node.isVisible(), c.nodeShown);
    EXPECT_EQ(node.topView()->isVisible(), c.topShown);
    EXPECT_EQ(node.bottomView()->isVisible(), c.bottomShown);
    if (c.bottomShown) {
      EXPECT_EQ(text(bound(*node.bottomView(), "labelLevel")), c.level);
      EXPECT_EQ(text(bound(*node.bottomView(), "labelName")), c.name_);
      EXPECT_EQ(shown(bound(*node.bottomView(), "sprCrown")), c.crown);
    }
    if (c.topShown) {
      // An empty holder is unequal to kGuild, but such rows show no top plate and do not get here.
      EXPECT_EQ(text(bound(*node.topView(), "labelTinyName")), c.holder == kGuild ? "龙" : "虎");
    }
    node.removeFromParent(true);
  }
}

TEST_F(CityIcon, TheTopPlateDrawsTheHoldersFlagThroughOneFlagView) {
  guild(kOther, 2);
  hold(201, kOther, 3);
  NodeCity& node = make();
  node.onUpdate(config(201));
  node.onUpdate(config(201));
  engine::Node* holder = bound(*node.topView(), "nodeFlag");
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(holder->getChildren().size(), 1u);
  // Two updates reach the flag with the same values while the holder has one child, so the view is
  // made once and then reused.
  EXPECT_EQ(flagsIn(holder), (std::vector<std::string>{"onUpdate(2, 3, 1)", "onUpdate(2, 3, 1)"}));
}

TEST_F(CityIcon, ARaidedOpponentIsRedUntilTheCountIsZeroAgain) {
  paired(0);
  NodeCity& node = make();
  node.onUpdate(config(10000201));
  auto* name = dynamic_cast<engine::ui::Text*>(bound(*node.bottomView(), "labelName"));
  ASSERT_NE(name, nullptr);
  // Read before any raid, so the last check compares with the colour the layout gave and not with
  // a fixed one.
  const engine::ui::Color4B layout = name->getTextColor();
  paired(2);
  node.onUpdate(config(10000201));
  EXPECT_EQ(name->getTextColor(), (engine::ui::Color4B{0xEA, 0x0C, 0x0C, 255}));
  paired(0);
  node.onUpdate(config(10000201));
  EXPECT_EQ(name->getTextColor(), layout);
}

TEST_F(CityIcon, TheTapAreaCoversThePlatesAskedForAndATapGivesTheOrigin) {
  NodeCity& both = make(std::nullopt, true);
  NodeCity& top = make(NodeCity::kTopPlate, true);
  // A plate left out of the mask is not built, so callers have to expect null here.
  EXPECT_EQ(top.bottomView(), nullptr);
  const engine::Size topBox = top.topView()->getCascadeBoundingBox().size;
  EXPECT_FLOAT_EQ(top.lyIcon()->getContentSize().width, topBox.width);
  EXPECT_GT(both.lyIcon()->getContentSize().width, top.lyIcon()->getContentSize().width);
  // centred on the origin
  const engine::Rect area = both.lyIcon()->getBoundingBox();
  EXPECT_FLOAT_EQ(area.minX() + area.size.width / 2, 0);
  EXPECT_FLOAT_EQ(area.minY() + area.size.height / 2, 0);

  // Moved off zero, so that the reported point is shown to be the node's position.
  both.setPosition(300, 200);
  // A tap before the first onUpdate has no config to report and is dropped without calling back.
  both.onTouch();
  EXPECT_TRUE(taps.empty()) << "no config yet";
  both.onUpdate(config(201));
  both.onTouch();
  ASSERT_EQ(taps.size(), 1u);
  EXPECT_EQ(taps[0], (std::pair<double, double>{300, 200}));
  EXPECT_EQ(app::numberField(tapped, "tmplid"), 201);
}

// A raid site is shown by its bottom plate alone, so an icon built without one has nothing to show
// for it. Visibility is worked out anew on each update, and the same node appears again for a war
// city.
TEST_F(CityIcon, ANodeWithoutTheBottomPlateHidesARaidSite) {
  paired(0);
  NodeCity& node = make(NodeCity::kTopPlate);
  node.onUpdate(config(10000201));
  EXPECT_FALSE(node.isVisible());
  node.onUpdate(config(201));
  EXPECT_TRUE(node.isVisible());
}

TEST_F(CityIcon, PlatesScaleToStayReadable) {
  NodeCity& node = make();
  node.UpdateScale(0.5);
  // The plate's factor is sqrt(0.5 * 1.666) / 0.5, about 1.825. Under a parent scaled by 0.5 that
  // comes to about 0.913, so plates shrink more slowly than the map. The node's own scale stays 1,
  // since changing it as well would scale the plates twice.
  EXPECT_NEAR(node.topView()->getScaleX(), std::sqrt(0.5 * 1.666) / 0.5, 1e-5);
  EXPECT_NEAR(node.bottomView()->getScaleX(), std::sqrt(0.5 * 1.666) / 0.5, 1e-5);
  EXPECT_FLOAT_EQ(node.getScaleX(), 1);
}

}  // namespace
}  // namespace guildwartest
