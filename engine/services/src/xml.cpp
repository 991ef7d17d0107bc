// Sections: composite kinds shared by both directions · writing · reading · entry points.
#include "engine/services/xml.h"

#include "engine/core/log.h"
#include "engine/core/numbers.h"

#include <fmt/format.h>
#include <pugixml.hpp>
#include <set>
#include <sstream>

namespace yb {

namespace {

// Shared by both directions: the writer gives this name to list entries, and the reader refuses a
// list child called anything else.
constexpr const char* kItem = "item";

// Text beside child elements is left out, so the reader neither uses nor reports stray words
// between fields.
std::vector<pugi::xml_node> elements(pugi::xml_node node) {
    std::vector<pugi::xml_node> out;
    for (auto c : node.children())
        if (c.type() == pugi::node_element) out.push_back(c);
    return out;
}

// --- Composite kinds shared by both directions ----------------------------------------------------
// Vectors, colours and curves are written as nested structs and lists, so the writer and the
// reader only deal with scalars, structs and lists.
class XmlVisitor : public FieldVisitor {
public:
    // The parts point into v itself, so the same call writes the components out or fills them in,
    // depending on the subclass that runs it.
    void value(std::string_view name, glm::vec2& v) override { nest(name, {{"x", &v.x}, {"y", &v.y}}); }
    void value(std::string_view name, glm::vec3& v) override {
        nest(name, {{"x", &v.x}, {"y", &v.y}, {"z", &v.z}});
    }
    void value(std::string_view name, glm::quat& v) override {
        nest(name, {{"x", &v.x}, {"y", &v.y}, {"z", &v.z}, {"w", &v.w}});
    }
    void value(std::string_view name, Color& v) override {
        nest(name, {{"r", &v.r}, {"g", &v.g}, {"b", &v.b}, {"a", &v.a}});
    }
    void value(std::string_view name, Curve& curve) override {
        // Keys are resized and filled in a copy, so a fault halfway leaves the curve as it was.
        // When the element is missing, the copy goes back unchanged.
        std::vector<CurveKey> keys = curve.keys();
        ListSlot slot{[&keys] { return keys.size(); }, [&keys](std::size_t n) { keys.resize(n); },
                      [&keys](FieldVisitor& fv, std::size_t i, std::string_view n) {
                          // Looked up per element, after any resize, because resizing can move the
                          // keys in memory.
                          CurveKey& k = keys[i];
                          StructSlot s{[&k](FieldVisitor& f) {
                              f.field("time", k.time);
                              f.field("value", k.value);
                              f.field("inTangent", k.inTangent);
                              f.field("outTangent", k.outTangent);
                          }};
                          fv.structure(n, s);
                      }};
        list(name, slot);
        if (!failed()) curve.setKeys(std::move(keys));
    }
    // Scene links are not data.
    void reference(std::string_view, RefSlot&) override {}
    void resource(std::string_view, ResourceSlot&) override {}

protected:
    // Lets the shared curve code skip setKeys after a fault. The writer has no failing state and
    // keeps this default.
    virtual bool failed() const { return false; }

private:
    using Part = std::pair<const char*, float*>;
    void nest(std::string_view name, std::initializer_list<Part> parts) {
        // Copying an initializer_list does not copy its array, which lives only until the caller's
        // nest() expression ends. structure() must therefore visit the slot before it returns, as
        // both subclasses do.
        StructSlot s{[parts](FieldVisitor& f) {
            for (auto [n, p] : parts) f.field(n, *p);
        }};
        structure(name, s);
    }
};

// --- Writing --------------------------------------------------------------------------------------
class XmlWriter final : public XmlVisitor {
public:
    explicit XmlWriter(pugi::xml_node root) : m_node(root) {}

    void value(std::string_view name, bool& v) override { text(name, v ? "true" : "false"); }
    void value(std::string_view name, int& v) override { text(name, fmt::format("{}", v)); }
    // fmt prints the shortest digits that read back to the same float, so 0.1f becomes 0.1.
    void value(std::string_view name, float& v) override { text(name, fmt::format("{}", v)); }
    void value(std::string_view name, std::string& v) override { text(name, v); }
    using XmlVisitor::value;

