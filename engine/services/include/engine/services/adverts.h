#pragma once
// The advertising service: the client the in-game menu talks to before a restart.
//
// Two implementations behind one interface, picked at construction:
// - House: our own interstitial card. Ready as soon as it is initialised; a show runs a countdown
//   (advanced by the frame loop) and may be skipped once the skip delay has passed. The UI draws
//   the card from currentShow() and calls skip() from its skip button.
// - Scripted: for the headless runner. Readiness and every show's result come from the input
//   script's "ad ready" and "ad result completed|skipped|failed" events.
//
// Callbacks run on the main thread, from initialize(), show(), advance(), skip() or the scripted
// events; a listener may add or remove listeners, or start a scene load, from inside one.
#include "engine/services/weak_list.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace yb {

enum class AdResult { Completed, Skipped, Failed };

// "completed", "skipped", "failed".
std::string_view adResultName(AdResult result);
std::optional<AdResult> adResultFromName(std::string_view name);

class AdListener {
public:
    virtual ~AdListener() = default;
    // An empty placement means every placement became ready.
    virtual void onAdReady(std::string_view /*placement*/) {}
    virtual void onAdError(std::string_view /*message*/) {}
    virtual void onAdStarted(std::string_view /*placement*/) {}
    // Every show ends here exactly once, whatever the result.
    virtual void onAdFinished(std::string_view /*placement*/, AdResult /*result*/) {}
};

enum class AdMode { House, Scripted };

// Timing of the house card, in seconds of unscaled real time.
struct HouseAdSettings {
    float duration = 5.0f;  // the countdown; the show completes when it reaches zero
    float skipAfter = 2.0f; // the skip button works from then on
};

// The show on screen: what the UI draws. In scripted mode the countdown stands still.
struct AdShow {
    std::string placement;
    float elapsed = 0;  // seconds since the show started
    float duration = 0; // seconds of the whole countdown
    float skipAfter = 0;

    float secondsLeft() const { return duration > elapsed ? duration - elapsed : 0.0f; }
    bool canSkip() const { return elapsed >= skipAfter; }
};

class AdService {
public:
    explicit AdService(AdMode mode = AdMode::House, HouseAdSettings house = {});

    AdMode mode() const { return m_mode; }

    // Starts the service for the app's identifier at the advertising network (a setting of the
    // caller). An empty identifier is refused with an error line. Calling it again with any
    // identifier keeps the listeners and the readiness.
    void initialize(std::string_view appId);
    bool isInitialized() const { return m_initialized; }
    const std::string& appId() const { return m_appId; }

    // Listeners are held weakly; see addListener(T&) for components.
    void addListener(std::weak_ptr<AdListener> listener) { m_listeners.add(std::move(listener)); }
    // A component that is also an AdListener: skipped once destroyed, without having to remove
    // itself.
    template <class T>
        requires std::is_base_of_v<Referencable, T> && std::is_base_of_v<AdListener, T>
    void addListener(T& owner) {
        addListener(detail::sharedPart<AdListener>(owner));
    }
    void removeListener(const AdListener& listener) { m_listeners.remove(&listener); }

    // Readiness is one flag for every placement: false before initialize() (and, scripted, before
    // the script's "ad ready"); then true for the rest of the run.
    bool isReady() const { return m_initialized && m_ready; }
    bool isReady(std::string_view /*placement*/) const { return isReady(); }

    // Shows a placement. When the service is not initialised or not ready, or a show is already
    // running, the request fails at once: an error callback, then onAdFinished(Failed).
    void show(std::string_view placement);
    bool isShowing() const { return m_show.has_value(); }
    // The running show, or nullptr. Valid until the show ends.
    const AdShow* currentShow() const { return m_show ? &*m_show : nullptr; }

    // House mode: moves the countdown on by `realSeconds` of unscaled time and completes the show
    // when it runs out. The frame loop calls it once per frame; scripted mode ignores it.
    void advance(float realSeconds);
    // The card's skip button. Ends the show as skipped if skipping is allowed yet; else false.
    bool skip();

    // Scripted mode: the runner's "ad ready" and "ad result <name>" events. Readiness scripted
    // before initialize() takes effect when the service is initialised.
    void scriptReady();
    // Ends the running show with `result`; without a show, an error line and false.
    bool scriptResult(AdResult result);
    // One script event without its leading "ad": "ready", "result completed" and so on. Bad
    // words give an error line and false.
    bool runScriptEvent(std::string_view words);

private:
    void notifyReady();
    void finish(AdResult result);
    void fail(std::string_view placement, std::string_view why);

    AdMode m_mode;
    HouseAdSettings m_house;
    bool m_initialized = false;
    bool m_ready = false;
    std::string m_appId;
    std::optional<AdShow> m_show;
    detail::WeakList<AdListener> m_listeners;
};

} // namespace yb
