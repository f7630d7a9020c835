/*
 * Runs a reward row's show, count-down and fade phases from one per-frame message. The start
 * functions only set flags and a start time; BannerUpdate turns these into elapsed seconds and
 * calls the step of each active phase, which clears its own flag when it is done. Show and
 * count-down share showStartTime and iconSwapped, so starting one while the other runs also moves
 * the other's clock. Renderers are looked up once at start, and the steps test them before use.
 */
#include "progression/RewardBanner.h"

#include <charconv>
#include <cmath>
#include <string>

#include "platform/content/AssetTraits.h"
#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Material.h"
#include "platform/render/TextMesh.h"
#include "shared/Identifiers.h"
#include "world/SoundBoard.h"

namespace sb {
namespace {

// Null covers both a missing child and a child without a Renderer, so callers need one test only.
Renderer* ChildRenderer(Transform& row, std::string_view child) {
    Transform* found = row.Find(child);
    return found ? found->gameObject().GetComponent<Renderer>() : nullptr;
}

// The cue is a pointer to a SoundBoard member function, called on the board of the main camera
// object. Without that object or its board no sound is played and nothing is logged.
void PlayOnMainBoard(Scene& scene, void (SoundBoard::*cue)()) {
    GameObject* camera = scene.Find(ids::MainCameraObject);
    if (SoundBoard* board = camera ? camera->GetComponent<SoundBoard>() : nullptr) (board->*cue)();
}

}  // namespace

// Keys at 0, 0.4 and 1.2 give 1.2. An empty curve gives 0, so a phase using it ends at the first
// step with a positive elapsed time.
float RewardBanner::Duration(const AnimationCurve& curve) {
    return curve.keys().empty() ? 0.0f : curve.keys().back().time;
}

int RewardBanner::ParseCount(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The whole text must be consumed: "25" gives 25, while "25x" stops before the end and gives
    // 0. A number too large for int sets an error code and also gives 0.
    return (ec == std::errc() && ptr == end && !text.empty()) ? value : 0;
}

Color32 RewardBanner::GlowColour(float alpha) {
    // The finite test comes first because a NaN has no place in the range to be clamped to. The
    // clamp keeps the cast below within uint8_t, and the cast drops the fraction, so 127.9 becomes
    // 127.
    const float a = std::isfinite(alpha) ? Mathf::Clamp(alpha, 0.0f, 255.0f) : 0.0f;
    return Color32(255, 255, 255, static_cast<uint8_t>(a));
}

void RewardBanner::InitRewardBanner() {
    Transform& row = transform();
    // A part missing from the row's scene data is reported once here and skipped from then on.
    auto find = [&](std::string_view child, const char* part) -> Renderer* {
        Renderer* found = ChildRenderer(row, child);
        if (!found)
            log().Warning("{}: no renderer on the child {}; the banner's {} is skipped",
                          gameObject().name, child, part);
        return found;
    };
    glowRenderer = find(ids::RowChildE, "glow");
    iconRenderer = find(ids::RowChildA, "icon");
    titleRenderer = find(ids::RowChildB, "title");
    valueRenderer = find(ids::RowChildC, "value");
    // The coin symbol is looked for only on count-down rows, so other rows do not log a warning
    // for a part they do not use.
    if (hasCountDown) coinRenderer = find(ids::RowChildD, "coin symbol");
}

void RewardBanner::ShowBanner() {
    shown = true;
    // Cleared so that the halfway swap and its burst can happen again when the banner is shown
    // another time.
    iconSwapped = false;
    showStartTime = time().time();
    showing = true;
    PlayOnMainBoard(scene(), &SoundBoard::PlayRewardBanner);
}

void RewardBanner::StartCountDown() {
    // A second call would restart the clock and take a half-blended title colour as the new start
    // colour.
    if (countDownRunning) return;
    // The blend in CountDownStep starts from the colour the title has at this moment, so it has to
    // be captured before the first step changes it.
    if (titleRenderer)
        startColour =
            Color32::FromColor(titleRenderer->material()->GetColor(ids::MaterialPropertyE));
    const TextMesh* value = ValueText();
    if (!value)
        log().Warning("{}: no value text on {}; the count-down starts at 0", gameObject().name,
                      ids::RowChildC);
    countValue = value ? ParseCount(value->text()) : 0;
    showStartTime = time().time();
    countDownRunning = true;
}

void RewardBanner::StartBannerFade() {
    fading = true;
    fadeStartTime = time().time();
}

// The TextMesh is expected on the same object as the value renderer; null when either is absent.
TextMesh* RewardBanner::ValueText() {
    return valueRenderer ? valueRenderer->gameObject().GetComponent<TextMesh>() : nullptr;
}

void RewardBanner::SetGlow(float alpha) {
    if (glowRenderer)
        glowRenderer->material()->SetColor(ids::ColorPropertyA, GlowColour(alpha).ToColor());
}

void RewardBanner::SwapIcon() {
    // Set even without an icon renderer, so the callers' halfway branch still runs only once.
    iconSwapped = true;
    if (iconRenderer) iconRenderer->material()->SetTexture(ids::TexturePropertyA, icon);
}

void RewardBanner::SetMaterialFloat(Renderer* renderer, std::string_view property, float value) {
    if (renderer) renderer->material()->SetFloat(property, value);
}

void RewardBanner::CountDownStep(float t) {
    const float blend = Mathf::Clamp01(colourCurve.Evaluate(t));
    if (titleRenderer)
        titleRenderer->material()->SetColor(
            ids::MaterialPropertyE,
            Color32::Lerp(startColour, Color32::FromColor(endColour), blend).ToColor());
    SetGlow(showCurve.Evaluate(t));
    // With a curve ending at 2 s the swap happens on the first frame after 1 s. Without a texture
    // in `icon` the child keeps its own.
    if (icon && !iconSwapped && t > Duration(showCurve) * 0.5f) SwapIcon();
    const float dt = time().deltaTime();
    // Removes a share of the remaining pulse each frame: at dt 0.02 the factor is 0.1, so 1 goes
    // to 0.9 and then 0.81.
    pulse = Mathf::Lerp(pulse, 0.0f, 5.0f * dt);
    // The cast cuts the fraction, which is what lets the count reach 0 instead of only approaching
    // it. At dt 0.1 the factor is 0.15, so 10 becomes 8.5 and is stored as 8, and 1 becomes 0.85
    // and is stored as 0.
    countValue = static_cast<int>(Mathf::Lerp(static_cast<float>(countValue), 0.0f, 1.5f * dt));
    if (TextMesh* value = ValueText()) value->setText(std::to_string(countValue));
    SetMaterialFloat(pulseRenderer.get(), ids::FloatPropertyA, pulse);
    // Both conditions are needed: a small count waits at 0 for the curve to end, and a large one
    // keeps counting after it.
    if (countValue <= 0 && t > Duration(showCurve)) {
        countDownRunning = false;
        finished = true;
        shown = true;
    }
}

void RewardBanner::ShowStep(float t) {
    SetGlow(showCurve.Evaluate(t));
    // Tested before the end of the phase, so a long frame that jumps past the whole curve still
    // swaps the icon and makes the burst.
    if (!iconSwapped && t > Duration(showCurve) * 0.5f) {
        SwapIcon();
        if (burstPrefab) {
            // Without its icon child the burst starts at the row itself.
            const Vector3 at =
                iconRenderer ? iconRenderer->transform().position() : transform().position();
            GameObject& burst =
                scene().Instantiate(burstPrefab->gameObject(), at, burstPrefab->rotation());
            burst.SetActive(true);
        }
    }
    if (t > Duration(showCurve)) {
        showing = false;
        finished = true;
    }
}

void RewardBanner::FadeStep(float u) {
    const float f = fadeCurve.Evaluate(u);
    SetMaterialFloat(titleRenderer.get(), ids::FloatPropertyB, 0.9f * f);
    SetMaterialFloat(valueRenderer.get(), ids::FloatPropertyB, 0.9f * f);
    SetMaterialFloat(iconRenderer.get(), ids::FloatPropertyA, f);
    if (hasCountDown) SetMaterialFloat(coinRenderer.get(), ids::FloatPropertyA, f);
    Vector3 local = transform().localPosition();
    // Each frame covers a share of the distance still left: from 10 towards 12.3 at dt 0.1 the row
    // moves to 10.345. The movement stops with the fade, wherever the row is by then.
    local.y = Mathf::Lerp(local.y, baseY + kRowSpacing, 1.5f * time().deltaTime());
    transform().setLocalPosition(local);
    if (u > Duration(fadeCurve)) fading = false;
}

void RewardBanner::BannerUpdate() {
    const float now = time().time();
    // The phases are separate tests, not alternatives, and can run in the same frame. If the
    // count-down step swaps the icon first, the show step finds iconSwapped set and makes no
    // burst.
    if (hasCountDown && countDownRunning) CountDownStep(now - showStartTime);
    if (showing) ShowStep(now - showStartTime);
    if (fading) FadeStep(now - fadeStartTime);
}

SB_REGISTER_COMPONENT(RewardBanner) {
    using B = RewardBanner;
    t.Field("icon", &B::icon);
    t.Field("glowRenderer", &B::glowRenderer);
    t.Field("iconRenderer", &B::iconRenderer);
    t.Field("titleRenderer", &B::titleRenderer);
    t.Field("valueRenderer", &B::valueRenderer);
    t.Field("burstPrefab", &B::burstPrefab);
    t.Field("showCurve", &B::showCurve);
    t.Field("fadeCurve", &B::fadeCurve);
    t.Field("colourCurve", &B::colourCurve);
    t.Field("pulseRenderer", &B::pulseRenderer);
    t.Field("coinRenderer", &B::coinRenderer);
    t.Field("shown", &B::shown);
    t.Field("finished", &B::finished);
    t.Field("baseY", &B::baseY);
    t.Field("showing", &B::showing);
    t.Field("iconSwapped", &B::iconSwapped);
    t.Field("showStartTime", &B::showStartTime);
    t.Field("fading", &B::fading);
    t.Field("fadeStartTime", &B::fadeStartTime);
    t.Field("hasCountDown", &B::hasCountDown);
    t.Field("countDownRunning", &B::countDownRunning);
    t.Field("pulse", &B::pulse);
    t.Field("countValue", &B::countValue);
    t.Field("endColour", &B::endColour);
    t.Start(&B::InitRewardBanner);
    t.Update(&B::BannerUpdate);
    t.Method("ShowBanner", &B::ShowBanner);
    t.Method("StartCountDown", &B::StartCountDown);
    t.Method("StartBannerFade", &B::StartBannerFade);
}

}  // namespace sb
