/*
 * Runs WebRequest against a local HTTP server that serves a temporary folder and can be told to
 * fail, cut or replace its answers. A request is created, optionally given headers or an expected
 * MD5, and sent; it then advances only while the shared WebRequestPump is driven, which
 * RunUntilDone or an explicit loop does. The tests keep two kinds of failure apart: an HTTP error
 * means that the server answered with an error status, a network error that no usable answer
 * arrived. Download tests also check the target folder for leftovers.
 */
#include "engine/io/web_request.h"

#include <gtest/gtest.h>

#include <mutex>

#include "engine/io/file_util.h"
#include "engine/io/md5.h"
#include "engine/io/web_request_pump.h"
#include "io/io_test_util.h"
#include "serve/server.h"

namespace {

using engine::WebRequest;
using iotest::RunUntilDone;

// Fixture with a running server over mRoot and an empty mTarget for downloads. mServer is declared
// last and so destroyed first, before the folder it serves.
class WebRequestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mRoot.Write("config.txt", "LOGGER#1\nDEBUG#0\n");
    mBundle = iotest::Pattern(300000, 4);
    // A fatal failure here skips the test body, but GoogleTest still calls TearDown, so Stop can
    // also run on a server that was never started.
    ASSERT_TRUE(engine::CreateDirectories(mRoot / "android/ui"));
    ASSERT_TRUE(engine::WriteFileAtomic(mRoot / "android/ui/panel.ab", mBundle));
    mServer.Start(mRoot.path());
  }
  void TearDown() override {
    // The pump is shared by all tests in the process, so requests left over from a failed test are
    // ended here, before their server goes away.
    engine::WebRequestPump::Instance().AbortAll();
    mServer.Stop();
  }

  // The base URL ends in a slash, so path is given without a leading one: "config.txt" is logged
  // by the server as "/config.txt".
  std::string Url(std::string_view path) const { return mServer.baseUrl() + std::string(path); }

  iotest::TempFolder mRoot;
  iotest::TempFolder mTarget;
  std::vector<uint8_t> mBundle;
  hostserve::Server mServer;
};

TEST_F(WebRequestTest, GetsTextIgnoringTheQuery) {
  auto request = WebRequest::Get(Url("config.txt?r=1700000000123"));
  EXPECT_FALSE(request->isDone());
  request->Send();
  ASSERT_TRUE(RunUntilDone(request));
  EXPECT_FALSE(request->isNetworkError()) << request->error();
  EXPECT_FALSE(request->isHttpError());
  EXPECT_EQ(request->error(), "");
  EXPECT_EQ(request->responseCode(), 200);
  EXPECT_EQ(request->text(), "LOGGER#1\nDEBUG#0\n");
  // 17 is the size of the two lines with their line feeds, 9 + 8.
  EXPECT_EQ(request->downloadedBytes(), 17u);
  EXPECT_EQ(request->downloadProgress(), 1.0f);
  // The query does reach the server and its log; it is ignored only when the file is looked up.
  EXPECT_EQ(mServer.requestLog(), (std::vector<hostserve::LoggedRequest>{{"GET", "/config.txt?r=1700000000123"}}));
  EXPECT_TRUE(engine::WebRequestPump::Instance().Idle());
}

TEST_F(WebRequestTest, ErrorStatusesAreHttpErrorsWithTheStatusLine) {
  // One fault with status 500, used up by the first request for config.txt. The 404 case comes
  // first but asks for another path, so it leaves the fault in place.
  mServer.FailRequests("/config.txt", 1, 500);
  const std::pair<std::string, std::string> cases[] = {
      {"missing.txt", "HTTP/1.1 404 Not Found"},
      {"config.txt", "HTTP/1.1 500 Internal Server Error"},
  };
  for (const auto& [path, line] : cases) {
    auto request = WebRequest::Get(Url(path));
    request->Send();
    ASSERT_TRUE(RunUntilDone(request));
    EXPECT_TRUE(request->isHttpError()) << path;
    EXPECT_FALSE(request->isNetworkError()) << path;
    EXPECT_EQ(request->error(), line);
  }
  // The fault was for the first request only.
  auto again = WebRequest::Get(Url("config.txt"));
  again->Send();
  ASSERT_TRUE(RunUntilDone(again));
  EXPECT_EQ(again->responseCode(), 200);
}

TEST_F(WebRequestTest, RefusedConnectionAndBadAddressesAreNetworkErrors) {
  hostserve::Server closed;
  iotest::TempFolder empty;
  // Starting and stopping a server yields a port on which nothing listens any more, so the
  // connection is refused.
  uint16_t port = closed.Start(empty.path());
  closed.Stop();
  const std::string urls[] = {
      "http://127.0.0.1:" + std::to_string(port) + "/config.txt",
      "file:///etc/hostname",
      "not a url",
  };
  for (const auto& url : urls) {
    auto request = WebRequest::Get(url);
    request->Send();
    ASSERT_TRUE(RunUntilDone(request)) << url;
    EXPECT_TRUE(request->isNetworkError()) << url;
    EXPECT_FALSE(request->isHttpError()) << url;
    EXPECT_FALSE(request->error().empty()) << url;
    EXPECT_TRUE(request->data().empty()) << url;
  }
}

