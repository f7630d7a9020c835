/*
 * Exercises the preference store against real files in a temporary folder: typed reads and writes,
 * saving, the backup copy, recovery from damaged files, and the choice of data folder. The fixture
 * gives each test a fresh folder and a log whose lines are captured for later checks. Most tests
 * set values, call Save and then build a second Prefs on the same path to see what a new run would
 * load. Writes stay in memory until Save, so a test that skips it sees the old file. The damage
 * tests overwrite the file by hand between saving and loading.
 */
#include "platform/prefs/Prefs.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TempDir.h"
#include "platform/core/Log.h"
#include "platform/prefs/DataDirectory.h"

namespace sb {
namespace {

namespace fs = std::filesystem;

class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        tempDir = std::make_unique<test::TempDir>("sb-prefs");
        dir = tempDir->path();
        // Only a path at this point; a test that wants the file to exist has to Save or Write it
        // first.
        file = dir / "prefs.json";
        log.SetStderrEnabled(false);
        // The sink gets a view, so the text is copied into a std::string that outlives the
        // callback.
        log.AddSink([this](LogLevel, std::string_view line) { lines.emplace_back(line); });
    }
    // Prefs objects local to a test body are already destroyed when this runs.
    void TearDown() override { tempDir.reset(); }

    // Binary mode keeps the bytes as they are on disk, so contents can be compared exactly. A file
    // that cannot be opened reads as an empty string.
    static std::string Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Replaces any earlier content. The stream is a temporary, so the text is flushed and closed
    // by the end of the statement and a Prefs built next sees all of it.
    static void Write(const fs::path& p, const std::string& text) {
        std::ofstream(p, std::ios::binary) << text;
    }
    // True when one log line contains every given part.
    bool Logged(std::initializer_list<std::string> parts) const {
        // The parts may come in any order, but parts spread over two lines do not count as a
        // match.
        for (const auto& line : lines) {
            bool all = true;
            for (const auto& part : parts)
                all = all && line.find(part) != std::string::npos;
            if (all) return true;
        }
        return false;
    }

    std::unique_ptr<test::TempDir> tempDir;  // declared first: removed last
    fs::path dir, file;
    Log log;
    std::vector<std::string> lines;
};

TEST_F(PrefsTest, AbsentKeysAndOtherTypesReadAsDefaults) {
    Prefs prefs(log);
    EXPECT_EQ(prefs.GetInt("Missing"), 0);
    EXPECT_EQ(prefs.GetFloat("Missing"), 0.0f);
    EXPECT_EQ(prefs.GetString("Missing"), "");
    EXPECT_EQ(prefs.GetInt("Missing", 7), 7);
    EXPECT_FALSE(prefs.HasKey("Missing"));

    prefs.SetFloat("F", 2.5f);
    // Text that looks like a number, to show that GetInt does not parse strings.
    prefs.SetString("S", "12");
    prefs.SetInt("I", 3);
    EXPECT_EQ(prefs.GetInt("F"), 0);  // no conversion between types
    EXPECT_EQ(prefs.GetInt("S"), 0);
    EXPECT_EQ(prefs.GetFloat("I"), 0.0f);
    EXPECT_EQ(prefs.GetString("I"), "");
    // The caller's fallback covers a type mismatch just as it covers a missing key.
    EXPECT_EQ(prefs.GetInt("F", 9), 9);

    prefs.SetString("I", "now text");  // a write replaces the type too
    EXPECT_EQ(prefs.GetInt("I"), 0);
    EXPECT_EQ(prefs.GetString("I"), "now text");
    ASSERT_TRUE(prefs.GetValue("I"));
    EXPECT_EQ(Prefs::TypeOf(*prefs.GetValue("I")), Prefs::Type::String);
    prefs.DeleteKey("I");
    EXPECT_FALSE(prefs.HasKey("I"));
    EXPECT_EQ(prefs.Keys(), (std::vector<std::string>{"F", "S"}));
}

TEST_F(PrefsTest, WritesReachTheFileOnlyAtSave) {
    Prefs prefs(file, log);
    std::vector<bool> saves;
    // The listener receives the result of a save, so the vector records both how often it ran and
    // what it was told.
    prefs.SetSaveListener([&](bool ok) { saves.push_back(ok); });
    prefs.SetInt("CoinBalance", 250);
    EXPECT_EQ(prefs.GetInt("CoinBalance"), 250);
    EXPECT_FALSE(fs::exists(file));

    ASSERT_TRUE(prefs.Save());
    EXPECT_EQ(saves, std::vector<bool>{true});
    EXPECT_EQ(Prefs(file, log).GetInt("CoinBalance"), 250);

    prefs.SetInt("CoinBalance", 100);
    // The 100 exists only in the first store's memory; a store loading the file now still finds
    // 250.
    EXPECT_EQ(Prefs(file, log).GetInt("CoinBalance"), 250);
    EXPECT_FALSE(fs::exists(dir / "prefs.json.tmp"));
}

