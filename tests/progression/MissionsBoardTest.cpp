// The missions board: the countdown tick by table (daily wait, weekly period, no dates), the slots
// (done markers, paid weekly slots, labels from the mission table, the day's picture), the
// start order against the scene's mission manager and the requested page.
//
// The board reads the game's own mission table (line 1 "Score points", a Score mission).
// Gauges are switched off: only the fill the board writes is looked at.
#include "progression/MissionsBoard.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TempDir.h"
#include "TestEngine.h"
#include "platform/core/FixedWallClock.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextMesh.h"
#include "progression/MissionManager.h"
#include "progression/TwinGauges3D.h"
#include "shared/Identifiers.h"
#include "shared/PrefAccess.h"
#include "shared/PrefKeys.h"

namespace sb {
namespace {

// The name is pasted in without escaping, so it must hold no quote or backslash. The TextMesh gets
// no text here; whatever a test later reads from it was written by the board.
std::string Text(const std::string& name) {
    return R"({"name": ")" + name + R"(", "components": [{"type": "TextMesh"}]})";
}

std::string Gauge() {
    return R"({"name": "GaugeChildName", "components": [
        {"type": "TwinGauges3D", "enabled": false}]})";
}

// Slot n stands at x = 2n, y = 1, so slot 2 is at (4, 1, 5); the marker checks compute with these
// positions. Slot 5 alone gets the DaySlotHideChild, because the day picture goes on that slot and
// the child has to disappear there.
std::string DailySlot(int n) {
    return R"({"name": "DailySlot)" + std::to_string(n) + R"(", "position": [)" +
           std::to_string(2 * n) + R"(, 1, 5], "components": [
        {"type": "MeshRenderer", "sharedMaterial": "ui/RowCoin"}], "children": [)" +
           Text("SlotLabelChild") + (n == 5 ? R"(, {"name": "DaySlotHideChild"})" : std::string()) +
           "]}";
}

// Shares the x positions of the daily slots but sits at y = -1, so a marker's height tells a paid
// weekly slot from a finished daily step.
std::string WeeklySlot(int n) {
    return R"({"name": "WeeklySlot)" + std::to_string(n) + R"(", "position": [)" +
           std::to_string(2 * n) + R"(, -1, 5], "children": [)" + Text("SlotLabelChild") + ", " +
           Gauge() + "]}";
}

// The renderer starts disabled, so finding it enabled proves that the board switched it on. Its
// material differs from that of the daily slots, which lets a test see whether a slot's picture
// was copied onto it.
std::string WaitingPart(int n) {
    return R"({"name": "WaitingPart)" + std::to_string(n) + R"(", "components": [
        {"type": "MeshRenderer", "enabled": false, "sharedMaterial": "ui/RowIcon"}]})";
}

// Builds a JSON array of scene paths: List("WeeklySlot", 3) gives ["/WeeklySlot1", "/WeeklySlot2",
// "/WeeklySlot3"]. The comma is written in front of each entry after the first, since JSON allows
// none after the last.
std::string List(const std::string& prefix, int count) {
    std::string list;
    for (int n = 1; n <= count; ++n)
        list += (n > 1 ? ", \"/" : "\"/") + prefix + std::to_string(n) + "\"";
    return "[" + list + "]";
}

