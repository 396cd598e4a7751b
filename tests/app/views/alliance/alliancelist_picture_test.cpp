// The screens of finding an alliance as a player sees them: browse, search
// and create pages of the list, the info scene and the guestbook.

#include <gtest/gtest.h>

#include "app/controls/common/recordfields.hpp"
#include "app/controls/common/viewstack.hpp"
#include "app/controls/component/nodebits.hpp"
#include "app/controls/component/tableviewutil.hpp"
#include "app/views/alliance/uiallianceinfo.hpp"
#include "app/views/alliance/uialliancelist.hpp"
#include "app/views/alliance/uiguestbook.hpp"
#include "app/views/alliance/uilistcreate.hpp"
#include "engine/ui/edit_box.hpp"
#include "tests/app/views/alliance/allianceview_fixture.hpp"
#include "tests/engine/render/gl_fixture.hpp"
#include "tests/support/pictures.hpp"

namespace allianceviewtest {
namespace {

namespace MSG_TAG = native::MSG_TAG;
using app::nodebits::bound;

// Sets up a level 20 player of country 1 and four guilds, ids 10 to 13, to find. Scene changes go
// to a recorder instead of a real entry, so a test stays on the view it made itself.
class FindingPicture : public AllianceViewFixture {
 protected:
  void SetUp() override {
    AllianceViewFixture::SetUp();
    // The view stack is reached through static calls and outlives a fixture, so it is emptied
    // before and after each test; a leftover entry would make the list scene show its back button.
    app::ViewStack::Reset();
    entries_.service<app::SceneEntry>(entered);
    // Returns the low bound for each pick, so the flag a new create page starts with, and with it
    // the picture, is the same on each run.
    alliance::UIListCreate::picker() = [](int lo, int) { return lo; };
    rows("player", {{kPlayer, {{"level", Value(20)}, {"gold", Value(50)}}}});
    rows("dsplayerinfo", {{kPlayer, {{"infoPlayerId", Value(kPlayer)}, {"countryId", Value(1)}}}});
    const char* names[] = {"Iron Wolves", "Red Sails", "铁血联盟", "High Peaks"};
    const char* tiny[] = {"IWF", "RSL", "TXL", "HPK"};
    // The guilds differ where the rows do: level limits 0, 25, 10 and 0 put one above the player's
    // level 20, and the last guild alone belongs to country 2.
    for (int i = 0; i < 4; ++i)
      rows("guild", {{10.0 + i, alliancetest::guildFields({{"name", Value(names[i])},
                                                           {"tinyName", Value(tiny[i])},
                                                           {"presName", Value("Mira")},
                                                           {"countryId", Value(i == 3 ? 2 : 1)},
                                                           {"memberAmt", Value(5 + 6 * i)},
                                                           {"joinMinLv", Value(i == 1   ? 25
                                                                               : i == 2 ? 10
                                                                                        : 0)},
                                                           {"outDesc", Value("每周六晚集合，欢迎新人加入。")},
                                                           {"flag", Value(1 + i)},
                                                           {"fColor", Value(2 + i)},
                                                           {"fEmblem", Value(3 + i)}})}});
  }
  void TearDown() override {
    app::ViewStack::Reset();
    AllianceViewFixture::TearDown();
  }
  testsupport::RecordingSceneEntry entered;

