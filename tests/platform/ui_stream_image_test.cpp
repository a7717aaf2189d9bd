#include "platform/ui_stream_image.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/ui_rect.h"
#include "engine/io/file_util.h"
#include "engine/ui/raw_image.h"
#include "platform/platform_fixture.h"
#include "serve/server.h"
#include "support/image_encoding.h"


namespace host {
namespace {

// A PNG file of w by h opaque texels.
std::vector<uint8_t> Png(int w, int h) {
  return testing_support::EncodePng(w, h, std::vector<uint8_t>(static_cast<size_t>(w * h * 3), 200));
}

class UIStreamImageTest : public platform_test::PlatformTest {
 protected:
  UIStreamImageTest() {
    std::filesystem::create_directories(tempDir / "www");
    EXPECT_TRUE(engine::WriteFileAtomic(tempDir / "www/pic.png", Png(5, 4)));
    EXPECT_TRUE(engine::CreateDirectories(streamingDir / "icons"));
    EXPECT_TRUE(engine::WriteFileAtomic(streamingDir / "icons/a.png", Png(3, 2)));
    server.Start(tempDir / "www");
    go = engine::SceneObject::Create("Icon", nullptr, true);
    image = go->AddComponent<engine::RawImage>();
    stream = go->AddComponent<UIStreamImage>();
  }
  ~UIStreamImageTest() override { server.Stop(); }

  engine::Vector2 size() const { return static_cast<engine::UiRect*>(go->transform())->sizeDelta(); }
  bool Shows(int w, int h) const {
    engine::Texture* t = image->texture();
    return t && t->width() == w && t->height() == h && size().x == w && size().y == h;
  }

  hostserve::Server server;
  engine::SceneObject* go;
  engine::RawImage* image;
  UIStreamImage* stream;
};

TEST_F(UIStreamImageTest, APathWithASchemeIsDownloadedOnTheFirstFrame) {
  stream->path = server.baseUrl() + "pic.png";
  ASSERT_TRUE(StepUntil([&] { return image->texture() != nullptr; }));
  EXPECT_TRUE(Shows(5, 4));
  EXPECT_TRUE(go->activeSelf());
  EXPECT_EQ(server.RequestCount("/pic.png"), 1u);
}

TEST_F(UIStreamImageTest, APlainPathIsReadFromTheStreamingAssetsOnTheFirstFrame) {
  stream->path = "icons/a.png";
  EXPECT_EQ(image->texture(), nullptr);
  Step();
  EXPECT_TRUE(Shows(3, 2));
  EXPECT_EQ(server.RequestCount("/pic.png"), 0u);
}

TEST_F(UIStreamImageTest, AnEmptyPathLoadsNothing) {
  StepFrames(3);
  EXPECT_EQ(image->texture(), nullptr);
  EXPECT_TRUE(go->activeSelf());
  EXPECT_TRUE(server.requestLog().empty());
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(UIStreamImageTest, AFailedDownloadIsLoggedAndHidesTheObject) {
  const std::string url = server.baseUrl() + "missing.png";
  Step();
  stream->LoadURL(url);
  ASSERT_TRUE(StepUntil([&] { return !go->activeSelf(); }));
  EXPECT_TRUE(log.Has(engine::LogLevel::Info, "Failed to Load Texture: " + url + "\nHTTP/1.1 404 Not Found"));
  EXPECT_EQ(image->texture(), nullptr);
  EXPECT_EQ(eng().runningRoutineCount(), 0u);
}

TEST_F(UIStreamImageTest, AMissingPackagedFileHidesTheObject) {
  Step();
  stream->LoadStream("icons/none.png");
  EXPECT_FALSE(go->activeSelf());
  EXPECT_EQ(log.Count("Call Native Failed: loadAsset\n"), 1);
}

TEST_F(UIStreamImageTest, ALoadShowsAHiddenObjectAndReplacesThePictureOfAShownOne) {
  Step();
  stream->SetTexture(std::nullopt);
  EXPECT_FALSE(go->activeSelf());
  stream->LoadStream("icons/a.png");
  EXPECT_TRUE(go->activeSelf());
  EXPECT_TRUE(Shows(3, 2));
  engine::Texture* first = image->texture();

  stream->LoadURL(server.baseUrl() + "pic.png");
  ASSERT_TRUE(StepUntil([&] { return image->texture() != first; }));
  EXPECT_TRUE(Shows(5, 4));
  EXPECT_TRUE(go->activeSelf());
}

TEST_F(UIStreamImageTest, BytesThatAreNoPictureLeaveThePlaceholder) {
  Step();
  stream->SetTexture(std::vector<uint8_t>{'n', 'o', 'p', 'e'});
  EXPECT_TRUE(Shows(2, 2));
  EXPECT_EQ(image->texture()->format(), engine::TextureFormat::RGB24);
}

TEST_F(UIStreamImageTest, WithoutARawImageTheLoadIsALoggedFailure) {
  engine::SceneObject* bare = engine::SceneObject::Create("Bare", nullptr, true);
  UIStreamImage* lone = bare->AddComponent<UIStreamImage>();
  lone->LoadStream("icons/a.png");
  EXPECT_TRUE(log.Has(engine::LogLevel::Error, "UIStreamImage on Bare has no RawImage"));
  EXPECT_TRUE(bare->activeSelf());
}

TEST_F(UIStreamImageTest, ScriptsLoadSetThePathAndHide) {
  SetGlobal("img", stream);
  Run(R"(img.path = "icons/a.png")");
  EXPECT_EQ(stream->path, "icons/a.png");
  Run(R"(img:SetTexture(nil))");
  EXPECT_FALSE(go->activeSelf());
  Run(R"(img:LoadStream(img.path))");
  EXPECT_TRUE(go->activeSelf());
  EXPECT_TRUE(Shows(3, 2));
  SetGlobal("url", server.baseUrl() + "pic.png");
  Run(R"(img:LoadURL(url))");
  ASSERT_TRUE(StepUntil([&] { return Shows(5, 4); }));
}

}  // namespace
}  // namespace host
