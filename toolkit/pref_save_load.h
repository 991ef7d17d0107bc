#pragma once
// Whole plain-data objects in the persistent store, as XML text under one key. T is a struct
// with `visit(FieldVisitor&)` and a `kTypeName` (the XML root), default-constructible.
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/services/xml.h"
#include "engine/store/store.h"

#include <optional>
#include <string>
#include <string_view>

namespace yb {

struct PrefSaveLoad {
    // Writes "Save: <xml>" to the log and stores the XML under `_strKey`, replacing its value.
    template <class T>
    static void save(std::string_view _strKey, T _timeSpan) {
        const std::string xml = toXml(_timeSpan);
        logLine("Save: " + xml);
        if (Store* store = currentStore()) store->setString(_strKey, xml);
    }

    // nullopt without a log line when the key is missing; otherwise logs "Loaded: <text>" and
    // reads it, nullopt (with the serialiser's error line) when it is not a T.
    template <class T>
    static std::optional<T> load(std::string_view _strKey) {
        Store* store = currentStore();
        if (!store || !store->hasKey(_strKey)) return std::nullopt;
        const std::string text = store->getString(_strKey);
        logLine("Loaded: " + text);
        T object{};
        if (!fromXml(text, object)) return std::nullopt;
        return object;
    }

    // The current world's store; nullptr with an error line when no world is running.
    static Store* currentStore();
};

} // namespace yb
