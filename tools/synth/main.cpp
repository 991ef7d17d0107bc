// yb_synth RECIPE.txt OUT.wav — renders one recipe and prints its length and levels, so that a
// build log shows at a glance whether a sound is too quiet, too loud or too long.
#include "engine/audio/wav.h"
#include "synth.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

double dbfs(double level) { return level > 0 ? 20 * std::log10(level) : -999; }

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: yb_synth RECIPE.txt OUT.wav\n");
        return 2;
    }
    std::filesystem::path in = argv[1], out = argv[2];
    std::ifstream f(in);
    if (!f) {
        std::fprintf(stderr, "%s: cannot open the recipe\n", argv[1]);
        return 1;
    }
    std::stringstream text;
    text << f.rdbuf();
    std::string error;
    auto recipe = yb::synth::parseRecipe(text.str(), in.filename().string(), error);
    if (!recipe) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    yb::PcmData pcm{1, recipe->rate, yb::synth::render(*recipe)};
    std::error_code ec;
    std::filesystem::create_directories(out.parent_path(), ec);
    if (!yb::writeWav(out.string(), pcm, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    double peak = 0, sum = 0;
    for (float s : pcm.samples) {
        peak = std::max(peak, double(std::abs(s)));
        sum += double(s) * s;
    }
    double rms = std::sqrt(sum / pcm.samples.size());
    std::printf("%s: %.2f s, peak %.1f dBFS, RMS %.1f dBFS\n", in.stem().c_str(),
                double(pcm.frames()) / pcm.rate, dbfs(peak), dbfs(rms));
    return 0;
}
