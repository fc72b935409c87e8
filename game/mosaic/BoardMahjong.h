#pragma once

#include "engine/graphics/AlphaStaticImage.h"
#include "engine/graphics/IncValue.h"
#include "engine/graphics/StaticImage.h"
#include "engine/graphics/TimeCounter.h"
#include "engine/gui/FlyWindow.h"
#include "engine/gui/TutorialWindow.h"
#include "engine/gui/Window.h"
#include "engine/gui/WindowTypes.h"
#include "engine/scene/ParticleObject.h"
#include "game/mosaic/BoardAppearMosaicEffect.h"
#include "game/mosaic/BoardEffects.h"
#include "game/mosaic/BoardHud.h"
#include "game/mosaic/BoardWindows.h"
#include "game/mosaic/GameBase.h"
#include "game/mosaic/GameTypes.h"
#include "game/mosaic/LevelStats.h"
#include "game/mosaic/MosaicLayout.h"
#include "game/mosaic/MosaicLayoutLabyrinth.h"
#include "game/mosaic/MosaicLayoutListener.h"
#include "game/mosaic/MosaicLayoutMysteryLand.h"
#include "game/mosaic/MosaicLayoutRome.h"
#include "game/screens/BaseUserInfo.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class EffectGo;
class TMyButton;
class TMyImage;
class TRireraVtar;
struct TStageInfo;
class TLevelInfoMosaic;

// The board's states.
enum BoardState : int32_t {
    BOARD_OPENING = 1,
    BOARD_IDLE = 2,
    BOARD_PLAYING = 3,
    BOARD_LOST = 6,
    BOARD_WON = 8,
};

// Banner kinds.
enum BoardBannerKind : int32_t {
    BANNER_COMPLETE = 1,
    BANNER_TIME_OVER = 2,
    BANNER_BOMB = 3,
    BANNER_MISTAKES = 4,
};

// Window ids the board opens or waits for.
inline constexpr int32_t kRoomWindowId = WINDOW_ID_ROOM;
inline constexpr int32_t kGameMenuId = WINDOW_ID_GAME_MENU;
inline constexpr int32_t kPauseWindowId = WINDOW_ID_PAUSE;
inline constexpr int32_t kLevelNameId = WINDOW_ID_LEVEL_NAME;
inline constexpr int32_t kBoardMessageId = WINDOW_ID_BOARD_MESSAGE;
inline constexpr int32_t kLevelCompleteId = WINDOW_ID_LEVEL_COMPLETE;
inline constexpr int32_t kHelpWindowId = WINDOW_ID_HELP;
// Asked by the menu button while no game menu is installed: leave the level?
inline constexpr int32_t kLeaveQuestionId = 312;

