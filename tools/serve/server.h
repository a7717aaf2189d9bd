// hostserve: a small HTTP/1.1 server on the loopback interface that serves a folder of
// files the way the game's servers do, takes POSTs through handlers that tests register,
// and injects faults (error statuses, bodies cut short, wrong bodies) on request.
//
// The server runs on its own thread. Every public member may be called from any thread;
// handlers run on the server's thread.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace hostserve {

struct Response {
  int status = 200;
  std::string body;
  std::string contentType = "text/plain; charset=utf-8";
};

// Called with the request body and its Content-Type.
using PostHandler = std::function<Response(const std::string& body, const std::string& contentType)>;

struct LoggedRequest {
  std::string method;
  std::string target;  // path with query, as the client sent it
  bool operator==(const LoggedRequest&) const = default;
};

class Server {
 public:
  Server();
  ~Server();  // stops the server
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  // Serves `root` on 127.0.0.1:`port` (0 picks a free port). Returns the bound port.
  // Throws std::runtime_error when the folder is missing or the port cannot be bound.
  uint16_t Start(const std::filesystem::path& root, uint16_t port = 0);
  // Closes every connection and joins the thread. Safe to call twice.
  void Stop();
  bool isRunning() const;
  uint16_t port() const;
  std::string baseUrl() const;  // "http://127.0.0.1:<port>/"

  // POSTs to `path` (without query) go to `handler`; POSTs elsewhere get 404.
  void SetPostHandler(std::string path, PostHandler handler);

  // Faults apply to the next `count` requests of `path` (query ignored), any method.
  // Several faults on one path apply one after another, in the order they were added.
  void FailRequests(std::string path, int count, int status);
  // Announces the full length, sends `afterBytes` of the body and closes the connection.
  void CutBody(std::string path, int count, std::size_t afterBytes);
  // Answers 200 with `body` instead of the file or handler's answer.
  void ServeWrongBody(std::string path, int count, std::string body);
  // Sends the head and `afterBytes` of the body, then holds the rest back for `delay`
  // (a negative delay: until ReleaseHeld or Stop), so a client can be caught mid-answer.
  void HoldBody(std::string path, int count, std::size_t afterBytes, std::chrono::milliseconds delay);
  // Lets every answer held at this moment go on.
  void ReleaseHeld();
  // Answers waiting in a hold right now.
  std::size_t HeldCount() const;
  void ClearFaults();

  std::vector<LoggedRequest> requestLog() const;
  std::size_t RequestCount(std::string_view path) const;  // by path without query
  void ClearLog();

  // One line per answered request ("GET /a.txt?r=1 200"), for the command line tool.
  void SetAccessLog(std::function<void(const std::string&)> sink);

  struct State;

 private:
  std::shared_ptr<State> mState;
};

}  // namespace hostserve
