/*
 * Runs at most one advert at a time and reports its start and end to the listeners. A show request
 * starts an advert only once the service is initialised and ready, two states that may be reached
 * in either order. The running advert ends by elapsed time, by a skip or by a script's result, and
 * these three paths meet in finish(). A refused request goes through fail() and leaves a running
 * advert alone.
 */
#include "engine/services/adverts.h"

#include "engine/core/log.h"

#include <array>
#include <fmt/format.h>

namespace yb {

namespace {

// Names are indexed by the enumerator's value, and the index is cast back when parsing, so this
// order must match AdResult.
constexpr std::array<std::string_view, 3> kResultNames = {"completed", "skipped", "failed"};

// Takes the next word off the front of `rest`: " result  skipped" yields "result" and leaves "
// skipped". Only spaces separate words; with none left, both the result and `rest` are empty.
std::string_view firstWord(std::string_view& rest) {
    auto start = rest.find_first_not_of(' ');
    if (start == std::string_view::npos) {
        rest = {};
        return {};
    }
    rest.remove_prefix(start);
    auto end = rest.find(' ');
    auto word = rest.substr(0, end);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end);
    return word;
}

} // namespace

std::string_view adResultName(AdResult result) { return kResultNames[static_cast<std::size_t>(result)]; }

std::optional<AdResult> adResultFromName(std::string_view name) {
    for (std::size_t i = 0; i < kResultNames.size(); ++i)
        if (kResultNames[i] == name) return static_cast<AdResult>(i);
    return std::nullopt;
}

AdService::AdService(AdMode mode, HouseAdSettings house) : m_mode(mode), m_house(house) {}

void AdService::initialize(std::string_view appId) {
    if (appId.empty()) {
        logError("adverts: no app identifier set, the service stays off");
        return;
    }
    // A repeated call still replaces the identifier but does not announce readiness again.
    m_appId = appId;
    if (m_initialized) return;
    m_initialized = true;
    // The house cards are part of the game, so there is nothing to fetch.
    if (m_mode == AdMode::House) m_ready = true;
    // In other modes the flag may already be set, by a scriptReady() that came before this call.
    if (m_ready) notifyReady();
}

void AdService::notifyReady() {
    for (auto& l : m_listeners.live()) l->onAdReady("");
}

void AdService::show(std::string_view placement) {
    if (!m_initialized) return fail(placement, "the service is not initialised");
    if (!m_ready) return fail(placement, "no advert is ready");
    if (m_show) return fail(placement, "another advert is showing");
    m_show = AdShow{std::string(placement), 0.0f, m_house.duration, m_house.skipAfter};
    logLine(fmt::format("ad show: {}", placement));
    for (auto& l : m_listeners.live()) l->onAdStarted(placement);
}

// Listeners get the error first and then a Failed finish, so one that only waits for onAdFinished
// also learns of a refused request.
void AdService::fail(std::string_view placement, std::string_view why) {
    logError(fmt::format("ad show {} failed: {}", placement, why));
    for (auto& l : m_listeners.live()) l->onAdError(why);
    for (auto& l : m_listeners.live()) l->onAdFinished(placement, AdResult::Failed);
}

// Needs a running advert: each caller checks m_show first. Readiness is left set, so another
// show() can follow at once.
void AdService::finish(AdResult result) {
    // Cleared before the callbacks, which may well show the next advert.
    std::string placement = std::move(m_show->placement);
    m_show.reset();
    logLine(fmt::format("ad finished: {} {}", placement, adResultName(result)));
    for (auto& l : m_listeners.live()) l->onAdFinished(placement, result);
}

// With a duration of 5, steps of 2 bring elapsed to 2, 4 and 6, and the third step completes the
// advert. Outside House mode time ends nothing.
void AdService::advance(float realSeconds) {
    if (m_mode != AdMode::House || !m_show) return;
    m_show->elapsed += realSeconds;
    if (m_show->elapsed >= m_show->duration) finish(AdResult::Completed);
}

bool AdService::skip() {
    if (!m_show || !m_show->canSkip()) return false;
    finish(AdResult::Skipped);
    return true;
}

void AdService::scriptReady() {
    // A script may make adverts ready before the game initialises the service; it counts then.
    if (m_ready) return;
    m_ready = true;
    if (m_initialized) notifyReady();
}

bool AdService::scriptResult(AdResult result) {
    if (!m_show) {
        logError(fmt::format("ad result {}: no advert is showing", adResultName(result)));
        return false;
    }
    finish(result);
    return true;
}

bool AdService::runScriptEvent(std::string_view words) {
    std::string_view rest = words;
    auto verb = firstWord(rest);
    auto arg = firstWord(rest);
    bool extra = !firstWord(rest).empty();
    if (verb == "ready" && arg.empty()) {
        scriptReady();
        return true;
    }
    if (verb == "result" && !extra) {
        // An unknown or absent result name falls through to the error line below, as do "ready
        // now" and "result skipped twice".
        if (auto result = adResultFromName(arg)) return scriptResult(*result);
    }
    logError(fmt::format("ad: unknown script event \"{}\" (expected ready, or result "
                         "completed|skipped|failed)",
                         words));
    return false;
}

} // namespace yb
