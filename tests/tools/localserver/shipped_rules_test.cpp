// The shipped scenarios' answers, their own rules over the shared ones of
// scenarios/common: each request changes the records as a server would, so
// that a screen opened again shows the change.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/format.hpp"
#include "native/msgtag.hpp"
#include "tests/tools/localserver/request.hpp"
#include "tools/localserver/scenario.hpp"

using localserver::Scenario;
using localserver::VarValue;
using native::QelNetMsg;
using Field = native::QelNetMsg::Field;
namespace tag = native::MSG_TAG;

namespace {

using localserver_test::request;

// One shipped scenario's server: its records as the rules leave them.
struct Shipped {
  Scenario scenario;
  localserver::World world;
  localserver::Clock clock{1'750'000'000, 1};

  static Scenario load(const std::string& file) {
    return Scenario::load(localserver::sourceRoot() + "/tools/localserver/scenarios/" + file);
  }
  explicit Shipped(const std::string& file) : Shipped(load(file)) {}
  // A fresh server of a scenario already read.
  explicit Shipped(const Scenario& loaded) : scenario(loaded), world(scenario.start()) {
    scenario.buildTables(world, clock);
  }

  // The first field of the request's own reply: its error text.
  std::string answer(int type, std::vector<Field> fields = {}) {
    for (const auto& m : scenario.answer(*request(type, std::move(fields)), world, clock))
      if (m->type() == type && !m->fields().empty())
        if (const auto* text = std::get_if<std::string>(&m->fields().front())) return *text;
    return "(no reply)";
  }

  double id(const char* name) const { return std::get<double>(asNumber(world.vars.at(name))); }
  static VarValue asNumber(const VarValue& v) {
    if (const auto* i = std::get_if<std::int64_t>(&v)) return static_cast<double>(*i);
    return v;
  }

  const localserver::PlayerTable& table(const std::string& name) const { return world.tables.at(name); }
  bool has(const std::string& name, double rowId) const { return table(name).rows.count(rowId) > 0; }
  std::size_t fieldAt(const std::string& name, const std::string& field) const {
    const auto& fields = table(name).st->fields;
    for (std::size_t i = 0; i < fields.size(); ++i)
      if (fields[i].name == field) return i;
    ADD_FAILURE() << name << " has no field " << field;
    return 0;
  }
  VarValue get(const std::string& name, double rowId, const std::string& field) const {
    return asNumber(table(name).rows.at(rowId).values.at(fieldAt(name, field)));
  }
  void set(const std::string& name, double rowId, const std::string& field, VarValue v) {
    world.tables.at(name).rows.at(rowId).values.at(fieldAt(name, field)) = std::move(v);
  }
  double number(const std::string& name, double rowId, const std::string& field) const {
    return std::get<double>(get(name, rowId, field));
  }
  std::string text(const std::string& name, double rowId, const std::string& field) const {
    return std::get<std::string>(get(name, rowId, field));
  }
  double playerId() const { return id("playerId"); }
  // A row the scenario did not ship, its other fields the server's defaults.
  void put(const std::string& name, double rowId, const std::map<std::string, VarValue>& fields) {
    localserver::PlayerRow r;
    r.dataId = rowId;
    for (const auto& f : table(name).st->fields)
      r.values.push_back(f.type == native::playerdata::FieldType::Number ? VarValue(0.0) : VarValue(""));
    for (const auto& [field, v] : fields) r.values.at(fieldAt(name, field)) = v;
    world.tables.at(name).rows[rowId] = std::move(r);
  }
  // The ids of the rows whose field holds v.
  std::vector<double> rowsWhere(const std::string& name, const std::string& field, const VarValue& v) const {
    std::vector<double> out;
    for (const auto& [rowId, row] : table(name).rows)
      if (localserver::sameValue(row.values.at(fieldAt(name, field)), v)) out.push_back(rowId);
    return out;
  }
};

// A chat line names its speaker and the speaker's country as the records
// hold them, whether the scenario answers the line itself or the shared
// rule does.
TEST(ShippedRules, AChatLineCarriesTheSpeakersNameAndCountry) {
  for (const char* file : {"default.json", "chat.json", "nation.json", "warmap.json"}) {
    Shipped s(file);
    const double player = s.playerId();
    s.set("player", player, "name", std::string("新名字"));
    ASSERT_EQ(s.answer(tag::Talk_Send, {1.0, std::string(""), std::string("你好")}), "") << file;
    const std::vector<double> lines = s.rowsWhere("talk", "content", std::string("你好"));
    ASSERT_EQ(lines.size(), 1u) << file;
    const double line = lines[0];
    EXPECT_EQ(s.text("talk", line, "talkPlayerName"), "新名字") << file;
    EXPECT_EQ(s.number("talk", line, "countryId"), s.number("dsplayerinfo", player, "countryId")) << file;
    EXPECT_EQ(s.text("talk", line, "content"), "你好") << file;
  }
}

// A declaration is recorded for the player's guild and counted against the
// guild's declarations a day (config/guild/guild: two at level 3), once a
// city; a player in no guild declares nothing.
TEST(ShippedRules, AWarDeclarationIsRecordedAndCounted) {
  Shipped s("alliance.json");
  const double guild = 7;  // the player's, at level 3
  struct Step {
    double city;
    const char* error;
  };
  const Step steps[] = {{30001, ""}, {30001, "已经对该城市宣战"}, {30002, ""}, {30003, "今日宣战次数已用完"}};
  for (const Step& step : steps) EXPECT_EQ(s.answer(tag::War_DeclareWar, {step.city}), step.error) << step.city;
  for (const double city : {30001.0, 30002.0}) {
    const std::vector<double> rows = s.rowsWhere("wardeclare", "cityId", city);
    ASSERT_EQ(rows.size(), 1u) << city;
    EXPECT_EQ(s.number("wardeclare", rows[0], "guildId"), guild);
  }
  EXPECT_TRUE(s.rowsWhere("wardeclare", "cityId", 30003.0).empty());
  EXPECT_EQ(s.number("guild", guild, "warDeclareAmt"), 2);
  EXPECT_EQ(s.number("guild", guild, "refreshTime"), static_cast<double>(s.clock.now));
  // The next day the count starts again.
  s.clock.now += 86400;
  EXPECT_EQ(s.answer(tag::War_DeclareWar, {30003.0}), "");
  EXPECT_EQ(s.number("guild", guild, "warDeclareAmt"), 1);

  Shipped lone("default.json");
  EXPECT_EQ(lone.answer(tag::War_DeclareWar, {30001.0}), "尚未加入联盟");
  EXPECT_TRUE(lone.table("wardeclare").rows.empty());
}

// A building's running step asks its country for help once: the request
// is recorded as the help list reads it, and a second is refused with a
// text the city shows as a toast. A player without a country, or a
// building not being raised, asks nothing.
TEST(ShippedRules, ABuildingAsksItsCountryForHelpOnce) {
  Shipped s("alliance.json");  // country 1, embassy 119 at level 3, 122 raised for 3000 s
  const double player = s.playerId();
  ASSERT_EQ(s.answer(tag::Country_HelpCreate, {player, 122.0}), "");
  EXPECT_EQ(s.text("homebuilding", 122, "upgradeCsKey"), "help");
  const std::vector<double> asked = s.rowsWhere("countryBuildingHelp", "helpPlayerId", player);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(s.number("countryBuildingHelp", asked[0], "helpBuilding"), 122);
  EXPECT_EQ(s.number("countryBuildingHelp", asked[0], "countryId"), 1);
  EXPECT_EQ(s.number("countryBuildingHelp", asked[0], "helpBuildLv"), 2);
  EXPECT_EQ(s.number("countryBuildingHelp", asked[0], "helpTotleAmount"), 8) << "config/home/embassy, level 3";
  EXPECT_EQ(s.number("countryBuildingHelp", asked[0], "endTime"), s.number("homebuilding", 122, "upgradeTime"));
  EXPECT_EQ(s.text("countryBuildingHelp", asked[0], "helpPlayerName"), s.text("player", player, "name"));

  EXPECT_EQ(s.answer(tag::Country_HelpCreate, {player, 122.0}), "已经请求过协助");
  s.set("homebuilding", 122, "upgradeCsKey", std::string(""));
  EXPECT_EQ(s.answer(tag::Country_HelpCreate, {player, 122.0}), "已经请求过协助") << "the request is still held";
  EXPECT_EQ(s.rowsWhere("countryBuildingHelp", "helpPlayerId", player).size(), 1u);
  EXPECT_EQ(s.answer(tag::Country_HelpCreate, {player, 102.0}), "建筑没有在升级");
  EXPECT_EQ(s.answer(tag::Country_HelpCreate, {player, 118.0}), "没有这个建筑");

  for (const char* file : {"default.json", "battle.json", "tutorial.json"}) {
    Shipped lone(file);  // no country
    lone.set("homebuilding", 101, "upgradeTime", static_cast<double>(lone.clock.now + 3000));
    EXPECT_EQ(lone.answer(tag::Country_HelpCreate, {lone.playerId(), 101.0}), "尚未加入国家") << file;
    EXPECT_TRUE(lone.rowsWhere("countryBuildingHelp", "helpPlayerId", lone.playerId()).empty()) << file;
  }
}

// A hero whose talents the scenario holds rerolls them at the price of its
// quality (20 premium for template 101, 400 for 411), keeps the draw or
// drops it; a hero without talents, or a player short of the price, is
// refused.
TEST(ShippedRules, AHeroOfTheScenarioRerollsItsTalents) {
  struct Case {
    const char* file;
    double hero;
    double price;
  };
  const Case cases[] = {
      {"heroes.json", 1, 400}, {"citylife.json", 801, 20}, {"citynew.json", 801, 20}, {"tavern.json", 801, 20}};
  for (const Case& c : cases) {
    Shipped s(c.file);
    const double player = s.playerId();
    const double slot1 = c.hero * 10 + 1, slot2 = c.hero * 10 + 2;
    s.set("player", player, "gold", c.price - 1);
    EXPECT_EQ(s.answer(tag::Hero_TalendRand, {c.hero}), "钻石不足") << c.file;
    s.set("player", player, "gold", 1000.0);
    s.set("herotalent", slot1, "randTmplId", 0.0);
    ASSERT_EQ(s.answer(tag::Hero_TalendRand, {c.hero}), "") << c.file;
    EXPECT_EQ(s.number("player", player, "gold"), 1000 - c.price) << c.file;
    EXPECT_NE(s.number("herotalent", slot1, "randTmplId"), 0) << c.file;
    const double drawn = s.number("herotalent", slot2, "randTmplId");
    ASSERT_EQ(s.answer(tag::Hero_TalendRandAck, {c.hero, 1.0}), "") << c.file;
    EXPECT_EQ(s.number("herotalent", slot2, "tmplId"), drawn) << c.file;
    EXPECT_EQ(s.number("herotalent", slot2, "randTmplId"), 0) << c.file;
    ASSERT_EQ(s.answer(tag::Hero_TalendRand, {c.hero}), "") << c.file;
    ASSERT_EQ(s.answer(tag::Hero_TalendRandAck, {c.hero, 0.0}), "") << c.file;
    EXPECT_EQ(s.number("herotalent", slot2, "tmplId"), drawn) << "a dropped draw leaves the talent: " << c.file;
    EXPECT_EQ(s.number("herotalent", slot2, "randTmplId"), 0) << c.file;
    EXPECT_EQ(s.answer(tag::Hero_TalendRand, {c.hero + 1}), "该英雄没有天赋") << c.file;
  }
}

// Every payment template of the shop (config/payment/payment.json) is
// credited as the shop shows it, in each scenario whose shop opens: a first
// buy of a gold pack doubles it and adds its red value, the daily pack
// doubles on the day's first buy, a monthly card gives its direct gold and
// runs 30 days from now, the growth plan opens its record.
TEST(ShippedRules, EveryPaymentTemplateIsCredited) {
  struct Case {
    double tmplId;
    double gold, coin, payment;
  };
  const Case cases[] = {{1, 120, 0, 6},        {2, 600, 0, 30},    {3, 1960, 0, 98},   {4, 4160, 0, 198},
                        {5, 6560, 50000, 328}, {6, 10260, 0, 488}, {7, 13760, 0, 648}, {8, 120, 0, 6},
                        {9, 0, 0, 98},         {102, 250, 0, 25},  {103, 680, 0, 68}};
  for (const char* file : {"default.json", "alliance.json", "chat.json", "events.json", "mail.json"}) {
    const Scenario loaded = Shipped::load(file);
    for (const Case& c : cases) {
      Shipped s(loaded);
      const double player = s.playerId();
      const double gold = s.number("player", player, "gold"), coin = s.number("player", player, "coin");
      const double payment = s.number("player", player, "payment");
      ASSERT_EQ(s.answer(tag::Activity_TempPay, {c.tmplId, c.payment * 100}), "") << file << " " << c.tmplId;
      const std::vector<double> orders = s.rowsWhere("temppay", "tmplId", c.tmplId);
      ASSERT_EQ(orders.size(), 1u) << file << " " << c.tmplId;
      ASSERT_EQ(s.answer(tag::Activity_TempPayComplete, {orders[0]}), "") << file << " " << c.tmplId;
      EXPECT_EQ(s.number("temppay", orders[0], "complete"), 1) << file << " " << c.tmplId;
      EXPECT_EQ(s.number("player", player, "gold") - gold, c.gold) << file << " " << c.tmplId;
      EXPECT_EQ(s.number("player", player, "coin") - coin, c.coin) << file << " " << c.tmplId;
      EXPECT_EQ(s.number("player", player, "payment") - payment, c.payment) << file << " " << c.tmplId;
      if (c.tmplId == 9) {
        EXPECT_TRUE(s.has("paygrowplan", player)) << file;
      }
      if (c.tmplId > 100) {
        EXPECT_GE(s.number("paydailyreward", c.tmplId, "endTime"), static_cast<double>(s.clock.now + 30 * 86400))
            << file << " " << c.tmplId;
      }
    }
  }
}

// A lord in its city stands beside its castle on map 1, where the default
// scenario puts it, in every scenario: not in the map's corner.
TEST(ShippedRules, ThePlayerStandsBesideTheCastle) {
  const std::filesystem::path folder = localserver::sourceRoot() + "/tools/localserver/scenarios";
  int seen = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".json") continue;
    Shipped s(entry.path().filename().string());
    const double player = s.playerId();
    if (!s.has("map", player) || s.number("map", player, "mapId") != 1 || s.number("map", player, "inCity") != 1)
      continue;
    ++seen;
    EXPECT_EQ(s.number("map", player, "posX"), 720) << entry.path().filename();
    EXPECT_EQ(s.number("map", player, "posY"), 1000) << entry.path().filename();
  }
  EXPECT_GE(seen, 20) << "the scenarios whose lord is in its city on map 1";
}

