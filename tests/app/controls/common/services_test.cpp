// What data reaches of the "common" registry's members by name.
#include "app/controls/common/services.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "app/controls/common/app_host.hpp"
#include "app/controls/common/eventhandler.hpp"
#include "app/controls/common/localconfig.hpp"
#include "app/controls/common/notifydispatch.hpp"
#include "app/controls/common/servicemodule.hpp"
#include "app/controls/common/viewstack.hpp"
#include "core/script/script.hpp"
#include "core/table.hpp"
#include "engine/file_utils.hpp"
#include "tests/support/log_capture.hpp"

namespace {

using core::Value;

struct DataCase {
  const char* member;
  const char* script;         // one function of the member's module
  // Trailing nils of the script's list are not part of this, so a script may return more items
  // than are listed here.
  std::vector<Value> result;  // the list it returns
};

// GoogleTest finds this by argument type and prints the member's name for a parameter instead of
// its raw bytes.
void PrintTo(const DataCase& c, std::ostream* os) { *os << c.member; }

// Each script gets the module as its argument and covers several operations at once. In the queue
// row the times are 5, 3 and 8; the 8 becomes 1 and changeData(3) reorders, so key 3 comes out
// first, then key 2 is taken by key, and key 1 is left. In the NotifyDispatch row n stays 1: the
// removed listener is not called again, and AddNotification(9) has not run its listener by the
// time the list is built.
const DataCase kDataCases[] = {
    {"NotifyDispatch",
     R"(function(nd)
       local n = 0
       local got = ""
       local f = function(extra)
         n = n + 1
         got = extra .. " " .. nd.curNotifyParam()[1]
       end
       nd.AddNotifyListener(7, f, "extra")
       nd.DispatchNotification(7, "x")
       local removed = nd.RemoveNotifyListener(7, f)
       nd.DispatchNotification(7, "y")
       nd.AddNotifyListener(9, function() n = n + 10 end)
       nd.AddNotification(9)
       return {n, got, removed, nd:RemoveNotifyListener(7, f), nd.curNotifyParam()}
     end)",
     {Value(1), Value("extra x"), Value(true), Value(false)}},
    {"ViewStack",
     R"(function(vs)
       local n = 0
       vs.changeListener[1] = function() n = n + 1 end
       vs.pushView(function() n = n + 100 end)
       local size = vs.size()
       vs.openTop()
       local afterTop = n
       vs.pushView(function() n = n + 1000 end)
       vs.openBottom()
       return {size, afterTop, vs.size(), n, vs.popView()}
     end)",
     {Value(1), Value(103), Value(0), Value(105)}},
    {"LocalConfig",
     R"(function(lc)
       lc.SetConfig("bgmEnabled", "false")
       lc:SetConfig("guildWatchApplyTime", 12)
       return {lc.GetConfig("bgmEnabled"), lc.GetConfig("guildWatchApplyTime"), lc.GetConfig("soundEnabled")}
     end)",
     {Value("false"), Value(12)}},
    {"PriorityQueue",
     R"(function(PQ)
       local q = PQ.create(function(e) return e.key end, function(a, b) return a.time < b.time end)
       q:pushData({key = 1, time = 5})
       q:pushData({key = 2, time = 3})
       local eight = {key = 3, time = 8}
       q:pushData(eight)
       eight.time = 1
       q:changeData(3)
       local first = q:popFront().key
       local gone = q:popData(2).key
       return {first, gone, q:front().key, q:popFront().key, q:popData(2), q:popFront()}
     end)",
     {Value(3), Value(2), Value(1), Value(1)}},
    {"EventHandler",
     R"(function(eh)
       local got = ""
       local f = function(a, b) got = got .. a .. b end
       local k = eh.RegisterListener("ev", f)
       eh.RegisterListener("ev", f)
       eh.Execute("ev", "x", "y")
       eh.UnRegisterListener("ev", k)
       eh.Execute("ev", "1", "2")
       eh.UnRegisterListenerByHandler("ev", f)
       eh.Execute("ev", "z", "z")
       return {k, got}
     end)",
     {Value("1700000000_1"), Value("xyxy12")}},
};

