// One HTTP request on libcurl's multi interface. Requests are created by the factory
// functions, queued with Send and advanced by WebRequestPump::Update once per frame;
// every call, and every observation of the result, happens on the main thread.
//
// While a request runs, the pump holds a reference to it, so dropping the last handle
// does not cancel it: call Abort for that.
#pragma once

#include <curl/curl.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class Md5Hasher;

class WebRequest : public std::enable_shared_from_this<WebRequest> {
  struct Passkey {};

 public:
  enum class Kind { Get, PostForm, PostRaw, Download };

  static std::shared_ptr<WebRequest> Get(std::string url);
  // Fields are sent URL-encoded in the order given.
  static std::shared_ptr<WebRequest> PostForm(std::string url,
                                              std::vector<std::pair<std::string, std::string>> fields);
  static std::shared_ptr<WebRequest> PostRaw(std::string url, std::vector<uint8_t> body, std::string contentType);
  // GET whose body goes into a temporary file beside `filePath` (missing folders are
  // created), renamed over `filePath` once the transfer succeeded. On any failure the
  // temporary file is removed and `filePath` is left as it was. The body of an HTTP
  // error answer goes to data() instead.
  static std::shared_ptr<WebRequest> Download(std::string url, std::filesystem::path filePath);

  WebRequest(Passkey, Kind kind, std::string url);
  ~WebRequest();
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  // Settings; they take effect only before Send.
  void SetTimeoutSeconds(int seconds);  // whole transfer; 0 = no limit (the default)
  // A header line; names or values holding CR or LF fail the request when sent.
  void SetRequestHeader(std::string name, std::string value);
  // Download only: the body must have this MD5 (32 hex digits), else the request fails
  // as a network error and the target is left as it was.
  void SetExpectedMd5(std::string hex);

  // Queues the request on the pump. A second call does nothing.
  void Send();
  // Stops a running request (or one never sent); it ends as a network error.
  void Abort();

  Kind kind() const { return mKind; }
  const std::string& url() const { return mUrl; }
  bool isSent() const { return mState != State::Created; }
  bool isDone() const { return mState == State::Done; }
  // Failed before an HTTP answer was complete (refused, reset, cut short, timed out,
  // aborted, local file error, digest mismatch).
  bool isNetworkError() const { return mNetworkError; }
  // Answered with a status of 400 or more.
  bool isHttpError() const { return mHttpError; }
  // curl's error text, or the status line ("HTTP/1.1 404 Not Found"); empty on success.
  const std::string& error() const { return mError; }
  long responseCode() const { return mResponseCode; }

  // Body of the answer (for a download: only the body of an HTTP error answer).
  const std::vector<uint8_t>& data() const { return mData; }
  std::string text() const { return std::string(mData.begin(), mData.end()); }
  // Body bytes received so far.
  uint64_t downloadedBytes() const { return mDownloadedBytes; }
  // 0..1: received / announced length while running (0 when no length is known), 1 when done.
  float downloadProgress() const;
  const std::filesystem::path& filePath() const { return mFilePath; }

 private:
  friend class WebRequestPump;
  enum class State { Created, Running, Done };

  bool Prepare(std::string& failure);
  void Complete(CURLcode result);
  void FailNow(std::string text);
  void ReleaseTransfer();
  void DiscardTempFile();

  static size_t OnBody(char* data, size_t size, size_t count, void* self);
  static size_t OnHeader(char* data, size_t size, size_t count, void* self);
  size_t WriteBody(const char* data, size_t size);

  Kind mKind;
  std::string mUrl;
  std::vector<uint8_t> mBody;
  std::string mContentType;
  std::vector<std::pair<std::string, std::string>> mHeaders;
  int mTimeoutSeconds = 0;

  std::filesystem::path mFilePath;
  std::filesystem::path mTempPath;
  int mFileFd = -1;
  std::string mExpectedMd5;
  std::unique_ptr<Md5Hasher> mHasher;
  std::string mLocalError;  // set by the body writer when the file cannot be written

  CURL* mEasy = nullptr;
  curl_slist* mHeaderList = nullptr;
  char mErrorBuffer[CURL_ERROR_SIZE] = {};

  State mState = State::Created;
  bool mNetworkError = false;
  bool mHttpError = false;
  std::string mError;
  std::string mStatusLine;
  long mResponseCode = 0;
  std::vector<uint8_t> mData;
  uint64_t mDownloadedBytes = 0;
};

// application/x-www-form-urlencoded: letters, digits and "-._~" stay, a blank becomes
// "+", every other byte "%XX".
std::string FormUrlEncode(std::string_view text);

}  // namespace engine
