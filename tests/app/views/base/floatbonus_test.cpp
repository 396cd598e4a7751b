#include "app/views/base/floatbonus.hpp"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/controls/common/localization.hpp"
#include "app/controls/common/recordfamily.hpp"
#include "app/models/currency/currencymanager.hpp"
#include "app/models/drop/registration.hpp"
#include "app/models/item/itemmanager.hpp"
#include "app/models/playerdata/playerdatamgr.hpp"
#include "engine/director.hpp"
#include "engine/particles/particle_system_node.hpp"
#include "native/playerdata_wire.hpp"
#include "tests/packages/mvc/mvc_fixture.hpp"
#include "tests/support/playerdata_rows.hpp"
#include "tests/support/stand_ins.hpp"

namespace {

namespace vu = app::ViewUtil;
using engine::Director;
using Toasts = std::vector<std::pair<std::string, bool>>;

constexpr float kFrame = 1.0f / 60;

class FloatBonusTest : public mvctest::MvcTest {
 protected:
  void SetUp() override {
    MvcTest::SetUp();
    engine::assets::setPlaceholderArt(true);
    playerdata::registerPlayerDataMgr();
    currency::registerCurrencyManager();
    drop::registerDropModels();
    // The real item manager with two templates of its own.
    standIns_
        .manager(item::ItemManager::kKey,
                 [](app::MyApp& a, const std::string& key) {
                   // The two templates are answered from memory and other config/item/ names are
                   // reported as absent, so no item of the game's own data can slip into an
                   // expectation. Names outside that folder still go to the game's reader.
                   item::ItemManager::Options o;
                   o.reader = [](std::string_view name) -> std::optional<std::string> {
                     if (name == "config/item/101") return R"({id = 101, name = "铁剑"})";
                     if (name == "config/item/102") return R"({id = 102, name = "木盾"})";
                     if (name.starts_with("config/item/")) return std::nullopt;
                     return app::gameFileReader()(name);
                   };
                   return core::Ref<app::ManagerBase>(new item::ItemManager(a, key, std::move(o)));
                 })
        .service<app::Toasts>(toasts_);
    app::Localization::LoadLanguageText(R"({"gold": "钻石", "coin": "金币"})");
    scene_ = engine::Node::create();
    Director::instance().runWithScene(scene_);
  }

  playerdata::PlayerDataMgr& data() { return *app_->manager<playerdata::PlayerDataMgr>(); }
  // The "player" record holding these balances by currency code (the rest 0).
  void balances(const std::map<int, double>& amounts) {
    std::vector<std::pair<std::string, core::Value>> fields;
    for (const auto& [code, amount] : amounts)
      fields.emplace_back(currency::currencyInfo(code)->field, core::Value(amount));
    testsupport::syncRecord(data(), "player", 1, fields);
  }
  // Puts "item" records (id -> template, stack) into the mirror, not new.
  void items(const std::map<double, std::pair<double, double>>& rows) {
    std::vector<native::playerdata::SyncRow> synced;
    for (const auto& [id, r] : rows)
      synced.push_back({id, {core::Value(r.first), core::Value(r.second), core::Value(0)}});
    testsupport::syncRows(data(), "item", std::move(synced));
  }
  // Steps whole frames until the float sum reaches seconds, so it can run a frame past the asked
  // time. The tests keep their check times a few frames clear of the moment when something ends.
  static void run(float seconds) {
    for (float t = 0; t < seconds; t += kFrame) Director::instance().step(kFrame);
  }

