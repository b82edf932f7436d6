/*
 * Checks how targets become addresses, and that opening goes through an installed handler, so no
 * desktop program starts.
 */
#include "shell/Shell.h"

#include <gtest/gtest.h>

namespace {

TEST(Shell, TargetsBecomeTheAddressesToOpen)
{
    struct Case {
        const char* target;
        const char* url;
    };
    // The third row loses its trailing slash because local paths are cleaned.
    const Case cases[] = {
        {"https://brisko.example.org/", "https://brisko.example.org/"},
        {"mailto:support@brisko.example.org", "mailto:support@brisko.example.org"},
        {"/home/user/Music/", "file:///home/user/Music"},
        {"/tmp/a b/c.wav", "file:///tmp/a b/c.wav"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shell::targetUrl(QString::fromUtf8(c.target)), QUrl(QString::fromUtf8(c.url))) << c.target;
}

TEST(Shell, HandlerSeesEveryCallAndItsResultIsReturned)
{
    std::vector<QUrl> seen;
    shell::setHandler([&](const QUrl& u) {
        seen.push_back(u);
        // False can't be mistaken for a default success: it must come back through both calls.
        return false;
    });
    EXPECT_FALSE(shell::open(QStringLiteral("mailto:a@b.example")));
    EXPECT_FALSE(shell::openHelp(QStringLiteral("/opt/app/brisko.html"), QStringLiteral("configuration")));
    // The handler refers to the local list, so it must be gone before the test ends.
    shell::setHandler({});
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(seen[1].toLocalFile(), QStringLiteral("/opt/app/brisko.html"));
    EXPECT_EQ(seen[1].fragment(), QStringLiteral("configuration"));
}

} // namespace
