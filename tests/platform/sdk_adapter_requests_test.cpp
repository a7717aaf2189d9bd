/*
 * Sends orders, verifications and reports through SDKAdapter to an HTTP server on loopback and
 * checks both ends: the body the server received and the messages that reached the script function
 * sdk_mgr.message. A test sets the reply with Answer, makes the call, then steps frames until the
 * expected message or log line turns up. Server handlers run beside the test's own thread, so the
 * posts they record are shared under a mutex.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <mutex>

#include "engine/io/file_util.h"
#include "engine/io/web_request.h"
#include "platform/platform_fixture.h"
#include "platform/sdk_adapter.h"
#include "serve/server.h"

namespace host {
namespace {

using platform_test::Received;

struct Posted {
  std::string path, body, contentType;
};

class SDKAdapterRequestsTest : public platform_test::PlatformTest {
 protected:
  SDKAdapterRequestsTest() {
    std::filesystem::create_directories(tempDir / "www");
    server.Start(tempDir / "www");
    adapter = SDKAdapter::GetInstance();
    log.Clear();
  }
  // Stops the server while the members still exist: server is declared first and so destroyed
  // last, after the mutex and the list that its handlers use.
  ~SDKAdapterRequestsTest() override { server.Stop(); }

  // The path answers every POST with status and body, and keeps what it received.
  void Answer(const std::string& path, int status, std::string body) {
    // The handler outlives this call, so path, status and body are captured by value. A second
    // Answer for a path replaces the reply, but posted keeps growing.
    server.SetPostHandler(path, [this, path, status, body](const std::string& got, const std::string& type) {
      std::lock_guard lock(mutex);
      posted.push_back({path, got, type});
      return hostserve::Response{status, body};
    });
  }
  std::vector<Posted> Posts() {
    std::lock_guard lock(mutex);
    return posted;
  }
  std::string Url(const std::string& path) const { return server.baseUrl() + path.substr(1); }
  // An address where nothing listens.
  std::string ClosedUrl() {
    hostserve::Server closed;
    // Starting and stopping a server yields a port that was free a moment ago and now refuses
    // connections.
    uint16_t port = closed.Start(tempDir / "www");
    closed.Stop();
    return "http://127.0.0.1:" + std::to_string(port) + "/order";
  }

  hostserve::Server server;
  SDKAdapter* adapter = nullptr;
  std::mutex mutex;
  std::vector<Posted> posted;
};

TEST_F(SDKAdapterRequestsTest, OrderPostsTheFieldsInTheirOrderAndReportsTheResult) {
  const std::string param = R"({"product_id":"gold_1","amount":6,"vip":true,"extra":{"a":[1,2]},"note":"a b&c"})";
  Answer("/order", 200, "0,A17");
  adapter->Order(Url("/order"), param);
  // Checked before any frame is stepped, so the line has to be written by the call itself.
  EXPECT_TRUE(log.Has(engine::LogLevel::Info, "Request Order: " + Url("/order") + " \ndata:" + param));
  ASSERT_TRUE(StepUntilReceived(1));
  EXPECT_EQ(received(), (Received{{"ORDER_SUCCEED", "A17,gold_1"}}));
  ASSERT_EQ(Posts().size(), 1u);
  // Strings lose their quotes, numbers and true are written as text, and a nested object goes in
  // as compact JSON. Form encoding then turns a blank into "+" and "&" into %26.
  EXPECT_EQ(Posts()[0].body, "product_id=gold_1&amount=6&vip=true&extra=%7B%22a%22%3A%5B1%2C2%5D%7D&note=a+b%26c");
  EXPECT_EQ(Posts()[0].contentType, "application/x-www-form-urlencoded");
  EXPECT_TRUE(log.Has("Web Request Result: 0,A17"));
  EXPECT_TRUE(log.Has("SDK Message: ORDER_SUCCEED|A17,gold_1"));
}

TEST_F(SDKAdapterRequestsTest, OrderAndVerifyResultsReachTheScripts) {
  const std::string gold = R"({"product_id":"gold_1"})";
  const std::string six = R"({"product_id":6,"receipt":"r-1"})";
  struct Case {
    bool verify;
    int status;
    std::string reply, param, name, payload;
  };
  // An order reply is split at commas: a first part of exactly "0" means success, so "00" fails,
  // and the second part is joined to the product_id. A verify reply has to match exactly: FAIL
  // gives 1# and the request data, other text gives 0# and the reply, and an HTTP error gives 0#
  // alone. An order that meets an HTTP error hands back its request data.
  const Case cases[] = {
      {false, 200, "0,A17", gold, "ORDER_SUCCEED", "A17,gold_1"},
      {false, 200, "0,A17", six, "ORDER_SUCCEED", "A17,6"},
      {false, 200, "0,A17,more", gold, "ORDER_SUCCEED", "A17,gold_1"},
      {false, 200, "1,closed", gold, "ORDER_FAILED", "1,closed"},
      {false, 200, "00,A17", gold, "ORDER_FAILED", "00,A17"},
      {false, 200, "0,A|B", gold, "ORDER_SUCCEED", "A"},  // cut at the "|"
      {false, 500, "0,A17", six, "ORDER_FAILED", six},
      {true, 200, "SUCCESS", six, "VERIFY_SUCCEED", six},
      {true, 200, "FAIL", six, "VERIFY_FAILED", "1#" + six},
      {true, 200, "success", six, "VERIFY_FAILED", "0#success"},
      {true, 200, "SUCCESS ", six, "VERIFY_FAILED", "0#SUCCESS "},
      {true, 200, "", six, "VERIFY_FAILED", "0#"},
      {true, 200, "no|way", six, "VERIFY_FAILED", "0#no"},
      {true, 404, "SUCCESS", six, "VERIFY_FAILED", "0#"},
  };
  for (const Case& c : cases) {
    // Without the reset the message of the case before would satisfy the wait at once.
    Run("sdk_mgr.received = {}");
    Answer("/pay", c.status, c.reply);
    if (c.verify)
      adapter->Verify(Url("/pay"), c.param);
    else
      adapter->Order(Url("/pay"), c.param);
    ASSERT_TRUE(StepUntilReceived(1)) << c.reply;
    EXPECT_EQ(received(), (Received{{c.name, c.payload}})) << c.reply << " " << c.status;
  }
  EXPECT_TRUE(log.Has("Verify Result: success"));
  EXPECT_TRUE(log.Has("Web Request Failed: HTTP/1.1 500 Internal Server Error"));
}

TEST_F(SDKAdapterRequestsTest, AnUnreachableServerFailsTheOrderWithItsDataAndTheVerifyWithNothing) {
  const std::string param = R"({"product_id":"gold_1"})";
  const std::string url = ClosedUrl();
  adapter->Order(url, param);
  adapter->Verify(url, param);
  ASSERT_TRUE(StepUntilReceived(2));
  Received got = received();
  // The two requests may finish in either order, so the messages are sorted before comparing.
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, (Received{{"ORDER_FAILED", param}, {"VERIFY_FAILED", "0#"}}));
  EXPECT_EQ(log.Count("Web Request Failed: "), 2);
}

TEST_F(SDKAdapterRequestsTest, RequestsInFlightCompleteIndependently) {
  Answer("/a", 200, "0,first");
  Answer("/b", 200, "SUCCESS");
  adapter->Order(Url("/a"), R"({"product_id":1})");
  adapter->Verify(Url("/b"), R"({"t":2})");
  adapter->Order(Url("/a"), R"({"product_id":3})");
  ASSERT_TRUE(StepUntilReceived(3));
  Received got = received();
  std::sort(got.begin(), got.end());
  // Both orders get the same reply, so the 1 and the 3 prove that a request keeps its own
  // product_id.
  EXPECT_EQ(got, (Received{{"ORDER_SUCCEED", "first,1"}, {"ORDER_SUCCEED", "first,3"}, {"VERIFY_SUCCEED", R"({"t":2})"}}));
}

TEST_F(SDKAdapterRequestsTest, RequestDataThatIsNotAnObjectIsRefusedAndNullSendsNothing) {
  Answer("/order", 200, "0,A17");
  for (const std::string bad : {"[1,2]", "5", "\"text\"", "not json", "", "{\"a\":"}) {
    EXPECT_THROW(adapter->Order(Url("/order"), bad), std::invalid_argument) << bad;
    EXPECT_THROW(adapter->Verify(Url("/order"), bad), std::invalid_argument) << bad;
  }
  // null is valid JSON and is not refused, even with blanks around it, but no routine starts and
  // no request goes out.
  adapter->Order(Url("/order"), "null");
  adapter->Verify(Url("/order"), " null ");
  EXPECT_TRUE(log.Has("Request Order: " + Url("/order") + " \ndata:null"));
  EXPECT_EQ(eng().runningRoutineCount(), 0u);
  // Frames are stepped first so that a request sent late would still be counted.
  StepUntilIdle();
  EXPECT_EQ(server.RequestCount("/order"), 0u);
  EXPECT_TRUE(received().empty());
}

TEST_F(SDKAdapterRequestsTest, AnOrderWithoutProductOrOrderNumberStillAnswers) {
  Answer("/order", 200, "0");
  adapter->Order(Url("/order"), R"({"amount":1})");
  ASSERT_TRUE(StepUntilReceived(1));
  // Both parts are missing and become empty, which leaves the comma between them.
  EXPECT_EQ(received(), (Received{{"ORDER_SUCCEED", ","}}));
}

TEST_F(SDKAdapterRequestsTest, ReportPostsExactlyTheBytesAndAnswersNobody) {
  Answer("/report", 200, "ok");
  adapter->Report(Url("/report"), "abc");
  EXPECT_TRUE(log.Has("Request Report: " + Url("/report") + " \ndata:abc"));
  ASSERT_TRUE(StepUntil([&] { return log.Has("Web Request Result: ok"); }));
  ASSERT_EQ(Posts().size(), 1u);
  EXPECT_EQ(Posts()[0].body, "abc");
  EXPECT_EQ(Posts()[0].body.size(), 3u);
  // A report is neither parsed nor form encoded, so "abc" need not be JSON.
  EXPECT_EQ(Posts()[0].contentType, "application/octet-stream");

  server.FailRequests("/report", 1, 503);
  adapter->Report(Url("/report"), "");
  ASSERT_TRUE(StepUntil([&] { return log.Has("Web Request Failed: HTTP/1.1 503 Service Unavailable"); }));
  StepUntilIdle();
  EXPECT_TRUE(received().empty());
  EXPECT_EQ(log.Count("SDK Message: "), 0);
}

TEST_F(SDKAdapterRequestsTest, ReceiptsStayOutOfPersistentFiles) {
  const std::string param = R"({"product_id":"gold_1","receipt":"SECRET-RECEIPT-123"})";
  Answer("/verify", 200, "SUCCESS");
  adapter->Verify(Url("/verify"), param);
  ASSERT_TRUE(StepUntilReceived(1));
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dataDir)) {
    std::string content;
    if (auto bytes = engine::ReadAllBytes(entry.path())) content.assign(bytes->begin(), bytes->end());
    EXPECT_EQ(content.find("SECRET-RECEIPT-123"), std::string::npos) << entry.path();
  }
}

TEST_F(SDKAdapterRequestsTest, ScriptsReachTheRequestsAndSeeRefusedDataAsErrors) {
  Answer("/order", 200, "0,L5");
  SetGlobal("url", Url("/order"));
  Run(R"(SDKAdapter.GetInstance():Order(url, '{"product_id":"p"}'))");
  ASSERT_TRUE(StepUntilReceived(1));
  EXPECT_EQ(received(), (Received{{"ORDER_SUCCEED", "L5,p"}}));
  // pcall turns the refusal into a false result, since an error that escaped would fail Run
  // itself.
  Run(R"(ok, err = pcall(function() SDKAdapter.GetInstance():Verify(url, "[1]") end))");
  EXPECT_FALSE(Eval<bool>("ok"));
  EXPECT_NE(Eval<std::string>("err").find("not a JSON object"), std::string::npos);
}

}  // namespace
}  // namespace host