// The board's objects; `managerFirst` puts a MissionManager's object before the board's.
std::string BoardScene(bool withManager, bool managerFirst) {
    // Ends in a comma so that it can stand directly in front of the camera object; the other
    // placement has to cut that comma off.
    const std::string manager =
        R"({"name": "MissionManagerObject", "components": [{"type": "MissionManager"}]},)";
    std::string objects = withManager && managerFirst ? manager : "";
    // The marker template is inactive, which is how Markers() leaves it out and counts its active
    // clones. The mission panel starts inactive too, so a test that finds it knows the board has
    // opened it. The slot and part lists name objects that are appended further down in the same
    // text.
    objects += R"(
      {"name": "MainCameraObject", "tag": "MainCamera", "components": [
          {"type": "Camera"},
          {"type": "MissionsBoard", "boardRoot": "/BoardRoot",
           "doneMarkerPrefab": "/DoneMarkerTemplate",
           "dailyTimerText": "/DailyTimer", "weeklyTimerText": "/WeeklyTimer",
           "dailySlots": )" +
               List("DailySlot", 5) + R"(, "weeklySlots": )" + List("WeeklySlot", 3) +
               R"(, "waitingParts": )" + List("WaitingPart", 5) + R"(,
           "currentMissionPanel": "/CurrentMissionPanel"}]},
      {"name": "BoardRoot", "children": [)" +
               Text("BoardClockChild") + ", " + Text("BoardDateChild") + ", " +
               Text("BoardCountdownChild") + ", " + Text("BoardStateChild") + R"(]},
      {"name": "DoneMarkerTemplate", "active": false, "euler": [0, 0, 30]},
      )" + Text("DailyTimer") +
               ", " + Text("WeeklyTimer") + R"(,
      {"name": "CurrentMissionPanel", "active": false, "children": [)" +
               Text("ProgressTextChild") + ", " + Text("DescriptionTextChild") + ", " + Gauge() +
               "]}";
    for (int n = 1; n <= 5; ++n)
        objects += ", " + DailySlot(n) + ", " + WaitingPart(n);
    for (int n = 1; n <= 3; ++n)
        objects += ", " + WeeklySlot(n);
    // As the last entry the manager needs a comma before it and none behind it, so its own
    // trailing comma is dropped; otherwise the array would end in a comma and not be valid JSON.
    if (withManager && !managerFirst) objects += "," + manager.substr(0, manager.size() - 1);
    return R"({"objects": [)" + objects + "]}";
}

// Gives each test its own engine, data folder and a clock that stands at noon until a test
// advances it. The order of use is to store prefs first and call Start() after that, because the
// board reads them in the first frame. The clock and board pointers belong to the engine and end
// with it.
class MissionsBoardTest : public ::testing::Test {
protected:
    void SetUp() override {
        tempDir = std::make_unique<test::TempDir>("sb-missions-board");
        EngineOptions options;
        options.dataDir = tempDir->path();
        options.quietLog = true;
        engine = std::make_unique<Engine>(options);
        auto fixed = std::make_unique<FixedWallClock>(Noon());
        // Taken before the move below hands the clock to the engine; this pointer is how a test
        // advances the time later.
        clock = fixed.get();
        engine->SetClock(std::move(fixed));
    }
    void TearDown() override {
        // The engine goes before its data folder, so nothing is still using the folder when it is
        // removed.
        engine.reset();
        tempDir.reset();
    }
    // For tests that loop over cases: each case gets empty prefs and a new scene. Pointers from
    // the case before are invalid after this; SetUp() renews the clock and Start() the board.
    void Reset() {
        TearDown();
        SetUp();
    }

    static DateTime Noon() { return *DateTime::FromParts(2030, 6, 15, 12); }
    static TimeSpan Hours(double h) { return TimeSpan::FromHours(h); }
    PrefAccess prefs() { return PrefAccess(engine->prefs()); }

    // Daily step `step` on table line 1 (target 100 × step) opened `dailyAge` ago; weekly slots
    // on lines 1..3, targets 1000, picked `weeklyAge` ago.
    void StoreSets(int step, TimeSpan dailyAge, TimeSpan weeklyAge) {
        // Age is made by dating the sets back, not by moving the clock: with an age of 12 hours
        // the stored date is 00:00 on the same day.
        prefs().SetDate(keys::DailyMissionsDate, Noon() - dailyAge);
        prefs().SetDate(keys::WeeklyMissionsDate, Noon() - weeklyAge);
        prefs().SetInt(keys::DailyMissionStep, step);
        for (int s = 1; s <= keys::kDailySlots; ++s) {
            prefs().SetInt(keys::DailyMissionRow, s, 1);
            prefs().SetInt(keys::DailyMissionTarget, s, 100 * s);
        }
        // The paid flags are left unwritten here; a test that needs a paid slot sets the flag
        // itself before Start().
        for (int slot = 1; slot <= keys::kWeeklySlots; ++slot) {
            prefs().SetInt(keys::WeeklyMissionRow, slot, slot);
            prefs().SetInt(keys::WeeklyMissionTarget, slot, 1000);
        }
    }

