// A texture that cannot be drawn is named once and drawn as a placeholder: past the GPU's
// side, past the package's limits, or not decodable. It is not read again every frame.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/PackageSettings.h"
#include "engine/render/Texture.h"
#include "support/LogCapture.h"
#include "support/TempPackage.h"

namespace {

using namespace engine;

TEST(TextureLimits, RefusedTexturesAreLoggedOnceAndDrawnAsThePlaceholder) {
    testing_support::TempPackage pkg;
    pkg.Write("settings.json", R"({"mediaLimits": {"texturePixels": 400}})");
    const std::vector<uint8_t> pixels(100 * 10 * 4, 255);
    ASSERT_TRUE(Textures::WritePng((pkg.Root() / "Wide.png").string(), 100, 10, pixels));
    ASSERT_TRUE(Textures::WritePng((pkg.Root() / "Big.png").string(), 30, 30,
                                   std::vector<uint8_t>(30 * 30 * 4, 255)));
    ASSERT_TRUE(Textures::WritePng((pkg.Root() / "Fine.png").string(), 20, 20,
                                   std::vector<uint8_t>(20 * 20 * 4, 255)));
    pkg.Write("Pnm.png", "P6 65\n57\n5560");  // another format stb_image once read (and crashed on)
    pkg.Write("Cut.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x04\0\0\0\x04", 24));
    pkg.MakeCurrent();
    ASSERT_TRUE(PackageSettings::Load(*Package::Current()));
    Textures::Clear();
    Textures::SetDeviceMaxSide(64);  // as a GPU with a small GL_MAX_TEXTURE_SIZE reports
    testing_support::LogCapture log;
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_EQ(Textures::Load("Wide"), Textures::Placeholder());
        EXPECT_EQ(Textures::Load("Big"), Textures::Placeholder());
        EXPECT_EQ(Textures::Load("Cut"), Textures::Placeholder());
        EXPECT_EQ(Textures::Load("Pnm"), Textures::Placeholder());
        EXPECT_EQ(Textures::Load("Gone"), nullptr);
        ASSERT_NE(Textures::Load("Fine"), nullptr);
        EXPECT_EQ(Textures::Load("Fine")->width, 20);
    }
    const auto errors = log.Errors();
    ASSERT_EQ(errors.size(), 5u) << testing::PrintToString(errors);
    EXPECT_NE(errors[0].find("texture Wide ("), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("Wide.png): 100 x 10 pixels, wider than the limit of 64 a side"),
              std::string::npos)
        << errors[0];
    EXPECT_NE(errors[1].find("30 x 30 pixels, more than the limit of 400 pixels"),
              std::string::npos)
        << errors[1];
    EXPECT_NE(errors[2].find("not a readable image"), std::string::npos) << errors[2];
    EXPECT_NE(errors[3].find("Pnm.png): not a PNG image"), std::string::npos) << errors[3];
    Textures::SetDeviceMaxSide(0);
    Textures::Clear();
    PackageSettings::Reset();
}

}  // namespace
