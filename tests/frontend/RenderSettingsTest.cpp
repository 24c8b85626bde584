#include <gtest/gtest.h>

#include "frontend/RenderSettings.h"

using frontend::RenderSettings;

namespace {

TEST(RenderSettings, SamplesFollowTheRequestTheDriverAndTheDevice) {
    struct Case {
        int requested;
        const char* renderer;
        int maxSamples;
        int samples;
    };
    const Case cases[] = {
        {RenderSettings::AUTO, "llvmpipe (LLVM 15.0.6, 256 bits)", 8, 0},  // a CPU cannot afford it
        {RenderSettings::AUTO, "softpipe", 4, 0},
        {RenderSettings::AUTO, "Google SwiftShader", 4, 0},
        // The page: the browser's own name, then the device behind it (gl::RendererName).
        {RenderSettings::AUTO,
         "WebKit WebGL (ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero) (0x0000C0DE)), SwiftShader driver))",
         4, 0},
        {RenderSettings::AUTO, "WebKit WebGL (ANGLE (Qualcomm, Adreno (TM) 640, OpenGL ES 3.2))", 4, 4},
        {RenderSettings::AUTO, "WebKit WebGL", 4, 4},  // a browser that withholds the device
        {RenderSettings::AUTO, "Mesa Intel(R) UHD Graphics 620", 16, 4},
        {RenderSettings::AUTO, "Mali-G76", 2, 2},  // never more than the driver offers
        {RenderSettings::AUTO, "Adreno 640", 1, 0},
        {4, "llvmpipe (LLVM 15.0.6, 256 bits)", 8, 4},  // asked for: given even in software
        {2, "Adreno 640", 8, 2},
        {0, "Adreno 640", 8, 0},
        {4, "Adreno 640", 0, 0},
        {3, "Adreno 640", 8, 2},
        {16, "Adreno 640", 16, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RenderSettings::ChooseSamples(c.requested, c.renderer, c.maxSamples), c.samples)
            << c.requested << " " << c.renderer << " " << c.maxSamples;
}

TEST(RenderSettings, FrameIsTheScreenSizeWithinTheWindow) {
    using Size = RenderSettings::Size;
    struct Case {
        Size screen, window, frame;
    };
    const Case cases[] = {
        {{540, 960}, {540, 960}, {540, 960}},   {{432, 768}, {540, 960}, {432, 768}},  // the resolution setting at 80 %
        {{216, 384}, {540, 960}, {216, 384}},                                          // its lowest, 40 %
        {{1080, 1920}, {540, 960}, {540, 960}},  // never drawn larger than the window shows
        {{0, 0}, {540, 960}, {540, 960}},        // no screen size yet
        {{-5, 900}, {540, 960}, {540, 960}},
    };
    for (const Case& c : cases) {
        Size frame = RenderSettings::FrameSize(c.screen, c.window);
        EXPECT_EQ(frame, c.frame) << c.screen.width << "x" << c.screen.height;
    }
}

}  // namespace
