// Preferences kept as XML in the store, read back through PrefSaveLoad into a plain-data object
// with a field of every kind the serialiser knows. What it reads, it writes again, and that
// writing reads back to the same text.
#include "fuzz/fuzz_support.h"

#include "engine/services/xml.h"
#include "engine/store/store.h"
#include "toolkit/pref_save_load.h"

#include <string>
#include <vector>

namespace {

enum class Wrapping { Paper, Ribbon, Bow };
// The names stand in the order of the enumerators: Ribbon has the value 1 and is entry 1.
[[maybe_unused]] std::array<std::string_view, 3> enumNames(Wrapping) { return {"Paper", "Ribbon", "Bow"}; }

// Used both as a single field and as a list element in Sack, so nested objects are tried in both
// places.
struct Parcel {
    std::string m_strTo;
    Wrapping m_eWrapping = Wrapping::Paper;
    std::vector<int> m_arSizes;
    void visit(yb::FieldVisitor& v) {
        v.field("m_strTo", m_strTo);
        v.field("m_eWrapping", m_eWrapping);
        v.field("m_arSizes", m_arSizes);
    }
};

// Mixes plain values, vectors, a rotation, a colour, a curve, nested objects and a list of lists.
// A new field must also be named in visit(), or the round trip will not cover it.
struct Sack {
    static constexpr const char* kTypeName = "Sack";
    int m_iCount = 0;
    float m_fWeight = 0;
    bool m_bFull = false;
    std::string m_strLabel;
    glm::vec2 m_v2Size{0};
    glm::vec3 m_v3Place{0};
    // glm takes w first, so this is the rotation that turns nothing.
    glm::quat m_qTurn{1, 0, 0, 0};
    yb::Color m_color;
    yb::Curve m_acFill;
    Parcel m_top;
    std::vector<Parcel> m_liParcels;
    std::vector<std::vector<float>> m_arGrid;
    void visit(yb::FieldVisitor& v) {
        v.field("m_iCount", m_iCount);
        v.field("m_fWeight", m_fWeight);
        v.field("m_bFull", m_bFull);
        v.field("m_strLabel", m_strLabel);
        v.field("m_v2Size", m_v2Size);
        v.field("m_v3Place", m_v3Place);
        v.field("m_qTurn", m_qTurn);
        v.field("m_color", m_color);
        v.field("m_acFill", m_acFill);
        v.field("m_top", m_top);
        v.field("m_liParcels", m_liParcels);
        v.field("m_arGrid", m_arGrid);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace yb;
    fuzz::quietLog();
    static World world;
    // The world lives on between inputs, so each one overwrites the same key.
    world.service<Store>().setString("SACK", fuzz::textOf(data, size));
    // Text that yields no object is a valid outcome and ends the input here.
    std::optional<Sack> sack = PrefSaveLoad::load<Sack>("SACK");
    if (!sack) return 0;
    // The first writing may differ from the input text; only this one has to be stable. Comparing
    // texts avoids comparing objects field by field, where a float that is not a number would
    // never equal itself.
    const std::string written = toXml(*sack);
    Sack again;
    fuzz::require(fromXml(written, again), "what was read and written reads back");
    fuzz::require(toXml(again) == written, "and writes the same again");
    return 0;
}
