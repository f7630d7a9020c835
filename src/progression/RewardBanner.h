#pragma once
// Animates one reward row of the missions list. Three independent phases, all on game time:
// - show (ShowBanner, called by the list): the glow follows showCurve; halfway through the
//   curve the icon child takes `icon` and a burst object is cloned at it; the row is finished
//   when the curve ends.
// - count-down (StartCountDown, mission rows, started by the results screen's menu button): the
//   value text counts down to 0 while the title blends to endColour, the glow follows showCurve
//   and the pulse eases to 0; the icon swaps without a burst; at 0, once the curve has ended,
//   the row is shown and finished.
// - fade (StartBannerFade, called by the list when it drops the row): the row's parts follow
//   fadeCurve and the row eases up to one slot above the top row (baseY + 2.3).
// A curve's duration is the time of its last key. Glow alpha is 0..255 (clamped).
// A row child missing from the scene data (icon, title, value, coin symbol, glow) is reported once
// at start; the phases then skip that part (a burst without the icon child starts at the row).
#include <memory>

#include "platform/animation/AnimationCurve.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Color.h"
#include "platform/core/Handle.h"
#include "platform/core/Transform.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextMesh.h"
#include "platform/render/Texture.h"

namespace sb {

class RewardBanner : public Behaviour {
public:
    static constexpr float kRowSpacing = 2.3f;  // local units between row slots

    std::shared_ptr<Texture> icon;   // put on the icon child halfway through a phase
    Handle<Renderer> glowRenderer;   // RowChildE, found at start
    Handle<Renderer> iconRenderer;   // RowChildA
    Handle<Renderer> titleRenderer;  // RowChildB (title text)
    Handle<Renderer> valueRenderer;  // RowChildC (value text)
    Handle<Transform> burstPrefab;   // cloned at the icon when the show phase swaps it
    AnimationCurve showCurve;        // glow alpha 0..255 over seconds
    AnimationCurve fadeCurve;        // fade value over seconds
    AnimationCurve colourCurve;      // title blend 0..1 over seconds of the count-down
    Handle<Renderer> pulseRenderer;  // receives the pulse during the count-down
    Handle<Renderer> coinRenderer;   // RowChildD, only with hasCountDown
    bool shown = false;
    bool finished = false;
    float baseY = 0.0f;  // the list's rowBaseY
    bool showing = false;
    bool iconSwapped = false;
    float showStartTime = 0.0f;  // seconds of game time
    bool fading = false;
    float fadeStartTime = 0.0f;
    bool hasCountDown = false;  // mission rows: revealed only by their count-down
    bool countDownRunning = false;
    float pulse = 1.0f;
    Color32 startColour;
    int countValue = 0;
    Color endColour = Color::white();  // quantised to 8 bits when blended

    // Start message: the child renderers.
    void InitRewardBanner();
    void ShowBanner();
    // Reads the value text as a decimal integer (0 when it is not one); ignored while running.
    void StartCountDown();
    void StartBannerFade();
    // Per-frame message.
    void BannerUpdate();

    // The time of the curve's last key; 0 without keys.
    static float Duration(const AnimationCurve& curve);
    // The text as a whole decimal integer; 0 when it is not one.
    static int ParseCount(std::string_view text);
    // The glow colour for an alpha value: (255, 255, 255, a clamped to 0..255); non-finite is 0.
    static Color32 GlowColour(float alpha);

private:
    static void SetMaterialFloat(Renderer* renderer, std::string_view property, float value);
    TextMesh* ValueText();
    void SetGlow(float alpha);
    void SwapIcon();
    void CountDownStep(float t);
    void ShowStep(float t);
    void FadeStep(float u);
};

}  // namespace sb
