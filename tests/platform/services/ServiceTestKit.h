#pragma once
// Shared pieces of the services tests: an engine over a throw-away content folder whose settings
// hold a given services block, a trace recorder and a probe component that records what the
// services deliver to it.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TempDir.h"
#include "TestEngine.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/Json.h"
#include "platform/core/Trace.h"
#include "platform/core/TypeRegistry.h"
#include "platform/services/Product.h"
#include "platform/services/Transaction.h"

namespace sb {

// Records the store's messages as "product ID", "succeeded TXN PRODUCT QTY", "failed TEXT",
// "cancelled TEXT"; runs `onUpdate` once in its next per-frame message.
class ServiceProbe : public Behaviour {
public:
    std::vector<std::string>* journal = nullptr;
    std::function<void(ServiceProbe&)> onUpdate;

    void Update();
    void ProductReceived(const Product& p);
    void PurchaseSucceeded(const Transaction& t);
    void PurchaseFailed(const std::string& error);
    void PurchaseCancelled(const std::string& error);
};

namespace test {

inline const char* kServicesJson = R"({
  "leaderboardId": "test.board",
  "bannerAdUnitId": "test-banner-unit",
  "interstitial": {"appId": "test-app-id", "appSignature": "SECRET-signature-7f3a9c",
                   "showSeconds": 0.5},
  "externalLinkUrl": "https://example.com/switchback",
  "openLinks": false,
  "products": [
    {"id": "CoinPack200k", "title": "200k coins", "price": "19.99", "currencySymbol": "$"},
    {"id": "CoinPack75k", "title": "75k coins", "price": "9.99", "currencySymbol": "$"},
    {"id": "CoinPack25k", "title": "25k coins", "price": "4.99", "currencySymbol": "$"},
    {"id": "CoinPack2500", "title": "2500 coins", "price": "0.99", "currencySymbol": "$"}
  ]
})";

class ServicesFixture : public ::testing::Test {
protected:
    void SetUp() override {
        tempDir = std::make_unique<test::TempDir>("sb-services");
        root = tempDir->path();
        std::filesystem::create_directories(root / "content" / "settings");
        std::filesystem::create_directories(root / "data");
    }
    void TearDown() override {
        engine.reset();
        tempDir.reset();
    }

    // A fresh engine whose services block is `services`; `keepData` gives it the data folder
    // that earlier engines of the test used.
    Engine& Start(const Json& services, bool keepData = false,
                  NetworkKind network = NetworkKind::Lan, int generation = 0) {
        engine.reset();
        Json settings = {{"services", services}};
        std::ofstream(root / "content" / "settings" / "settings.json") << settings.dump(2);
        EngineOptions options;
        options.contentDir = root / "content";
        if (keepData) options.dataDir = root / "data";
        options.network = network;
        options.deviceGeneration = generation;
        options.quietLog = true;
        engine = std::make_unique<Engine>(options);
        trace.clear();
        engine->trace().SetListener([this](const Json& line) { trace.push_back(line); });
        return *engine;
    }
    Engine& Start(bool keepData = false) { return Start(Json::parse(kServicesJson), keepData); }

    ServiceProbe& Probe(const std::string& name) {
        auto* p = engine->scene().CreateObject(name).AddComponent<ServiceProbe>();
        p->journal = &journal;
        return *p;
    }
    void Step(int frames = 1) { test::StepFrames(*engine, frames); }

    // Trace lines of one kind whose "service" is `service`.
    std::vector<Json> Traced(const std::string& kind, const std::string& service) const {
        std::vector<Json> out;
        for (const Json& line : trace) {
            if (line["kind"] == kind && line.value("service", "") == service) out.push_back(line);
        }
        return out;
    }

    std::unique_ptr<test::TempDir> tempDir;  // declared first: removed last
    std::filesystem::path root;
    std::unique_ptr<Engine> engine;
    std::vector<Json> trace;
    std::vector<std::string> journal;
};

}  // namespace test
}  // namespace sb
