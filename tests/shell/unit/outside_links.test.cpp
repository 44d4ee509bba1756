// Only web and mail addresses leave the window for the user's own programs.
#include "window/outside_links.hpp"

#include <gtest/gtest.h>

namespace quillora::shell {
namespace {

TEST(OutsideLinks, OnlyWebAndMailAddressesOpenOutside) {
    const struct {
        const char* uri;
        bool opens;
    } cases[] = {
        {"https://openlibrary.org/works/OL893415W", true},
        {"http://example.com/", true},
        {"HTTPS://EXAMPLE.COM", true},
        {"mailto:ann@example.com", true},
        {"https://", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"data:text/html,x", false},
        {"ftp://example.com/", false},
        {"steam://run/1", false},
        {"http:example.com", false},
        {" https://example.com", false},
        {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(opens_outside(c.uri), c.opens) << c.uri;
    }
}

} // namespace
} // namespace quillora::shell
