#include "progression/MissionTable.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestEngine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/ScriptedRandom.h"
#include "platform/core/TextFormat.h"
#include "shared/PrefKeys.h"

namespace sb {
namespace {

TEST(MissionTableTest, ParseDropsLineEndsAndTrailingLinesAndRejectsBrokenMissions) {
    struct Case {
        const char* text;
        int lineCount;
        std::set<int> missions;  // drawable rows
        size_t errors;
    };
    const Case cases[] = {
        {"Mission,Stat,Base,Step\nA b,Score,10,2\nC d,Coins,20,5\n\n\n", 3, {1, 2}, 0},
        {"Mission,Stat,Base,Step\r\nA b,Score,10,2\r\nC d,Coins,20,5\r\n", 3, {1, 2}, 0},
        // Three fields; a non-integer amount; signs and spaces are integers; extra fields ignored.
        {"H\nA b,Score,10\nC d,Coins,x,1\nE f,Coins, +30 ,-1,extra", 4, {3}, 2},
        {"H\nA b,Score,10,2\n\nC d,Coins,20,5", 4, {1, 3}, 1},  // an empty line inside
        {"H", 1, {}, 0},
        {"", 0, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const MissionTable table = MissionTable::Parse(c.text);
        EXPECT_EQ(table.lineCount(), c.lineCount);
        std::set<int> missions;
        for (int row = -1; row <= table.lineCount(); ++row)
            if (table.Row(row)) missions.insert(row);
        EXPECT_EQ(missions, c.missions);
        EXPECT_EQ(table.errors().size(), c.errors);
    }
    const MissionTable table = MissionTable::Parse("H\r\nA b,Score,10,2\r\nE f,Coins, +30 ,-1\r\n");
    EXPECT_EQ(table.lines()[1], "A b,Score,10,2");
    EXPECT_EQ(table.Row(1)->text, "A b");
    EXPECT_EQ(table.Row(1)->statBase, "Score");
    EXPECT_EQ(table.Row(2)->base, 30);
    EXPECT_EQ(table.Row(2)->step, -1);
}

TEST(MissionTableTest, DrawSkipsThePreviousRowAndBrokenLinesAndAlwaysEnds) {
    struct Case {
        const char* text;
        int previous;
        std::vector<int> draws;  // scripted Random(1, lineCount) results
        int row;
    };
    const Case cases[] = {
        {"H\nA b,Score,10,2\nC d,Coins,20,5\nE f,Coins,30,5", 2, {2, 2, 3}, 3},
        {"H\nA b,Score,10,2\nbroken\nE f,Coins,30,5", 0, {2, 3}, 3},
        {"H\nA b,Score,10,2", 1, {}, 1},  // one mission: repeated, no draw
        {"H\nA b,Score,10,2", 0, {1}, 1},
        {"H\nbroken", 0, {}, 0},  // nothing to draw
        // A source that keeps giving the previous row: the first other row after the last try.
        {"H\nA b,Score,10,2\nC d,Coins,20,5", 2, std::vector<int>(MissionTable::kMaxDraws, 2), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto scripted = std::make_unique<ScriptedRandom>();
        ScriptedRandom* queue = scripted.get();
        for (int draw : c.draws)
            queue->QueueInt(draw);
        Random random(std::move(scripted));
        EXPECT_EQ(MissionTable::Parse(c.text).DrawRow(random, c.previous), c.row);
        EXPECT_EQ(queue->pendingInts(), 0u);
    }
}

// The shipped table: every stat base has several missions; texts of two words or more; every
// step is positive and below its base, so no target is 0 or less.
TEST(MissionTableTest, TheGamesTableServesEveryStatBase) {
    auto engine = test::MakeEngine(SB_CONTENT_DIR);
    const MissionTable table = MissionTable::Load(engine->content(), engine->log());
    EXPECT_TRUE(table.errors().empty());
    EXPECT_EQ(engine->log().errorCount(), 0);
    std::map<std::string, int> perBase;
    for (int row = 1; row < table.lineCount(); ++row) {
        const MissionTable::Mission* mission = table.Row(row);
        ASSERT_NE(mission, nullptr) << "line " << row;
        SCOPED_TRACE(mission->text);
        // The board writes the first word, the target and the second word ("Drive 800
        // metres"): a third word would be left out of that sentence.
        EXPECT_EQ(TextFormat::Split(mission->text, " ").size(), 2u);
        EXPECT_GT(mission->step, 0);
        EXPECT_LT(mission->step, mission->base);
        ++perBase[mission->statBase];
    }
    EXPECT_EQ(perBase.size(), keys::StatBases.size());
    for (std::string_view base : keys::StatBases)
        EXPECT_GE(perBase[std::string(base)], 3) << base;
}

}  // namespace
}  // namespace sb