// What the team page draws from the records: a team's stacks by slot
// ("slot:kind/level x amount") and the reserve ("kind/level x amount").
std::string stacksOf(const Shipped& s, double team) {
  std::map<double, std::string> bySlot;
  for (const double id : s.rowsWhere("teamsoldier", "teamId", team))
    bySlot[s.number("teamsoldier", id, "pos")] =
        core::strprintf("%g:%g/%gx%g", s.number("teamsoldier", id, "pos"), s.number("teamsoldier", id, "tmplId"),
                        s.number("teamsoldier", id, "level"), s.number("teamsoldier", id, "amount"));
  std::string out;
  for (const auto& [slot, text] : bySlot) out += (out.empty() ? "" : " ") + text;
  return out;
}
std::string reserveOf(const Shipped& s) {
  std::set<std::string> entries;
  for (const auto& [id, row] : s.table("homesoldier").rows)
    entries.insert(core::strprintf("%g/%gx%g", s.number("homesoldier", id, "tmplId"),
                                   s.number("homesoldier", id, "level"), s.number("homesoldier", id, "amount")));
  std::string out;
  for (const std::string& e : entries) out += (out.empty() ? "" : " ") + e;
  return out;
}

// The team page's edits change the records the page is drawn from when it
// opens again: an add tops up the stack of its kind or puts a new stack in
// the slot (a stack of another kind there going back to the reserve), up
// to the soldiers the team's hero leads (the battle side's
// "teamSoldierCap"; not known, the whole entry); a remove sends the stack
// home, a change swaps the slots, a new hero leads the team at its
// position (a stack beyond what it leads sending the excess home), and a
// dissolved team's stacks go home.
TEST(ShippedRules, TheTeamPagesEditsChangeTheTeamsRecords) {
  Shipped s("battle.json");  // team 702 holds 2101/2 x40 at slot 1
  ASSERT_EQ(stacksOf(s, 702), "1:2101/2x40");
  ASSERT_EQ(reserveOf(s), "1101/3x200 2101/2x80");
  struct Step {
    int type;
    std::vector<Field> fields;
    double cap;
    const char* error;
    const char* stacks;   // team 702's after the step
    const char* reserve;  // after the step
  };
  const Step steps[] = {
      {tag::Team_AddSoldier, {702.0, 2101.0, 2.0, 1.0}, 100, "", "1:2101/2x100", "1101/3x200 2101/2x20"},
      {tag::Team_AddSoldier,
       {702.0, 2101.0, 2.0, 1.0},
       100,
       "无法再带更多的这个兵种了",
       "1:2101/2x100",
       "1101/3x200 2101/2x20"},
      {tag::Team_AddSoldier, {702.0, 1101.0, 3.0, 2.0}, 100, "", "1:2101/2x100 2:1101/3x100", "1101/3x100 2101/2x20"},
      {tag::Team_AddSoldier,
       {702.0, 1101.0, 3.0, 3.0},
       100,
       "队伍已经满了",
       "1:2101/2x100 2:1101/3x100",
       "1101/3x100 2101/2x20"},
      {tag::Team_AddSoldier,
       {702.0, 3101.0, 1.0, 3.0},
       100,
       "兵种数量不足",
       "1:2101/2x100 2:1101/3x100",
       "1101/3x100 2101/2x20"},
      {tag::Team_ChangePos, {702.0, 1.0, 2.0}, 100, "", "1:1101/3x100 2:2101/2x100", "1101/3x100 2101/2x20"},
      {tag::Team_ChangePos, {702.0, 2.0, 4.0}, 100, "", "1:1101/3x100 4:2101/2x100", "1101/3x100 2101/2x20"},
      {tag::Team_RemoteSoldier, {702.0, 2101.0}, 100, "", "1:1101/3x100", "1101/3x100 2101/2x120"},
      // 2101 onto slot 1: the 1101 stack goes home, the whole entry comes.
      {tag::Team_AddSoldier, {702.0, 2101.0, 2.0, 1.0}, -1, "", "1:2101/2x120", "1101/3x200"},
      {tag::Team_Destroy, {702.0}, -1, "", "", "1101/3x200 2101/2x120"},
  };
  for (const Step& step : steps) {
    s.world.vars["teamSoldierCap"] = step.cap;
    EXPECT_EQ(s.answer(step.type, step.fields), step.error) << step.stacks;
    EXPECT_EQ(stacksOf(s, 702), step.stacks);
    EXPECT_EQ(reserveOf(s), step.reserve) << step.stacks;
  }
  EXPECT_FALSE(s.has("team", 702));
  EXPECT_EQ(stacksOf(s, 701), "1:1101/3x3000") << "another team's stacks stay";

  // A hero leads the team at its position, a new team where there is none.
  EXPECT_EQ(s.answer(tag::Team_Create, {802.0, 3.0}), "");
  EXPECT_EQ(s.number("team", 703, "heroId"), 802);
  EXPECT_EQ(s.answer(tag::Team_Create, {803.0, 2.0}), "");
  const std::vector<double> formed = s.rowsWhere("team", "pos", 2.0);
  ASSERT_EQ(formed.size(), 1u);
  EXPECT_EQ(s.number("team", formed[0], "heroId"), 803);
  EXPECT_EQ(s.number("team", formed[0], "status"), 0);
  EXPECT_EQ(s.answer(tag::Team_Create, {801.0, 2.0}), "该英雄已在其他队伍中");
  EXPECT_EQ(s.number("team", formed[0], "heroId"), 803);
  s.set("team", 701, "status", 1.0);
  EXPECT_EQ(s.answer(tag::Team_AddSoldier, {701.0, 1101.0, 3.0, 1.0}), "队伍正在忙碌中");
  s.set("team", 701, "status", 0.0);

  // A hero leading fewer soldiers than a stack holds sends the excess home;
  // a tired team keeps its hero, and is not dissolved.
  s.put("hero", 804, {{"tmplId", 101.0}, {"level", 1.0}});
  s.world.vars["teamSoldierCap"] = 500.0;
  ASSERT_EQ(s.answer(tag::Team_Create, {804.0, 1.0}), "");
  EXPECT_EQ(s.number("team", 701, "heroId"), 804);
  EXPECT_EQ(stacksOf(s, 701), "1:1101/3x500");
  EXPECT_EQ(reserveOf(s), "1101/3x2700 2101/2x120");
  s.set("team", 701, "tiredTime", static_cast<double>(s.clock.now + 600));
  EXPECT_EQ(s.answer(tag::Team_Create, {801.0, 1.0}), "当前英雄疲劳中，暂时无法更换");
  EXPECT_EQ(s.answer(tag::Team_Destroy, {701.0}), "当前英雄疲劳中，暂时无法更解散");
  EXPECT_EQ(s.number("team", 701, "heroId"), 804);
}

