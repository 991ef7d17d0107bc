#pragma once
// Animation clips as data. A clip lives inside its Animator state's fields (scene or template
// file), in the same field format as every other component value:
//
//   "clip": {
//     "length": 0.5,                                  // seconds; 0 = up to the last key or event
//     "curves": [ {"path": "Hinge", "property": "rotationY", "curve": <curve>} ],
//     "activity": [ {"path": "Glow", "keys": [ {"time": 0, "active": false},
//                                              {"time": 0.4, "active": true} ]} ],
//     "events": [ {"time": 0.5, "path": "", "operation": "CalendarDoor.loadLevel"} ]
//   }
//
// Paths name descendants of the animator's object ("Panel/Button"); "" is the object itself.
// Curves take time in seconds from the start of the clip.
#include "engine/core/curve.h"
#include "engine/core/fields.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace yb {

// Local transform components a curve can drive; rotation as Euler angles in degrees.
enum class AnimProperty {
    PositionX, PositionY, PositionZ,
    RotationX, RotationY, RotationZ,
    ScaleX, ScaleY, ScaleZ,
};

inline auto enumNames(AnimProperty) {
    return std::array<std::string_view, 9>{"positionX", "positionY", "positionZ",
                                           "rotationX", "rotationY", "rotationZ",
                                           "scaleX",    "scaleY",    "scaleZ"};
}

struct PropertyCurve {
    std::string path;
    AnimProperty property = AnimProperty::PositionX;
    Curve curve;

    void visit(FieldVisitor& v) {
        v.field("path", path);
        v.field("property", property);
        v.field("curve", curve);
    }
};

struct ActivityKey {
    float time = 0; // seconds
    bool active = true;

    void visit(FieldVisitor& v) {
        v.field("time", time);
        v.field("active", active);
    }
};

// Sets an object's own active flag: the value of the latest key at or before the clip time
// (the first key's value before it).
struct ActivityTrack {
    std::string path;
    std::vector<ActivityKey> keys; // any order

    bool activeAt(float time) const;
    void visit(FieldVisitor& v) {
        v.field("path", path);
        v.field("keys", keys);
    }
};

// Calls a bindable operation (see engine/core/operations.h) on the object at `path` when
// playback passes `time`. `operation` is "Type.name" for one component type, or a bare "name"
// for the first component of the object that declares it.
struct AnimationEvent {
    float time = 0; // seconds
    std::string path;
    std::string operation;

    void visit(FieldVisitor& v) {
        v.field("time", time);
        v.field("path", path);
        v.field("operation", operation);
    }
};

struct AnimationClip {
    float length = 0; // seconds; see effectiveLength()
    std::vector<PropertyCurve> curves;
    std::vector<ActivityTrack> activity;
    std::vector<AnimationEvent> events;

    // `length` if positive, else the time of the last curve key, activity key or event.
    float effectiveLength() const;
    void visit(FieldVisitor& v) {
        v.field("length", length);
        v.field("curves", curves);
        v.field("activity", activity);
        v.field("events", events);
    }
};

} // namespace yb
