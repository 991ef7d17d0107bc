/*
 * Lets a test write data files, build them into a live world, and read back both the loaded fields
 * and the log. Each component or struct passes its fields by name to a visitor, and those names
 * are the keys used in the JSON files. DataTest registers the component types, makes a world,
 * points its Resources at the folder, and sorts log text into `errors` and `lines`. A test writes
 * the files that a load depends on first, then loads, then looks at the components and errors.
 */
#pragma once
// A data root in a temporary folder, a world whose resources look only there, the test
// component types, and captured log lines.
#include "engine/core.h"
#include "engine/data/resources.h"
#include "engine/data/scene_file.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace yb::test {

enum class Mood { Calm, Merry, Grumpy };
// The argument only picks the overload for this enum. The names stand in the order of the
// enumerators, so a new mood has to be added in both places and the array size raised.
inline std::array<std::string_view, 3> enumNames(Mood) { return {"Calm", "Merry", "Grumpy"}; }

// A plain struct and not a component: having a visit() is enough for it to be loaded as a field or
// as a list element, as Everything does with `m_level` and `m_arLevels`.
struct Level {
    std::string m_strName;
    int m_iPar = 0;
    std::vector<float> m_arTimes;
    void visit(FieldVisitor& v) {
        v.field("m_strName", m_strName);
        v.field("m_iPar", m_iPar);
        v.field("m_arTimes", m_arTimes);
    }
};

// One field of every kind the loader reads.
class Everything : public Behaviour {
    YB_COMPONENT(Everything)
public:
    bool m_bFlag = false;
    int m_iCount = 0;
    float m_fSpeed = 0;
    std::string m_strName;
    glm::vec2 m_v2{0};
    glm::vec3 m_v3{0};
    glm::quat m_q{1, 0, 0, 0};
    Color m_color;
    Curve m_ac = Curve::easeInOut();
    Mood m_eMood = Mood::Calm;
    std::vector<int> m_liNumbers;
    std::vector<Level> m_arLevels;
    Level m_level;
    Ref<SceneObject> m_go;
    Ref<Transform> m_trans;
    Ref<Everything> m_peer;
    Res<TextResource> m_text;
    Res<Picture> m_pic;
    Res<Template> m_tpl;

    // What onCreate saw, to show fields and references are in place before creation.
    static inline std::vector<std::string>* journal = nullptr;

    void visit(FieldVisitor& v) override {
        Behaviour::visit(v);
        v.field("m_bFlag", m_bFlag);
        v.field("m_iCount", m_iCount);
        v.field("m_fSpeed", m_fSpeed);
        v.field("m_strName", m_strName);
        v.field("m_v2", m_v2);
        v.field("m_v3", m_v3);
        v.field("m_q", m_q);
        v.field("m_color", m_color);
        v.field("m_ac", m_ac);
        v.field("m_eMood", m_eMood);
        v.field("m_liNumbers", m_liNumbers);
        v.field("m_arLevels", m_arLevels);
        v.field("m_level", m_level);
        v.field("m_go", m_go);
        v.field("m_trans", m_trans);
        v.field("m_peer", m_peer);
        v.field("m_text", m_text);
        v.field("m_pic", m_pic);
        v.field("m_tpl", m_tpl);
    }
    // Writes the object's name and that of the object `m_go` refers to, such as "Game:Panel
    // Start", or "-" when the reference is empty.
    void onCreate() override {
        if (journal) journal->push_back(object().name() + ":" + (m_go ? m_go->name() : "-"));
    }
};

class Marker : public Component {
    YB_COMPONENT(Marker)
public:
    int m_iId = 0;
    void visit(FieldVisitor& v) override {
        Component::visit(v);
        v.field("m_iId", m_iId);
    }
};

// A more specific marker, as a game's mode is a more specific game mode.
class Stamp : public Marker {
    YB_COMPONENT(Stamp)
public:
    // The default is not zero, so a field left untouched can be told from one that was loaded as
    // 0.
    int m_iInk = 1;
    Ref<Marker> m_partner;
    void visit(FieldVisitor& v) override {
        // The base goes first, so a Stamp also takes `m_iId`, under the same key as a Marker.
        Marker::visit(v);
        v.field("m_iInk", m_iInk);
        v.field("m_partner", m_partner);
    }
};

class DataTest : public ::testing::Test {
protected:
    DataTest() : root(makeRoot()) {
        ComponentRegistry::instance().add<Everything>();
        ComponentRegistry::instance().add<Marker>();
        ComponentRegistry::instance().add<Stamp>();
        world = std::make_unique<World>();
        world->service<Resources>().setRoots({root});
        // The sink holds `this`, so it must not stay installed after the fixture is gone; the old
        // one is kept for the destructor to put back.
        oldSink = setLogSink([this](LogLevel level, std::string_view text) {
            (level == LogLevel::Error ? errors : lines).emplace_back(text);
        });
    }
    ~DataTest() override {
        // The world goes while the sink is still in place, so anything logged in its teardown
        // lands in lists that are still alive.
        world.reset();
        setLogSink(std::move(oldSink));
        std::filesystem::remove_all(root);
    }

    // Process id and test name keep tests that run at the same time apart; a leftover folder of
    // the same name is emptied first.
    static std::filesystem::path makeRoot() {
        auto dir = std::filesystem::temp_directory_path() /
                   ("yb_data_" + std::to_string(::getpid()) + "_" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        return dir;
    }
    void write(const std::string& relative, const std::string& bytes) {
        auto file = root / relative;
        std::filesystem::create_directories(file.parent_path());
        // Binary mode keeps the bytes as given, and the temporary stream closes at the end of the
        // statement, so the file can be read as soon as write() returns.
        std::ofstream(file, std::ios::binary) << bytes;
    }
    // Builds a scene from text, as the file "scenes/t.json".
    std::vector<SceneObject*> scene(const std::string& text) { return buildScene(*world, "scenes/t.json", text); }
    Resources& resources() { return world->service<Resources>(); }

    std::filesystem::path root;
    std::unique_ptr<World> world;
    std::vector<std::string> errors, lines;
    LogSink oldSink;
};

} // namespace yb::test
