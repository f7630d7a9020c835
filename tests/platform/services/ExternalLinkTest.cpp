// The external link: only the configured https address opens.
#include "platform/services/ExternalLink.h"

#include <gtest/gtest.h>

#include "ServiceTestKit.h"
#include "platform/services/Services.h"

namespace sb {
namespace {

using ExternalLinkTest = test::ServicesFixture;

TEST_F(ExternalLinkTest, OnlyTheConfiguredHttpsAddressIsAccepted) {
    Engine& e = Start();  // openLinks false: accepted requests are only traced
    auto& link = e.services().externalLink();
    EXPECT_FALSE(link.launchEnabled());
    const struct {
        const char* url;
        bool accepted;
    } cases[] = {
        {"https://example.com/switchback", true},
        {"http://example.com/switchback", false},
        {"https://example.com/switchback/other", false},
        {"https://example.org/", false},
        {"https://example.com/switchback --new-window", false},
        {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(link.Open(c.url), c.accepted) << c.url;
        // Refused requests are traced too, so the newest entry belongs to the call just made.
        const Json last = Traced("service", "externalLink").back();
        EXPECT_EQ(last["args"]["url"], c.url);
        // With launching switched off, an accepted address is noted as "recorded" and not opened.
        EXPECT_EQ(last["result"], c.accepted ? "recorded" : "refused");
    }
    // Each refusal writes a log line (the log reaches the trace).
    int refusals = 0;
    for (const Json& line : trace) {
        if (line["kind"] == "log" &&
            line["message"].get<std::string>().find("refused") != std::string::npos) {
            ++refusals;
        }
    }
    // Six addresses were tried and one accepted, which leaves five refusals.
    EXPECT_EQ(refusals, 5);
}

TEST_F(ExternalLinkTest, AConfiguredAddressThatIsNotHttpsOpensNothing) {
    for (const char* configured :
         {"http://example.com/switchback", "https://", "ftp://x", "https://example.com/a b"}) {
        Json services = Json::parse(test::kServicesJson);
        services["externalLinkUrl"] = configured;
        // The address is read from the settings at start, so each one gets a new start.
        Engine& e = Start(services);
        // An unusable address is dropped at start: plain http, no host, another scheme, or a space
        // inside. Hence even the exact configured text is refused below.
        EXPECT_EQ(e.services().externalLink().url(), "");
        EXPECT_FALSE(e.services().externalLink().Open(configured)) << configured;
    }
}

}  // namespace
}  // namespace sb
