/*
 * Drives an HTTP file server over real loopback sockets and compares the text of its answers. Each
 * test gets a server on a fresh temporary root, with a second folder outside it that must stay
 * unreachable. Requests are written out byte for byte, through Get and Exchange when one answer is
 * wanted, or through a client the test keeps when the connection itself matters. Faults and holds
 * are queued per path before the request they should hit, and the server's log and held count show
 * what it did with them.
 */
#include "serve/server.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "io/io_test_util.h"

namespace {

// A plain socket client: sends bytes as they stand (no path normalisation) and reads
// until the server closes the connection.
class RawClient {
 public:
  // Throws when nothing accepts the connection, which the restart test uses to show that a stopped
  // server no longer listens.
  explicit RawClient(uint16_t port) {
    mFd = ::socket(AF_INET, SOCK_STREAM, 0);
    // The limit applies to each recv call, not to the whole exchange.
    timeval timeout{5, 0};  // a broken server fails the test instead of hanging it
    ::setsockopt(mFd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(mFd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
      throw std::runtime_error("connect failed");
    }
  }
  ~RawClient() { ::close(mFd); }

  // ASSERT_EQ returns from this helper only, so the calling test goes on after a failed send.
  void Send(std::string_view bytes) { ASSERT_EQ(::send(mFd, bytes.data(), bytes.size(), 0), static_cast<ssize_t>(bytes.size())); }

  // Reads until `marker` has arrived (or the connection ends).
  std::string ReadUntil(std::string_view marker) {
    // Reads one byte at a time so that nothing beyond the marker is taken from the socket. After
    // "\r\n\r\nA" of a body "AAAA", the other three bytes are left for a later ReadToEnd.
    std::string out;
    char c = 0;
    while (out.find(marker) == std::string::npos && ::recv(mFd, &c, 1, 0) == 1) out += c;
    return out;
  }

  std::string ReadToEnd() {
    std::string out;
    char buffer[4096];
    for (;;) {
      ssize_t n = ::recv(mFd, buffer, sizeof buffer, 0);
      // 0 means that the server closed the connection, and -1 an error or the timeout; both end
      // the loop with whatever had arrived.
      if (n <= 0) break;
      out.append(buffer, static_cast<std::size_t>(n));
    }
    return out;
  }

 private:
  int mFd = -1;
};

// Without a line break, find gives npos and the whole text is returned.
std::string StatusLine(const std::string& response) { return response.substr(0, response.find("\r\n")); }

// Takes everything after the first blank line, so with several answers in one string it would
// include the later ones as well. An answer without a complete head gives an empty body.
std::string Body(const std::string& response) {
  std::size_t end = response.find("\r\n\r\n");
  return end == std::string::npos ? std::string() : response.substr(end + 4);
}

class ServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mRoot.Write("version.txt", "a.ab|0123|4\n");
    mRoot.Write("android/a.ab", "AAAA");
    mOutside.Write("secret.txt", "secret");
    // The link lies inside the root but its target does not, so a request through it has a
    // harmless-looking path and still leads outside.
    std::filesystem::create_directory_symlink(mOutside.path(), mRoot / "link-out");
    mPort = mServer.Start(mRoot.path());
  }