    // Builds the scene and runs its first frame (the starts).
    void Start(bool withManager = false, bool managerFirst = false) {
        // The scene text is added before the frame runs, so the board can be looked up first and
        // its start then happens inside the single step.
        test::AddSceneText(*engine, BoardScene(withManager, managerFirst));
        board = engine->scene().Find(ids::MainCameraObject)->GetComponent<MissionsBoard>();
        test::StepFrames(*engine, 1);
    }

    // The lookups are not checked, so the path must name an object that exists, can be found and
    // carries a TextMesh. Texts under the mission panel can therefore be read only once the panel
    // is open.
    std::string TextOf(const std::string& path) {
        return engine->scene().Find(path)->GetComponent<TextMesh>()->text();
    }
    std::string BoardText(std::string_view child) {
        return TextOf("/BoardRoot/" + std::string(child));
    }
    // The done markers made so far, by their world position.
    std::vector<Vector3> Markers() {
        // Clones keep the template's name, so being active is what sets them apart from it. They
        // come in the order in which the scene visits its objects; the slot test relies on daily
        // markers coming before weekly ones.
        std::vector<Vector3> found;
        engine->scene().ForEachObject([&](GameObject& object) {
            if (object.name == "DoneMarkerTemplate" && object.activeSelf())
                found.push_back(object.transform().position());
        });
        return found;
    }
    float GaugeFill(const std::string& path) {
        return engine->scene().Find(path)->GetComponent<TwinGauges3D>()->fillPercent;
    }

    // Declared ahead of the engine, so it is also destroyed after it, as members go in reverse
    // order.
    std::unique_ptr<test::TempDir> tempDir;
    std::unique_ptr<Engine> engine;
    FixedWallClock* clock = nullptr;
    MissionsBoard* board = nullptr;
};

