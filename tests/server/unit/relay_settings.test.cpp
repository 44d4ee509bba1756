// Where the relay sends its requests and how long it waits, as the environment sets them.
#include "relay/ai_relay.hpp"

#include <cstdlib>
#include <gtest/gtest.h>

namespace quillora {
namespace {

// Each test starts and ends with none of the relay's variables set.
class RelaySettings : public ::testing::Test {
protected:
    void SetUp() override { clear(); }
    void TearDown() override { clear(); }

    static void clear() {
        for (const char* name : {"QUILLORA_GEMINI_BASE_URL", "QUILLORA_ANTHROPIC_BASE_URL",
                                 "QUILLORA_RELAY_TIME_LIMIT"}) {
            ::unsetenv(name);
        }
    }
};

TEST_F(RelaySettings, DefaultsAreTheRealProvidersAndTwoMinutes) {
    const relay_settings settings = relay_settings::from_environment();
    EXPECT_EQ(settings.provider_addresses.at("gemini"),
              "https://generativelanguage.googleapis.com");
    EXPECT_EQ(settings.provider_addresses.at("anthropic"), "https://api.anthropic.com");
    EXPECT_EQ(settings.time_limit, std::chrono::seconds(120));
}

TEST_F(RelaySettings, TheEnvironmentNamesStandInsAndTheLimit) {
    ::setenv("QUILLORA_GEMINI_BASE_URL", "http://127.0.0.1:9100", 1);
    ::setenv("QUILLORA_ANTHROPIC_BASE_URL", "http://127.0.0.1:9101", 1);
    const struct {
        const char* limit;
        long seconds;
    } cases[] = {{"2", 2},    {"300", 300}, {"", 120},   {"abc", 120},
                 {"2m", 120}, {"0", 120},   {"-3", 120}, {" 5", 120}};
    for (const auto& c : cases) {
        ::setenv("QUILLORA_RELAY_TIME_LIMIT", c.limit, 1);
        const relay_settings settings = relay_settings::from_environment();
        EXPECT_EQ(settings.provider_addresses.at("gemini"), "http://127.0.0.1:9100");
        EXPECT_EQ(settings.provider_addresses.at("anthropic"), "http://127.0.0.1:9101");
        EXPECT_EQ(settings.time_limit, std::chrono::seconds(c.seconds)) << '"' << c.limit << '"';
    }
}

} // namespace
} // namespace quillora
