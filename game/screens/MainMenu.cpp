/*
 * Runs the home screen: the constructor wires the layout's buttons and labels, Update keeps the
 * name label in step with the current player, and clicks become pop-ups or screen changes through
 * the window manager. Dialog results come back through OnFlyOutDone keyed by window id, and that
 * chains the first-player path: name window, new game, difficulty window, notice, map. A dimming
 * shadow follows dialogs through OnFlyWindowShow and OnFlyWindowHide and is drawn over the menu in
 * DrawOver. Button clicks are dropped while IsBusy reports a pop-up, a fade or a pending screen.
 */
#include "game/screens/MainMenu.h"

#include "engine/core/Logger.h"
#include "engine/core/StringUtils.h"
#include "engine/gui/Button.h"
#include "engine/gui/MessageBox.h"
#include "engine/gui/Shadow.h"
#include "engine/gui/SimpleTextImage.h"
#include "engine/gui/UIWindowRecords.h"
#include "engine/gui/WindowManager.h"
#include "game/screens/GameHost.h"
#include "game/screens/HelpWindow.h"
#include "game/screens/MapWindow.h"
#include "game/screens/MoreGamesWindow.h"
#include "game/screens/OptionsWindow.h"
#include "game/screens/SelectDifficultyModeWindow.h"
#include "game/screens/SelectUserWindow.h"
#include "game/screens/Settings.h"
#include "game/screens/UserInfo.h"
#include "game/screens/UserNameWindow.h"

#include <SDL.h>

namespace {

// Once per program run, not per menu: the jingle greets the player once.
bool gPlayGameName = true;

// A named empty string, so the const reference in Update has a lasting object to bind to when
// there is no player.
const std::string kNoName;

// Each lookup may give null. OnButtonClick still compares against these pointers safely because it
// returns early on a null button.
TMyButton* ButtonNamed(const TMyWindow& window, const char* name) {
    return window.FindChildAs<TMyButton>(name);
}

} // namespace

TMainMenu::TMainMenu() : TClassicWindow("ui/mainmenu.xml", true) {
    LogLine("mainmenu start constructor");
    mId = WINDOW_ID_MAIN_MENU;
    // Whatever was not saved is dropped: the menu shows the stored profile.
    if (TSettings* settings = TSettings::Instance()) {
        settings->LoadCurrentUser();
    }
    mPlay = ButtonNamed(*this, "main_play");
    mHelp = ButtonNamed(*this, "main_help");
    mOptions = ButtonNamed(*this, "main_options");
    mProfiles = ButtonNamed(*this, "main_profiles");
    mExit = ButtonNamed(*this, "main_exit");
    mMoreGames = ButtonNamed(*this, "main_moregames");
    mNameLabel = FindChildAs<TSimpleTextImage>("namelbl");
    mNotYouLabel = FindChildAs<TSimpleTextImage>("notyoulbl");
    // The text key is cleared so the label shows a raw name rather than a translated key. Update
    // fills in the real name on its first frame.
    if (mNameLabel) {
        mNameLabel->ClearTextKey();
        mNameLabel->SetText("");
    }
    if (mNotYouLabel) {
        // Makes this menu receive the label's mouse events through the OnWindowMouse handlers
        // below.
        mNotYouLabel->SetListener(this);
    }
    mFirstUpdate = true;
    // The backdrop is optional. One that fails to load is dropped here, so every later use tests
    // mBackdrop for null.
    mBackdrop = TGameHost::Get().MakeMenuBackdrop();
    if (mBackdrop && !mBackdrop->Load("mainmenu.xml")) {
        mBackdrop.reset();
    }
    LogLine("mainmenu end constructor");
}

TMainMenu::~TMainMenu() = default;

void TMainMenu::ResetRunFlags() {
    gPlayGameName = true;
}

void TMainMenu::OnShow() {
    TClassicWindow::OnShow();
    // Pop-ups left by the previous screen are removed before this screen's own dialogs can open.
    TMyWindowManager::Get()->DeletePopups();
    if (gPlayGameName) {
        gPlayGameName = false;
        GamePlaySound("gamename");
    }
    // Music is only started when it is not already playing, so returning from the map keeps the
    // track running without a restart.
    if (!TGameHost::Get().IsMusicPlaying("mainmenu")) {
        TGameHost::Get().PlayMusic("mainmenu");
    }
    if (mBackdrop) {
        mBackdrop->Show();
    }
}

