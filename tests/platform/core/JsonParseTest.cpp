// The bounded JSON parser every file the game reads goes through: the same value as the
// library's own parser, in linear time, refusing nesting past the limit with the place named.
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "platform/core/JsonReader.h"

namespace sb {
namespace {

// `count` keys k0.. with every tenth key repeated once more at the end.
std::string ManyKeys(int count) {
    std::string text = "{";
    for (int i = 0; i < count; ++i)
        text += fmt::format("\"k{}\": [{}], ", i, i);
    for (int i = 0; i < count; i += 10)
        text += fmt::format("\"k{}\": {{\"again\": {}}}, ", i, i);
    return text + "\"last\": null}";
}

TEST(JsonParse, BuildsWhatTheLibraryBuilds) {
    const std::string texts[] = {
        R"({"b": 1, "a": [true, false, null, -0, 1.5e-3, 18446744073709551615, "\u00e9\ud83d\ude97"]})",
        R"({"a": 1, "b": 2, "a": 3})",  // a repeated key: first place, last value
        ManyKeys(5),
        ManyKeys(2000),  // past the size where objects are indexed
        R"([[], {}, [[{"x": [{}]}]], ""])",
        "  7  ",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text.substr(0, 60));
        Json ours;
        ASSERT_EQ(ParseJson(text, ours), "");
        const Json theirs = Json::parse(text);
        EXPECT_EQ(ours, theirs);
        EXPECT_EQ(ours.dump(), theirs.dump());  // the same key order
    }
    Json commented;
    EXPECT_EQ(ParseJson("{/* c */ \"a\": 1 // d\n}", commented, /*allowComments=*/true), "");
    EXPECT_EQ(commented, Json({{"a", 1}}));
}

TEST(JsonParse, RefusalsNameThePlace) {
    const std::string atLimit = std::string(kMaxJsonDepth, '[') + std::string(kMaxJsonDepth, ']');
    Json deepest;
    EXPECT_EQ(ParseJson(atLimit, deepest), "");

    struct Case {
        std::string text;
        std::string error;  // how the refusal starts
    };
    const Case cases[] = {
        {"[" + atLimit + "]", fmt::format("/0{}: nested deeper than 128 levels",
                                          [] {
                                              std::string p;
                                              for (int i = 1; i < kMaxJsonDepth; ++i)
                                                  p += "/0";
                                              return p;
                                          }())},
        {R"({"values": {"a/b~c": {"int": 1e400}}})",
         "/values/a~1b~0c/int: [json.exception.out_of_range.406] number overflow"},
        {R"({"list": [1, 2, tru]})", "/list/2: [json.exception.parse_error.101]"},
        {"", "/: [json.exception.parse_error.101]"},
        {"{} {}", "/: [json.exception.parse_error.101]"},
        {"{\"a\": 1 /* no comments in data files */}", "/a: [json.exception.parse_error.101]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 60));
        Json out = "untouched";
        const std::string error = ParseJson(c.text, out);
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
        EXPECT_EQ(out, "untouched");
    }
}

}  // namespace
}  // namespace sb
