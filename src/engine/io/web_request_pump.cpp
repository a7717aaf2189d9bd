#include "engine/io/web_request_pump.h"

#include "engine/io/web_request.h"

namespace engine {

WebRequestPump& WebRequestPump::Instance() {
  static WebRequestPump pump;
  return pump;
}

WebRequestPump::WebRequestPump() {
  curl_global_init(CURL_GLOBAL_DEFAULT);
  mMulti = curl_multi_init();
}

WebRequestPump::~WebRequestPump() {
  AbortAll();
  curl_multi_cleanup(mMulti);
}

bool WebRequestPump::Add(std::shared_ptr<WebRequest> request, std::string& failure) {
  if (mMulti == nullptr) {
    failure = "web requests are not available";
    return false;
  }
  CURLMcode code = curl_multi_add_handle(mMulti, request->mEasy);
  if (code != CURLM_OK) {
    failure = curl_multi_strerror(code);
    return false;
  }
  CURL* easy = request->mEasy;
  mActive.emplace(easy, std::move(request));
  // Starts resolving and connecting now rather than a frame later; completion is
  // still only read in Update.
  curl_multi_perform(mMulti, &mRunning);
  return true;
}

void WebRequestPump::Remove(WebRequest& request) {
  if (request.mEasy == nullptr) return;
  curl_multi_remove_handle(mMulti, request.mEasy);
  mActive.erase(request.mEasy);
}

void WebRequestPump::Update() {
  if (mActive.empty()) return;
  curl_multi_perform(mMulti, &mRunning);
  int left = 0;
  while (CURLMsg* message = curl_multi_info_read(mMulti, &left)) {
    if (message->msg != CURLMSG_DONE) continue;
    CURL* easy = message->easy_handle;
    CURLcode result = message->data.result;
    auto it = mActive.find(easy);
    if (it == mActive.end()) continue;
    std::shared_ptr<WebRequest> request = std::move(it->second);
    mActive.erase(it);
    curl_multi_remove_handle(mMulti, easy);
    request->Complete(result);
  }
}

void WebRequestPump::WaitForActivity(int maxMs) {
  if (mActive.empty() || maxMs <= 0) return;
  // A transfer that ended in the last perform has no socket left to wake the poll; it
  // waits only for Update to read it.
  if (static_cast<std::size_t>(mRunning) < mActive.size()) return;
  curl_multi_poll(mMulti, nullptr, 0, maxMs, nullptr);
}

void WebRequestPump::AbortAll() {
  auto active = std::move(mActive);
  mActive.clear();
  for (auto& [easy, request] : active) {
    curl_multi_remove_handle(mMulti, easy);
    request->FailNow("Request aborted");
  }
}

}  // namespace engine
