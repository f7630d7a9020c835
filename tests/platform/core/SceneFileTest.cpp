// Scene and prefab files: building, references, prefab instances, copies, load errors, levels.
#include <gtest/gtest.h>

#include "TestEngine.h"
#include "platform/content/Content.h"
#include "platform/core/Behaviour.h"
#include "platform/core/ContentError.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/RenderSettings.h"

namespace sb {

// Carries one field for each kind of value these tests load: whole number, float, text, vector,
// object reference and list of references. It has no behaviour of its own; the tests read its
// fields to see what the loader stored.
class SceneProbe : public Behaviour {
public:
    int count = 0;
    // BuildsObjectsWithFieldsAndReferences expects this default on an object whose file leaves
    // speed unset, so the two must change together.
    float speed = 1.5f;
    std::string label;
    Vector3 offset;
    Handle<GameObject> target;
    Handle<GameObject> templateObject;
    std::vector<Handle<Transform>> points;
};

// These names are the keys used in scene text, and they come back in messages such as
// SceneProbe.count. Renaming one means changing the error table and any content that sets it.
SB_REGISTER_COMPONENT(SceneProbe) {
    t.Field("count", &SceneProbe::count);
    t.Field("speed", &SceneProbe::speed);
    t.Field("label", &SceneProbe::label);
    t.Field("offset", &SceneProbe::offset);
    t.Field("target", &SceneProbe::target);
    // The key differs from the member because template is a reserved word in C++.
    t.Field("template", &SceneProbe::templateObject);
    t.Field("points", &SceneProbe::points);
}

namespace {

std::unique_ptr<Engine> TestContentEngine() {
    // The tests depend on this folder holding the levels First, Second and Broken and the prefab
    // Crate.
    return test::MakeEngine(std::string(SB_TEST_DATA_DIR) + "/content");
}

TEST(SceneFile, BuildsObjectsWithFieldsAndReferences) {
    auto engine = TestContentEngine();
    ASSERT_TRUE(engine->Start("First"));
    Scene& scene = engine->scene();
    EXPECT_EQ(scene.loadedLevelName(), "First");
    GameObject* spawner = scene.Find("Spawner");
    ASSERT_NE(spawner, nullptr);
    EXPECT_EQ(spawner->transform().eulerAngles(), Vector3(0, 90, 0));
    auto* probe = spawner->GetComponent<SceneProbe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->label, "spawner");
    EXPECT_FLOAT_EQ(probe->speed, 1.5f);  // unset fields keep the class default
    // The reference must resolve to the very object that Find returns, not to an equal copy.
    EXPECT_EQ(probe->target.get(), scene.Find("Keeper"));
    // Stops the test here if the handle is empty, since the next line goes through it.
    ASSERT_TRUE(probe->templateObject);
    EXPECT_EQ(probe->templateObject->scene(), nullptr);  // a prefab template, not a scene object
    EXPECT_TRUE(engine->renderSettings().fog);
}

TEST(SceneFile, PrefabInstanceTakesOverridesAndPointsAtItself) {
    auto engine = TestContentEngine();
    ASSERT_TRUE(engine->Start("First"));
    GameObject* crate = engine->scene().Find("PlacedCrate");
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->tag, "CrateTag");
    EXPECT_EQ(crate->layer, 8);
    EXPECT_EQ(crate->GetComponent<SceneProbe>()->count, 9);
    Transform* lid = crate->transform().Find("Lid");
    ASSERT_NE(lid, nullptr);
    EXPECT_FALSE(lid->gameObject().activeSelf());
    auto* lidProbe = lid->gameObject().GetComponent<SceneProbe>();
    EXPECT_EQ(lidProbe->label, "lid!");
    // The lid's reference leads to the placed crate, not to the template it was built from.
    // Otherwise a script on the lid would act on an object outside the scene.
    EXPECT_EQ(lidProbe->target.get(), crate);
    EXPECT_EQ(lid->position(), Vector3(5, 1, 0));
}

