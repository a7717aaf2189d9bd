// The one curl multi handle of the process. The engine's frame loop calls Update once
// per frame; it never blocks. Completion of a request is only ever recorded inside
// Update, on the main thread.
#pragma once

#include <curl/curl.h>

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>

namespace engine {

class WebRequest;

class WebRequestPump {
 public:
  static WebRequestPump& Instance();

  // Moves every transfer along without waiting and records the ones that ended.
  void Update();
  bool Idle() const { return mActive.empty(); }
  std::size_t activeCount() const { return mActive.size(); }
  // Waits until a transfer has something to do or `maxMs` passed; returns at once when
  // idle. For tests and the headless runner waiting on I/O, never for the frame loop.
  void WaitForActivity(int maxMs);
  void AbortAll();

 private:
  friend class WebRequest;
  WebRequestPump();
  ~WebRequestPump();
  WebRequestPump(const WebRequestPump&) = delete;
  WebRequestPump& operator=(const WebRequestPump&) = delete;

  bool Add(std::shared_ptr<WebRequest> request, std::string& failure);
  void Remove(WebRequest& request);

  CURLM* mMulti = nullptr;
  int mRunning = 0;  // transfers still running after the last perform
  std::unordered_map<CURL*, std::shared_ptr<WebRequest>> mActive;
};

}  // namespace engine