// A span of a day or more keeps just its day count: 54 hours is 2 days 6 hours and gives "2", and
// minus 30 hours gives "-1". A shorter span keeps its clock part and loses the fraction, so 250
// extra milliseconds do not show.
TEST_F(MissionsBoardTest, SpansAreCutAtTheSeparator) {
    struct Case {
        TimeSpan span;
        const char* text;
    };
    const Case cases[] = {
        {Hours(20), "20:00:00"}, {Hours(20) + TimeSpan::FromMilliseconds(250), "20:00:00"},
        {Hours(54), "2"},        {-TimeSpan::FromMinutes(5), "-00:05:00"},
        {-Hours(30), "-1"},      {TimeSpan(), "00:00:00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MissionsBoard::CutSpan(c.span), c.text) << c.span.ToString();
}

// The daily timer is 12 hours minus the age, and runs on below zero: 12 h 5 min gives "-00:05:00".
// At exactly 12 hours the mission still waits. The weekly timer shows the clock when less than a
// day is left, otherwise the whole days plus one: 30 hours left is 1 day and a rest, shown as "2
// days", and 6 days 5 hours is shown as "7 days".
TEST_F(MissionsBoardTest, TheTickByTable) {
    const TimeSpan week = Hours(24 * 7);
    struct Case {
        const char* name;
        TimeSpan dailyAge, weeklyAge;
        const char* dailyTimer;
        const char* weeklyTimer;
        const char* state;
    };
    const Case cases[] = {
        {"exactly 12 h", Hours(12), Hours(1), "00:00:00", "7 days", "waiting"},
        {"5 minutes past the wait", Hours(12) + TimeSpan::FromMinutes(5), Hours(1), "-00:05:00",
         "7 days", "open"},
        {"20 h of the week left", Hours(1), week - Hours(20), "11:00:00", "20:00:00", "waiting"},
        {"30 h left", Hours(1), week - Hours(30), "11:00:00", "2 days", "waiting"},
        {"6 days 5 hours left", Hours(1), week - Hours(6 * 24 + 5), "11:00:00", "7 days",
         "waiting"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        StoreSets(1, c.dailyAge, c.weeklyAge);
        Start();
        EXPECT_EQ(TextOf("/DailyTimer"), c.dailyTimer);
        EXPECT_EQ(BoardText(ids::BoardCountdownChild),
                  std::string(ids::BoardCountdownLabel) + c.dailyTimer);
        EXPECT_EQ(TextOf("/WeeklyTimer"), c.weeklyTimer);
        EXPECT_EQ(BoardText(ids::BoardStateChild), std::string(ids::BoardStateLabel) + c.state);
        EXPECT_EQ(BoardText(ids::BoardClockChild),
                  std::string(ids::BoardClockLabel) + "2030-06-15 12:00:00");
        // The date line shows when the daily set was opened, in the stored text form, and not the
        // current date.
        EXPECT_EQ(BoardText(ids::BoardDateChild),
                  std::string(ids::BoardDateLabel) + (Noon() - c.dailyAge).ToStoredString());
    }
}

// Starts on the exact edge of the 12 hour wait, so a single second is enough to change the state
// while the board is already on screen.
TEST_F(MissionsBoardTest, TheDailyWaitEndingOnScreenRebuildsTheSlotsOnce) {
    StoreSets(3, Hours(12), Hours(1));
    Start();
    EXPECT_EQ(board->dailyState, MissionsBoard::kWaiting);
    // Step 3 is current, so steps 1 and 2 carry markers.
    EXPECT_EQ(Markers().size(), 2u);
    // While the mission waits the panel stays inactive, and the scene lookup gives nothing for it.
    EXPECT_FALSE(engine->scene().Find("/CurrentMissionPanel"));
    for (int n = 1; n <= 5; ++n) {
        EXPECT_TRUE(engine->scene()
                        .Find("/WaitingPart" + std::to_string(n))
                        ->GetComponent<Renderer>()
                        ->enabled());
    }

    // The tick once a second of game time: one second later the mission is open.
    clock->Advance(TimeSpan::FromSeconds(1));
    // The wall clock and the game time are separate: advancing the clock changes what the tick
    // will read, but the tick itself comes only with the frames.
    test::StepFrames(*engine, 60);
    EXPECT_EQ(board->dailyState, MissionsBoard::kOpen);
    EXPECT_EQ(BoardText(ids::BoardStateChild), std::string(ids::BoardStateLabel) + "open");
    EXPECT_EQ(TextOf("/DailyTimer"), "-00:00:01");
    // Two markers from the start plus two from the rebuild; the earlier clones stay in the scene.
    // The count therefore shows how often the slots were built.
    EXPECT_EQ(Markers().size(), 4u) << "the rebuild clones new markers";
    EXPECT_TRUE(engine->scene().Find("/CurrentMissionPanel"));
    EXPECT_FALSE(engine->scene().Find("/WaitingPart1")->GetComponent<Renderer>()->enabled());

    // Later ticks while open build nothing more.
    clock->Advance(TimeSpan::FromSeconds(3));
    // Three more seconds of ticks. A second rebuild would raise the count to six.
    test::StepFrames(*engine, 180);
    EXPECT_EQ(Markers().size(), 4u);
}

// Nothing is stored and the scene has no MissionManager that could draw sets, so the board has to
// cope with empty prefs on its own.
TEST_F(MissionsBoardTest, NoDatesShowTheClockEmptyTimersAndAWaitingMission) {
    Start();
    EXPECT_EQ(board->dailyState, MissionsBoard::kWaiting);
    EXPECT_EQ(TextOf("/DailyTimer"), "");
    EXPECT_EQ(TextOf("/WeeklyTimer"), "");
    EXPECT_EQ(BoardText(ids::BoardCountdownChild), std::string(ids::BoardCountdownLabel));
    EXPECT_EQ(BoardText(ids::BoardStateChild), std::string(ids::BoardStateLabel) + "waiting");
    EXPECT_EQ(BoardText(ids::BoardClockChild),
              std::string(ids::BoardClockLabel) + "2030-06-15 12:00:00");
    // No rows stored: empty weekly labels, empty gauges; step 1 (the stored 0 clamped): no marker.
    EXPECT_EQ(TextOf("/WeeklySlot1/SlotLabelChild"), "");
    EXPECT_FLOAT_EQ(GaugeFill("/WeeklySlot1/GaugeChildName"), 0.0f);
    EXPECT_TRUE(Markers().empty());
}

TEST_F(MissionsBoardTest, SlotsShowStepsDoneLabelsPaidWeeklySlotsAndTheOpenMission) {
    // An age of 13 hours is past the daily wait, so the mission panel opens as well.
    StoreSets(3, Hours(13), Hours(1));
    prefs().SetInt(keys::WeeklyMissionPaid, 2, 1);
    // One weekly value serves all three slots: 250 of a target of 1000 fills a gauge to 25
    // percent. The daily value of 150 is half of the target of step 3, which is 300.
    engine->prefs().SetInt(keys::WeeklyStatKey("Score"), 250);
    engine->prefs().SetInt(keys::DailyStatKey("Score"), 150);
    Start();

    // Step 3: markers over daily slots 1 and 2 only, and the paid weekly slot 2.
    const std::vector<Vector3> markers = Markers();
    // Stops the test here on a wrong count, since the lines below index into the list.
    ASSERT_EQ(markers.size(), 3u);
    EXPECT_EQ(markers[0], Vector3(2, 1, 5) + MissionsBoard::kDoneMarkerOffset);
    EXPECT_EQ(markers[1], Vector3(4, 1, 5) + MissionsBoard::kDoneMarkerOffset);
    EXPECT_EQ(markers[2], Vector3(4, -1, 5) + MissionsBoard::kDoneMarkerOffset);
    for (int n = 1; n <= 5; ++n) {
        // The daily labels carry the slot number whatever the current step is; a finished step is
        // shown by its marker and not by its text.
        EXPECT_EQ(TextOf("/DailySlot" + std::to_string(n) + "/SlotLabelChild"),
                  std::string(ids::DailyMissionLabel) + std::to_string(n));
    }

    // Line 1 "Score points": first word, line separator, target, second word.
    EXPECT_EQ(TextOf("/WeeklySlot1/SlotLabelChild"), "Score\n1000 points");
    // Being paid replaces the label of the slot but does not touch its gauge.
    EXPECT_EQ(TextOf("/WeeklySlot2/SlotLabelChild"), std::string(ids::WeeklyDoneText));
    EXPECT_FLOAT_EQ(GaugeFill("/WeeklySlot2/GaugeChildName"), 25.0f) << "paid, still filled";
    EXPECT_FLOAT_EQ(GaugeFill("/WeeklySlot3/GaugeChildName"), 25.0f);

    // The open daily mission 3: target 300.
    EXPECT_EQ(board->dailyState, MissionsBoard::kOpen);
    EXPECT_EQ(TextOf("/CurrentMissionPanel/ProgressTextChild"), "150 / 300");
    EXPECT_EQ(TextOf("/CurrentMissionPanel/DescriptionTextChild"), "Score 300 points");
    EXPECT_FLOAT_EQ(GaugeFill("/CurrentMissionPanel/GaugeChildName"), 50.0f);
}

TEST_F(MissionsBoardTest, OddStoredValuesStaySafe) {
    // A step beyond 5 indexes as 5; a row outside the table is "no mission"; a target of 0 is
    // full once the value reaches it.
    StoreSets(9, Hours(12), Hours(1));
    // Far beyond the last line of the table, so the lookup finds no mission, and the slot keeps an
    // empty label and an empty gauge.
    prefs().SetInt(keys::WeeklyMissionRow, 1, 999);
    prefs().SetInt(keys::WeeklyMissionTarget, 2, 0);
    Start();
    // The stored step 9 counts as 5, which leaves steps 1 to 4 as finished.
    EXPECT_EQ(Markers().size(), 4u);
    EXPECT_EQ(TextOf("/WeeklySlot1/SlotLabelChild"), "");
    EXPECT_FLOAT_EQ(GaugeFill("/WeeklySlot1/GaugeChildName"), 0.0f);
    EXPECT_EQ(TextOf("/WeeklySlot2/SlotLabelChild"), "Earn\n0 points");
    // The weekly stat is 0 here as well, so it has already reached a target of 0. Dividing the
    // value by the target would be 0 / 0, which is why this case needs its own answer.
    EXPECT_FLOAT_EQ(GaugeFill("/WeeklySlot2/GaugeChildName"), 100.0f);
    // Waiting: the picture of slot 5 goes to the fifth waiting part.
    const auto texture = [&](const std::string& path) {
        return engine->scene().Find(path)->GetComponent<Renderer>()->material()->GetTexture(
            ids::TexturePropertyB);
    };
    // Two missing textures would compare equal, so the slot must first be shown to have one.
    ASSERT_TRUE(texture("/DailySlot5"));
    EXPECT_EQ(texture("/WaitingPart5"), texture("/DailySlot5"));
    // Only the waiting part of the current step takes over the slot's picture; its neighbour keeps
    // its own.
    EXPECT_NE(texture("/WaitingPart4"), texture("/DailySlot5"));
}

// Day 9 has board textures of its own, while day 8 uses the common name with its number. Days 0
// and 15 both give the name that ends in 01, so a number outside the numbered pictures still gets
// a valid name.
TEST_F(MissionsBoardTest, TheMissionDayPictureGoesOnTheFifthSlot) {
    EXPECT_EQ(MissionsBoard::DayTextureA(9), ids::BoardDayTextureA09);
    EXPECT_EQ(MissionsBoard::DayTextureB(9), ids::BoardDayTextureB09);
    EXPECT_EQ(MissionsBoard::DayTextureA(8), ids::DayTextureA08);
    EXPECT_EQ(MissionsBoard::DayTextureA(15), ids::DayTextureA01);
    EXPECT_EQ(MissionsBoard::DayTextureB(0), ids::DayTextureB01);

    // One day with a board texture of its own and one that ends up at the common names, so both
    // ways of choosing go through the whole board.
    for (int day : {9, 15}) {
        SCOPED_TRACE(day);
        Reset();
        StoreSets(1, Hours(1), Hours(1));
        prefs().SetInt(keys::MissionDay, day);
        Start();
        ASSERT_TRUE(board->dayTexture);
        EXPECT_EQ(board->dayTexture->name(),
                  day == 9 ? ids::BoardDayTextureA09 : ids::DayTextureA01);
        GameObject* slot = engine->scene().Find("/DailySlot5");
        EXPECT_EQ(slot->GetComponent<Renderer>()->material()->GetTexture(ids::TexturePropertyB),
                  board->dayTexture);
        // Searched through the slot's transform because the child is inactive by now; the scene
        // lookup by path, used below, serves to show that it is still active.
        EXPECT_FALSE(slot->transform().Find(ids::DaySlotHideChild)->gameObject().activeSelf());
    }
    // Without a mission day the slot keeps its look.
    Reset();
    Start();
    EXPECT_FALSE(board->dayTexture);
    EXPECT_TRUE(engine->scene().Find("/DailySlot5/DaySlotHideChild"));
}

// No sets are stored beforehand, so the manager draws the first ones in the same frame in which
// the board starts. The board must show them in either file order; if it read the prefs before the
// manager had written them, its date, timer and labels would stay empty, as they do without a
// manager.
TEST_F(MissionsBoardTest, ABoardBeforeTheManagerInTheSceneFileSeesTheStoredDates) {
    for (bool managerFirst : {false, true}) {
        SCOPED_TRACE(managerFirst);
        Reset();
        Start(true, managerFirst);
        const std::string stored = prefs().GetText(keys::DailyMissionsDate);
        ASSERT_FALSE(stored.empty());
        EXPECT_EQ(BoardText(ids::BoardDateChild), std::string(ids::BoardDateLabel) + stored);
        EXPECT_NE(TextOf("/WeeklyTimer"), "");
        EXPECT_NE(TextOf("/WeeklySlot1/SlotLabelChild"), "") << "the drawn weekly set";
    }
}

// A request of 1 puts the camera at x = 200 when the board starts; 0 leaves it at x = 0.
TEST_F(MissionsBoardTest, PageRequestOneOpensOnTheThirdPage) {
    for (int request : {0, 1}) {
        SCOPED_TRACE(request);
        Reset();
        prefs().SetInt(keys::MissionsPageRequest, request);
        Start();
        EXPECT_FLOAT_EQ(engine->scene().Find(ids::MainCameraObject)->transform().position().x,
                        request == 1 ? 200.0f : 0.0f);
        // The board reads the request without clearing it, so the value is still stored
        // afterwards.
        EXPECT_EQ(prefs().GetInt(keys::MissionsPageRequest), request);
    }
}

}  // namespace
}  // namespace sb
