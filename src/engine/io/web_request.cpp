#include "engine/io/web_request.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <span>
#include <cstring>

#include "engine/io/file_util.h"
#include "engine/io/md5.h"
#include "engine/io/web_request_pump.h"

namespace engine {
namespace {

constexpr long kConnectTimeoutSeconds = 30;
constexpr long kMaxRedirects = 10;
constexpr long kDownloadBufferSize = 128 * 1024;

bool HasLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

std::string Trim(std::string_view text) {
  std::size_t begin = text.find_first_not_of(" \t\r\n");
  if (begin == std::string_view::npos) return {};
  std::size_t end = text.find_last_not_of(" \t\r\n");
  return std::string(text.substr(begin, end - begin + 1));
}

}  // namespace

std::string FormUrlEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 3);
  for (char ch : text) {
    auto c = static_cast<unsigned char>(ch);
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
        c == '_' || c == '~') {
      out += ch;
    } else if (c == ' ') {
      out += '+';
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0x0f];
    }
  }
  return out;
}

// ---- construction ---------------------------------------------------------------

WebRequest::WebRequest(Passkey, Kind kind, std::string url) : mKind(kind), mUrl(std::move(url)) {}

WebRequest::~WebRequest() {
  ReleaseTransfer();
  DiscardTempFile();
}

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
  return std::make_shared<WebRequest>(Passkey{}, Kind::Get, std::move(url));
}

std::shared_ptr<WebRequest> WebRequest::PostForm(std::string url,
                                                 std::vector<std::pair<std::string, std::string>> fields) {
  auto request = std::make_shared<WebRequest>(Passkey{}, Kind::PostForm, std::move(url));
  std::string body;
  for (const auto& [name, value] : fields) {
    if (!body.empty()) body += '&';
    body += FormUrlEncode(name);
    body += '=';
    body += FormUrlEncode(value);
  }
  request->mBody.assign(body.begin(), body.end());
  request->mContentType = "application/x-www-form-urlencoded";
  return request;
}

std::shared_ptr<WebRequest> WebRequest::PostRaw(std::string url, std::vector<uint8_t> body, std::string contentType) {
  auto request = std::make_shared<WebRequest>(Passkey{}, Kind::PostRaw, std::move(url));
  request->mBody = std::move(body);
  request->mContentType = contentType.empty() ? "application/octet-stream" : std::move(contentType);
  return request;
}

std::shared_ptr<WebRequest> WebRequest::Download(std::string url, std::filesystem::path filePath) {
  auto request = std::make_shared<WebRequest>(Passkey{}, Kind::Download, std::move(url));
  request->mFilePath = std::move(filePath);
  return request;
}

void WebRequest::SetTimeoutSeconds(int seconds) { mTimeoutSeconds = std::max(seconds, 0); }

void WebRequest::SetRequestHeader(std::string name, std::string value) {
  mHeaders.emplace_back(std::move(name), std::move(value));
}

void WebRequest::SetExpectedMd5(std::string hex) {
  std::transform(hex.begin(), hex.end(), hex.begin(), [](unsigned char c) { return std::tolower(c); });
  mExpectedMd5 = std::move(hex);
}

// ---- running ----------------------------------------------------------------------

void WebRequest::Send() {
  if (mState != State::Created) return;
  mState = State::Running;
  std::string failure;
  if (!Prepare(failure) || !WebRequestPump::Instance().Add(shared_from_this(), failure)) {
    FailNow(std::move(failure));
  }
}

void WebRequest::Abort() {
  if (mState == State::Done) return;
  auto keepAlive = shared_from_this();
  if (mState == State::Running && mEasy != nullptr) WebRequestPump::Instance().Remove(*this);
  FailNow("Request aborted");
}

