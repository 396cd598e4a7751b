// The keyed reward push over loopback: localserver pushes Remote_DropInfo
// before the reply that names its key, so the list is cached when the reply
// is handled; a truncated push leaves the cache as it was. Requests 898 and
// 899 stand for a feature's request (tests/fixtures/drop/scenario.json).

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "app/models/drop/dropmanager.hpp"
#include "app/models/drop/registration.hpp"
#include "app/models/item/registration.hpp"
#include "native/msgtag.hpp"
#include "native/network.hpp"
#include "tests/integration/loopback_fixture.hpp"
#include "tests/integration/model_loopback.hpp"
#include "tests/support/log_capture.hpp"
#include "tools/localserver/localserver.hpp"

namespace {

using drop::Drop;
using drop::DropManager;
using native::NetWork;

constexpr int kGoodPush = 899, kCutPush = 898;

class DropOverLoopback : public loopback::ModelLoopback {
 protected:
  void registerModules(testsupport::StandIns&) override {
    item::registerItemModels();
    drop::registerDropModels();
  }
  void SetUp() override {
    ModelLoopback::SetUp();
    // Before the request: a push reaching no manager is not kept.
    app_->getManager(DropManager::kKey);
    for (int number : {kGoodPush, kCutPush})
      NetWork::instance().RegService(number, [this](const core::Ref<native::QelNetMsg>& m) {
        m->ReadString();
        // What the reply's handler finds under the key it names.
        atReply = drops().PopRemoteDrop(m->ReadNumber());
        replied = true;
      });
    server = std::make_unique<localserver::LocalServer>(loopback::fixtureScenarioOptions("drop/scenario.json"));
    ASSERT_TRUE(connect(*server));
    testsupport::clearLog();
  }
  void TearDown() override {
    NetWork::instance().reset();
    server.reset();
    ModelLoopback::TearDown();
  }
  DropManager& drops() { return *app_->manager<DropManager>(); }
  void ask(int number) {
    replied = false;
    NetWork::instance().SendMsg(loopback::message(number));
    ASSERT_TRUE(loopback::pumpUntil([&] { return replied; }));
  }

  std::unique_ptr<localserver::LocalServer> server;
  bool replied = false;
  std::optional<std::vector<Drop>> atReply;
};

TEST_F(DropOverLoopback, TheListIsCachedBeforeTheReplyThatNamesIt) {
  ask(kGoodPush);
  EXPECT_EQ(atReply, (std::vector<Drop>{{1, 2, 500}, {4, 101, 3}}));
  EXPECT_TRUE(drops().remoteDropInfo().empty()) << "popped by the reply";
}

TEST_F(DropOverLoopback, ATruncatedPushLeavesTheCacheAsItWas) {
  ask(kCutPush);
  EXPECT_EQ(atReply, std::nullopt);
  EXPECT_EQ(testsupport::takeErrors().size(), 1u);
}

}  // namespace
