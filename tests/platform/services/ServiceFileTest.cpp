// The service files (leaderboard.json, store.json) in a damaged or tampered data directory.
#include "platform/services/ServiceFile.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "e2e/E2eFiles.h"
#include "platform/core/Log.h"

namespace sb {
namespace {

namespace fs = std::filesystem;

// Gives each test a temporary folder and a log whose lines are collected in memory instead of
// going to stderr. The member order matters: file is built from dir, which refers to the path held
// by tmp.
class ServiceFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        log.SetStderrEnabled(false);
        log.AddSink([this](LogLevel, std::string_view line) { lines.emplace_back(line); });
    }
    static void Write(const fs::path& p, const std::string& text) {
        // Binary mode writes the text byte for byte, so it can be compared with the moved file
        // later.
        std::ofstream(p, std::ios::binary) << text;
    }

    test::TempDir tmp{"sb-service-file"};
    const fs::path& dir = tmp.path();
    const fs::path file = dir / "store.json";
    Log log;
    std::vector<std::string> lines;
};

// Each kind of damage must end the same way: the backup is loaded, the bad bytes are kept for
// inspection, and the log says why.
TEST_F(ServiceFileTest, ADamagedFileIsMovedAsideAndTheBackupRead) {
    struct Case {
        const char* name;
        std::string text;
        const char* reason;  // in the log line
    };
    // The last two are damaged by size alone: 40000 open brackets could exhaust the stack of a
    // recursive parser, and 1e400 is beyond the largest double, about 1.8e308.
    const Case cases[] = {
        {"junk", "not json", "not valid JSON"},
        {"a list", "[1, 2]", "not an object"},
        {"nested past the limit", "{\"scores\":" + std::string(40000, '[') + "}", "nested deeper"},
        {"a number past double", "{\"nextTransaction\": 1e400}", "number overflow"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        lines.clear();
        ServiceFile service(file, log);
        // Two saves are needed, because the second one turns the first into the backup. After the
        // damage, a load that gives 1 therefore came from the backup, not from the latest save.
        ASSERT_TRUE(service.Save({{"nextTransaction", 1}}));
        ASSERT_TRUE(service.Save({{"nextTransaction", 2}}));
        Write(file, c.text);

        std::optional<Json> loaded = service.Load();
        ASSERT_TRUE(loaded.has_value());
        EXPECT_EQ((*loaded)["nextTransaction"], 1);
        EXPECT_EQ(e2e::ReadAll(dir / "store.json.damaged"), c.text);
        bool logged = false;
        // One line must hold both the word and the reason; finding them in separate lines is not
        // enough.
        for (const auto& line : lines)
            logged = logged || (line.find("damaged") != std::string::npos &&
                                line.find(c.reason) != std::string::npos);
        EXPECT_TRUE(logged) << (lines.empty() ? "" : lines.front());
    }
}

// A large object checks order and repeats together. The last pair repeats k7, so 100001 pairs
// leave 100000 keys.
TEST_F(ServiceFileTest, AHundredThousandKeysLoadInFileOrderLastValueWins) {
    std::string text = "{";
    for (int i = 0; i < 100000; ++i)
        text += fmt::format("\"k{}\": {}, ", i, i);
    Write(file, text + "\"k7\": \"again\"}");
    std::optional<Json> loaded = ServiceFile(file, log).Load();
    ASSERT_TRUE(loaded.has_value());
    ASSERT_EQ(loaded->size(), 100000u);
    EXPECT_EQ(loaded->begin().key(), "k0");
    EXPECT_EQ((*loaded)["k7"], "again");  // a repeated key keeps its place, takes the last value
    EXPECT_EQ((*loaded)["k99999"], 99999);
}

// A save goes through store.json.tmp. A link waiting under that name must be replaced, not
// followed, or the save would overwrite a file elsewhere.
TEST_F(ServiceFileTest, ASaveNeverWritesThroughALinkAtTheTemporaryName) {
    const fs::path outside = dir / "elsewhere.json";
    Write(outside, "not yours");
    fs::create_symlink(outside, dir / "store.json.tmp");
    ServiceFile service(file, log);
    ASSERT_TRUE(service.Save({{"nextTransaction", 3}}));
    EXPECT_EQ(e2e::ReadAll(outside), "not yours");
    // Renaming the link itself into place would also leave the outside file untouched, so this is
    // checked separately.
    EXPECT_FALSE(fs::is_symlink(file));
    EXPECT_EQ((*service.Load())["nextTransaction"], 3);
}

}  // namespace
}  // namespace sb
