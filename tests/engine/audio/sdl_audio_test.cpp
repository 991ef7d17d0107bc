// The SDL backend, through SDL's own "disk" driver: the real callback path, with the device's
// output going to a file instead of a speaker.
#include <algorithm>
#include "audio_support.h"
#include "engine/audio/backend.h"
#include "engine/audio/source.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace yb::test {
namespace {

TEST(SdlAudio, TheCallbackMixesSourcesIntoTheDevice) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "SDL's disk driver plays from a thread, and the web build has none";
#endif
    auto file = std::filesystem::temp_directory_path() / ("yb_sdl_audio_" + std::to_string(::getpid()) + ".raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    World world;
    auto source = std::make_shared<AudioSource>();
    source->setPlayOnAwake(false);
    source->setClip(Res<AudioClip>(constantClip(10, 0.5f)));
    source->setVolume(0.5f);
    AudioSource& s = *source;
    world.createObject("speaker").attach(std::move(source));
    {
        auto backend = SdlAudio::open(world);
        ASSERT_TRUE(backend);
        s.play();
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (s.time() < 0.1f && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_GE(s.time(), 0.1f);
    }
    std::ifstream in(file, std::ios::binary);
    std::vector<float> samples;
    for (float f; in.read(reinterpret_cast<char*>(&f), sizeof f);) samples.push_back(f);
    std::filesystem::remove(file);
    // Any number of callbacks may run before play() (silence); from then on the source sounds
    // at clip level times volume.
    auto first = std::find_if(samples.begin(), samples.end(), [](float f) { return f != 0.0f; });
    ASSERT_NE(first, samples.end()) << "the source never reached the device";
    EXPECT_FLOAT_EQ(*first, 0.25f);
    EXPECT_FLOAT_EQ(samples.back(), 0.25f);
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
}

TEST(SdlAudio, WithoutADeviceTheGameFallsBackToHeadless) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    World world;
    ErrorCapture log;
    auto backend = openAudio(world, false);
    unsetenv("SDL_AUDIODRIVER");
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_EQ(log.errors[0].rfind("Audio: ", 0), 0u) << log.errors[0];
    EXPECT_NE(dynamic_cast<HeadlessAudio*>(backend.get()), nullptr);
}

} // namespace
} // namespace yb::test