bool TMainMenu::Update(float dt) {
    TClassicWindow::Update(dt);
    // The shadow is destroyed once its own Update returns true. DrawOver then has nothing left to
    // draw.
    if (mShadow && mShadow->Update(dt)) {
        mShadow.reset();
    }
    if (mBackdrop) {
        mBackdrop->Update(dt);
    }
    TSettings* settings = TSettings::Instance();
    // With no settings the count is 0. Every use of settings below is guarded by count > 0, so
    // nothing dereferences null.
    const int count = settings ? settings->GetUserCount() : 0;
    if (mNameLabel) {
        // No player, or none current, shows an empty name.
        const std::string& name =
            count > 0 ? settings->GetUserName(settings->GetCurrentUserIndex()) : kNoName;
        // Names are stored as UTF-8; the label is rebuilt only when the name changes.
        if (name != mShownName) {
            mShownName = name;
            mNameLabel->ClearTextKey();
            mNameLabel->SetWText(Utf8ToWString(mShownName));
        }
    }
    // With no players, the name window opens once on its own. While a name or player-list window
    // is already open, mFirstUpdate stays true and the check runs again next frame.
    if (mFirstUpdate && count == 0) {
        TMyWindowManager* manager = TMyWindowManager::Get();
        if (!manager->FindWindowById(WINDOW_ID_USER_NAME) &&
            !manager->FindWindowById(WINDOW_ID_SELECT_USER)) {
            mFirstUpdate = false;
            OpenNameWindow();
        }
    }
    return false;
}

void TMainMenu::DrawSelf() {
    // The menu's own picture stands in for a backdrop that does not cover the
    // screen; under one that does it would be drawn and hidden every frame.
    if (mBackdrop && mBackdrop->CoversScreen()) {
        // The menu's picture is released once and remembered in mBackgroundDropped, so the else
        // branch can load it back from the layout description when the covering backdrop goes.
        if (mBackground.GetTexturePtr()) {
            mBackground.Release();
            mBackgroundDropped = true;
        }
    } else {
        if (mBackgroundDropped && mDescription) {
            mBackgroundDropped = false;
            mBackground.Load(mDescription->mImage);
        }
        TClassicWindow::DrawSelf();
    }
    if (mBackdrop) {
        // The backdrop's back layer is drawn after the window picture whether or not that picture
        // was drawn.
        mBackdrop->DrawBackLayer();
    }
}

bool TMainMenu::CoversScreen() {
    // A hidden menu never covers the screen, even with a covering backdrop loaded.
    return mVisible && ((mBackdrop && mBackdrop->CoversScreen()) || TClassicWindow::CoversScreen());
}

void TMainMenu::DrawOver() {
    if (mShadow) {
        mShadow->Draw();
    }
}

bool TMainMenu::IsBusy() const {
    const TMyWindowManager* manager = TMyWindowManager::Get();
    // A pop-up shown or about to be, or a screen change under way; a hidden
    // pop-up left listed does not count.
    return manager->GetTopPopup() != nullptr || !manager->GetDelayedPopups().empty() ||
           manager->GetCurrentFader() != nullptr || manager->GetPendingScreen() != nullptr;
}

void TMainMenu::OpenNameWindow() {
    TMyWindowManager::Get()->ShowUserNameWindow(this);
}

void TMainMenu::OpenProfiles() {
    TMyWindowManager::Get()->AddPopup(new TSelectUserWindow(this));
}

void TMainMenu::ShowMap() {
    TMyWindowManager::Get()->ShowScreen(new TMapWindow(), true, 1);
}

void TMainMenu::OnButtonClick(int32_t parentId, TMyWindow* parent, int32_t buttonId,
                              TMyButton* button) {
    (void)parentId;
    (void)parent;
    (void)buttonId;
    // A null button or a busy screen ignores the click. This stops a double click from stacking
    // two dialogs or screen changes.
    if (IsBusy() || !button) {
        return;
    }
    TMyWindowManager* manager = TMyWindowManager::Get();
    // Play picks the first step that applies: create a player, choose one, resume the map if
    // progress was started, otherwise start a fresh campaign 0.
    if (button == mPlay) {
        TSettings* settings = TSettings::Instance();
        if (!settings || settings->GetUserCount() == 0) {
            OpenNameWindow();
        } else if (settings->GetCurrentUserIndex() < 0) {
            // Only a damaged settings file gets here: have a player chosen
            // rather than play on a profile that is never saved.
            OpenProfiles();
        } else if (TUserInfo::Instance()->GetCurrentProgress().mStarted) {
            ShowMap();
        } else {
            TUserInfo::Instance()->mCampaign = 0;
            StartNewGame();
        }
    } else if (button == mOptions) {
        manager->AddPopup(new TOptionsWindow("ui/options.xml", 0, this));
    } else if (button == mHelp) {
        manager->AddPopup(new THelpWindow(this));
    } else if (button == mProfiles) {
        OpenProfiles();
    } else if (button == mExit) {
        // The answer returns to OnFlyOutDone under kExitConfirmId.
        manager->AddPopup(new TMessageBoxOkCancelWindow(this, "quit", "sureexit", kExitConfirmId));
    } else if (button == mMoreGames) {
        manager->ShowScreen(new TMoreGamesWindow(), true, 1);
    }
}

