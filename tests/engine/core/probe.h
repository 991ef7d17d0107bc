#pragma once
// A behaviour that writes every step it receives into a shared journal, so tests can assert
// the order the world calls things in.
#include "engine/core.h"

#include <string>
#include <vector>

namespace yb::test {

using Journal = std::vector<std::string>;

class Probe : public Behaviour {
    YB_COMPONENT(Probe)
public:
    Journal* journal = nullptr;
    // Where probes without their own journal write (clones start with a blank pointer).
    static inline Journal* shared = nullptr;
    std::string tag = "p";
    int value = 0;
    Ref<SceneObject> target;
    Ref<Probe> peer;

    void visit(FieldVisitor& v) override {
        Behaviour::visit(v);
        v.field("tag", tag);
        v.field("value", value);
        v.field("target", target);
        v.field("peer", peer);
    }
    void onCreate() override { note("create"); }
    void onEnable() override { note("enable"); }
    void onFirstFrame() override { note("first"); }
    void onFrame() override { note("frame"); }
    void onPhysicsStep() override { note("physics"); }
    void onAfterFrame() override { note("after"); }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }

    void note(const std::string& what) {
        if (Journal* j = journal ? journal : shared) j->push_back(tag + ":" + what);
    }
};

// Captures log lines for the life of the scope.
class LogCapture {
public:
    LogCapture() {
        m_old = setLogSink([this](LogLevel level, std::string_view text) {
            (level == LogLevel::Error ? errors : lines).emplace_back(text);
        });
    }
    ~LogCapture() { setLogSink(std::move(m_old)); }
    std::vector<std::string> lines;
    std::vector<std::string> errors;

private:
    LogSink m_old;
};

} // namespace yb::test