// The pieces a hero wears, as the hero panel draws them: "piece:hero" of
// every "heroequip" row, by piece.
std::string wornBy(const Shipped& s, double hero) {
  std::set<double> pieces;
  for (const double id : s.rowsWhere("heroequip", "heroId", hero)) pieces.insert(s.number("heroequip", id, "equipId"));
  std::string out;
  for (const double piece : pieces) {
    out += (out.empty() ? "" : " ") + core::strprintf("%g", piece);
    if (s.number("equip", piece, "heroId") != hero) out += "(not marked)";
  }
  return out;
}

// A piece put on a slot the hero already fills takes the worn piece of
// that kind off (template type 1: 501; 502 is type 2); a piece moves from
// one hero to another; 0 takes a piece off.
TEST(ShippedRules, APiecePutOnTakesOffTheOneOfItsKind) {
  for (const char* file : {"tavern.json", "citylife.json"}) {
    Shipped s(file);  // hero 801 wears a 501 (14 in tavern.json, 111 in citylife.json)
    const std::string worn = wornBy(s, 801);
    const double old = std::stod(worn);
    ASSERT_EQ(s.answer(tag::Equip_Equip, {12.0, 801.0}), "") << file;
    EXPECT_EQ(wornBy(s, 801), old < 12 ? worn + " 12" : "12 " + worn) << "another kind is worn beside: " << file;
    ASSERT_EQ(s.answer(tag::Equip_Equip, {11.0, 801.0}), "") << file;
    EXPECT_EQ(wornBy(s, 801), "11 12") << file;
    EXPECT_EQ(s.number("equip", old, "heroId"), 0) << file;
    ASSERT_EQ(s.answer(tag::Equip_Equip, {11.0, 802.0}), "") << file;
    EXPECT_EQ(wornBy(s, 801), "12") << file;
    EXPECT_EQ(wornBy(s, 802), "11") << file;
    ASSERT_EQ(s.answer(tag::Equip_Equip, {12.0, 0.0}), "") << file;
    EXPECT_EQ(wornBy(s, 801), "") << file;
    EXPECT_EQ(s.number("equip", 12, "heroId"), 0) << file;
    EXPECT_EQ(s.answer(tag::Equip_Equip, {13.0, 801.0}), "该装备不在背包中") << file;
    EXPECT_EQ(s.table("heroequip").rows.size(), 1u) << file;
  }
}

