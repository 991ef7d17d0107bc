#include "toolkit/resourceable_singleton.h"

#include "engine/data/resources.h"

namespace yb {
namespace {

// Templates that hold run-wide instances, kept for as long as their world lives so unloading
// unused resources never takes a service away.
struct SingletonTemplates {
    std::vector<std::shared_ptr<Template>> kept;
};

} // namespace

std::shared_ptr<Template> singletonTemplate(World& world, std::string_view className) {
    auto& resources = world.service<Resources>();
    if (!resources.findFile("templates", className, ".json")) return nullptr;
    auto tpl = std::static_pointer_cast<Template>(resources.load(typeid(Template), className));
    if (tpl) world.service<SingletonTemplates>().kept.push_back(tpl);
    return tpl;
}

} // namespace yb