  testsupport::StandIns standIns_;
  testsupport::RecordingToasts toasts_;
  core::Ref<engine::Node> scene_;
};

// Gains are counted per template over all its records. With records of 5 and 2 becoming 5 and 4
// the total goes from 7 to 9, which gives one toast of x2; a total that falls gives none.
TEST_F(FloatBonusTest, GainsSinceTheSnapshotAreToastedPerCurrencyAndTemplate) {
  struct Case {
    const char* what;
    std::map<int, double> before, after;
    std::map<double, std::pair<double, double>> itemsBefore, itemsAfter;
    Toasts toasts;
  };
  const Case cases[] = {
      {"gold up and a new item",
       {{1, 100}},
       {{1, 150}},
       {},
       {{7, {101, 3}}},
       {{"获得钻石x50", true}, {"获得铁剑x3", true}}},
      {"a currency that went down", {{2, 5000}}, {{2, 4000}}, {}, {}, {}},
      {"two records of one template unchanged",
       {},
       {},
       {{1, {101, 5}}, {2, {101, 2}}},
       {{1, {101, 5}}, {2, {101, 2}}},
       {}},
      {"two records of one template, one grown",
       {},
       {},
       {{1, {101, 5}}, {2, {101, 2}}},
       {{1, {101, 5}}, {2, {101, 4}}},
       {{"获得铁剑x2", true}}},
      {"a stack moved between templates' records",
       {},
       {},
       {{1, {101, 5}}, {2, {102, 1}}},
       {{1, {101, 4}}, {2, {102, 2}}},
       {{"获得木盾x1", true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    toasts_.shown.clear();
    // Records of the previous case would count as stock here: items() with an empty map sends no
    // rows, so it removes nothing.
    data().DeletePlayerDataAll("item");
    balances(c.before);
    items(c.itemsBefore);
    const vu::BonusSnapshot snap = vu::FloatBonusBefore();
    balances(c.after);
    // Emptied again so that the mirror ends up with just the records of itemsAfter.
    data().DeletePlayerDataAll("item");
    items(c.itemsAfter);
    // The snapshot as data keeps it gives the same answer.
    vu::FloatBonus(vu::BonusSnapshot::fromValue(snap.toValue()));
    EXPECT_EQ(toasts_.shown, c.toasts);
  }
}

TEST_F(FloatBonusTest, FloatDropIsGoodNewsUnlessTheFlagIsFalse) {
  const core::Value drop(core::Table::map({{"type", 4}, {"param", 101}, {"amount", 2}}));
  vu::FloatDrop(drop);
  vu::FloatDrop(drop, false);
  EXPECT_EQ(toasts_.shown, (Toasts{{"获得铁剑x2", true}, {"获得铁剑x2", false}}));
}

// FloatView puts the view into a holder at the view's old position and resets the view to (0, 0)
// inside it. A push moves the holder while the rise moves the view, so the two motions do not
// disturb each other.
TEST_F(FloatBonusTest, ANewerFloatFromTheSameStartPushesTheOlderUp) {
  auto parent = engine::Node::create();
  scene_->addChild(parent);
  auto first = engine::Node::create();
  first->setContentSize({40, 30});
  first->setPosition(100, 200);
  vu::FloatView(*parent, first);
  // A plain pointer, to be read only while the first view still floats.
  engine::Node* firstHolder = first->getParent();
  ASSERT_NE(firstHolder, nullptr);
  EXPECT_EQ(firstHolder->getPosition(), engine::Vec2(100, 200));
  EXPECT_EQ(first->getPosition(), engine::Vec2(0, 0));
  EXPECT_EQ(first->getOpacity(), 0);

  run(0.3f);
  auto second = engine::Node::create();
  second->setContentSize({40, 24});
  second->setPosition(100, 200);
  vu::FloatView(*parent, second);
  EXPECT_EQ(firstHolder->getPosition(), engine::Vec2(100, 224)) << "up by the newer view's height";
  // Views are grouped by their start position, written as x_y.
  EXPECT_EQ(vu::floatingCount(*parent, "100_200"), 2u);

  // 40/30 s of rise and 1 s of fade-out each.
  run(2.1f);
  // A float lasts about 2.33 s. The first is 2.4 s old here and the second 2.1 s; another 0.4 s
  // takes the second past its end too.
  EXPECT_EQ(vu::floatingCount(*parent, "100_200"), 1u) << "the first has ended";
  EXPECT_EQ(first->getPosition(), engine::Vec2(0, 50));
  run(0.4f);
  EXPECT_EQ(vu::floatingCount(*parent, "100_200"), 0u);
  EXPECT_EQ(parent->getChildrenCount(), 0u);
}

TEST_F(FloatBonusTest, ATimedParticleIsReplacedRemovedAndEndsByItself) {
  auto node = engine::Node::create();
  scene_->addChild(node);
  vu::PlayTimePartical(*node, "particles/open_star.plist", {33, 33}, 1, 0.25f, 2);
  engine::Node* firstEffect = vu::timedParticle(*node);
  ASSERT_NE(firstEffect, nullptr);
  EXPECT_EQ(firstEffect->getPosition(), engine::Vec2(33, 33));
  EXPECT_EQ(firstEffect->getScale(), 2);
  EXPECT_EQ(firstEffect->getLocalZOrder(), 1);
  auto* ps = dynamic_cast<engine::particles::ParticleSystemNode*>(firstEffect);
  ASSERT_NE(ps, nullptr);
  EXPECT_EQ(ps->getPositionType(), engine::particles::PositionType::Grouped) << "particles move with the emitter";
  // No frame is stepped between the two calls, so the old effect has to leave within the call
  // itself. firstEffect must not be read from here on.
  vu::PlayTimePartical(*node, "particles/open_herotalent.plist", {0, 0}, 1, 0.25f, 1);
  EXPECT_EQ(node->getChildrenCount(), 1u) << "only the second";
  EXPECT_NE(vu::timedParticle(*node), nullptr);

  // Without a file name the call just removes the running effect, again at once.
  vu::PlayTimePartical(*node, std::nullopt, {0, 0}, 0, 0, 1);
  EXPECT_EQ(vu::timedParticle(*node), nullptr);
  EXPECT_EQ(node->getChildrenCount(), 0u);

  // The 0.25 s given here is not the whole life: the effect is still there after 1.1 s and gone by
  // 1.4 s.
  vu::PlayTimePartical(*node, "particles/open_heromagic.plist", {0, 0}, 1, 0.25f, 1);
  run(1.1f);
  EXPECT_NE(vu::timedParticle(*node), nullptr) << "fading";
  run(0.3f);
  EXPECT_EQ(vu::timedParticle(*node), nullptr);
  EXPECT_EQ(node->getChildrenCount(), 0u);
}

}  // namespace

namespace {

// Keys arrive as doubles but the map is keyed by int. 2.5 has a fraction, and 2147483648 is whole
// yet one past the largest 32-bit int; casting a value out of range to int is undefined in C++, so
// such keys have to be dropped before the cast.
TEST(BonusSnapshot, ACurrencyKeyThatIsNotAWholeNumberIsLeftOut) {
  auto currency = core::Table::make();
  for (auto [key, amount] :
       {std::pair{2.0, 10.0}, {1e300, 5.0}, {2.5, 1.0}, {-1e300, 3.0}, {2147483648.0, 4.0}, {3.0, 7.0}})
    currency->set(core::Value(key), core::Value(amount));
  const core::Value v(core::Table::map({{"currency", core::Value(currency)}}));
  const app::ViewUtil::BonusSnapshot s = app::ViewUtil::BonusSnapshot::fromValue(v);
  EXPECT_EQ(s.currency, (std::map<int, double>{{2, 10}, {3, 7}}));
}

}  // namespace