TEST(SceneFile, CopiesOfAPrefabPointAtTheirOwnParts) {
    auto engine = TestContentEngine();
    ASSERT_TRUE(engine->Start("First"));
    GameObject* tpl = engine->content().Prefab("Crate");
    ASSERT_NE(tpl, nullptr);
    GameObject& a =
        engine->scene().Instantiate(*tpl, Vector3(0, 0, 10), Quaternion::Euler(0, 90, 0));
    // A second copy is needed to show that each lid gets its own crate; with one copy, a reference
    // shared between instances could go unnoticed.
    GameObject& b = engine->scene().Instantiate(*tpl);
    auto* lidA = a.transform().Find("Lid")->gameObject().GetComponent<SceneProbe>();
    auto* lidB = b.transform().Find("Lid")->gameObject().GetComponent<SceneProbe>();
    EXPECT_EQ(lidA->target.get(), &a);
    EXPECT_EQ(lidB->target.get(), &b);
    EXPECT_EQ(a.name, "Crate");
    // The lid sits one unit up in the copy's own space.
    EXPECT_TRUE(Vector3::Approximately(a.transform().Find("Lid")->position(), Vector3(0, 1, 10)));
}

struct BadScene {
    std::string text;
    const char* mentions;  // a fragment the error must contain
};

// `levels` objects, each the only child of the one before.
std::string NestedChildren(int levels) {
    // Two levels give an object holding a list, inside another object holding a list, inside the
    // objects list. The outer object and its list take 2 levels of JSON and each child level adds
    // 2 more, so the depth is 2 + 2 * levels: 128 for 63 and 130 for 64.
    std::string text = R"({"objects":[)";
    for (int i = 0; i < levels; ++i)
        text += R"({"name":"A","children":[)";
    for (int i = 0; i < levels; ++i)
        text += "]}";
    return text + "]}";
}

class SceneFileErrors : public ::testing::TestWithParam<BadScene> {};

TEST_P(SceneFileErrors, NameTheFileTheObjectAndTheField) {
    auto engine = TestContentEngine();
    // FAIL records the failure and returns, which covers text that loads without complaint. An
    // exception of another type is not caught here and also fails the test, so errors from the
    // JSON library must arrive as ContentError.
    try {
        engine->content().LoadSceneText(GetParam().text, "bad.scene.json");
        FAIL() << "expected a load error";
    } catch (const ContentError& e) {
        std::string message = e.what();
        EXPECT_NE(message.find("bad.scene.json"), std::string::npos) << message;
        // Matched as a fragment, so a table entry needs only the part of the message that matters
        // to its case.
        EXPECT_NE(message.find(GetParam().mentions), std::string::npos) << message;
    }
}

// The cases run from unknown types and badly typed fields, through references and prefabs, to
// unknown keys and text that does not parse. A count of 1.5 is refused, not cut down to 1. In the
// points case /A exists and /B does not, so the message must give index 1.
INSTANTIATE_TEST_SUITE_P(
    Table, SceneFileErrors,
    ::testing::Values(
        BadScene{R"({"objects":[{"name":"A","components":[{"type":"NoSuchType"}]}]})",
                 "/A: unknown component type NoSuchType"},
        BadScene{R"({"objects":[{"name":"A","components":[{"type":"SceneProbe","nope":1}]}]})",
                 "/A: SceneProbe.nope: unknown field"},
        BadScene{R"({"objects":[{"name":"A","components":[{"type":"SceneProbe","count":1.5}]}]})",
                 "SceneProbe.count: expected a whole number"},
        BadScene{
            R"({"objects":[{"name":"A","components":[{"type":"SceneProbe","offset":[1,2]}]}]})",
            "SceneProbe.offset: expected 3 numbers"},
        BadScene{
            R"({"objects":[{"name":"A","components":[{"type":"SceneProbe","target":"/Nowhere"}]}]})",
            "dangling reference \"/Nowhere\""},
        BadScene{
            R"({"objects":[{"name":"A","components":[{"type":"SceneProbe","points":["/A","/B"]}]}]})",
            "SceneProbe.points[1]: dangling"},
        BadScene{R"({"objects":[{"prefab":"Missing"}]})", "no prefab named \"Missing\""},
        BadScene{R"({"objects":[{"name":"A","colour":1}]})", "/A: unknown key \"colour\""},
        BadScene{R"({"objects":[{"name":"A","layer":"Nope"}]})", "layer"},
        BadScene{R"({"objects":[{"name":"A"}], "objects2":[]})", "unknown key"},
        BadScene{R"({"objects":[{"name":"A",}]})", "parse error"},
        // Hostile text: a number past the double range, nesting past the limit (either would
        // otherwise escape as a library exception or overflow the stack).
        BadScene{R"({"objects":[{"name":"A","position":[1, 1e400, 0]}]})",
                 "/objects/0/position/1: [json.exception.out_of_range.406] number overflow parsing "
                 "'1e400'"},
        BadScene{NestedChildren(10000), "nested deeper than 128 levels"},
        BadScene{NestedChildren(64), "nested deeper than 128 levels"}));

