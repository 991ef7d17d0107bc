#pragma once
// The platform without a device: links are logged, the language is whatever the runner sets,
// the sleep timeout is only remembered, and the runner (or a test) moves the application to
// the background and back.
#include "engine/platform/platform.h"

namespace yb {

class HeadlessPlatform final : public Platform {
public:
    std::string_view name() const override { return "headless"; }
    // Writes "Open URL: " and the address to the log.
    void openUrl(std::string_view url) override;
    std::string deviceLanguage() const override { return m_language; }
    void setSleepTimeout(SleepTimeout timeout) override { m_sleepTimeout = timeout; }

    // Takes a locale or language name ("de", "de_DE.UTF-8"); see languageFromLocale.
    void setDeviceLanguage(std::string_view locale) { m_language = languageFromLocale(locale); }
    void setInBackground(bool inBackground) { changeBackground(inBackground); }

private:
    std::string m_language = "en";
};

} // namespace yb
