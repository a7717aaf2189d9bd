/*
 * Turns a path or URL into a texture on the object's RawImage. Start picks the route: text holding
 * "://" goes to the LoadTexture routine, which waits for a web request, and other text goes to
 * LoadStream, which reads at once. Both end in SetTexture, where missing bytes hide the object and
 * present ones are decoded, shown and sized.
 */
#include "platform/ui_stream_image.h"

#include <memory>

#include "engine/assets/asset_store.h"
#include "engine/assets/texture.h"
#include "engine/core/component_registry.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/io/web_request.h"
#include "managers/util.h"
#include "platform/sdk_adapter.h"

namespace host {

HOST_REGISTER_COMPONENT(UIStreamImage, "UIStreamImage", .Field("path", &UIStreamImage::path));

void UIStreamImage::Start() {
  if (path.empty()) return;
  if (path.find("://") != std::string::npos)
    StartRoutine(LoadTexture(path));
  else
    LoadStream(path);
}

void UIStreamImage::LoadURL(const std::string& url) { StartRoutine(LoadTexture(url)); }

void UIStreamImage::LoadStream(const std::string& relativePath) {
  const std::string full = engine::Engine::Get().app().streamingAssetsPath + "/" + relativePath;
  SetTexture(SDKAdapter::GetInstance()->LoadAsset(full));
}

// The URL is taken by value because the routine outlives the call that started it; a reference
// could dangle after the wait.
engine::Routine UIStreamImage::LoadTexture(std::string url) {
  std::shared_ptr<engine::WebRequest> request = engine::WebRequest::Get(url);
  request->Send();
  engine::WaitUntil done{[request] { return request->isDone(); }};
  co_await std::move(done);
  if (request->isNetworkError() || request->isHttpError()) {
    // The error text is read before the reset below, which gives up this routine's hold on the
    // request.
    Util::Log("Failed to Load Texture: " + url + "\n" + request->error());
    request.reset();
    SetTexture(std::nullopt);
  } else {
    std::vector<uint8_t> bytes = request->data();
    request.reset();
    SetTexture(bytes);
  }
}

void UIStreamImage::SetTexture(const std::optional<std::vector<uint8_t>>& bytes) {
  if (!bytes) {
    sceneObject()->SetActive(false);
    return;
  }
  // The image is looked up on first need and kept; an empty reference leads to a new lookup.
  if (!mImage) mImage = sceneObject()->GetComponent<engine::RawImage>();
  if (!mImage) {
    Util::LogError("UIStreamImage on " + sceneObject()->name() + " has no RawImage");
    return;
  }
  // Decoding replaces the placeholder's size; bytes that are no picture leave it as it is.
  auto texture = std::make_unique<engine::Texture>(2, 2, engine::TextureFormat::RGB24);
  texture->LoadImage(*bytes);
  engine::RawImage* image = mImage.Get();
  image->set_texture(engine::AssetStore::Instance().Adopt(std::move(texture)));
  image->SetNativeSize();
  if (!sceneObject()->activeSelf()) sceneObject()->SetActive(true);
}

}  // namespace host
