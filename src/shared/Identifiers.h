#pragma once
// The literals that the game's code and its content share: scene-object and child names, tags,
// level names, resource names, animation clip names, material property names, input names,
// methods reached by name, store products, and the texts a player reads. Each has one constant
// here; scenes, prefabs, assets and the input settings use the same texts.
//
// Names read plainly in dumps and traces: an object, child, tag, level, resource, clip, input or
// method identifier's text is its own name. Texts that a player reads are real display texts;
// where one identifier is both a name and a displayed text (MultiplierSuffix is also an input
// button name), the display text serves both.
#include <array>
#include <string_view>

namespace sb::ids {

using Id = std::string_view;

// --- scene objects found by name ---------------------------------------------------------------
inline constexpr Id MainCameraObject = "MainCameraObject";  // a scene's camera object
inline constexpr Id PlayerObject = "PlayerObject";          // carries PlayerRunController
inline constexpr Id DirectorObject = "DirectorObject";      // carries RunDirector
inline constexpr Id ScoreTrackerObject = "ScoreTrackerObject";
inline constexpr Id RunRecorderObject = "RunRecorderObject";
inline constexpr Id ResultsScreenObject = "ResultsScreenObject";
inline constexpr Id ResultsPanelObject = "ResultsPanelObject";
inline constexpr Id PostRunPanelObject = "PostRunPanelObject";
inline constexpr Id SceneControllerObject = "SceneControllerObject";
inline constexpr Id ControlRootObject = "ControlRootObject";
inline constexpr Id SceneDataObject = "SceneDataObject";
inline constexpr Id ShopObject = "ShopObject";
inline constexpr Id ShopPanel1Object = "ShopPanel1Object";
inline constexpr Id ShopPanel2Object = "ShopPanel2Object";
inline constexpr Id ShopPanel3Object = "ShopPanel3Object";
inline constexpr std::array<Id, 3> ShopPanelObjects{ShopPanel1Object, ShopPanel2Object,
                                                    ShopPanel3Object};
inline constexpr Id ShopFrameA = "ShopFrameA";
inline constexpr Id ShopFrameB = "ShopFrameB";
inline constexpr Id ShopFrameC = "ShopFrameC";
inline constexpr Id ShopFrameD = "ShopFrameD";
inline constexpr Id MissionsListObject = "MissionsListObject";
inline constexpr Id MultiplierTargetObject = "MultiplierTargetObject";
inline constexpr Id RunFaderObject = "RunFaderObject";
inline constexpr Id MenuFaderObject = "MenuFaderObject";
inline constexpr Id HudFaderObject = "HudFaderObject";
inline constexpr Id SpotFaderObject = "SpotFaderObject";
inline constexpr Id StreakDisplayObject = "StreakDisplayObject";
inline constexpr Id ParticleParentObject = "ParticleParentObject";
inline constexpr Id HintsObject = "HintsObject";
inline constexpr Id MusicObject = "MusicObject";
inline constexpr Id SecondSoundBoardObject = "SecondSoundBoardObject";
inline constexpr Id SwitchedAudioObjectA = "SwitchedAudioObjectA";
// Also the name of the vehicle models' duck clip.
inline constexpr Id SwitchedAudioObjectB = "SwitchedAudioObjectB";
inline constexpr Id SwitchedAudioObjectC = "SwitchedAudioObjectC";  // optional in its scene
inline constexpr Id SoundTriggerObject = "SoundTriggerObject";
inline constexpr Id AltCameraObject = "AltCameraObject";
inline constexpr Id SwitchCameraObject = "SwitchCameraObject";
inline constexpr Id OverlayCameraObject = "OverlayCameraObject";
inline constexpr Id MenuCameraObject = "MenuCameraObject";
inline constexpr Id BackdropCameraObject = "BackdropCameraObject";
inline constexpr Id PauseCameraObject = "PauseCameraObject";
inline constexpr Id ScreenBCameraObject = "ScreenBCameraObject";
inline constexpr Id ScreenAObject = "ScreenAObject";  // names a screen instance when it is made
inline constexpr Id ScreenBObject = "ScreenBObject";
inline constexpr Id PauseScreenObject = "PauseScreenObject";
inline constexpr Id InRunOverlayObject = "InRunOverlayObject";
inline constexpr Id LinkPromptObject = "LinkPromptObject";
inline constexpr Id AchievementListAnchor = "AchievementListAnchor";
inline constexpr Id DecorationAnchorObject = "DecorationAnchorObject";
inline constexpr Id FollowerObject = "FollowerObject";
inline constexpr Id SecondChanceObject = "SecondChanceObject";
inline constexpr Id SceneMotionObject = "SceneMotionObject";
inline constexpr Id EffectTargetObject = "EffectTargetObject";

// --- object names compared or given ----------------------------------------------------------
// Every road spawn point; the builder names the points it places so.
inline constexpr Id RoadSpawnPointName = "RoadSpawnPointName";
inline constexpr Id GateSpawnPointName = "GateSpawnPointName";
inline constexpr Id RoadPieceNameB = "RoadPieceNameB";
inline constexpr Id TrailEndObstacleName = "TrailEndObstacleName";
inline constexpr Id BreakTargetName = "BreakTargetName";
inline constexpr Id HighlightTargetName = "HighlightTargetName";
inline constexpr Id AlwaysFlashName = "AlwaysFlashName";
inline constexpr Id BannerRowName = "BannerRowName";
inline constexpr Id CompareTextA = "CompareTextA";  // the shop items' collider objects
// Pickups by kind (1, 2 or 3 coins).
inline constexpr Id PickupName1A = "PickupName1A";
inline constexpr Id PickupName1B = "PickupName1B";
inline constexpr Id PickupName2A = "PickupName2A";
inline constexpr Id PickupName2B = "PickupName2B";
inline constexpr Id PickupName3A = "PickupName3A";
inline constexpr Id PickupName3B = "PickupName3B";
// Appended, with a variant number, to a tile spawner's object name.
inline constexpr Id SpecialNameTag = "SpecialNameTag";
inline constexpr Id ContentNameTag = "ContentNameTag";
// Road pieces the respawn recognises, rows 1 to 16 of its placement table.
inline constexpr Id RespawnPieceName01 = "RespawnPieceName01";
inline constexpr Id RespawnPieceName02 = "RespawnPieceName02";
inline constexpr Id RespawnPieceName03 = "RespawnPieceName03";
inline constexpr Id RespawnPieceName04 = "RespawnPieceName04";
inline constexpr Id RespawnPieceName05 = "RespawnPieceName05";
inline constexpr Id RespawnPieceName06 = "RespawnPieceName06";
inline constexpr Id RespawnPieceName07 = "RespawnPieceName07";
inline constexpr Id RespawnPieceName08 = "RespawnPieceName08";
inline constexpr Id RespawnPieceName09 = "RespawnPieceName09";
inline constexpr Id RespawnPieceName10 = "RespawnPieceName10";
inline constexpr Id RespawnPieceName11 = "RespawnPieceName11";
inline constexpr Id RespawnPieceName12 = "RespawnPieceName12";
inline constexpr Id RespawnPieceName13 = "RespawnPieceName13";
inline constexpr Id RespawnPieceName14 = "RespawnPieceName14";
inline constexpr Id RespawnPieceName15 = "RespawnPieceName15";
inline constexpr Id RespawnPieceName16 = "RespawnPieceName16";
inline constexpr std::array<Id, 16> RespawnPieceNames{
    RespawnPieceName01, RespawnPieceName02, RespawnPieceName03, RespawnPieceName04,
    RespawnPieceName05, RespawnPieceName06, RespawnPieceName07, RespawnPieceName08,
    RespawnPieceName09, RespawnPieceName10, RespawnPieceName11, RespawnPieceName12,
    RespawnPieceName13, RespawnPieceName14, RespawnPieceName15, RespawnPieceName16};

// --- child objects found under a parent ------------------------------------------------------
// A reward or result row: icon, title, value or description, coin symbol, glow.
inline constexpr Id RowChildA = "RowChildA";
inline constexpr Id RowChildB = "RowChildB";
inline constexpr Id RowChildC = "RowChildC";
inline constexpr Id RowChildD = "RowChildD";
inline constexpr Id RowChildE = "RowChildE";
inline constexpr Id GaugeChildName = "GaugeChildName";
inline constexpr Id FlowControllerChild = "FlowControllerChild";  // under ControlRootObject
inline constexpr Id InRunOverlayParent = "InRunOverlayParent";    // under ControlRootObject
inline constexpr Id PlayerChildName = "PlayerChildName";          // carries VehicleBody
// The carrier child of a road tile; also its tag.
inline constexpr Id PowerUpCarrierChild = "PowerUpCarrierChild";
inline constexpr Id VehicleModelChild = "VehicleModelChild";
inline constexpr Id RiderPartChild = "RiderPartChild";
inline constexpr Id SegmentParentChild = "SegmentParentChild";
inline constexpr Id ShopChildA = "ShopChildA";
inline constexpr Id PackModelChild = "PackModelChild";
inline constexpr Id LinkPromptButtonA = "LinkPromptButtonA";
inline constexpr Id LinkPromptButtonB = "LinkPromptButtonB";
inline constexpr Id LinkPromptPartC = "LinkPromptPartC";
inline constexpr Id LinkPromptPartD = "LinkPromptPartD";  // optional
inline constexpr Id ScoreTextChild = "ScoreTextChild";
inline constexpr Id DistanceTextChild = "DistanceTextChild";
inline constexpr Id CoinsTextChild = "CoinsTextChild";
inline constexpr Id MultiplierTextChild = "MultiplierTextChild";
inline constexpr Id PreviewAnchorChild = "PreviewAnchorChild";
inline constexpr Id AchievementTitleChild = "AchievementTitleChild";
inline constexpr Id AchievementDescriptionChild = "AchievementDescriptionChild";
inline constexpr Id AchievementIconChild = "AchievementIconChild";
inline constexpr Id BadgeChild = "BadgeChild";
inline constexpr Id BoardClockChild = "BoardClockChild";
inline constexpr Id BoardDateChild = "BoardDateChild";
inline constexpr Id BoardCountdownChild = "BoardCountdownChild";
inline constexpr Id BoardStateChild = "BoardStateChild";
inline constexpr Id SlotLabelChild = "SlotLabelChild";
inline constexpr Id DaySlotHideChild = "DaySlotHideChild";
inline constexpr Id ProgressTextChild = "ProgressTextChild";
inline constexpr Id DescriptionTextChild = "DescriptionTextChild";
// Respawn points under road pieces.
inline constexpr Id RespawnPointChildA = "RespawnPointChildA";
inline constexpr Id RespawnPointChildB = "RespawnPointChildB";
inline constexpr Id RespawnPointChildC = "RespawnPointChildC";
inline constexpr Id RespawnPointChildD = "RespawnPointChildD";
inline constexpr Id RespawnPointChildE = "RespawnPointChildE";
inline constexpr Id RespawnPointChildF = "RespawnPointChildF";

// --- tags --------------------------------------------------------------------------------------
inline constexpr Id JunctionPieceTag = "JunctionPieceTag";    // turn either way
inline constexpr Id LeftTurnPieceTag = "LeftTurnPieceTag";    // turn left only
inline constexpr Id RightTurnPieceTag = "RightTurnPieceTag";  // turn right only
inline constexpr Id ObstacleTagA = "ObstacleTagA";
inline constexpr Id ObstacleTagB = "ObstacleTagB";
inline constexpr Id ObstacleTagC = "ObstacleTagC";
inline constexpr Id DuckObstacleTag = "DuckObstacleTag";
inline constexpr Id DashBreakableTag = "DashBreakableTag";
// Also the name of the vehicle models' knockdown clip.
inline constexpr Id KnockdownTag = "KnockdownTag";
inline constexpr Id LowOverheadTag = "LowOverheadTag";
inline constexpr Id ZoneTag = "ZoneTag";
inline constexpr Id ZoneClearTag = "ZoneClearTag";
inline constexpr Id EdgeSurfaceTag = "EdgeSurfaceTag";
inline constexpr Id PickupTag = "PickupTag";
inline constexpr Id CoinTag = "CoinTag";  // ten-coin objects
inline constexpr Id FlashTriggerTag = "FlashTriggerTag";
inline constexpr Id WalkerTag = "WalkerTag";
inline constexpr Id WalkerTagF = "WalkerTagF";
inline constexpr Id WalkerDriveTag = "WalkerDriveTag";
inline constexpr Id TrailEndTag = "TrailEndTag";
inline constexpr Id TrailRampTagA = "TrailRampTagA";
inline constexpr Id TrailRampTagB = "TrailRampTagB";
inline constexpr Id ScrollAreaTag = "ScrollAreaTag";
// PowerUpCarrierChild (above) is a tag too.

// --- physics layers (names of the content settings' "layers") --------------------------------
// Road pieces and everything placed on them.
inline constexpr Id RoadLayer = "Road";

// --- levels ------------------------------------------------------------------------------------
inline constexpr Id StartupScene = "StartupScene";  // first in the level list
inline constexpr Id MainMenuScene = "MainMenuScene";
inline constexpr Id RunScene = "RunScene";
inline constexpr Id MissionsScene = "MissionsScene";
inline constexpr Id PostRunScene = "PostRunScene";
inline constexpr Id MenuReturnScene = "MenuReturnScene";
inline constexpr Id MenuReturnLoaderScene = "MenuReturnLoaderScene";
inline constexpr Id LoaderCScene = "LoaderCScene";
inline constexpr Id LoaderCTargetScene = "LoaderCTargetScene";
inline constexpr Id SceneForAction22 = "SceneForAction22";

// --- resources ---------------------------------------------------------------------------------
// The sixteen vehicle models by SelectedVehicleIndex.
inline constexpr Id VehiclePrefab00 = "VehiclePrefab00";
inline constexpr Id VehiclePrefab01 = "VehiclePrefab01";
inline constexpr Id VehiclePrefab02 = "VehiclePrefab02";
inline constexpr Id VehiclePrefab03 = "VehiclePrefab03";
inline constexpr Id VehiclePrefab04 = "VehiclePrefab04";
inline constexpr Id VehiclePrefab05 = "VehiclePrefab05";
inline constexpr Id VehiclePrefab06 = "VehiclePrefab06";
inline constexpr Id VehiclePrefab07 = "VehiclePrefab07";
inline constexpr Id VehiclePrefab08 = "VehiclePrefab08";
inline constexpr Id VehiclePrefab09 = "VehiclePrefab09";
inline constexpr Id VehiclePrefab10 = "VehiclePrefab10";
inline constexpr Id VehiclePrefab11 = "VehiclePrefab11";
inline constexpr Id VehiclePrefab12 = "VehiclePrefab12";
inline constexpr Id VehiclePrefab13 = "VehiclePrefab13";
inline constexpr Id VehiclePrefab14 = "VehiclePrefab14";
inline constexpr Id VehiclePrefab15 = "VehiclePrefab15";
inline constexpr std::array<Id, 16> VehiclePrefabs{
    VehiclePrefab00, VehiclePrefab01, VehiclePrefab02, VehiclePrefab03,
    VehiclePrefab04, VehiclePrefab05, VehiclePrefab06, VehiclePrefab07,
    VehiclePrefab08, VehiclePrefab09, VehiclePrefab10, VehiclePrefab11,
    VehiclePrefab12, VehiclePrefab13, VehiclePrefab14, VehiclePrefab15};
// The model of a vehicle index; an index outside 0..15 gives vehicle 6's model, as the saved
// SelectedVehicleIndex reads.
Id VehiclePrefab(int vehicleIndex);
inline constexpr Id AnchorAttachmentPrefab = "AnchorAttachmentPrefab";
inline constexpr Id PauseBackdropResource = "PauseBackdropResource";
inline constexpr Id ResultsBackdropResource = "ResultsBackdropResource";
inline constexpr Id MissionTableResource = "MissionTableResource";  // a text asset
// Mission-day textures: the A texture is the banner icon, the B texture the row icon.
inline constexpr Id DayTextureA01 = "DayTextureA01";
inline constexpr Id DayTextureA02 = "DayTextureA02";
inline constexpr Id DayTextureA03 = "DayTextureA03";
inline constexpr Id DayTextureA04 = "DayTextureA04";
inline constexpr Id DayTextureA05 = "DayTextureA05";
inline constexpr Id DayTextureA06 = "DayTextureA06";
inline constexpr Id DayTextureA07 = "DayTextureA07";
inline constexpr Id DayTextureA08 = "DayTextureA08";
inline constexpr Id DayTextureA09 = "DayTextureA09";
inline constexpr Id DayTextureA10 = "DayTextureA10";
inline constexpr Id DayTextureA11 = "DayTextureA11";
inline constexpr Id DayTextureA12 = "DayTextureA12";
inline constexpr Id DayTextureA13 = "DayTextureA13";
inline constexpr Id DayTextureA14 = "DayTextureA14";
inline constexpr Id DayTextureB01 = "DayTextureB01";
inline constexpr Id DayTextureB02 = "DayTextureB02";
inline constexpr Id DayTextureB03 = "DayTextureB03";
inline constexpr Id DayTextureB04 = "DayTextureB04";
inline constexpr Id DayTextureB05 = "DayTextureB05";
inline constexpr Id DayTextureB06 = "DayTextureB06";
inline constexpr Id DayTextureB07 = "DayTextureB07";
inline constexpr Id DayTextureB08 = "DayTextureB08";
inline constexpr Id DayTextureB09 = "DayTextureB09";
inline constexpr Id DayTextureB10 = "DayTextureB10";
inline constexpr Id DayTextureB11 = "DayTextureB11";
inline constexpr Id DayTextureB12 = "DayTextureB12";
inline constexpr Id DayTextureB13 = "DayTextureB13";
inline constexpr Id DayTextureB14 = "DayTextureB14";
inline constexpr std::array<Id, 14> DayTexturesA{
    DayTextureA01, DayTextureA02, DayTextureA03, DayTextureA04, DayTextureA05,
    DayTextureA06, DayTextureA07, DayTextureA08, DayTextureA09, DayTextureA10,
    DayTextureA11, DayTextureA12, DayTextureA13, DayTextureA14};
inline constexpr std::array<Id, 14> DayTexturesB{
    DayTextureB01, DayTextureB02, DayTextureB03, DayTextureB04, DayTextureB05,
    DayTextureB06, DayTextureB07, DayTextureB08, DayTextureB09, DayTextureB10,
    DayTextureB11, DayTextureB12, DayTextureB13, DayTextureB14};
// The pair of mission day 1..14; any other day gives day 1's pair.
Id DayTextureA(int day);
Id DayTextureB(int day);
// The missions board's own pair for day 9 (its other days use the pairs above).
inline constexpr Id BoardDayTextureA09 = "BoardDayTextureA09";
inline constexpr Id BoardDayTextureB09 = "BoardDayTextureB09";

// --- shaders found by name -----------------------------------------------------------------------
// Burnable props (lit, FloatPropertyD their glow) and the burn they turn to (lit, transparent,
// FloatPropertyF their opacity).
inline constexpr Id BurnableShaderName = "Lit/Burnable";
inline constexpr Id BurnShaderName = "Lit/Burn";

// --- animation clips ---------------------------------------------------------------------------
inline constexpr Id PreviewCrossFadeClip = "PreviewCrossFadeClip";
inline constexpr Id PreviewBlendClip = "PreviewBlendClip";
inline constexpr Id RiderClip = "RiderClip";
// The first jump clip and also the jump input button.
inline constexpr Id JumpName = "JumpName";
inline constexpr Id JumpClipB = "JumpClipB";
inline constexpr Id DashAttackClip = "DashAttackClip";
inline constexpr Id CrashClipA = "CrashClipA";
inline constexpr Id CrashClipB = "CrashClipB";
inline constexpr Id CrashClipC = "CrashClipC";
inline constexpr Id GroundClip = "GroundClip";
inline constexpr Id LoopedClip = "LoopedClip";
inline constexpr Id KnockedIdleClip = "KnockedIdleClip";
inline constexpr Id KnockedFlightClip = "KnockedFlightClip";
// The duck clip is named SwitchedAudioObjectB and the knockdown clip KnockdownTag (above).

// --- material properties -----------------------------------------------------------------------
// Textures and colours name the engine's main texture and main colour, which every shader has;
// the floats and vectors are named after themselves and belong to the shaders that use them.
inline constexpr Id TexturePropertyA = "_MainTex";
inline constexpr Id TexturePropertyB = "_MainTex";
inline constexpr Id TexturePropertyC = "_MainTex";  // its offset scrolls the ground
inline constexpr Id ColorPropertyA = "_Color";
inline constexpr Id MaterialPropertyE = "_Color";
inline constexpr Id FloatPropertyA = "FloatPropertyA";
inline constexpr Id FloatPropertyB = "FloatPropertyB";
inline constexpr Id FloatPropertyC = "FloatPropertyC";
inline constexpr Id FloatPropertyD = "FloatPropertyD";
inline constexpr Id FloatPropertyE = "FloatPropertyE";
inline constexpr Id FloatPropertyF = "FloatPropertyF";
inline constexpr Id VectorPropertyA = "VectorPropertyA";
inline constexpr Id VectorPropertyB = "VectorPropertyB";

// --- input names (buttons and axes of the input settings) ----------------------------------------
inline constexpr Id PressButtonName = "PressButtonName";
inline constexpr Id AcceptButtonName = "AcceptButtonName";
inline constexpr Id LeftTurnButtonName = "LeftTurnButtonName";
inline constexpr Id DuckButtonName = "DuckButtonName";
inline constexpr Id InputAxisName = "InputAxisName";
// The right-turn button is named MultiplierSuffix and the jump button JumpName.

// --- methods reached by name -------------------------------------------------------------------
inline constexpr Id Tick = "Tick";
inline constexpr Id SlowTick = "SlowTick";
inline constexpr Id StepAnimation = "StepAnimation";
inline constexpr Id BoardCountdownTick = "BoardCountdownTick";
// The second-chance prompt's entry, sent by the run after a crash.
inline constexpr Id ShowPromptMethod = "ShowPrompt";
// The shop's cues (MenuSounds on MainCameraObject) and the fader operations it starts.
inline constexpr Id PlaySelectMethod = "PlaySelect";
inline constexpr Id PlayPurchaseMethod = "PlayPurchase";
inline constexpr Id PlayConsumablePurchaseMethod = "PlayConsumablePurchase";
inline constexpr Id RevealScreenMethod = "RevealScreen";
inline constexpr Id DimScreenMethod = "DimScreen";
inline constexpr Id UndimScreenMethod = "UndimScreen";
// The run controls' screen points (a Vector2 in pixels), sent once by the tutorial hints.
inline constexpr Id SetPauseCornerPointMethod = "SetPauseCornerPoint";
inline constexpr Id SetBoostButtonTopLeftMethod = "SetBoostButtonTopLeft";
inline constexpr Id SetBoostButtonBottomRightMethod = "SetBoostButtonBottomRight";
// Store events sent between components on one object.
inline constexpr Id OnProductReceived = "OnProductReceived";
inline constexpr Id OnPurchaseSucceeded = "OnPurchaseSucceeded";
inline constexpr Id OnPurchaseFailed = "OnPurchaseFailed";
inline constexpr Id OnPurchaseCancelled = "OnPurchaseCancelled";

// --- store, leaderboard, ads, external link ------------------------------------------------------
// Coin packs of 200000, 75000, 25000 and 2500 coins; the store's product catalogue (content
// settings) lists the same identifiers.
inline constexpr Id CoinPack200k = "CoinPack200k";
inline constexpr Id CoinPack75k = "CoinPack75k";
inline constexpr Id CoinPack25k = "CoinPack25k";
inline constexpr Id CoinPack2500 = "CoinPack2500";
// Shop item keys naming a coin pack's group on the turntable; never stored.
inline constexpr Id ShopGroupKey0 = "ShopGroupKey0";
inline constexpr Id ShopGroupKey1 = "ShopGroupKey1";
inline constexpr Id ShopGroupKey2 = "ShopGroupKey2";
inline constexpr Id ShopGroupKey3 = "ShopGroupKey3";
// The leaderboard's identifier, the banner ad unit and the external link's address are settings
// of the outside services ("services" in content/settings/settings.json), never code: read them
// through services().leaderboard().leaderboardId(), bannerAds().adUnitId() and
// externalLink().url().

// --- display texts -----------------------------------------------------------------------------
// Between groups of three digits; also the field separator of the mission table.
inline constexpr Id TextSeparator = ",";
// Between the lines of the mission table.
inline constexpr Id MissionLineSeparator = "\n";
inline constexpr Id UnitSuffix = " m";       // after distances
inline constexpr Id MilestoneSuffix = " m";  // two characters after the milestone number
inline constexpr Id CountPrefix = "x";       // before a count
inline constexpr Id MultiplierSuffix = "x";  // with the score multiplier; also a button name
inline constexpr Id WordSeparator = " ";
inline constexpr Id ProgressSeparator = " / ";
// A time-span text ("d.hh:mm:ss.fffffff") is cut before this: under a day hh:mm:ss, else days.
inline constexpr Id SpanCutSeparator = ".";
inline constexpr Id LoadingText1 = "Loading";
inline constexpr Id LoadingText2 = "Loading.";
inline constexpr Id LoadingText3 = "Loading..";
inline constexpr Id LoadingText4 = "Loading...";
inline constexpr std::array<Id, 4> LoadingTexts{LoadingText1, LoadingText2, LoadingText3,
                                                LoadingText4};
// Tutorial hints by text number (not step number), each worded for its lesson: jumps (step 5,
// and 2 from the tiles), duck gates (6, and 7 from the tiles), turns (8 on the way in, 15 and 9
// as the left and the right turn come), a low beam between coin trails (10), boxes to drive
// through (16); 3 praises at every lesson end.
inline constexpr Id HintText1 = "Get set!";
inline constexpr Id HintText2 = "Jump!";
inline constexpr Id HintText3 = "Swipe up: jump!";
inline constexpr Id HintText4 = "Swipe down: duck";
inline constexpr Id HintText5 = "Duck!";
inline constexpr Id HintText6 = "Swipe to turn!";
inline constexpr Id HintText7 = "Turn!";
inline constexpr Id HintText8 = "Duck under it!";
inline constexpr Id HintText9 = "Smash into the boxes!";
inline constexpr Id HintText10 = "Good job";
inline constexpr Id HintText11 = "Nice!";
inline constexpr Id HintText12 = "Great!";
inline constexpr Id HintText13 = "Let's carry on!";
inline constexpr Id HintText14 = "Tutorial done. Drive safe!";
inline constexpr std::array<Id, 14> HintTexts{
    HintText1, HintText2, HintText3,  HintText4,  HintText5,  HintText6,  HintText7,
    HintText8, HintText9, HintText10, HintText11, HintText12, HintText13, HintText14};
// Mission rows and the missions board.
inline constexpr Id DailyMissionLabel = "Daily mission ";
inline constexpr Id WeeklyMissionLabel = "Weekly mission ";
inline constexpr Id OpenWeeklyMissionLabel = "Weekly mission ";
inline constexpr Id OpenMissionSuffix = " in progress";
inline constexpr Id DoneMissionSuffix = " complete!";
inline constexpr Id DayRewardValueText = "1";  // counted down like a number by the banner
inline constexpr Id WeeklyDoneText = "Done!";
inline constexpr Id BoardClockLabel = "Now: ";
inline constexpr Id BoardDateLabel = "Daily set: ";
inline constexpr Id BoardCountdownLabel = "Next mission: ";
inline constexpr Id BoardStateLabel = "Daily mission: ";
inline constexpr Id BoardStateOpenText = "open";
inline constexpr Id BoardStateWaitText = "waiting";
inline constexpr Id BoardDaysSuffix = " days";
inline constexpr Id TuningDataLabel = "Tuning data";
// Number format of the frame-rate readout (TextFormat).
inline constexpr Id FrameRateFormat = "F2";

// --- debug log texts ---------------------------------------------------------------------------
inline constexpr Id MusicOnLogText = "Music on: ";
inline constexpr Id PowerUpLogText = "Power-up picked: ";
inline constexpr Id RespawnLogTextA = "Respawn on ";
inline constexpr Id RespawnLogTextB = " at contact height ";
inline constexpr Id RespawnLogTextC = ", vehicle height ";
inline constexpr Id StoreTimeoutLogText = "Store products not received; requested at ";
inline constexpr Id CoinsBankedLog = "Run coins banked";
inline constexpr Id ScoreReportedLog = "Score reported: ";
inline constexpr Id ScoreReportFailedLog = "Score report failed";
inline constexpr Id CounterResetMessage = "Turn counters unblocked";
inline constexpr Id FrameRateNoTextMessage = "Frame-rate readout needs a screen text";

// --- decoration date windows (stored date-time form, local time) ---------------------------------
inline constexpr Id DecorationBWindow1Start = "2025-10-20 00:00:00";
inline constexpr Id DecorationBWindow1End = "2025-11-03 00:00:00";
inline constexpr Id DecorationBWindow2Start = "2026-10-20 00:00:00";
inline constexpr Id DecorationBWindow2End = "2026-11-03 00:00:00";
inline constexpr Id DecorationAWindow1Start = "2025-12-10 00:00:00";
inline constexpr Id DecorationAWindow1End = "2026-01-07 00:00:00";
inline constexpr Id DecorationAWindow2Start = "2026-12-10 00:00:00";
inline constexpr Id DecorationAWindow2End = "2027-01-07 00:00:00";

}  // namespace sb::ids