    void enumeration(std::string_view name, EnumSlot& slot) override {
        int i = slot.get();
        // With three names, index 1 is written as the second name, while 3 or -1 has none and is
        // written as the number.
        bool named = i >= 0 && static_cast<std::size_t>(i) < slot.names.size();
        text(name, named ? std::string(slot.names[static_cast<std::size_t>(i)]) : fmt::format("{}", i));
    }
    void structure(std::string_view name, StructSlot& slot) override {
        within(add(name), [&] { slot.visit(*this); });
    }
    void list(std::string_view name, ListSlot& slot) override {
        within(add(name), [&] {
            for (std::size_t i = 0; i < slot.size(); ++i) slot.element(*this, i, kItem);
        });
    }

private:
    // pugixml needs a terminated string, which a string_view does not promise, hence the copy.
    pugi::xml_node add(std::string_view name) { return m_node.append_child(std::string(name).c_str()); }
    void text(std::string_view name, const std::string& t) { add(name).text().set(t.c_str()); }
    template <class Fn>
    void within(pugi::xml_node node, Fn&& fn) {
        // m_node is the parent that add() appends to. It points at the nested element only while
        // fn runs, so the next field becomes a sibling and not a child.
        auto outer = m_node;
        m_node = node;
        fn();
        m_node = outer;
    }
    pugi::xml_node m_node;
};

// --- Reading --------------------------------------------------------------------------------------
// Stops at the first fault; the caller then puts the old values back.
class XmlReader final : public XmlVisitor {
public:
    explicit XmlReader(pugi::xml_node root) : m_node(root) {}

    const std::string& error() const { return m_error; }

    void value(std::string_view name, bool& v) override {
        // The match is exact: "1", "True" or " true" is a fault and leaves v unchanged.
        scalar(name, [&v](std::string_view t) {
            if (t != "true" && t != "false") return false;
            v = t == "true";
            return true;
        }, "true or false");
    }
    void value(std::string_view name, int& v) override { number(name, v, "a whole number"); }
    void value(std::string_view name, float& v) override { number(name, v, "a number"); }
    void value(std::string_view name, std::string& v) override {
        scalar(name, [&v](std::string_view t) {
            v = t;
            return true;
        }, "text");
    }
    using XmlVisitor::value;

    void enumeration(std::string_view name, EnumSlot& slot) override {
        // Only an exact name is accepted, and its position in names becomes the value.
        scalar(name, [&slot](std::string_view t) {
            for (std::size_t i = 0; i < slot.names.size(); ++i)
                if (slot.names[i] == t) {
                    slot.set(static_cast<int>(i));
                    return true;
                }
            return false;
        }, "one of the enumeration's names");
    }
    void structure(std::string_view name, StructSlot& slot) override {
        // A missing element is no fault: the struct keeps its current values.
        if (auto n = take(name)) within(n, name, [&] { slot.visit(*this); });
    }
    void list(std::string_view name, ListSlot& slot) override {
        // A missing list keeps its entries, whereas a present but empty one is resized to 0.
        auto n = take(name);
        if (!n) return;
        within(n, name, [&] {
            // The names of all children are checked before the resize, so a wrongly named child
            // faults while the list is still untouched.
            std::vector<pugi::xml_node> items;
            for (auto c : elements(n)) {
                if (std::string_view(c.name()) != kItem) return fault(c.name(), "is not an <item>");
                items.push_back(c);
            }
            slot.resize(items.size());
            for (std::size_t i = 0; i < items.size() && !failed(); ++i) {
                // Entries share one name, and a lookup by name would find the first each time.
                // Pinning hands the element at position i to the next take(), and the label lets a
                // fault say which entry it was, item[2] for the third.
                m_pinned = items[i];
                m_pinnedName = fmt::format("{}[{}]", kItem, i);
                slot.element(*this, i, kItem);
            }
        });
    }

    // Fields of the root, checked like every nested level.
    void readRoot(const FieldWalk& walk) {
        // The walk runs to its end even after a fault, but take() then returns nothing, so the
        // remaining fields are not touched.
        walk(*this);
        if (!failed()) checkAllUsed(m_node);
    }

protected:
    bool failed() const override { return !m_error.empty(); }

private:
    // Finds the element for a field and marks it as used, which checkAllUsed() relies on. An empty
    // node means missing, already taken, or an earlier fault, and callers then leave their value
    // alone.
    pugi::xml_node take(std::string_view name) {
        if (failed()) return {};
        if (m_pinned) {
            auto n = m_pinned;
            // Cleared at once, so that fields inside the entry are looked up by name again.
            m_pinned = {};
            m_used.insert(n.internal_object());
            return n;
        }
        auto n = m_node.child(std::string(name).c_str());
        if (!n) return {};
        // A name asked for twice in one element is read the first time and counts as missing the
        // second time.
        if (!m_used.insert(n.internal_object()).second) return {};
        return n;
    }

    template <class Fn>
    void within(pugi::xml_node node, std::string_view name, Fn&& fn) {
        auto outer = m_node;
        auto outerPath = m_path;
        m_node = node;
        m_path += "/" + pathPart(name);
        fn();
        // Runs before the path is restored, so a leftover child is reported under the element that
        // holds it.
        if (!failed()) checkAllUsed(node);
        m_node = outer;
        m_path = outerPath;
    }

