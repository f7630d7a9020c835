// The road tile spawners A, B and C: the special-tile test, the group draws, the variants of each
// class (placement, mirror, renaming, removal of the spawner's object), B's plain tile, the
// carriers with their lift and upgrade gate, the trail rule, B's intro events and its extra
// objects. Draws are scripted; templates stand in for the prefabs.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TestEngine.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/ScriptedRandom.h"
#include "platform/core/Trace.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"
#include "run/PlayerRunController.h"
#include "shared/Identifiers.h"
#include "world/HintStarter.h"
#include "world/HitDebrisObject.h"
#include "world/PowerUpCarrier.h"
#include "world/RandomDelaySpawner.h"
#include "world/RoadTileSpawnerA.h"
#include "world/RoadTileSpawnerB.h"
#include "world/RoadTileSpawnerC.h"
#include "world/RunDirector.h"

namespace sb {
namespace {

using test::kFrame;

// The spawner stands at (20, 0, 5) with the road's yaw 90 (its local x, the road, is world -z).
const Vector3 kTileAt{20.0f, 0.0f, 5.0f};

class TileSpawnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine = test::MakeEngine();
        auto source = std::make_unique<ScriptedRandom>();
        draws = source.get();
        engine->random().SetSource(std::move(source));
        engine->log().AddSink([this](LogLevel level, std::string_view line) {
            if (level == LogLevel::Error) errors.emplace_back(line);
        });
        GameObject& directorObject = engine->scene().CreateObject(std::string(ids::DirectorObject));
        director = directorObject.AddComponent<RunDirector>();
        director->setEnabled(false);  // the test sets its state
        director->zoneActive = false;
        director->specialChance = 10;
        director->narrowChance = 10;
        director->wideChance = 10;
        GameObject& playerObject = engine->scene().CreateObject(std::string(ids::PlayerObject));
        player = playerObject.AddComponent<PlayerRunController>();
        player->setEnabled(false);
        director->player = player;
        templates = &engine->scene().CreateObject("Templates");
        templates->SetActive(false);  // never awake: only copied
    }

    // A template standing in for a prefab; its copies keep its name.
    Transform* Template(const std::string& name) {
        return &engine->scene().CreateObject(name, &templates->transform()).transform();
    }
    Transform* CarrierTemplate(bool withCarrier = true) {
        Transform* container = Template("Carrier");
        GameObject& child =
            engine->scene().CreateObject(std::string(ids::PowerUpCarrierChild), container);
        if (withCarrier) child.AddComponent<PowerUpCarrier>();
        return container;
    }
    Transform* HitTemplate() {
        Transform* hit = Template("Hit");
        hit->gameObject().AddComponent<HitDebrisObject>();
        return hit;
    }

    template <class T>
    T& Spawner() {
        GameObject& object = engine->scene().CreateObject("Tile");
        object.transform().setPosition(kTileAt);
        object.transform().setEulerAngles({0.0f, 90.0f, 0.0f});
        return *object.AddComponent<T>();
    }
    // Every variant field of B set to a template of its name, and a textured part.
    RoadTileSpawnerB& FullB() {
        auto& b = Spawner<RoadTileSpawnerB>();
        b.specialPrefab1 = Template("Special1");
        b.specialPrefab2 = Template("Special2");
        b.narrowPrefab1 = Template("Narrow1");
        b.narrowPrefab2 = Template("Narrow2");
        b.narrowPrefab3 = Template("Narrow3");
        Handle<Transform>* wides[] = {&b.widePrefab1, &b.widePrefab2, &b.widePrefab3,
                                      &b.widePrefab4, &b.widePrefab5, &b.widePrefab6};
        for (int i = 0; i < 6; ++i)
            *wides[i] = Template("Wide" + std::to_string(i + 1));
        Handle<Transform>* plains[] = {&b.plainPrefab1, &b.plainPrefab3, &b.plainPrefab4,
                                       &b.plainPrefab5, &b.plainPrefab6};
        for (int i = 0; i < 5; ++i)
            *plains[i] = Template("Plain" + std::to_string(i == 0 ? 1 : i + 2));
        b.hitObjectPrefab = HitTemplate();
        b.trailPrefab = Template("Trail");
        GameObject& part = engine->scene().CreateObject("Surface", &b.transform());
        part.AddComponent<MeshRenderer>();
        b.texturedPart = &part.transform();
        b.swapTexture = std::make_shared<Texture>("Swap", 1, 1);
        return b;
    }