TEST_F(WebRequestTest, PostFormSendsFieldsInOrderUrlEncoded) {
  std::mutex mutex;
  std::string seenBody, seenType;
  // The handler holds references to locals of this body, while the server runs until TearDown. It
  // must therefore not be called after the body ends; here its one request is complete before
  // that. The mutex covers a handler that runs on another thread than the checks below.
  mServer.SetPostHandler("/order", [&](const std::string& body, const std::string& type) {
    std::lock_guard lock(mutex);
    seenBody = body;
    seenType = type;
    return hostserve::Response{200, "order=42"};
  });
  auto request = WebRequest::PostForm(
      Url("order"), {{"zone", "2"}, {"item", "gold pack&x=1"}, {"name", "\xC3\xA9t\xC3\xA9~_.-"}, {"empty", ""}});
  request->Send();
  ASSERT_TRUE(RunUntilDone(request));
  EXPECT_EQ(request->responseCode(), 200) << request->error();
  EXPECT_EQ(request->text(), "order=42");
  std::lock_guard lock(mutex);
  // A space becomes "+", while "&" and "=" inside a value are escaped so that they cannot split
  // the field. The accented letter is two UTF-8 bytes, each escaped by itself as %C3%A9, and an
  // empty value keeps its "=".
  EXPECT_EQ(seenBody, "zone=2&item=gold+pack%26x%3D1&name=%C3%A9t%C3%A9~_.-&empty=");
  EXPECT_EQ(seenType, "application/x-www-form-urlencoded");
}

TEST_F(WebRequestTest, PostRawSendsBodyWithItsContentType) {
  std::mutex mutex;
  std::string seenBody, seenType;
  mServer.SetPostHandler("/report", [&](const std::string& body, const std::string& type) {
    std::lock_guard lock(mutex);
    seenBody = body;
    seenType = type;
    return hostserve::Response{201, "{}", "application/json"};
  });
  // The zero byte in the middle shows that the body's length comes from the vector and not from a
  // terminator; 0xff shows that it need not be valid text.
  std::vector<uint8_t> body = {'{', '"', 'a', '"', ':', 0, 0xff, '}'};
  auto request = WebRequest::PostRaw(Url("report?r=5"), body, "application/json");
  request->Send();
  ASSERT_TRUE(RunUntilDone(request));
  EXPECT_EQ(request->responseCode(), 201);
  EXPECT_FALSE(request->isHttpError());
  std::lock_guard lock(mutex);
  EXPECT_EQ(seenBody, std::string(body.begin(), body.end()));
  EXPECT_EQ(seenType, "application/json");
}

TEST_F(WebRequestTest, HeaderTextsWithLineBreaksAreRefused) {
  auto badType = WebRequest::PostRaw(Url("report"), {}, "text/plain\r\nX-Injected: 1");
  badType->Send();
  auto badHeader = WebRequest::Get(Url("config.txt"));
  badHeader->SetRequestHeader("X-Token", "a\nb");
  badHeader->Send();
  // Both requests are done straight after Send, without the pump being driven, and the empty log
  // below shows that nothing went out.
  for (const auto& request : {badType, badHeader}) {
    EXPECT_TRUE(request->isDone());
    EXPECT_TRUE(request->isNetworkError());
  }
  EXPECT_TRUE(mServer.requestLog().empty());
}

TEST_F(WebRequestTest, DownloadWritesTheFileAndCountsBytes) {
  // None of the folders on this path exist yet; the download has to create them.
  auto target = mTarget / "cache/android/ui/panel.ab";
  auto request = WebRequest::Download(Url("android/ui/panel.ab?r=9"), target);
  request->SetExpectedMd5(engine::Md5Hex(mBundle));
  request->Send();
  ASSERT_TRUE(RunUntilDone(request));
  EXPECT_FALSE(request->isNetworkError()) << request->error();
  EXPECT_EQ(request->downloadedBytes(), mBundle.size());
  // A successful download puts the body in the file only, so data() stays empty.
  EXPECT_TRUE(request->data().empty());
  EXPECT_EQ(engine::ReadAllBytes(target), mBundle);
  EXPECT_EQ(mTarget.List(),
            (std::vector<std::string>{"cache", "cache/android", "cache/android/ui", "cache/android/ui/panel.ab"}));
}