    // Gives the entry label once and then forgets it. It must follow each successful take(), or
    // the label of one entry would end up on a later field.
    std::string pathPart(std::string_view name) {
        if (m_pinnedName.empty()) return std::string(name);
        return std::exchange(m_pinnedName, {});
    }

    void checkAllUsed(pugi::xml_node node) {
        for (auto c : elements(node))
            if (!m_used.count(c.internal_object())) {
                // child() finds the first element of that name. Of two <x> in a vector the first
                // was used, and the second, not being that first one, is reported as appearing
                // twice.
                bool repeated = node.child(c.name()) != c;
                return fault(c.name(), repeated ? "appears twice" : "is not a field here");
            }
    }

    template <class Parse>
    void scalar(std::string_view name, Parse&& parse, std::string_view expected) {
        auto n = take(name);
        if (!n) return;
        auto part = pathPart(name);
        if (!elements(n).empty())
            return fault(part, fmt::format("holds elements where {} belongs", expected));
        // An element without text gives "", which is a valid string but not a valid bool.
        std::string_view t = n.text().get();
        if (!parse(t)) fault(part, fmt::format("\"{}\" is not {}", t, expected));
    }

    template <class N>
    void number(std::string_view name, N& v, std::string_view expected) {
        scalar(name, [&v](std::string_view t) {
            // v is assigned only after the whole parse succeeded, so a bad number keeps the old
            // one.
            const auto parsed = parseNumber<N>(t);
            if (parsed) v = *parsed;
            return parsed.has_value();
        }, expected);
    }

    void fault(std::string_view element, std::string_view what) {
        // The first fault is kept, since later ones could be mere consequences of it.
        if (failed()) return;
        // The root's name is not in the path. A bad time in the third key of a root field "fade"
        // gives: /fade/item[2]/time "abc" is not a number.
        m_error = fmt::format("{}/{} {}", m_path, element, what);
    }

    // The element whose children are being looked up; within() moves it down and back.
    pugi::xml_node m_node;
    pugi::xml_node m_pinned; // the next list element to read, whatever name it is asked for by
    std::string m_pinnedName;
    std::string m_path;
    // Node identities for the whole document, valid as long as the document in read() lives.
    std::set<const void*> m_used;
    std::string m_error;
};

std::string render(const pugi::xml_document& doc) {
    std::ostringstream out;
    doc.save(out, "  ", pugi::format_indent, pugi::encoding_utf8);
    return out.str();
}

// Returns the fault, or an empty text.
std::string read(std::string_view xml, std::string_view rootName, const FieldWalk& walk) {
    pugi::xml_document doc;
    // Strings come back byte for byte: whitespace-only text stays, and CR LF is not folded.
    constexpr unsigned options = (pugi::parse_default | pugi::parse_ws_pcdata_single) & ~pugi::parse_eol;
    // load_buffer parses its own copy, so the nodes do not depend on the caller's text.
    auto parsed = doc.load_buffer(xml.data(), xml.size(), options);
    if (!parsed) return fmt::format("not XML ({} at byte {})", parsed.description(), parsed.offset);
    auto roots = elements(doc);
    // pugixml accepts several top-level elements, so the single root has to be enforced here.
    if (roots.size() != 1) return roots.empty() ? "no root element" : "more than one root element";
    auto root = roots.front();
    if (std::string_view(root.name()) != rootName)
        return fmt::format("the root is <{}>, expected <{}>", root.name(), rootName);
    XmlReader reader(root);
    reader.readRoot(walk);
    return reader.error();
}

} // namespace

// --- Entry points ---------------------------------------------------------------------------------
std::string writeXml(std::string_view rootName, const FieldWalk& walk) {
    // The walk takes fields by reference in both directions, so one FieldWalk serves writing and
    // reading alike.
    pugi::xml_document doc;
    XmlWriter writer(doc.append_child(std::string(rootName).c_str()));
    walk(writer);
    return render(doc);
}

bool readXml(std::string_view xml, std::string_view rootName, const FieldWalk& walk) {
    // A fault may come after some fields were already set: the values from before go back.
    std::string before = writeXml(rootName, walk);
    std::string fault = read(xml, rootName, walk);
    if (fault.empty()) return true;
    logError(fmt::format("XML {}: {}", rootName, fault));
    // The snapshot was written by the same walk, so its names and nesting match what the reader
    // asks for. A list of five that the faulty text had cut to two is resized to five and filled
    // again.
    read(before, rootName, walk);
    return false;
}

} // namespace yb