 private:
  // Declared after entered and so destroyed before it: the recorder outlives the registration that
  // refers to it.
  testsupport::StandIns entries_;
};

TEST_F(FindingPicture, BrowseSearchAndCreate) {
  auto made = engine::render::testing::makePictureScreen();
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  auto& scene = make<alliance::UIAllianceList>(alliance::UIAllianceList::kViewName);
  wire.serverSends(MSG_TAG::Guild_All, "");
  frames(30);
  auto* browse = dynamic_cast<alliance::UIListBrowse*>(scene.pageView());
  ASSERT_NE(browse, nullptr);
  // Browse lists the player's country, so guilds 10, 11 and 12 remain and High Peaks of country 2
  // is left out.
  ASSERT_EQ(browse->rows().size(), 3u);
  const engine::render::Image one = testsupport::shootPicture(made, "alliance_list_browse.png");
  EXPECT_TRUE(testsupport::drawnOver(one, *browse->list()));

  scene.selectPage(2);
  auto* search = dynamic_cast<alliance::UIListSearch*>(scene.pageView());
  ASSERT_NE(search, nullptr);
  // Typing alone starts the search, with no tap on a button.
  search->box()->typeText("s");
  frames(30);
  // The search ignores case and country: Iron Wolves, Red Sails and High Peaks contain an s, 铁血联盟
  // with TXL does not.
  ASSERT_EQ(search->rows().size(), 3u);
  const engine::render::Image two = testsupport::shootPicture(made, "alliance_list_search.png");
  EXPECT_TRUE(testsupport::drawnOver(two, *search->list()));
  EXPECT_TRUE(testsupport::drawnOver(two, *search->box()));

  scene.selectPage(3);
  auto* create = dynamic_cast<alliance::UIListCreate*>(scene.pageView());
  ASSERT_NE(create, nullptr);
  wire.serverSends(MSG_TAG::Guild_Request, "");
  // Two characters are below the four the name check asks for, so the picture shows a refused name
  // beside an accepted short name. The checks are called directly after setText.
  create->box(alliance::UIListCreate::kName)->setText("Ab");
  create->CheckName();
  create->box(alliance::UIListCreate::kTiny)->setText("WLF");
  create->CheckTinyName();
  frames(30);
  const engine::render::Image three = testsupport::shootPicture(made, "alliance_list_create.png");
  EXPECT_TRUE(testsupport::drawnOver(three, *bound(*create, "nodeFlag")));
  EXPECT_TRUE(testsupport::drawnOver(three, *bound(*create, "sprNameMark")));
  EXPECT_TRUE(testsupport::drawnOver(three, *bound(*create, "nodeCost")));
  testsupport::takeErrors();
}

TEST_F(FindingPicture, InfoAndGuestbook) {
  auto made = engine::render::testing::makePictureScreen();
  if (!made.context) GTEST_SKIP() << "no GL context: " << made.error;
  const char* names[] = {"Mira", "Rook", "疾风", "Ashen", "青山"};
  // Five members of guild 11 with weekDevote falling from 900 to 500; the first has rank 0 and the
  // fourth alone a nonzero lastOnline, a minute before kNow.
  for (int i = 0; i < 5; ++i)
    rows("guildmember", {{100.0 + i, alliancetest::memberFields(100 + i, 700 + i, i == 0 ? 0 : 1,
                                                                {{"guildId", Value(11)},
                                                                 {"name", Value(names[i])},
                                                                 {"weekDevote", Value(900 - 100 * i)},
                                                                 {"lastOnline", Value(i == 3 ? kNow - 60 : 0)}})}});
  auto& info =
      make<alliance::UIAllianceInfo>(alliance::UIAllianceInfo::kViewName, {Value(data().GetPlayerData("guild", 11))});
  // The member rows are counted after this reply, which answers the request the info scene sends
  // when it is made.
  wire.serverSends(MSG_TAG::Guild_Request, "");
  frames(30);
  ASSERT_EQ(info.rows().size(), 5u);
  const engine::render::Image shot = testsupport::shootPicture(made, "alliance_info.png");
  EXPECT_TRUE(testsupport::drawnOver(shot, *bound(info, "nodeFlag")));
  EXPECT_TRUE(testsupport::drawnOver(shot, *info.title()));

  // The notes below are stamped relative to kNow, so the server clock is set to it before the
  // guestbook words their times.
  wire.serverClockAt(static_cast<std::int64_t>(kNow));
  // The third text is a placeholder: the loop puts longNote in its place to get a note of several
  // lines.
  const char* notes[] = {"大家好 [1]", "<b>not bold</b> 欢迎加入", ""};
  const std::string longNote(160, 'w');
  // The times are 400 s apart, above the 300 s that two notes may lie apart without a new time
  // line, so each row gets one. The second writer has guild id 0 and no short name, which draws a
  // visitor without an alliance.
  for (int i = 0; i < 3; ++i)
    rows("guildnote", {{1.0 + i,
                        {{"guildId", Value(11)},
                         {"time", Value(kNow - 3000 + 400 * i)},
                         {"note", Value(i == 2 ? longNote : std::string(notes[i]))},
                         {"noteName", Value(names[i])},
                         {"noteGuildId", Value(i == 1 ? 0 : 11)},
                         {"nodeGuildTinyName", Value(i == 1 ? "" : "RSL")},
                         {"nodeGuildFlag", Value(2)},
                         {"nodeGuildFColor", Value(3)},
                         {"nodeGuildFEmblem", Value(4)}}}});
  auto& book = make<alliance::UIGuestbook>(alliance::UIGuestbook::kViewName, {Value(scene_), Value(11)});
  book.setPosition({568, 320});
  wire.serverSends(MSG_TAG::Guild_NoteShow, "");
  // The guestbook scrolls to its newest note over several frames; a picture taken too early would
  // catch it on the way.
  frames(60);
  ASSERT_EQ(book.entries().size(), 3u);
  const engine::render::Image guest = testsupport::shootPicture(made, "alliance_guestbook.png");
  EXPECT_TRUE(testsupport::drawnOver(guest, *book.list()));
  testsupport::takeErrors();
}

}  // namespace
}  // namespace allianceviewtest