TEST_F(WebRequestTest, FailedDownloadsLeaveTheOldFileAndNoTemporaryFile) {
  // Each fault serves one request. The "missing" case asks for another path, so both are left for
  // the two bundle cases: one answer stops after 1000 of 300000 bytes, the other arrives whole
  // with the wrong content.
  mServer.CutBody("/android/ui/panel.ab", 1, 1000);
  mServer.ServeWrongBody("/android/ui/panel.ab", 1, "<html>error page</html>");
  struct Case {
    const char* label;
    std::string path;
    bool httpError;
  };
  const Case cases[] = {
      {"missing", "android/none.ab", true},
      {"cut short", "android/ui/panel.ab", false},
      {"wrong body", "android/ui/panel.ab", false},
  };
  for (const auto& c : cases) {
    iotest::TempFolder cache;
    cache.Write("panel.ab", "old bundle");
    auto request = WebRequest::Download(Url(c.path), cache / "panel.ab");
    // Without the expected digest the "wrong body" case would have nothing to fail on; the
    // mismatch is reported as a network error, not as an HTTP error.
    request->SetExpectedMd5(engine::Md5Hex(mBundle));
    request->Send();
    ASSERT_TRUE(RunUntilDone(request)) << c.label;
    EXPECT_EQ(request->isHttpError(), c.httpError) << c.label;
    EXPECT_EQ(request->isNetworkError(), !c.httpError) << c.label << ": " << request->error();
    EXPECT_EQ(engine::ReadAllText(cache / "panel.ab"), "old bundle") << c.label;
    // The listing has to hold the old file alone, which also rules out a partly written temporary
    // file.
    EXPECT_EQ(cache.List(), std::vector<std::string>{"panel.ab"}) << c.label;
  }
  // Without an old file nothing at all is left.
  mServer.FailRequests("/android/ui/panel.ab", 1, 503);
  auto request = WebRequest::Download(Url("android/ui/panel.ab"), mTarget / "panel.ab");
  request->Send();
  ASSERT_TRUE(RunUntilDone(request));
  EXPECT_TRUE(request->isHttpError());
  // The body of an error answer is kept in memory as text and never reaches the target path.
  EXPECT_EQ(request->text(), "503 Service Unavailable\n");
  EXPECT_TRUE(mTarget.List().empty());
}

TEST_F(WebRequestTest, AbortEndsARunningDownloadWithoutLeftovers) {
  auto request = WebRequest::Download(Url("android/ui/panel.ab"), mTarget / "panel.ab");
  request->Send();
  EXPECT_FALSE(engine::WebRequestPump::Instance().Idle());
  // Abort finishes the request at once: it is done and out of the pump with no further Update.
  request->Abort();
  EXPECT_TRUE(request->isDone());
  EXPECT_TRUE(request->isNetworkError());
  EXPECT_EQ(request->error(), "Request aborted");
  EXPECT_TRUE(engine::WebRequestPump::Instance().Idle());
  EXPECT_TRUE(mTarget.List().empty());

  auto unsent = WebRequest::Get(Url("config.txt"));
  unsent->Abort();
  EXPECT_TRUE(unsent->isDone());
  // A request aborted before it was sent is already done, so a later Send must not start it; the
  // pump stays idle.
  unsent->Send();
  EXPECT_TRUE(engine::WebRequestPump::Instance().Idle());
}

TEST_F(WebRequestTest, ManyRequestsAtOnceAllComplete) {
  std::vector<std::shared_ptr<WebRequest>> requests;
  for (int i = 0; i < 20; ++i) {
    // Even numbers fetch the text and odd ones download to f1.ab to f19.ab, which makes ten of
    // each.
    requests.push_back(i % 2 == 0 ? WebRequest::Get(Url("config.txt?r=" + std::to_string(i)))
                                  : WebRequest::Download(Url("android/ui/panel.ab"),
                                                         mTarget / ("f" + std::to_string(i) + ".ab")));
    requests.back()->Send();
  }
  auto& pump = engine::WebRequestPump::Instance();
  // The step limit keeps a stuck request from hanging the test: 2000 waits of up to 50 ms are at
  // most about 100 seconds, after which the Idle check fails.
  for (int step = 0; step < 2000 && !pump.Idle(); ++step) {
    pump.Update();
    pump.WaitForActivity(50);
  }
  ASSERT_TRUE(pump.Idle());
  for (const auto& request : requests) {
    ASSERT_TRUE(request->isDone());
    EXPECT_FALSE(request->isNetworkError() || request->isHttpError()) << request->error();
  }
  // Ten different queries are counted under one path.
  EXPECT_EQ(mServer.RequestCount("/config.txt"), 10u);
  EXPECT_EQ(mTarget.List().size(), 10u);
}

TEST(FormUrlEncode, EncodesLikeHtmlForms) {
  // Letters, digits and "-._~" pass unchanged. Other bytes become "%" and two upper-case digits,
  // except the space, which becomes "+"; a real plus must therefore be written as %2B.
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},
      {"abcXYZ019-._~", "abcXYZ019-._~"},
      {"a b", "a+b"},
      {"a+b", "a%2Bb"},
      {"&=?/#%", "%26%3D%3F%2F%23%25"},
      {"\n\xff", "%0A%FF"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(engine::FormUrlEncode(in), out) << in;
}

}  // namespace