    void Draw(std::initializer_list<int> ints) {
        for (int v : ints)
            draws->QueueInt(v);
    }
    // Roots named `name`: the copies (templates are children of Templates).
    std::vector<GameObject*> Copies(const std::string& name) const {
        std::vector<GameObject*> out;
        for (GameObject* root : engine->scene().roots()) {
            if (root->name == name) out.push_back(root);
        }
        return out;
    }
    GameObject* Copy(const std::string& name) const {
        const std::vector<GameObject*> found = Copies(name);
        return found.size() == 1 ? found[0] : nullptr;
    }
    bool TileAlive() const {
        for (GameObject* root : engine->scene().roots()) {
            if (root->name.rfind("Tile", 0) == 0) return true;
        }
        return false;
    }
    // The placed object's position in the spawner's frame (x along the road, z its left).
    static Vector3 InTileFrame(const GameObject& placed) {
        const Vector3 d = placed.transform().position() - kTileAt;
        return {-d.z, d.y, d.x};
    }

    std::unique_ptr<Engine> engine;
    ScriptedRandom* draws = nullptr;
    RunDirector* director = nullptr;
    PlayerRunController* player = nullptr;
    GameObject* templates = nullptr;
    std::vector<std::string> errors;
};

// jitter is -2..1: a tile is special once tilesSinceSpecial + density + jitter passes 5.
TEST_F(TileSpawnerTest, SpecialTileTestAgainstTheJitter) {
    for (int sum = 4; sum <= 8; ++sum) {
        for (int jitter = -2; jitter <= 1; ++jitter) {
            for (int cls = 0; cls < 3; ++cls) {
                SCOPED_TRACE(testing::Message()
                             << "sum " << sum << " jitter " << jitter << " class "
                             << "ABC"[cls]);
                SetUp();
                director->tilesSinceSpecial = sum - 2;
                director->density = 2;
                Draw({jitter});
                if (cls == 0) Spawner<RoadTileSpawnerA>();
                if (cls == 1) Spawner<RoadTileSpawnerB>();
                if (cls == 2) Spawner<RoadTileSpawnerC>();
                engine->Step(kFrame);
                const bool special = sum + jitter > 5;
                EXPECT_EQ(RoadTileSpawner::IsSpecialTile(sum - 2, 2, jitter), special);
                EXPECT_EQ(director->tilesSinceSpecial, special ? 0 : sum - 1);
            }
        }
    }
}