// A mail's attachments go to the player's records when it is taken: the
// currencies to their balances, the items into the bag's stacks (one made
// for an item the bag lacks); a mail taken, or one whose attachments are
// only shown (type bit 16), gives nothing. The same for a server-wide mail.
TEST(ShippedRules, ATakenMailCreditsItsAttachments) {
  Shipped s("mail.json");
  const double player = s.playerId();
  const auto balance = [&](const char* c) { return s.number("player", player, c); };
  const double coin = balance("coin"), wood = balance("wood"), gold = balance("gold");
  // Mail 303's one attachment is of 0; 301 also brings two of item 102 (held)
  // and 3 + 2 of item 777 (not held).
  s.put("mailitem", 90, {{"mailId", 301.0}, {"type", 4.0}, {"param", 102.0}, {"value", 2.0}});
  s.put("mailitem", 91, {{"mailId", 301.0}, {"type", 4.0}, {"param", 777.0}, {"value", 3.0}});
  s.put("mailitem", 92, {{"mailId", 301.0}, {"type", 4.0}, {"param", 777.0}, {"value", 2.0}});
  struct Step {
    int type;
    double mail;
    const char* error;
  };
  const Step steps[] = {
      {tag::Mail_Take, 301, ""},  {tag::Mail_Take, 301, "已经领取附件"},  {tag::Mail_Take, 302, "已经领取附件"},
      {tag::Mail_Take, 303, ""},  {tag::Mail_Take, 304, "附件不可领取"},  {tag::Mail_Take, 999, "没有这封邮件"},
      {tag::Mail_DsTake, 31, ""}, {tag::Mail_DsTake, 31, "已经领取附件"}, {tag::Mail_DsTake, 32, "已经领取附件"}};
  for (const Step& step : steps) EXPECT_EQ(s.answer(step.type, {step.mail}), step.error) << step.mail;
  EXPECT_EQ(balance("coin") - coin, 5000);
  EXPECT_EQ(balance("wood") - wood, 800);
  EXPECT_EQ(balance("gold") - gold, 100) << "server-wide mail 31";
  EXPECT_EQ(s.number("item", 2, "stack"), 7) << "item 102: 5 held and 2 taken";
  const std::vector<double> made = s.rowsWhere("item", "tmplId", 777.0);
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(s.number("item", made[0], "stack"), 5);
  EXPECT_EQ(s.number("mail", 301, "status"), 1);
  EXPECT_EQ(s.number("mail", 303, "status"), 1);
  EXPECT_EQ(s.number("mail", 304, "status"), 0);
  const std::vector<double> status = s.rowsWhere("dsmailstatus", "mailId", 31.0);
  ASSERT_EQ(status.size(), 1u);
  EXPECT_EQ(s.number("dsmailstatus", status[0], "status"), 1);
}

}  // namespace
