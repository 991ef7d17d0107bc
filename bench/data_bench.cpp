// Loading a generated 1,000-object scene from its file: read, parse, build, resolve references,
// bring to life.
#include "engine/core.h"
#include "engine/data/file_scenes.h"
#include "engine/data/resources.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <unistd.h>

namespace {

using namespace yb;

class Spinner : public Behaviour {
    YB_COMPONENT(Spinner)
public:
    float m_fSpeed = 0;
    glm::vec3 m_v3Axis{0, 1, 0};
    int m_iPoints = 0;
    Ref<Transform> m_transPivot;
    // These names are the keys bigScene writes, so a rename has to be made in both places.
    void visit(FieldVisitor& v) override {
        Behaviour::visit(v);
        v.field("m_fSpeed", m_fSpeed);
        v.field("m_v3Axis", m_v3Axis);
        v.field("m_iPoints", m_iPoints);
        v.field("m_transPivot", m_transPivot);
    }
};

class Tag : public Component {
    YB_COMPONENT(Tag)
public:
    std::string m_strLabel;
    Color m_color;
    void visit(FieldVisitor& v) override {
        Component::visit(v);
        v.field("m_strLabel", m_strLabel);
        v.field("m_color", m_color);
    }
};

// 100 roots with 9 children each; every object has a transform, a Spinner pointing at its
// root, and a Tag.
std::string bigScene() {
    std::string out = "{\"objects\": [\n";
    // Leaves the object's closing brace off so that the caller can append children first. The
    // number i feeds position, rotation, speed, points and label: Child 7 of Root 3 has i = 37, so
    // its m_fSpeed is 37.5 and its label "tag 37".
    auto object = [](const std::string& name, const std::string& rootName, int i) {
        return fmt::format(R"({{"name": "{}", "transform": {{"position": [{}, 0, 1], "rotation": [0, 0, {}]}},
 "components": [{{"type": "Spinner", "m_fSpeed": {}.5, "m_v3Axis": [0, 0, 1], "m_iPoints": {},
   "m_transPivot": {{"ref": "{}"}}}}, {{"type": "Tag", "m_strLabel": "tag {}", "m_color": "#C0392B"}}])",
                           name, i, i % 360, i, i, rootName, i);
    };
    // Child names repeat from root to root, but root names are unique, so each pivot's ref names
    // one object.
    for (int r = 0; r < 100; ++r) {
        const std::string rootName = fmt::format("Root {}", r);
        out += object(rootName, rootName, r * 10) + ", \"children\": [";
        for (int c = 1; c < 10; ++c) out += (c > 1 ? ", " : "") + object(fmt::format("Child {}", c), rootName, r * 10 + c) + "}";
        out += "]}" + std::string(r < 99 ? ",\n" : "\n");
    }
    return out + "]}\n";
}

void BM_LoadThousandObjectScene(benchmark::State& state) {
    // The library may call this function several times while it settles the iteration count, and
    // the whole set-up is then repeated.
    ComponentRegistry::instance().add<Spinner>();
    ComponentRegistry::instance().add<Tag>();
    auto root = std::filesystem::temp_directory_path() / fmt::format("yb_data_bench_{}", ::getpid());
    std::filesystem::create_directories(root / "scenes");
    // The stream is a temporary: it closes at the end of this statement, so the file is written
    // out before the first load.
    std::ofstream(root / "scenes/big.json") << bigScene();
    World world;
    world.service<Resources>().setRoots({root});
    world.setSceneSource(std::make_unique<FileScenes>(world.service<Resources>()));
    for (auto _ : state) {
        world.loadScene("big");
        // The world is emptied off the clock, so that the next load again starts from nothing and
        // should end with 100 roots. The loop below relies on destroy taking the object out of
        // roots() at once.
        state.PauseTiming();
        if (world.roots().size() != 100) state.SkipWithError("scene did not load");
        while (!world.roots().empty()) world.destroy(*world.roots().back());
        state.ResumeTiming();
    }
    std::filesystem::remove_all(root);
}
BENCHMARK(BM_LoadThousandObjectScene)->Unit(benchmark::kMillisecond);

} // namespace