// B's group draw: all chances 0 always draw the special group; forced content takes variant 1
// whatever was drawn; afterSpecial turns a draw that is not special into the wide group.
TEST_F(TileSpawnerTest, GroupDrawOfB) {
    struct Case {
        const char* what;
        int chances;
        bool forced, afterSpecial;
        std::vector<int> draws;  // after jitter 1 and plainChoice 0: r1, r2, variant
        const char* placed;
        bool afterSpecialAfter;
    };
    const Case cases[] = {
        {"all chances 0: r1 is 0, special", 0, false, false, {0, 2}, "Special2", true},
        {"forced: variant 2 drawn, variant 1 placed", 10, true, false, {25, 2}, "Special1", true},
        {"after a special tile: wide", 10, false, true, {25, 25, 3}, "Wide3", false},
        {"neither: narrow", 10, false, false, {25, 25, 3}, "Narrow3", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        director->specialChance = director->narrowChance = director->wideChance = c.chances;
        director->tilesSinceSpecial = 10;
        director->forceSpecial = c.forced;
        director->afterSpecial = c.afterSpecial;
        FullB();
        Draw({1, 0});
        for (int v : c.draws)
            draws->QueueInt(v);
        draws->QueueInt(0);  // a mirror draw, where one comes
        engine->Step(kFrame);
        EXPECT_NE(Copy(c.placed), nullptr);
        EXPECT_FALSE(director->forceSpecial);
        EXPECT_EQ(director->afterSpecial, c.afterSpecialAfter);
        EXPECT_EQ(director->tilesSinceSpecial, 0);
    }
}

// Each class's variants: what is placed, its mirror, the spawner's new name and whether the
// spawner's object is gone after its removal delay (0.1 s in B, 0.2 s in A and C).
TEST_F(TileSpawnerTest, VariantsOfEachClass) {
    struct Case {
        const char* what;
        char cls;
        float distance;
        std::vector<int> draws;  // all integer draws after jitter 1
        const char* placed;
        Vector3 scale;
        const char* nameTail;
        bool removed;
        float dropped;  // world units below the spawner
    };
    const Vector3 one{1, 1, 1}, flipZ{1, 1, -1}, flipX{-1, 1, 1}, flipXZ{-1, 1, -1};
    const Case cases[] = {
        // B: plainChoice 0, r1, [r2], variant, [mirror].
        {"B special 1", 'B', 0, {0, 5, 1}, "Special1", one, "SpecialNameTag1", true, 0},
        {"B special 2", 'B', 0, {0, 5, 2}, "Special2", one, "SpecialNameTag2", false, 0},
        {"B wide 1, mirror 4",
         'B',
         0,
         {0, 25, 5, 1, 4},
         "Wide1",
         flipXZ,
         "ContentNameTag1",
         true,
         0},
        {"B wide 2, two-way 2",
         'B',
         0,
         {0, 25, 5, 2, 2},
         "Wide2",
         flipZ,
         "ContentNameTag2",
         true,
         0},
        {"B wide 6, mirror 3",
         'B',
         0,
         {0, 25, 5, 6, 3},
         "Wide6",
         flipX,
         "ContentNameTag6",
         false,
         0},
        {"B wide 4, mirror 0 keeps",
         'B',
         0,
         {0, 25, 5, 4, 0},
         "Wide4",
         {2, 2, 2},
         "ContentNameTag4",
         false,
         0},
        {"B narrow 1", 'B', 0, {0, 25, 25, 1}, "Narrow1", one, "ContentNameTag1", false, 0},
        {"B narrow 3 sinks 2", 'B', 0, {0, 25, 25, 3}, "Narrow3", one, "ContentNameTag3", false, 2},
        // A: r1, [r2], [variant], mirrors at start and in the routine.
        {"A special below 3000: variant 1, no draw",
         'A',
         3000,
         {5},
         "Special1",
         one,
         "SpecialNameTag1",
         true,
         0},
        {"A special beyond 3000: variant 2",
         'A',
         3001,
         {5, 2},
         "Special2",
         one,
         "SpecialNameTag2",
         false,
         0},
        {"A narrow 2: mirrored twice, the second draw holds",
         'A',
         0,
         {15, 5, 2, 2, 3},
         "Narrow2",
         flipX,
         "ContentNameTag2",
         false,
         0},
        {"A empty special tile", 'A', 0, {15, 15}, nullptr, one, "", false, 0},
        // C: r1, [r2], variant, mirrors from 1.
        {"C special 1", 'C', 0, {5, 1}, "Special1", one, "SpecialNameTag1", true, 0},
        {"C special 3: two-way 2",
         'C',
         0,
         {5, 3, 2},
         "Special3",
         flipZ,
         "SpecialNameTag3",
         false,
         0},
        {"C special 4: four-way 3",
         'C',
         0,
         {5, 4, 3},
         "Special4",
         flipX,
         "SpecialNameTag4",
         false,
         0},
        {"C special 5: two-way 1", 'C', 0, {5, 5, 1}, "Special5", one, "SpecialNameTag5", false, 0},
        {"C narrow 2: two-way 2",
         'C',
         0,
         {15, 5, 2, 2},
         "Narrow2",
         flipZ,
         "ContentNameTag2",
         false,
         0},
        {"C empty special tile", 'C', 0, {15, 15}, nullptr, one, "", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        director->tilesSinceSpecial = 10;
        player->distance = c.distance;
        RoadTileSpawner* spawner = nullptr;
        if (c.cls == 'B') {
            spawner = &FullB();
        } else if (c.cls == 'A') {
            auto& a = Spawner<RoadTileSpawnerA>();
            a.specialPrefab1 = Template("Special1");
            a.specialPrefab2 = Template("Special2");
            a.narrowPrefab1 = Template("Narrow1");
            a.narrowPrefab2 = Template("Narrow2");
            spawner = &a;
        } else {
            auto& s = Spawner<RoadTileSpawnerC>();
            s.specialPrefab1 = Template("Special1");
            s.specialPrefab2 = Template("Special2");
            s.specialPrefab3 = Template("Special3");
            s.specialPrefab4 = Template("Special4");
            s.specialPrefab5 = Template("Special5");
            s.narrowPrefab1 = Template("Narrow1");
            s.narrowPrefab2 = Template("Narrow2");
            spawner = &s;
        }
        if (Transform* wide4 = c.cls == 'B'
                                   ? static_cast<RoadTileSpawnerB*>(spawner)->widePrefab4.get()
                                   : nullptr) {
            wide4->setLocalScale({2, 2, 2});
        }
        Draw({1});
        for (int v : c.draws)
            draws->QueueInt(v);
        engine->Step(kFrame);
        EXPECT_EQ(draws->pendingInts(), 0u);
        EXPECT_EQ(spawner->gameObject().name, std::string("Tile") + c.nameTail);
        if (c.placed) {
            GameObject* placed = Copy(c.placed);
            ASSERT_NE(placed, nullptr);
            EXPECT_EQ(placed->transform().localScale(), c.scale);
            EXPECT_NEAR(placed->transform().position().y, kTileAt.y - c.dropped, 1e-4f);
            EXPECT_NEAR(placed->transform().eulerAngles().y, 90.0f, 1e-3f);
            EXPECT_EQ(placed->transform().parent(), nullptr);
        }
        test::StepFrames(*engine, c.cls == 'B' ? 7 : 13);
        EXPECT_EQ(!TileAlive(), c.removed);
        if (c.placed) {
            EXPECT_NE(Copy(c.placed), nullptr) << "placed objects stay";
        }
    }
}

// B's texture swap comes with special 2 and narrow 1 and 2; narrow without a textured part logs
// and goes on.
TEST_F(TileSpawnerTest, TextureSwapOfB) {
    for (int narrow : {1, 2, 3}) {
        SCOPED_TRACE(narrow);
        SetUp();
        director->tilesSinceSpecial = 10;
        RoadTileSpawnerB& b = FullB();
        Draw({1, 0, 25, 25, narrow});
        engine->Step(kFrame);
        auto* renderer = b.texturedPart->gameObject().GetComponent<MeshRenderer>();
        EXPECT_EQ(renderer->material()->GetTexture(ids::TexturePropertyB) == b.swapTexture,
                  narrow != 3);
    }
    SetUp();
    director->tilesSinceSpecial = 10;
    RoadTileSpawnerB& b = FullB();
    b.texturedPart.reset();
    Draw({1, 0, 25, 25, 1});
    engine->Step(kFrame);
    EXPECT_NE(Copy("Narrow1"), nullptr);
    EXPECT_EQ(errors.size(), 1u);
}

// B's plain tile: the due hit object alone on the first plain tile after a special one, else the
// plain object by plainChoice (1 on the road and mirrored, 3..6 beside the road and sunk) and a
// carrier with the permission.
TEST_F(TileSpawnerTest, PlainTileOfB) {
    struct Case {
        const char* what;
        int tilesBefore;
        bool hitDue, carrierAllowed;
        int straights;
        std::vector<int> draws;  // after jitter -2: plainChoice, then the rest
        const char* placed;
        Vector3 at;  // in the tile's frame
        bool carrier;
    };
    const Case cases[] = {
        {"hit object, nothing else", 0, true, true, 3, {4}, "Hit", {0, 0, 0}, false},
        {"hit object waits for a tile just after a special",
         1,
         true,
         false,
         3,
         {0},
         nullptr,
         {},
         false},
        {"plain 1 on the road, mirrored", 0, false, false, 3, {1, 2}, "Plain1", {0, 0, 0}, false},
        {"plain 4 backward and sunk 3",
         0,
         false,
         false,
         3,
         {4, 5, -3},
         "Plain4",
         {0, -3, -15.5f},
         false},
        {"plain 6 forward and sunk 1",
         5,
         false,
         false,
         3,
         {6, 6, -1},
         "Plain6",
         {0, -1, 15.5f},
         false},
        // The carrier: the permission's next time (5), then the type (3).
        {"plain 2 places nothing; a carrier", 0, false, true, 2, {2, 5, 3}, nullptr, {}, true},
        {"no carrier after fewer than two straights", 0, false, true, 1, {0}, nullptr, {}, false},
        {"no carrier two plain tiles after a special", 1, false, true, 3, {0}, nullptr, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        director->tilesSinceSpecial = c.tilesBefore;
        director->hitObjectDue = c.hitDue;
        director->hitObjectLevel = 3;
        director->carrierAllowed = c.carrierAllowed;
        director->straightCount = c.straights;
        director->forceSpecial = true;
        RoadTileSpawnerB& b = FullB();
        b.carrierPrefab = CarrierTemplate();
        Draw({-2});
        for (int v : c.draws)
            draws->QueueInt(v);
        engine->Step(kFrame);
        EXPECT_EQ(draws->pendingInts(), 0u);
        EXPECT_TRUE(b.plainTile);
        EXPECT_FALSE(director->forceSpecial);
        EXPECT_EQ(director->tilesSinceSpecial, c.tilesBefore + 1);
        EXPECT_EQ(director->hitObjectDue,
                  c.hitDue && !(c.placed && std::string(c.placed) == "Hit"));
        if (c.placed) {
            GameObject* placed = Copy(c.placed);
            ASSERT_NE(placed, nullptr);
            const Vector3 at = InTileFrame(*placed);
            EXPECT_NEAR(at.x, c.at.x, 1e-3f);
            EXPECT_NEAR(at.y, c.at.y, 1e-3f);
            EXPECT_NEAR(at.z, c.at.z, 1e-3f);
            if (std::string(c.placed) == "Hit") {
                EXPECT_EQ(placed->GetComponent<HitDebrisObject>()->hitLevel, 3);
            }
            if (std::string(c.placed) == "Plain1") {
                EXPECT_EQ(placed->transform().localScale(), Vector3(1, 1, -1));
            }
        }
        EXPECT_EQ(Copy("Carrier") != nullptr, c.carrier);
        EXPECT_EQ(director->carrierAllowed, c.carrierAllowed && !c.carrier);
    }
}

// Carriers: B's stands at the spawner's height, A's 3 and C's 2 above it; a type whose upgrade
// level is 0 is removed at once and the permission stays spent.
TEST_F(TileSpawnerTest, CarrierLiftAndUpgradeGate) {
    struct Case {
        char cls;
        int type;
        float lift;
    };
    const Case cases[] = {{'B', 1, 0}, {'B', 4, 0}, {'A', 2, 3},
                          {'A', 3, 3}, {'C', 4, 2}, {'C', 1, 2}};
    for (const Case& c : cases) {
        for (bool bought : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.cls << " type " << c.type << " bought " << bought);
            SetUp();
            director->carrierAllowed = true;
            director->straightCount = 2;
            director->carrierInterval = 10;
            int* levels[] = {&director->speedPowerUpLevel, &director->shieldLevel,
                             &director->magnetLevel, &director->coinBonusLevel};
            *levels[c.type - 1] = bought ? 2 : 0;
            RoadTileSpawner* spawner = nullptr;
            if (c.cls == 'B') {
                auto& b = Spawner<RoadTileSpawnerB>();
                // Plain tile, plain choice 0, the permission's next time, the type.
                Draw({-2, 0, 5, c.type});
                spawner = &b;
            } else {
                director->tilesSinceSpecial = 10;
                RoadTileSpawner& s =
                    c.cls == 'A' ? static_cast<RoadTileSpawner&>(Spawner<RoadTileSpawnerA>())
                                 : Spawner<RoadTileSpawnerC>();
                s.specialPrefab2 = Template("Special2");
                // r1 special; C draws its variant 2, A is below 3000 and places variant 1.
                if (c.cls == 'A') {
                    s.specialPrefab1 = s.specialPrefab2;
                    Draw({1, 0, 5, c.type});
                } else {
                    Draw({1, 0, 2, 5, c.type});
                }
                spawner = &s;
            }
            spawner->carrierPrefab = CarrierTemplate();
            engine->Step(kFrame);
            EXPECT_FALSE(director->carrierAllowed);
            EXPECT_GE(director->carrierTime, 12.0f);
            // A carrier that is not offered is gone by the end of its frame.
            GameObject* carrier = Copy("Carrier");
            ASSERT_EQ(carrier != nullptr, bought);
            if (!carrier) continue;
            EXPECT_NEAR(carrier->transform().position().y, kTileAt.y + c.lift, 1e-4f);
            EXPECT_EQ(carrier->transform()
                          .Find(ids::PowerUpCarrierChild)
                          ->gameObject()
                          .GetComponent<PowerUpCarrier>()
                          ->powerUpType,
                      c.type);
        }
    }
}

// A container without its PowerUpCarrier: the carrier is skipped and removed, logged once for
// all tiles of the run.
TEST_F(TileSpawnerTest, CarrierWithoutPowerUpCarrierIsLoggedOnce) {
    Transform* broken = CarrierTemplate(false);
    for (int tile = 0; tile < 2; ++tile) {
        director->carrierAllowed = true;
        director->straightCount = 2;
        director->tilesSinceSpecial = 0;
        Spawner<RoadTileSpawnerB>().carrierPrefab = broken;
        Draw({-2, 0});
        engine->Step(kFrame);
        engine->Step(kFrame);
        EXPECT_FALSE(director->carrierAllowed);
        EXPECT_EQ(Copy("Carrier"), nullptr);
    }
    EXPECT_EQ(errors.size(), 1u);
}

// The trail rule: more than 10 pending pickups and no trail under way; B's also needs a plain
// tile and a draw of 4 or more. Heights: A 3.8, B 0.8, C 1.8.
TEST_F(TileSpawnerTest, TrailRule) {
    struct Case {
        const char* what;
        char cls;
        int pending;
        bool active;
        std::vector<int> draws;  // after jitter -2 (a plain tile)
        bool placed;
        float height;
    };
    const Case cases[] = {
        {"B pool 11, draw 4", 'B', 11, false, {0, 4}, true, 0.8f},
        {"B pool 11, draw 3", 'B', 11, false, {0, 3}, false, 0},
        {"B pool 10: no draw", 'B', 10, false, {0}, false, 0},
        {"B trail active: no draw", 'B', 30, true, {0}, false, 0},
        {"A pool 11", 'A', 11, false, {}, true, 3.8f},
        {"A pool 10", 'A', 10, false, {}, false, 0},
        {"C pool 11", 'C', 11, false, {}, true, 1.8f},
        {"C trail active", 'C', 30, true, {}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        director->pendingPickups = c.pending;
        director->trailActive = c.active;
        RoadTileSpawner* s =
            c.cls == 'A'   ? static_cast<RoadTileSpawner*>(&Spawner<RoadTileSpawnerA>())
            : c.cls == 'B' ? static_cast<RoadTileSpawner*>(&Spawner<RoadTileSpawnerB>())
                           : &Spawner<RoadTileSpawnerC>();
        s->trailPrefab = Template("Trail");
        Draw({-2});
        for (int v : c.draws)
            draws->QueueInt(v);
        engine->Step(kFrame);
        EXPECT_EQ(draws->pendingInts(), 0u);
        GameObject* trail = Copy("Trail");
        ASSERT_EQ(trail != nullptr, c.placed);
        if (trail) {
            EXPECT_NEAR(trail->transform().position().y, c.height, 1e-5f);
            EXPECT_NEAR(trail->transform().position().x, kTileAt.x, 1e-5f);
            EXPECT_NEAR(trail->transform().position().z, kTileAt.z, 1e-5f);
        }
    }
    // B's trail rule follows its special tile only when the course set plainTile.
    SetUp();
    director->pendingPickups = 11;
    director->tilesSinceSpecial = 10;
    director->hitObjectDue = true;
    RoadTileSpawnerB& b = FullB();
    b.contentPending = true;
    b.plainTile = true;
    Draw({1, 0, 4});
    engine->Step(kFrame);
    EXPECT_NE(Copy("Trail"), nullptr);
    EXPECT_EQ(director->tilesSinceSpecial, 10) << "scripted content leaves the counters";
    EXPECT_TRUE(director->hitObjectDue);
}

// Intro events -1..6 during an intro run: the kind's content (and hint starter), taken from the
// queue; kinds 5 and 6 are the road builder's and stay queued.
TEST_F(TileSpawnerTest, IntroEventKinds) {
    struct Case {
        int kind;
        const char* placed;
        int hintStep;
        bool taken;
        bool removed;
    };
    const Case cases[] = {
        {-1, "Wide1", 0, true, true},   {0, nullptr, 0, true, false},
        {1, "Special1", 2, true, true}, {2, "Narrow2", 7, true, false},
        {3, "Trail", 0, true, false},   {4, "Hit", 0, true, false},
        {5, nullptr, 0, false, false},  {6, nullptr, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        SetUp();
        director->introRun = true;
        director->density = -10;
        director->eventQueued = true;
        director->queuedEvent = c.kind;
        director->tilesSinceSpecial = 3;
        director->hitObjectDue = true;
        director->hitObjectLevel = 1;
        RoadTileSpawnerB& b = FullB();
        b.hintStarterPrefab = Template("Hint");
        b.hintStarterPrefab->gameObject().AddComponent<HintStarter>();
        b.noExtraObjects = true;
        // The starter shows its step through the hints at its start and removes itself.
        test::AddSceneText(
            *engine,
            R"({"objects": [{"name": "HintsObject", "components": [{"type": "TutorialHints"}]}]})");
        std::vector<int> shown;
        engine->trace().SetListener([&shown](const Json& e) {
            if (e["kind"] == "hint") shown.push_back(e["step"].get<int>());
        });
        Draw({1, 0, 2});  // jitter, plainChoice; a narrow draw gives variant 2
        engine->Step(kFrame);
        engine->trace().SetListener(nullptr);
        EXPECT_EQ(b.eventKind, c.taken ? c.kind : 0);
        EXPECT_EQ(director->eventQueued, !c.taken);
        if (c.placed) {
            GameObject* placed = Copy(c.placed);
            ASSERT_NE(placed, nullptr);
            if (c.kind == 3) {
                EXPECT_NEAR(placed->transform().position().y, 0.8f, 1e-5f);
            }
            if (c.kind == 4) {
                EXPECT_EQ(placed->GetComponent<HitDebrisObject>()->hitLevel, 5);
            }
        }
        EXPECT_EQ(Copy("Hint"), nullptr) << "a starter is gone by the end of its first frame";
        EXPECT_EQ(shown, c.hintStep != 0 ? std::vector<int>{c.hintStep} : std::vector<int>{});
        // Scripted content leaves the counter; the rest take a plain tile (density -10).
        const bool scripted = c.taken && c.kind != 0;
        EXPECT_EQ(director->tilesSinceSpecial, scripted ? 3 : 4);
        EXPECT_TRUE(director->hitObjectDue);
        test::StepFrames(*engine, 7);
        EXPECT_EQ(!TileAlive(), c.removed);
    }
}

// Extra objects: with the junction window closed the extra object at once and four scatter
// objects a frame and 0.1 s later; with it open only the extra object; a high-detail device adds
// two scatter objects either way. Beyond distance 2000 the extra object draws from its long list.
TEST_F(TileSpawnerTest, ExtraObjects) {
    struct Case {
        const char* what;
        bool window, highDetail;
        float distance;
        int scatter;
        bool longRange;
    };
    const Case cases[] = {
        {"window closed", false, false, 2500, 4, true},
        {"window closed, distance 2000", false, false, 2000, 4, false},
        {"window open", true, false, 2500, 0, false},
        {"window open, high detail", true, true, 2500, 2, false},
        {"window closed, high detail", false, true, 100, 6, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        director->junctionWindow = c.window;
        director->highDetailDevice = c.highDetail;
        player->distance = c.distance;
        auto& b = Spawner<RoadTileSpawnerB>();
        b.extraPrefab = Template("Extra");
        b.extraPrefab->gameObject().AddComponent<RandomDelaySpawner>();
        b.scatterPrefab = Template("Scatter");
        // Plain tile, choice 0; the extra object backward (5) by 13, along the road by -6.
        Draw({-2, 0, 5, 13, -6});
        engine->Step(kFrame);
        GameObject* extra = Copy("Extra");
        ASSERT_NE(extra, nullptr);
        const Vector3 at = InTileFrame(*extra);
        EXPECT_NEAR(at.x, -6.0f, 1e-4f);
        EXPECT_NEAR(at.z, -13.0f, 1e-4f);
        EXPECT_EQ(extra->GetComponent<RandomDelaySpawner>()->longRange, c.longRange);
        EXPECT_TRUE(Copies("Scatter").empty());
        test::StepFrames(*engine, 10);
        EXPECT_EQ(Copies("Extra").size(), 1u);
        EXPECT_EQ(static_cast<int>(Copies("Scatter").size()), c.scatter);
        for (GameObject* s : Copies("Scatter")) {
            const Vector3 p = InTileFrame(*s);
            EXPECT_GE(std::abs(p.z), 9.0f - 1e-3f);
            EXPECT_LE(std::abs(p.z), 15.0f + 1e-3f);
            EXPECT_LE(std::abs(p.x), 10.0f + 1e-3f);
        }
    }
    // A tile that removes itself is gone before the wait is over: only the extra object.
    SetUp();
    director->tilesSinceSpecial = 10;
    RoadTileSpawnerB& b = FullB();
    b.extraPrefab = Template("Extra");
    b.scatterPrefab = Template("Scatter");
    Draw({1, 0, 5, 1});
    engine->Step(kFrame);
    test::StepFrames(*engine, 12);
    EXPECT_FALSE(TileAlive());
    EXPECT_EQ(Copies("Extra").size(), 1u);
    EXPECT_TRUE(Copies("Scatter").empty());
    EXPECT_TRUE(errors.empty());
}

// A and C scatter objects beside the road: A two (four on high detail), C three (five).
TEST_F(TileSpawnerTest, ScatterOfAAndC) {
    for (char cls : {'A', 'C'}) {
        for (bool highDetail : {false, true}) {
            SCOPED_TRACE(testing::Message() << cls << " high detail " << highDetail);
            SetUp();
            director->highDetailDevice = highDetail;
            RoadTileSpawner& s = cls == 'A'
                                     ? static_cast<RoadTileSpawner&>(Spawner<RoadTileSpawnerA>())
                                     : Spawner<RoadTileSpawnerC>();
            s.scatterPrefab = Template("Scatter");
            Draw({-2});
            engine->Step(kFrame);
            test::StepFrames(*engine, 10);
            const int expected = (cls == 'A' ? 2 : 3) + (highDetail ? 2 : 0);
            ASSERT_EQ(static_cast<int>(Copies("Scatter").size()), expected);
            for (GameObject* o : Copies("Scatter")) {
                const Vector3 p = InTileFrame(*o);
                EXPECT_GE(std::abs(p.z), 8.0f - 1e-3f);
                EXPECT_LE(std::abs(p.z), 17.0f + 1e-3f);
                EXPECT_LE(std::abs(p.x), 10.0f + 1e-3f);
            }
        }
    }
}

// C's plain tile takes the due hit object with the saved level; A's only counts.
TEST_F(TileSpawnerTest, PlainTilesOfAAndC) {
    for (char cls : {'A', 'C'}) {
        SCOPED_TRACE(cls);
        SetUp();
        director->hitObjectDue = true;
        director->hitObjectLevel = 4;
        director->forceSpecial = true;
        RoadTileSpawner* s = nullptr;
        if (cls == 'A') {
            s = &Spawner<RoadTileSpawnerA>();
        } else {
            auto& c = Spawner<RoadTileSpawnerC>();
            c.hitObjectPrefab = HitTemplate();
            s = &c;
        }
        Draw({-2});
        engine->Step(kFrame);
        EXPECT_EQ(director->tilesSinceSpecial, 1);
        EXPECT_TRUE(director->forceSpecial) << "only a special tile takes it";
        GameObject* hit = Copy("Hit");
        EXPECT_EQ(hit != nullptr, cls == 'C');
        EXPECT_EQ(director->hitObjectDue, cls == 'A');
        if (hit) {
            EXPECT_EQ(hit->GetComponent<HitDebrisObject>()->hitLevel, 4);
        }
        EXPECT_EQ(s->gameObject().name, "Tile");
    }
}

// Without DirectorObject a spawner logs once and places nothing.
TEST_F(TileSpawnerTest, MissingDirectorLeavesTheTileEmpty) {
    engine->scene().Destroy(&director->gameObject());
    engine->Step(kFrame);
    RoadTileSpawnerB& b = FullB();
    engine->Step(kFrame);
    EXPECT_EQ(b.director.get(), nullptr);
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_TRUE(Copies("Special1").empty());
}

}  // namespace
}  // namespace sb
