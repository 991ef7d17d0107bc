// Cost of one committed write and of one read on a store file, as the game does them: a best score
// saved when the leaderboard opens, door flags read when the calendar starts.
#include "engine/store/store.h"

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

class ScratchFolder {
public:
    ScratchFolder() {
        std::string name = (fs::temp_directory_path() / "yb-store-bench-XXXXXX").string();
        if (mkdtemp(name.data())) m_path = name;
    }
    ~ScratchFolder() {
        std::error_code ec;
        if (!m_path.empty()) fs::remove_all(m_path, ec);
    }
    fs::path file() const { return m_path / "prefs.db"; }

private:
    fs::path m_path;
};

void BM_StoreSetInt(benchmark::State& state) {
    ScratchFolder folder;
    auto store = yb::Store::open(folder.file());
    int score = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(store->setInt("GAME_TETRIS", ++score));
}
BENCHMARK(BM_StoreSetInt);

void BM_StoreGetInt(benchmark::State& state) {
    ScratchFolder folder;
    auto store = yb::Store::open(folder.file());
    for (int day = 1; day <= 24; ++day)
        store->setInt("DOOR_OPENED_" + std::to_string(day), 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(store->getInt("DOOR_OPENED_12"));
}
BENCHMARK(BM_StoreGetInt);

} // namespace
