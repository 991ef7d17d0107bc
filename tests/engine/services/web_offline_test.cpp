/*
 * Checks that download() in this setup fails even for a well-formed address, with status 0, no
 * body and a reason.
 */
#include "engine/services/web.h"

#include <gtest/gtest.h>

namespace yb {
namespace {

TEST(WebOffline, EveryDownloadFailsWithAReason) {
    const WebResult r = download("http://127.0.0.1/", 1.0, 1024);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.body.empty());
    EXPECT_FALSE(r.error.empty());
}

} // namespace
} // namespace yb