void TMainMenu::OnWindowMouseDown(TMyWindow* window, TMyMouseEvent* event) {
    (void)event;
    if (window && window == mNotYouLabel) {
        // Presses on any other child are ignored. Only the "not you" label is tracked by
        // mNotYouPress.
        mNotYouPress.Down(window);
    }
}

void TMainMenu::OnWindowMouseLeave(TMyWindow* window) {
    mNotYouPress.Leave(window);
}

void TMainMenu::OnWindowMouseUp(TMyWindow* window, TMyMouseEvent* event) {
    (void)event;
    // The player list opens only when mNotYouPress.Up accepts the release after a Down on the same
    // label.
    if (window && window == mNotYouLabel && mNotYouPress.Up(window)) {
        OpenProfiles();
    }
}

void TMainMenu::StartNewGame() {
    TUserInfo* user = TUserInfo::Instance();
    // The campaign is reset here too, so each caller gets campaign 0 whether or not it set it
    // already.
    user->mCampaign = 0;
    TGameHost::Get().ResetBoardBackdrop();
    if (TSettings* settings = TSettings::Instance()) {
        settings->ResetCurrentUser();
    }
    if (user->mDifficultyMode == TUserInfo::kModeNotChosen) {
        TMyWindowManager* manager = TMyWindowManager::Get();
        // The difficulty window is not stacked when one with that id is already open. Its result
        // returns through OnFlyOutDone under WINDOW_ID_DIFFICULTY.
        if (!manager->FindWindowById(WINDOW_ID_DIFFICULTY)) {
            manager->AddPopup(new TSelectDifficultyModeWindow(this));
        }
    } else {
        ShowMap();
    }
}

void TMainMenu::OnFlyOutDone(TFlyWindow* window, int32_t id, int32_t result) {
    TSettings* settings = TSettings::Instance();
    switch (id) {
    case kExitConfirmId:
        // Only result 1 quits. It pushes an SDL_QUIT event into SDL's queue, so the program's
        // event loop handles the exit like a window close.
        if (result == 1) {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        }
        break;
    case WINDOW_ID_SELECT_USER:
        // With no player current, the marked one is taken even when it was
        // marked from the start: otherwise Play reopens the list for ever.
        if (auto* select = dynamic_cast<TSelectUserWindow*>(window);
            select && settings && select->GetMarkedIndex() >= 0 &&
            (select->IsChoiceChanged() || settings->GetCurrentUserIndex() < 0)) {
            // Nothing is selected when no entry is marked (index below 0), or when the marked
            // entry is unchanged while a player is already current.
            settings->SelectUser(select->GetMarkedIndex());
        }
        break;
    case WINDOW_ID_USER_NAME:
        if (result == 1 && settings) {
            auto* nameWindow = dynamic_cast<TUserNameWindow*>(window);
            const std::string name = nameWindow ? nameWindow->GetName() : std::string();
            // An empty or already used name shows an error box and adds no player. The break
            // leaves the name flow without starting a game.
            if (name.empty() || settings->UserNameExists(name)) {
                TMyWindowManager::Get()->AddPopup(
                    new TMessageBoxOkWindow(nullptr, "", "EnterCorrectName", -1));
                break;
            }
            settings->AddUser(name);
            settings->LoadCurrentUser();
            StartNewGame();
        }
        break;
    case WINDOW_ID_DIFFICULTY:
        // Every result except -2 marks a new game, saves the settings and shows a notice. The
        // notice's close comes back as kNewGameNoticeId, which opens the map.
        if (result != -2) {
            TUserInfo::Instance()->AddPair("NewGame", "true");
            if (settings) {
                settings->SaveSettings();
            }
            TMyWindowManager::Get()->AddPopup(
                new TMessageBoxOkWindow(this, "", "changedifficultytext", kNewGameNoticeId));
        }
        break;
    case kNewGameNoticeId:
        ShowMap();
        break;
    default:
        break;
    }
}

void TMainMenu::OnFlyWindowShow(TFlyWindow* window, int32_t id) {
    (void)id;
    // Every dialog shown replaces the shadow with a fresh one that fades in and holds at alpha
    // 0.6. The new dialog becomes the owner, which is the only window OnFlyWindowHide lets fade it
    // out.
    mShadowOwner = window;
    mShadow = std::make_unique<TShadow>();
    mShadow->mMaxAlpha = 0.6f;
    mShadow->mHold = true;
    mShadow->FadeIn();
}

void TMainMenu::OnFlyWindowHide(TFlyWindow* window, int32_t id) {
    (void)id;
    // A dialog opened from another's fly-out shows before the first one hides:
    // only the dialog that brought the shadow takes it away.
    if (mShadow && window == mShadowOwner) {
        mShadow->FadeOut();
        mShadowOwner = nullptr;
    }
}

// Effector signals are accepted and ignored.
void TMainMenu::OnEffectorSignal(TEffector* effector, int channel) {
    (void)effector;
    (void)channel;
}
