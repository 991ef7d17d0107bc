// The per-world wiring: which renderer draws the world's particles and UI, and whether the
// debug GUI draws on a window.
#include "engine/passes/passes.h"
#include "engine/platform/sdl2.h"
#include "engine/services/debug_gui_imgui.h"
#include "engine/ui/system.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace yb {
namespace {

// A world service: the collectors this world added to renderers, removed when either side
// lets go (detachRenderPasses, or the world's end while the renderer still lives).
class RenderPassLinks {
public:
    struct Link {
        Renderer* renderer;
        int collector;
    };
    std::vector<Link> links;
    Sdl2Platform* guiWindow = nullptr; // the window whose events the debug GUI filters
    // The window's event filter holds this weakly: the world's services may end in any order,
    // and a platform that outlives the world then feeds its events past a GUI that is gone.
    std::shared_ptr<ImGuiBackend*> guiAlive;

    ~RenderPassLinks() {
        for (const Link& l : links) l.renderer->removeCollector(l.collector);
    }
};

Sdl2Platform* windowOf(World& world, Sdl2Platform* given) {
    Sdl2Platform* p = given ? given : dynamic_cast<Sdl2Platform*>(world.findService<Platform>());
    return p && p->hasWindow() ? p : nullptr;
}

void putDebugGuiOn(World& world, Sdl2Platform& window, RenderPassLinks& links) {
    auto backend = ImGuiBackend::create(window.window(), window.glContext());
    if (!backend) return; // create() said why; the headless stand-in stays
    links.guiAlive = std::make_shared<ImGuiBackend*>(backend.get());
    world.service<DebugGui>().setBackend(std::move(backend));
    window.setEventFilter([alive = std::weak_ptr<ImGuiBackend*>(links.guiAlive)](const SDL_Event& e) {
        auto imgui = alive.lock();
        return imgui && (*imgui)->processEvent(e);
    });
    links.guiWindow = &window;
}

} // namespace

void attachRenderPasses(World& world, Renderer& renderer, Sdl2Platform* window) {
    auto& links = world.service<RenderPassLinks>();
    const bool linked = std::any_of(links.links.begin(), links.links.end(),
                                    [&](const RenderPassLinks::Link& l) { return l.renderer == &renderer; });
    if (!linked) {
        renderer.attach(world);
        world.setService<TextMeasure>(std::make_unique<FontTextMeasure>());
        const int id = renderer.addCollector([&world](Renderer& r, World& drawn) {
            if (&drawn != &world) return; // another world on the same renderer
            drawParticles(r, drawn);
            if (auto* ui = drawn.findService<UiSystem>()) drawUi(r, ui->drawList());
        });
        links.links.push_back({&renderer, id});
    }
    if (Sdl2Platform* w = windowOf(world, window); w && !links.guiWindow) putDebugGuiOn(world, *w, links);
}

void detachRenderPasses(World& world, Renderer& renderer) {
    auto* links = world.findService<RenderPassLinks>();
    if (!links) return;
    std::erase_if(links->links, [&](const RenderPassLinks::Link& l) {
        if (l.renderer != &renderer) return false;
        renderer.removeCollector(l.collector);
        renderer.detach(world);
        return true;
    });
    if (links->guiWindow && links->links.empty()) {
        links->guiWindow->setEventFilter({});
        links->guiWindow = nullptr;
        links->guiAlive.reset();
        if (auto* gui = world.findService<DebugGui>()) gui->setBackend(nullptr);
    }
}

} // namespace yb