TEST_F(PrefsTest, ReloadKeepsEveryValueExactly) {
    // Values that expose lossy text: 0.1f and 1/3 have no exact binary form, and max and
    // denorm_min sit at the ends of the float range.
    const float floats[] = {0.1f,
                            -0.0f,
                            1.0f / 3.0f,
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::denorm_min(),
                            -123456.789f};
    {
        // The inner scope destroys the writing store, so the values checked below must come from
        // disk.
        Prefs prefs(file, log);
        prefs.SetInt("Neg", -42);
        prefs.SetInt("Min", std::numeric_limits<int32_t>::min());
        prefs.SetInt("Max", std::numeric_limits<int32_t>::max());
        for (size_t i = 0; i < std::size(floats); ++i)
            prefs.SetFloat("F" + std::to_string(i), floats[i]);
        prefs.SetString("Name", "Zoë 🚗 \"quoted\"\n");
        prefs.SetString("Empty", "");
        ASSERT_TRUE(prefs.Save());
    }
    Prefs reloaded(file, log);
    EXPECT_EQ(reloaded.loadSource(), Prefs::LoadSource::Primary);
    EXPECT_EQ(reloaded.GetInt("Neg"), -42);
    EXPECT_EQ(reloaded.GetInt("Min"), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(reloaded.GetInt("Max"), std::numeric_limits<int32_t>::max());
    for (size_t i = 0; i < std::size(floats); ++i) {
        EXPECT_EQ(reloaded.GetFloat("F" + std::to_string(i)), floats[i]) << i;
    }
    EXPECT_EQ(reloaded.GetString("Name"), "Zoë 🚗 \"quoted\"\n");
    EXPECT_EQ(Prefs::TypeOf(*reloaded.GetValue("Empty")), Prefs::Type::String);
    // Readable: the shortest spelling of a float, text unescaped.
    const std::string text = Read(file);
    // The literal text pins the layout too: a value is an object under its key, with its type as
    // the field name. Widening the float to double before printing would give 0.10000000149011612
    // instead of 0.1.
    EXPECT_NE(text.find("\"F0\": {\n      \"float\": 0.1\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Zoë 🚗"), std::string::npos);
}

TEST_F(PrefsTest, SaveKeepsThePreviousFileAsBackup) {
    Prefs prefs(file, log);
    prefs.SetInt("Step", 1);
    ASSERT_TRUE(prefs.Save());
    // The first save had no earlier file to keep, so a backup appears only with the second one.
    EXPECT_FALSE(fs::exists(dir / "prefs.json.bak"));
    prefs.SetInt("Step", 2);
    ASSERT_TRUE(prefs.Save());
    // The backup has the same format as the main file and can be opened as a store of its own.
    EXPECT_EQ(Prefs(dir / "prefs.json.bak", log).GetInt("Step"), 1);
    EXPECT_EQ(Prefs(file, log).GetInt("Step"), 2);
}

TEST_F(PrefsTest, DamagedPrimaryFallsBackToBackupAndIsKeptAside) {
    // In order: empty, cut short, not JSON, wrong root type, another version number, a string
    // where an int belongs, and an unknown type name. One entry of the wrong type condemns the
    // whole file, unlike a number out of range, which is skipped alone.
    const char* damages[] = {"",
                             "{\"version\":1,\"values\":{\"Step\":{\"int\":3",
                             "not json",
                             "[1,2]",
                             "{\"version\":2,\"values\":{}}",
                             "{\"version\":1,\"values\":{\"Step\":{\"int\":\"3\"}}}",
                             "{\"version\":1,\"values\":{\"Step\":{\"bool\":true}}}"};
    for (const char* damage : damages) {
        SCOPED_TRACE(damage);
        // Each round needs a clean folder: a copy left by the round before would occupy the
        // .damaged name and push the new one to a numbered name.
        fs::remove_all(dir);
        fs::create_directories(dir);
        lines.clear();
        {
            Prefs prefs(file, log);
            prefs.SetInt("Step", 1);
            ASSERT_TRUE(prefs.Save());
            // Two saves leave 1 in the backup and 2 in the main file, so reading 1 later proves
            // where the value came from.
            prefs.SetInt("Step", 2);
            ASSERT_TRUE(prefs.Save());
        }
        Write(file, damage);

        Prefs prefs(file, log);
        EXPECT_EQ(prefs.loadSource(), Prefs::LoadSource::Backup);
        EXPECT_EQ(prefs.GetInt("Step"), 1);
        EXPECT_EQ(Read(dir / "prefs.json.damaged"), damage);
        EXPECT_TRUE(Logged({file.string(), "damaged", "prefs.json.damaged"}));
        EXPECT_TRUE(Logged({"prefs.json.bak"}));

        // The next save must not rotate the good backup away.
        prefs.SetInt("Step", 5);
        ASSERT_TRUE(prefs.Save());
        EXPECT_EQ(Prefs(dir / "prefs.json.bak", log).GetInt("Step"), 1);
        EXPECT_EQ(Prefs(file, log).GetInt("Step"), 5);
    }
}

TEST_F(PrefsTest, BothFilesDamagedStartsEmptyAndKeepsBoth) {
    Write(file, "{broken");
    // The plain .damaged name is taken, so the new copy must go to .damaged.2 and leave this one
    // untouched.
    Write(dir / "prefs.json.damaged", "an earlier damaged copy");
    // Valid JSON, but without a version field it counts as damaged.
    Write(dir / "prefs.json.bak", "{\"values\":{}}");
    Prefs prefs(file, log);
    EXPECT_EQ(prefs.loadSource(), Prefs::LoadSource::None);
    EXPECT_TRUE(prefs.Keys().empty());
    EXPECT_EQ(Read(dir / "prefs.json.damaged"), "an earlier damaged copy");
    EXPECT_EQ(Read(dir / "prefs.json.damaged.2"), "{broken");
    EXPECT_EQ(Read(dir / "prefs.json.bak.damaged"), "{\"values\":{}}");
    EXPECT_TRUE(Logged({"prefs.json.bak", "damaged too", "empty"}));
}

TEST_F(PrefsTest, OutOfRangeEntriesAreSkippedAlone) {
    // Big and Small lie one step outside the int32 range, Huge does not fit 64 bits either, and
    // 1e300 is far above the largest float, about 3.4e38.
    Write(file, R"({"version":1,"values":{
        "Big":{"int":2147483648}, "Small":{"int":-2147483649}, "Huge":{"int":99999999999999999999},
        "Wide":{"float":1e300}, "Good":{"int":-5}, "Half":{"float":0.5}}})");
    Prefs prefs(file, log);
    EXPECT_EQ(prefs.loadSource(), Prefs::LoadSource::Primary);
    EXPECT_EQ(prefs.Keys(), (std::vector<std::string>{"Good", "Half"}));
    EXPECT_EQ(prefs.GetInt("Good"), -5);
    for (const char* key : {"Big", "Small", "Huge", "Wide"}) {
        EXPECT_TRUE(Logged({file.string(), "skipped", key})) << key;
    }
    // Skipping entries does not make the file damaged, so no copy is set aside.
    EXPECT_FALSE(fs::exists(dir / "prefs.json.damaged"));
}