// The mosaic board: the one game scene. It starts the player's current level
// of the current campaign, runs the opening, the play and the completion. Its
// HUD (widgets of the host window, id 4) and its effects are parts it owns:
// they hear their widgets and effects and hand on what changes the game.
class TBoardMahjong final : public TGameBase,
                            public TFlyWindowListener,
                            public MosaicLayoutListener,
                            public TBaseUserInfoListener,
                            public TMyTutorialWindowListener,
                            public IncValueListener {
public:
    // Made on first use; deleted by DestroyInstance at shutdown.
    static TBoardMahjong* Instance();
    static TBoardMahjong* Peek();
    static void DestroyInstance();

    ~TBoardMahjong() override;

    // The layout a game type plays on (the active one for mLayType).
    MosaicLayout_t* GetLayout();
    MosaicLayout_t* GetLayoutForType(int32_t type);
    // The open secret sub-board when there is one, else the active layout.
    MosaicLayout_t* GetWorkingLayout();
    // A tile look chosen in the middle of a level: every cell keeps its
    // colour in the new look's tiles and the colour buttons follow.
    void ChangeTileset(TTileset* tileset);
    // The tile-group preview and the group panel in the look of the board on
    // screen (the main board or an open secret).
    void ShowTileLookOf(MosaicLayout_t* shown);
    // The text key of a game type's caption ("" for the plain types).
    static std::string GetGameTypeCaption(int32_t type);
    // The origin and scale a layout is drawn through: a secret board while it
    // zooms from its cell into the pocket; false (no transform) otherwise.
    static bool GetZoomTransform(MosaicLayout_t* layout, float& x, float& y, float& scale);

    // TGameBase.
    int GetKind() override { return 1; }
    void Init() override;
    void Activate() override;
    void Deactivate() override;
    void Draw() override;
    void DrawOver() override;
    void Update(float dt) override;
    void OnMouseMove(TMyMouseEvent* event) override;
    void OnMouseDown(TMyMouseEvent* event) override;
    void OnMouseUp(TMyMouseEvent* event) override;
    void OnMouseDrag(TMyMouseEvent* event) override;
    void OnPressLost() override;
    void OnKeyUp(TMyKeyEvent* event) override { (void)event; }
    void SetPaused(bool paused) override;
    void Complete() override;
    // mModalCount from the dialogs that froze the level and the focus pause.
    void RecountFreeze();

    // -1 stands for the index the current campaign record holds. Out-of-range
    // indexes start the campaign's first level; a level that cannot be played
    // sends the player back to the map.
    virtual void StartLevel(int32_t stageIndex, int32_t levelIndex);
    virtual void GoToNextLevel();
    // The player leaves the running level: the campaign record no longer
    // counts it as running, and no tip of its secrets is up or on its timer;
    // one withdrawn stays unread, due over the next secret opened.
    void LeaveLevel();

    // Opening.
    void StartAppear();
    void StartPlay();

    // MosaicLayoutListener.
    void OnLayoutComplete(MosaicLayout_t* layout) override;
    void OnLayoutSolved(MosaicLayout_t* layout) override;
    void OnItemColored(MosaicItem_t* item) override;
    void OnMistake(MosaicItem_t* item) override;
    void OnMistakes(int count) override;
    void OnItemOver(MosaicItem_t* item) override;
    void OnMoveDone(int count) override;
    void OnSecretOpened(MosaicLayout_t* layout) override;
    void OnSecretClosed(MosaicLayout_t* layout) override;
    void OnMoveResult(int count);

    // Banners: the effects part shows them and reports their ends here.
    void AddBanner(const std::string& image, int32_t kind) { mEffects.AddBanner(image, kind); }
    void OnEffectGoShown(EffectGo* effect);
    void OnEffectGoDone(EffectGo* effect);

    // TFlyWindowListener.
    void OnFlyOutDone(TFlyWindow* window, int32_t id, int32_t result) override;
    void OnFlyWindowShow(TFlyWindow* window, int32_t id) override;
    void OnFlyWindowHide(TFlyWindow* window, int32_t id) override;

    // TBaseUserInfoListener.
    void OnSettingsChanged() override;

    // HUD: the part hands the clicks that change the game to these.
    void OnButtonClick(int32_t parentId, TMyWindow* parent, int32_t id, TMyButton* button);
    void OnWindowMouseDown(TMyWindow* window, TMyMouseEvent* event);
    void OnWindowMouseEnter(TMyWindow* window);
    void OnWindowMouseLeave(TMyWindow* window);
    static void ShowFirstImages(std::vector<TMyImage*>& list, int n) {
        TBoardHud::ShowFirstImages(list, n);
    }
    static void MarkFirstImages(std::vector<TMyImage*>& list, int n) {
        TBoardHud::MarkFirstImages(list, n);
    }
    static void SelectImageInList(std::vector<TMyImage*>& list, int id) {
        TBoardHud::SelectImageInList(list, id);
    }
    void SetColourImages(MosaicLayout_t* layout) { mHud.SetColourImages(layout); }
    void MarkDoneColours(MosaicLayout_t* layout) { mHud.MarkDoneColours(layout); }
    void MarkDoneShapes() { mHud.MarkDoneShapes(GetLayout()); }
    void SelectNextOpenColour(MosaicLayout_t* layout, bool advance);
    void SetColourChangeMode(int32_t mode) { mHud.SetColourChangeMode(mode); }
    void UpdateTimerLabel() { mHud.UpdateTimerLabel(mCountdown.mValue); }
    void SetGameTypeLabel(const std::string& caption) { mHud.SetGameTypeLabel(caption); }
    bool ButtonsBlocked();
    // Whether presses on the board paint: while playing, until time is over.
    bool TakesStrokes() const;
    // The board's press is still the one held: those buttons, and no press
    // came anywhere since.
    bool HoldsOwnPress(int32_t buttons) const;
    // Ends the board's press without applying its stroke; the marks a right
    // drag already made stay.
    void DropPress();

    // Effects, time bonus and tips.
    void GiveHint();
    void OnComboMove() { mEffects.OnComboMove(); }
    // The bonus of the combo pop-up: seconds on the countdown.
    void OnBonusTimeAdd(int count);
    void OnIncValueDone(IncValue* value) override;
    void OnTutorialHidden(const std::string& key) override;
    // True when the tip is up now (not while another is, nor once seen).
    // While the game is paused nobody reads a tip: the first one due waits
    // until the player is back.
    bool ShowTip(const std::string& key);
    // The open secret closed or was solved, or the level was left: a tip
    // still up that speaks of it goes unread, to come over the next secret
    // opened (unless the player's own click on the tip, still held, reads it).
    void WithdrawSecretTips();
    // Runs the tutorial timer for the secret's tip due now, if any: a second
    // after a secret opened (the skip tip half a second), 0.3 s after another
    // tip went.
    void ScheduleSecretTip(bool opened);
    void ShowDialogShadow(float alpha) { mEffects.ShowDialogShadow(alpha); }
    void HideDialogShadow() { mEffects.HideDialogShadow(); }
    void ShowHelpOnce();
    // The help pages of "help.xml" that explain a game kind.
    static constexpr int32_t kHelpPagePainting = ::kHelpPagePainting;
    static constexpr int32_t kHelpPageLabyrinth = ::kHelpPageLabyrinth;
    static constexpr int32_t kHelpPageMysteryLands = ::kHelpPageMysteryLands;
    static constexpr int32_t kHelpPageMixedColours = ::kHelpPageMixedColours;
    static constexpr int32_t kHelpPageFewMistakes = ::kHelpPageFewMistakes;
    // Which one-time flag of the campaign record and which help page a game
    // kind opens.
    struct HelpPageChoice {
        int32_t mFlag = 0;
        int32_t mPage = 0;
    };
    static HelpPageChoice HelpPageFor(int32_t gameType);
    void RunTutorialStep(int step);

    // The result of a solved level: stars, score, counters and the campaign
    // record's entry, kept the moment the level is solved.
    void StoreResult();
    // The completion of a won level (state 8): the level-complete window.
    void RunCompletion();
    // The maximum mistakes before a loss: the level's when above 0, else the profile's.
    int32_t GetMaxErrors() const;
    // The time per cell of the profile's settings for the running game type.
    float GetTimePerCell() const;
    // The star keys of the level for the player's difficulty mode; none for a
    // mode outside the level's lists.
    const std::vector<std::string>* GetStarKeys() const;
    // Clamps a finished level's score.
    static int32_t ClampScore(int32_t score, int32_t gameType);
    static std::string FormatCompletionLine(int32_t gameType, int32_t stars,
                                            const std::string& layoutName, int32_t timeUsed,
                                            int32_t normalLimit, int32_t expertLimit);

    // Level context.
    int32_t mLayType = 0;
    int32_t mState = BOARD_IDLE;
    int32_t mStageIndex = 0;
    int32_t mLevelIndex = 0;
    TStageInfo* mStage = nullptr;
    TLevelInfoMosaic* mLevel = nullptr;
    bool mLevelDone = false;
    std::vector<TRireraVtar*> mStars;
    TLevelStats mLevelStats;

    // Layouts: every game type plays on one of these.
    MosaicLayout_t mBaseLayout;
    MosaicLayoutRome_t mRomeLayout;
    MosaicLayoutLabyrinth_t mLabyrinthLayout;
    MosaicLayoutMysteryLand_t mMysteryLayout;

    // Pictures.
    TParticleObject mBackObject;
    StaticImage mFrameBack;
    AlphaStaticImage mFrameFront;
    StaticImage mPocketBack;
    AlphaStaticImage mPocketFront;
    StaticImage mShade;
    // The opening; it reports its end through its update, then play starts.
    std::unique_ptr<BoardAppearMosaicEffect> mAppear;

    // The parts: the HUD's widgets and the effects around the play (with
    // the backdrop and the three effect lists).
    TBoardHud mHud;
    TBoardEffects mEffects;

    // Clocks.
    float mTimeUsed = 0.0f;
    float mTimeSpeed = 1.0f;
    bool mTimeUsedStopped = false;
    // Time ran out: the level takes no more strokes and cannot be won.
    bool mTimeOver = false;
    TimeCounter mCountdown;
    int32_t mHintsUsed = 0;
    int32_t mMistakesShown = 0;
    bool mNoHintLevel = true;
    bool mNoShuffleLevel = true;
    int32_t mAdvance = 1;
    TWindowWatch mLevelCompleteWindow;
    LevelCompleteRecord mResult;
    bool mNewRewards = false;
    int32_t mLastPointerX = 0;
    int32_t mLastPointerY = 0;
    // The board took a press whose release has not come: its buttons, and
    // the window manager's count of presses when it came.
    bool mHasPress = false;
    int32_t mPressButtons = 0;
    uint32_t mPressCount = 0;

    // The dialogs shown over the running level, each counted in mModalCount;
    // compared only, never used.
    std::vector<const TFlyWindow*> mFrozenBy;
    // The game window lost the input focus: one more freeze in mModalCount,
    // beside the dialogs'.
    bool mFocusPaused = false;
    // The first tip that fell due while the game was paused; empty for none.
    std::string mTipDue;
    // Timers.
    IncValue mTutorialTimer;
    IncValue mSecretDelay;

private:
    TBoardMahjong();

    void ResolveFrames();
    void DrawLayoutInFrame(MosaicLayout_t* layout, StaticImage& back, AlphaStaticImage& front);
    void LeaveUnplayableLevel(const char* why);
    // The game is paused no more: the tip that fell due meanwhile comes up.
    void EndFocusPause();
    void ApplyColour(MosaicLayout_t* layout, int colour);
};