TEST(SceneFile, NestingUpToTheLimitBuilds) {
    auto engine = TestContentEngine();
    // 63 levels of children are 128 levels of JSON: the deepest accepted.
    LoadedScene scene = engine->content().LoadSceneText(NestedChildren(63), "deep.scene.json");
    // There is a single root, so a count of 63 shows that objects lists the nested children too.
    EXPECT_EQ(scene.objects.size(), 63u);
}

TEST(SceneFile, ABrokenLevelKeepsTheCurrentOneRunning) {
    auto engine = TestContentEngine();
    ASSERT_TRUE(engine->Start("Second"));
    // Asking for a level that cannot be loaded must not throw out of the call or the step; the
    // failure shows up in the log's error count.
    engine->scene().LoadLevel("Broken");
    engine->Step(test::kFrame);
    EXPECT_EQ(engine->scene().loadedLevelName(), "Second");
    // Finding an object of the old level shows that it was not torn down before the new one failed
    // to load.
    EXPECT_NE(engine->scene().Find("Only"), nullptr);
    EXPECT_GE(engine->log().errorCount(), 1);
}

TEST(SceneFile, LevelLoadReplacesTheSceneButKeepsSurvivorsAndTheClock) {
    auto engine = TestContentEngine();
    ASSERT_TRUE(engine->Start("First"));
    GameObject* keeper = engine->scene().Find("Keeper");
    engine->scene().DontDestroyOnLoad(*keeper);
    // Handles are used because the load destroys the spawner: a handle then reads as empty, where
    // a raw pointer would dangle.
    Handle<GameObject> keep(keeper), spawner(engine->scene().Find("Spawner"));
    test::StepFrames(*engine, 30);
    engine->scene().LoadLevel("Second");
    engine->scene().LoadLevel("Second");  // several requests, one load
    engine->Step(test::kFrame);
    EXPECT_EQ(engine->scene().loadedLevelName(), "Second");
    EXPECT_TRUE(keep);
    EXPECT_FALSE(spawner);
    // The 30 frames before the load and the one that performs it add up to 31 at 60 per second.
    // The level's own clock restarts, so it reads 0 at the end of that same step.
    EXPECT_NEAR(engine->time().time(), 31.0f / 60.0f, 1e-4f);  // game time keeps running
    EXPECT_FLOAT_EQ(engine->time().timeSinceLevelLoad(), 0.0f);
    EXPECT_FALSE(engine->renderSettings().fog);  // the new scene's settings
}

TEST(SceneFile, BackgroundLoadCompletesOverFrames) {
    auto engine = TestContentEngine();
    ASSERT_TRUE(engine->Start("First"));
    auto op = engine->scene().LoadLevelAsync("Second");
    // After one step the old level must still be current and the operation unfinished; three more
    // steps are enough to complete the switch.
    engine->Step(test::kFrame);
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(engine->scene().loadedLevelName(), "First");
    test::StepFrames(*engine, 3);
    // The operation object is still readable after the switch, so a caller can hold it and poll
    // isDone across the load.
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(engine->scene().loadedLevelName(), "Second");
}

}  // namespace
}  // namespace sb