  // Returns once the server closes the connection. A request that leaves it open would make this
  // wait for the receive timeout, which is why Get asks for "Connection: close".
  std::string Exchange(std::string_view request) {
    RawClient client(mPort);
    client.Send(request);
    return client.ReadToEnd();
  }
  std::string Get(std::string_view target) {
    return Exchange("GET " + std::string(target) + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
  }

  iotest::TempFolder mRoot;
  iotest::TempFolder mOutside;
  // Declared after the folders, so it is destroyed before them.
  hostserve::Server mServer;
  uint16_t mPort = 0;
};

TEST_F(ServerTest, ServesFilesAndIgnoresTheQuery) {
  auto response = Get("/android/a.ab?r=1700000000000");
  EXPECT_EQ(StatusLine(response), "HTTP/1.1 200 OK");
  EXPECT_NE(response.find("Content-Length: 4\r\n"), std::string::npos);
  EXPECT_EQ(Body(response), "AAAA");
  EXPECT_EQ(Body(Get("/version.txt")), "a.ab|0123|4\n");
  EXPECT_EQ(mServer.baseUrl(), "http://127.0.0.1:" + std::to_string(mPort) + "/");
}

TEST_F(ServerTest, PathsOutsideTheRootAndNonFilesAre404) {
  // "%2e%2e" decodes to ".." and "%2f" to "/", so the check must hold for the decoded path.
  // "/link-out" contains no dots at all and is caught only by resolving the link. "%00" would end
  // a C string early, turning the name into "/a".
  for (const char* target : {"/../secret.txt", "/android/../../secret.txt", "/%2e%2e/secret.txt", "/..%2fsecret.txt",
                             "/link-out/secret.txt", "/android", "/android/", "/", "/missing.ab", "//etc/passwd",
                             "/a%00b"}) {
    EXPECT_EQ(StatusLine(Get(target)), "HTTP/1.1 404 Not Found") << target;
  }
}

TEST_F(ServerTest, MalformedRequestsAre400) {
  // In turn: no request line, an unknown version, an absolute URL as target, a bad escape, a
  // header without a colon and a length that is no number. None of them asks to close, so Exchange
  // returns without waiting for the timeout only if the server closes after a 400.
  for (const char* request : {"GARBAGE\r\n\r\n", "GET /version.txt HTTP/9.9\r\n\r\n",
                              "GET http://other/version.txt HTTP/1.1\r\n\r\n", "GET /%zz HTTP/1.1\r\n\r\n",
                              "GET /version.txt HTTP/1.1\r\nno colon here\r\n\r\n",
                              "POST /order HTTP/1.1\r\nContent-Length: ten\r\n\r\n"}) {
    EXPECT_EQ(StatusLine(Exchange(request)), "HTTP/1.1 400 Bad Request") << request;
  }
}

TEST_F(ServerTest, KeepsTheConnectionForSeveralRequests) {
  RawClient client(mPort);
  // All three requests go out in one send, so the server must keep the bytes it has read beyond
  // the first one and answer in order. Only the last asks to close, which ends ReadToEnd.
  client.Send("GET /android/a.ab HTTP/1.1\r\nHost: x\r\n\r\n"
              "HEAD /version.txt HTTP/1.1\r\nHost: x\r\n\r\n"
              "GET /version.txt?r=2 HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
  std::string all = client.ReadToEnd();
  std::string first = "HTTP/1.1 200 OK";
  std::size_t count = 0;
  for (std::size_t at = all.find(first); at != std::string::npos; at = all.find(first, at + 1)) ++count;
  EXPECT_EQ(count, 3u) << all;
  // HEAD announces the length and sends no body: exactly two bodies arrived.
  EXPECT_NE(all.find("AAAA"), std::string::npos);
  // The first and the last occurrence are the same, so the text arrived once although both HEAD
  // and GET asked for the file.
  EXPECT_EQ(all.find("a.ab|0123|4\n"), all.rfind("a.ab|0123|4\n"));
  EXPECT_EQ(mServer.requestLog(), (std::vector<hostserve::LoggedRequest>{{"GET", "/android/a.ab"},
                                                                         {"HEAD", "/version.txt"},
                                                                         {"GET", "/version.txt?r=2"}}));
  // The log keeps targets with their query, while the count goes by path: the HEAD and the GET
  // with "?r=2" make 2.
  EXPECT_EQ(mServer.RequestCount("/version.txt"), 2u);
}

TEST_F(ServerTest, FaultsApplyInOrderThenStop) {
  // Faults on a path form a queue, and each request uses up one: two 503s, one wrong body, one cut
  // body, then the real file. The requests carry a query, which must not keep them from matching.
  mServer.FailRequests("/android/a.ab", 2, 503);
  mServer.ServeWrongBody("/android/a.ab", 1, "<html>oops</html>");
  mServer.CutBody("/android/a.ab", 1, 2);
  const std::string expected[][2] = {
      {"HTTP/1.1 503 Service Unavailable", "503 Service Unavailable\n"},
      {"HTTP/1.1 503 Service Unavailable", "503 Service Unavailable\n"},
      {"HTTP/1.1 200 OK", "<html>oops</html>"},
      {"HTTP/1.1 200 OK", "AA"},  // announced 4, sent 2, then closed
      {"HTTP/1.1 200 OK", "AAAA"},
  };
  for (const auto& [status, body] : expected) {
    auto response = Get("/android/a.ab?r=x");
    EXPECT_EQ(StatusLine(response), status);
    EXPECT_EQ(Body(response), body);
  }
  EXPECT_NE(Get("/android/a.ab").find("Content-Length: 4"), std::string::npos);
  // A fault on one path leaves the others alone.
  mServer.FailRequests("/android/a.ab", 1, 500);
  EXPECT_EQ(StatusLine(Get("/version.txt")), "HTTP/1.1 200 OK");
  // The 500 is still pending, since the request above went to another path; unless it is cleared
  // here, the next Get would receive it.
  mServer.ClearFaults();
  EXPECT_EQ(StatusLine(Get("/android/a.ab")), "HTTP/1.1 200 OK");
}

TEST_F(ServerTest, HeldBodiesWaitForTheReleaseOrTheirDelay) {
  // One request is held after 1 body byte; the delay of -1 sets no time limit, so it lasts until
  // ReleaseHeld or Stop.
  mServer.HoldBody("/android/a.ab", 1, 1, std::chrono::milliseconds(-1));
  RawClient held(mPort);
  held.Send("GET /android/a.ab HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
  // The head and the first byte arrive; the rest waits.
  std::string start = held.ReadUntil("\r\n\r\nA");
  EXPECT_EQ(StatusLine(start), "HTTP/1.1 200 OK");
  EXPECT_NE(start.find("Content-Length: 4\r\n"), std::string::npos);
  // The held count is changed by the server while it answers, and the client may see the first
  // bytes before that happens. Hence the polling, bounded so that a hold that never comes fails
  // the test.
  auto waitForHold = [&] {
    for (int i = 0; i < 10'000'000 && mServer.HeldCount() != 1; ++i) std::this_thread::yield();
    return mServer.HeldCount() == 1;
  };
  ASSERT_TRUE(waitForHold());
  // Other paths are answered meanwhile.
  EXPECT_EQ(Body(Get("/version.txt")), "a.ab|0123|4\n");
  mServer.ReleaseHeld();
  // The first of the four bytes was already taken by ReadUntil.
  EXPECT_EQ(held.ReadToEnd(), "AAA");
  EXPECT_EQ(mServer.HeldCount(), 0u);
  // A hold with a delay ends by itself; the fault was used once.
  mServer.HoldBody("/android/a.ab", 1, 0, std::chrono::milliseconds(1));
  EXPECT_EQ(Body(Get("/android/a.ab")), "AAAA");
  EXPECT_EQ(Body(Get("/android/a.ab")), "AAAA");
  // Stop ends an answer that is still held.
  mServer.HoldBody("/android/a.ab", 1, 2, std::chrono::milliseconds(-1));
  RawClient cut(mPort);
  cut.Send("GET /android/a.ab HTTP/1.1\r\nHost: x\r\n\r\n");
  cut.ReadUntil("\r\n\r\nAA");
  ASSERT_TRUE(waitForHold());
  mServer.Stop();
  // Two bytes were read before the stop; the other two must not follow.
  EXPECT_EQ(cut.ReadToEnd(), "");
}

TEST_F(ServerTest, PostsGoToTheirHandlers) {
  mServer.SetPostHandler("/verify", [](const std::string& body, const std::string& type) {
    // An exception from a handler must become a 500 for that request.
    if (body == "boom") throw std::runtime_error("handler broke");
    return hostserve::Response{200, type + "|" + body};
  });
  // The handler is registered without a query, so "?x=1" must be stripped before the lookup.
  auto ok = Exchange("POST /verify?x=1 HTTP/1.1\r\nContent-Type: text/plain\r\nContent-Length: 5\r\n"
                     "Connection: close\r\n\r\nhello");
  EXPECT_EQ(StatusLine(ok), "HTTP/1.1 200 OK");
  EXPECT_EQ(Body(ok), "text/plain|hello");
  EXPECT_EQ(StatusLine(Exchange("POST /verify HTTP/1.1\r\nContent-Length: 4\r\nConnection: close\r\n\r\nboom")),
            "HTTP/1.1 500 Internal Server Error");
  EXPECT_EQ(StatusLine(Exchange("POST /nothing HTTP/1.1\r\nContent-Length: 0\r\nConnection: close\r\n\r\n")),
            "HTTP/1.1 404 Not Found");
  EXPECT_EQ(StatusLine(Exchange("DELETE /version.txt HTTP/1.1\r\nConnection: close\r\n\r\n")),
            "HTTP/1.1 405 Method Not Allowed");
  // A client that waits for "100 Continue" before it sends the body.
  RawClient client(mPort);
  client.Send("POST /verify HTTP/1.1\r\nContent-Length: 2\r\nExpect: 100-continue\r\nConnection: close\r\n\r\n");
  // Reading up to the blank line removes the interim answer from the stream, so that Body below
  // finds the head of the final one. The request named no content type, so the handler gets an
  // empty one and answers "|ok".
  EXPECT_EQ(client.ReadUntil("\r\n\r\n"), "HTTP/1.1 100 Continue\r\n\r\n");
  client.Send("ok");
  EXPECT_EQ(Body(client.ReadToEnd()), "|ok");
}

TEST_F(ServerTest, AnswersAreWholeAndConnectionsCloseAsAsked) {
  mServer.CutBody("/version.txt", 1, 1000);  // more than the file: all of it, then closed
  struct Case {
    const char* request;
    const char* connection;
    const char* body;
  };
  // Range is ignored, giving 200 and the whole file. HTTP/1.0 closes by default, and the header
  // value matches in either case. The last request asks for nothing, yet closes because the cut
  // set above applies to it, even though 1000 bytes exceed the 12 of the file.
  const Case cases[] = {
      {"GET /android/a.ab HTTP/1.1\r\nRange: bytes=1-2\r\nConnection: close\r\n\r\n", "close", "AAAA"},
      {"GET /android/a.ab HTTP/1.0\r\n\r\n", "close", "AAAA"},
      {"GET /android/a.ab HTTP/1.1\r\nConnection: Close\r\n\r\n", "close", "AAAA"},
      {"GET /version.txt HTTP/1.1\r\n\r\n", "close", "a.ab|0123|4\n"},
  };
  for (const auto& c : cases) {
    auto response = Exchange(c.request);
    EXPECT_EQ(StatusLine(response), "HTTP/1.1 200 OK") << c.request;
    EXPECT_NE(response.find(std::string("Connection: ") + c.connection + "\r\n"), std::string::npos) << response;
    EXPECT_EQ(Body(response), c.body) << c.request;
  }
  // An HTTP/1.0 client that asks to keep the connection gets a second answer on it.
  RawClient client(mPort);
  client.Send("GET /android/a.ab HTTP/1.0\r\nConnection: keep-alive\r\n\r\n");
  // Reading to the end of the first body leaves only the second answer for Body. The second
  // request does not ask for keep-alive again, so the server closes after it and ReadToEnd
  // returns.
  EXPECT_NE(client.ReadUntil("AAAA").find("Connection: keep-alive\r\n"), std::string::npos);
  client.Send("GET /version.txt HTTP/1.0\r\n\r\n");
  EXPECT_EQ(Body(client.ReadToEnd()), "a.ab|0123|4\n");
}

TEST_F(ServerTest, OtherMethodsAre405AndTheirBodiesAreRead) {
  RawClient client(mPort);
  // The body is the 5 bytes "GET /". If the server left them unread after its 405, they would run
  // into the next request as "GET /GET /version.txt" and spoil it.
  client.Send("PUT /version.txt HTTP/1.1\r\nContent-Length: 5\r\n\r\nGET /"
              "GET /version.txt HTTP/1.1\r\nConnection: close\r\n\r\n");
  std::string all = client.ReadToEnd();
  EXPECT_EQ(StatusLine(all), "HTTP/1.1 405 Method Not Allowed");
  EXPECT_NE(all.find("405 Method Not Allowed\n"), std::string::npos);
  EXPECT_NE(all.find("HTTP/1.1 200 OK"), std::string::npos) << all;
  // The file's text is 12 bytes long, so this compares the very end of the stream.
  EXPECT_EQ(all.substr(all.size() - 12), "a.ab|0123|4\n");
}

TEST_F(ServerTest, AccessLogHasALinePerAnsweredRequest) {
  // Shared with the callback because the server is a fixture member and outlives this test's
  // locals; the mutex is needed because lines are added while the server answers.
  auto lines = std::make_shared<std::vector<std::string>>();
  auto mutex = std::make_shared<std::mutex>();
  mServer.SetAccessLog([lines, mutex](const std::string& line) {
    std::lock_guard lock(*mutex);
    lines->push_back(line);
  });
  mServer.FailRequests("/android/a.ab", 1, 503);
  // Queued behind the 503, so it hits the second request for the file; a cut answer is still
  // logged as 200, the status it was sent with.
  mServer.CutBody("/android/a.ab", 1, 1);
  Get("/version.txt?r=1");
  Get("/android/a.ab");
  Get("/android/a.ab?r=2");
  Get("/missing");
  Exchange("GARBAGE\r\n\r\n");  // not a request: neither logged nor counted
  std::lock_guard lock(*mutex);
  EXPECT_EQ(*lines, (std::vector<std::string>{"GET /version.txt?r=1 200", "GET /android/a.ab 503",
                                               "GET /android/a.ab?r=2 200", "GET /missing 404"}));
  EXPECT_EQ(mServer.requestLog().size(), 4u);
}

TEST_F(ServerTest, HandlerAnswersCanBeHeld) {
  mServer.SetPostHandler("/verify", [](const std::string& body, const std::string&) {
    return hostserve::Response{200, "ok:" + body};
  });
  mServer.HoldBody("/verify", 1, 3, std::chrono::milliseconds(-1));
  RawClient client(mPort);
  client.Send("POST /verify HTTP/1.1\r\nContent-Length: 2\r\nConnection: close\r\n\r\nhi");
  // The answer is "ok:hi", 5 bytes: three pass before the hold, and "hi" waits for the release.
  EXPECT_NE(client.ReadUntil("\r\n\r\nok:").find("Content-Length: 5\r\n"), std::string::npos);
  for (int i = 0; i < 10'000'000 && mServer.HeldCount() != 1; ++i) std::this_thread::yield();
  ASSERT_EQ(mServer.HeldCount(), 1u);
  mServer.ReleaseHeld();
  // Checked before the client reads on: the count must already be 0 when ReleaseHeld returns.
  EXPECT_EQ(mServer.HeldCount(), 0u);
  EXPECT_EQ(client.ReadToEnd(), "hi");
}

TEST_F(ServerTest, ManyOpenConnectionsAreServedAtOnce) {
  // Each client keeps its connection open after its answer.
  std::vector<std::unique_ptr<RawClient>> clients;
  // If each open connection occupied one of a smaller number of workers, the later clients and the
  // extra Get below would be left waiting.
  for (int i = 0; i < 24; ++i) {
    clients.push_back(std::make_unique<RawClient>(mPort));
    clients.back()->Send("GET /android/a.ab HTTP/1.1\r\nHost: x\r\n\r\n");
  }
  for (auto& client : clients) EXPECT_NE(client->ReadUntil("AAAA").find("AAAA"), std::string::npos);
  EXPECT_EQ(Body(Get("/version.txt")), "a.ab|0123|4\n");
  mServer.Stop();  // with every one of them still open
  for (auto& client : clients) EXPECT_EQ(client->ReadToEnd(), "");
}

TEST_F(ServerTest, StartsStopsAndRestarts) {
  hostserve::Server second;
  EXPECT_THROW(second.Start(mRoot.path(), mPort), std::runtime_error);  // port taken
  // The failed start above must leave the server unstarted, so that this call fails because of the
  // folder.
  EXPECT_THROW(second.Start(mRoot / "missing"), std::runtime_error);
  EXPECT_THROW(mServer.Start(mRoot.path()), std::runtime_error);  // already running

  RawClient idle(mPort);  // an open keep-alive connection does not hold up Stop
  mServer.Stop();
  EXPECT_FALSE(mServer.isRunning());
  // A second Stop must do nothing.
  mServer.Stop();
  // The braces matter: with parentheses the statement would declare a new variable called mPort
  // instead of connecting.
  EXPECT_THROW(RawClient{mPort}, std::runtime_error);

  // The new start may give another port, and Get connects to mPort, so it has to be stored again.
  mPort = mServer.Start(mRoot.path());
  EXPECT_EQ(Body(Get("/android/a.ab")), "AAAA");
}

}  // namespace