class CommonServices : public ::testing::Test {
 protected:
  void SetUp() override {
    // Clearing comes first because it empties the catalog that registerCommonServices fills at the
    // end.
    resetAll();
    // The fixed time makes listener keys predictable: 1700000000.5 loses its fraction and a
    // counter follows, giving "1700000000_1".
    app::setServerTimeSource([] { return 1700000000.5; });
    engine::FileUtils::instance().setWritablePath(testsupport::tempDir());
    app::registerCommonServices();
  }
  void TearDown() override {
    resetAll();
    app::setServerTimeSource({});
  }
  // Runs both before and after a test, because these modules keep their state in statics that
  // outlive the fixture.
  static void resetAll() {
    app::ServiceCatalog::instance().clear();
    app::NotifyDispatch::Reset();
    app::EventHandler::Reset();
    app::ViewStack::Reset();
    app::LocalConfig::Reset();
  }
  static Value member(const char* name) {
    const auto* loader = app::ServiceCatalog::instance().find("common", name);
    return loader ? (*loader)() : Value();
  }
  static Value run(const char* memberName, const char* script) {
    const Value m = member(memberName);
    // Args points at the local m, which stays alive for the whole call.
    return script::compileFunction(script)->call(core::Args(&m, 1));
  }
};

class CommonServicesData : public CommonServices, public ::testing::WithParamInterface<DataCase> {};

TEST_P(CommonServicesData, DataReachesTheOperationsByName) {
  const DataCase& c = GetParam();
  const Value got = run(c.member, c.script);
  ASSERT_TRUE(got.isTable());
  // In the ViewStack row, 103 is the opened view's 100 plus three listener calls. Two more calls
  // make 105, so openBottom emptied the stack without running the view worth 1000. In the
  // EventHandler row, f is registered twice and "xy" appears twice; after one removal by key "12"
  // appears once, and after removal by handler nothing is added.
  EXPECT_EQ(got.asTable().arrayPart(), c.result);
}

// The member name becomes the end of the test's name, so it must be unique among the rows and hold
// only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Members, CommonServicesData, ::testing::ValuesIn(kDataCases),
                         [](const auto& info) { return std::string(info.param.member); });

TEST_F(CommonServices, AQueueChangedFromItsOwnCompareFunctionRaises) {
  // The queue is reached through a table the test empties afterwards: a
  // compare function holding its own queue is a cycle that counting never
  // frees.
  const core::Ref<core::Table> holder = core::Table::make();
  const Value args[] = {member("PriorityQueue"), Value(holder)};
  // With two entries pushed the queue has to compare them, and the compare function then calls
  // popFront on the queue that is being changed.
  EXPECT_THROW(script::compileFunction(R"(function(PQ, holder)
    holder.q = PQ.create(function(e) return e end, function(a, b)
      holder.q:popFront()
      return a < b
    end)
    holder.q:pushData(2)
    holder.q:pushData(1)
    return {}
  end)")
                   ->call(core::Args(args, 2)),
               core::ScriptError);
  // Emptying the table breaks the cycle of holder, queue, compare function and holder, so all of
  // them can be freed.
  holder->clear();
}

TEST_F(CommonServices, BadArgumentsRaiseClearErrors) {
  // Each script passes a value of the wrong kind where a function is expected: a number, a text,
  // nil and a table.
  for (const auto& [memberName, script] : std::vector<std::pair<const char*, const char*>>{
           {"NotifyDispatch", R"(function(nd) nd.AddNotifyListener(7, 3) return {} end)"},
           {"ViewStack", R"(function(vs) vs.pushView("home") return {} end)"},
           {"PriorityQueue", R"(function(PQ) PQ.create(nil, nil) return {} end)"},
           {"EventHandler", R"(function(eh) eh.RegisterListener("ev", {}) return {} end)"},
       })
    EXPECT_THROW(run(memberName, script), core::ScriptError) << memberName;
}

}  // namespace