TEST_F(PrefsTest, MissingFileStartsEmptyAndFailedSaveIsReported) {
    // The parent folder does not exist. Loading treats that as an empty store; saving fails, but
    // the value stays readable in memory.
    Prefs prefs(dir / "no-such-dir" / "prefs.json", log);
    EXPECT_TRUE(prefs.Keys().empty());
    std::vector<bool> saves;
    prefs.SetSaveListener([&](bool ok) { saves.push_back(ok); });
    prefs.SetInt("A", 1);
    EXPECT_FALSE(prefs.Save());
    EXPECT_EQ(saves, std::vector<bool>{false});
    EXPECT_TRUE(Logged({"could not save", "no-such-dir"}));
    EXPECT_EQ(prefs.GetInt("A"), 1);
}

TEST_F(PrefsTest, DataDirectoryChoiceAndCreation) {
    struct Case {
        fs::path override;
        std::string xdg, home;
        fs::path expected;
    };
    // The override wins and is used unchanged. Next comes an absolute xdg path, then the home
    // folder; a relative xdg value is passed over as if it were not set.
    const Case cases[] = {
        {"/d/over", "/x", "/h", "/d/over"},
        {"", "/x", "/h", "/x/switchback"},
        {"", "", "/h", "/h/.local/share/switchback"},
        {"", "relative", "/h", "/h/.local/share/switchback"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DataDirectory::Choose(c.override, c.xdg, c.home), c.expected) << c.expected;
    }
    EXPECT_THROW(DataDirectory::Choose("", "", ""), std::runtime_error);

    // Neither a nor b exists yet, so Resolve has to create both levels.
    fs::path nested = dir / "a" / "b";
    EXPECT_EQ(DataDirectory::Resolve(nested), nested);
    EXPECT_TRUE(fs::is_directory(nested));
    // A regular file in the middle of the path makes creating the folder below it impossible.
    Write(dir / "plain", "x");
    // Caught by hand rather than with EXPECT_THROW so that the message can be checked for the
    // path.
    try {
        DataDirectory::Resolve(dir / "plain" / "sub");
        ADD_FAILURE() << "expected an error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find((dir / "plain" / "sub").string()), std::string::npos)
            << e.what();
    }
}

}  // namespace
}  // namespace sb