bool WebRequest::Prepare(std::string& failure) {
  for (const auto& [name, value] : mHeaders) {
    if (name.empty() || HasLineBreak(name) || HasLineBreak(value) || name.find(':') != std::string::npos) {
      failure = "invalid request header: " + name;
      return false;
    }
  }
  if (HasLineBreak(mContentType)) {
    failure = "invalid content type";
    return false;
  }
  mEasy = curl_easy_init();
  if (mEasy == nullptr) {
    failure = "cannot create a curl handle";
    return false;
  }
  curl_easy_setopt(mEasy, CURLOPT_URL, mUrl.c_str());
  curl_easy_setopt(mEasy, CURLOPT_PRIVATE, this);
  curl_easy_setopt(mEasy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(mEasy, CURLOPT_ERRORBUFFER, mErrorBuffer);
  curl_easy_setopt(mEasy, CURLOPT_WRITEFUNCTION, &WebRequest::OnBody);
  curl_easy_setopt(mEasy, CURLOPT_WRITEDATA, this);
  curl_easy_setopt(mEasy, CURLOPT_HEADERFUNCTION, &WebRequest::OnHeader);
  curl_easy_setopt(mEasy, CURLOPT_HEADERDATA, this);
  // Addresses come from configuration files: only the web's own schemes, also after redirects.
  curl_easy_setopt(mEasy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(mEasy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(mEasy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(mEasy, CURLOPT_MAXREDIRS, kMaxRedirects);
  curl_easy_setopt(mEasy, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
  curl_easy_setopt(mEasy, CURLOPT_TIMEOUT, static_cast<long>(mTimeoutSeconds));
  curl_easy_setopt(mEasy, CURLOPT_USERAGENT, "host/1.0");

  for (const auto& [name, value] : mHeaders) {
    mHeaderList = curl_slist_append(mHeaderList, (name + ": " + value).c_str());
  }

  if (mKind == Kind::PostForm || mKind == Kind::PostRaw) {
    static const char kEmpty[] = "";
    curl_easy_setopt(mEasy, CURLOPT_POST, 1L);
    curl_easy_setopt(mEasy, CURLOPT_POSTFIELDS, mBody.empty() ? kEmpty : reinterpret_cast<const char*>(mBody.data()));
    curl_easy_setopt(mEasy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(mBody.size()));
    mHeaderList = curl_slist_append(mHeaderList, ("Content-Type: " + mContentType).c_str());
    // No "100 Continue" round trip before the body.
    mHeaderList = curl_slist_append(mHeaderList, "Expect:");
  } else {
    curl_easy_setopt(mEasy, CURLOPT_HTTPGET, 1L);
  }
  if (mHeaderList != nullptr) curl_easy_setopt(mEasy, CURLOPT_HTTPHEADER, mHeaderList);

  if (mKind == Kind::Download) {
    curl_easy_setopt(mEasy, CURLOPT_BUFFERSIZE, kDownloadBufferSize);
    std::filesystem::path folder = mFilePath.parent_path();
    if (!folder.empty() && !CreateDirectories(folder)) {
      failure = "cannot create folder " + folder.string();
      return false;
    }
    for (int attempt = 0; attempt < 100 && mFileFd < 0; ++attempt) {
      mTempPath = TemporaryPathBeside(mFilePath);
      mFileFd = ::open(mTempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (mFileFd < 0 && errno != EEXIST) break;
    }
    if (mFileFd < 0) {
      failure = "cannot create " + mTempPath.string() + ": " + std::strerror(errno);
      mTempPath.clear();
      return false;
    }
    if (!mExpectedMd5.empty()) mHasher = std::make_unique<Md5Hasher>();
  }
  return true;
}

size_t WebRequest::OnBody(char* data, size_t size, size_t count, void* self) {
  return static_cast<WebRequest*>(self)->WriteBody(data, size * count);
}

size_t WebRequest::WriteBody(const char* data, size_t size) {
  mDownloadedBytes += size;
  long status = 0;
  curl_easy_getinfo(mEasy, CURLINFO_RESPONSE_CODE, &status);
  if (mKind != Kind::Download || status >= 400) {
    mData.insert(mData.end(), reinterpret_cast<const uint8_t*>(data), reinterpret_cast<const uint8_t*>(data) + size);
    return size;
  }
  if (mHasher) mHasher->Update(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(data), size));
  std::size_t left = size;
  while (left > 0) {
    ssize_t n = ::write(mFileFd, data, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      mLocalError = "cannot write " + mTempPath.string() + ": " + std::strerror(errno);
      return 0;  // makes curl end the transfer with a write error
    }
    data += n;
    left -= static_cast<std::size_t>(n);
  }
  return size;
}

size_t WebRequest::OnHeader(char* data, size_t size, size_t count, void* self) {
  auto* request = static_cast<WebRequest*>(self);
  std::string_view line(data, size * count);
  // Each answer (a redirect, an interim 100) starts with its own status line.
  if (line.starts_with("HTTP/")) request->mStatusLine = Trim(line);
  return size * count;
}

void WebRequest::Complete(CURLcode result) {
  curl_easy_getinfo(mEasy, CURLINFO_RESPONSE_CODE, &mResponseCode);
  std::string failure;
  bool network = false;
  if (result != CURLE_OK) {
    network = true;
    if (!mLocalError.empty()) {
      failure = mLocalError;
    } else if (mErrorBuffer[0] != '\0') {
      failure = mErrorBuffer;
    } else {
      failure = curl_easy_strerror(result);
    }
  } else if (mResponseCode >= 400) {
    mHttpError = true;
    failure = !mStatusLine.empty() ? mStatusLine : "HTTP " + std::to_string(mResponseCode);
  } else if (mKind == Kind::Download) {
    if (mHasher) {
      std::string digest = ToHex(mHasher->Finish());
      if (digest != mExpectedMd5) {
        network = true;
        failure = "downloaded " + mFilePath.filename().string() + " has MD5 " + digest + ", expected " + mExpectedMd5;
      }
    }
    if (!network) {
      // No fsync per file: the rename already keeps an interrupted run from leaving a
      // partial file under the target's name, and a sync per file would cost more than
      // the transfer of a small bundle. Callers that need durability sync the folder.
      int e = 0;
      bool ok = ::close(mFileFd) == 0;
      if (!ok) e = errno;
      mFileFd = -1;
      if (ok && ::rename(mTempPath.c_str(), mFilePath.c_str()) != 0) {
        ok = false;
        e = errno;
      }
      if (ok) {
        mTempPath.clear();
      } else {
        network = true;
        failure = "cannot store " + mFilePath.string() + ": " + std::strerror(e);
      }
    }
  }
  ReleaseTransfer();
  if (network || mHttpError) DiscardTempFile();
  mNetworkError = network;
  mError = std::move(failure);
  mState = State::Done;
}

void WebRequest::FailNow(std::string text) {
  ReleaseTransfer();
  DiscardTempFile();
  mNetworkError = true;
  mHttpError = false;
  mError = std::move(text);
  mState = State::Done;
}

void WebRequest::ReleaseTransfer() {
  if (mEasy != nullptr) {
    curl_easy_cleanup(mEasy);
    mEasy = nullptr;
  }
  if (mHeaderList != nullptr) {
    curl_slist_free_all(mHeaderList);
    mHeaderList = nullptr;
  }
  mHasher.reset();
}

void WebRequest::DiscardTempFile() {
  if (mFileFd >= 0) {
    ::close(mFileFd);
    mFileFd = -1;
  }
  if (!mTempPath.empty()) {
    ::unlink(mTempPath.c_str());
    mTempPath.clear();
  }
}

float WebRequest::downloadProgress() const {
  if (mState == State::Done) return 1.0f;
  if (mEasy == nullptr) return 0.0f;
  curl_off_t length = -1;
  if (curl_easy_getinfo(mEasy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) != CURLE_OK || length <= 0) return 0.0f;
  return std::min(1.0f, static_cast<float>(static_cast<double>(mDownloadedBytes) / static_cast<double>(length)));
}

}  // namespace engine
