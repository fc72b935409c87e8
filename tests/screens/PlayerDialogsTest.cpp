/*
 * Tests the player dialogs: name entry, difficulty mode selection and the player list, each opened
 * as a popup on ScreenTest. A Listener records each dialog's fly-out result. At that moment it
 * also reads the first player's profile back from disk, so a test can tell whether the choice was
 * saved before the notice. Tests click children found by id or name, then check the TUserInfo and
 * TSettings singletons, the profile file, and the popups (such as message boxes) that the dialogs
 * open.
 */
#include "engine/core/StringUtils.h"
#include "engine/gui/Button.h"
#include "engine/gui/EditBox.h"
#include "engine/gui/MessageBox.h"
#include "engine/gui/SimpleTextImage.h"
#include "engine/gui/Slider.h"
#include "game/screens/SelectDifficultyModeWindow.h"
#include "game/screens/SelectUserWindow.h"
#include "game/screens/UserNameWindow.h"
#include "tests/screens/ScreenTestSupport.h"

#include <fstream>
#include <sstream>

namespace {

using screentest::ScreenTest;

// Hears the dialogs' fly-outs, and what the profile file held at that moment.
class Listener final : public TFlyWindowListener {
public:
    void OnFlyOutDone(TFlyWindow* window, int32_t id, int32_t result) override {
        (void)window;
        // Records the dialog id and result, then takes a snapshot of the difficulty mode saved on
        // disk.
        mDone.push_back({id, result});
        mModeSavedAtNotice = ReadModeFromFile();
    }
    // Loads a separate TUserInfo from the first player's profile path and returns its mode. It
    // returns -1 when there are no players or the file fails to load.
    static int ReadModeFromFile() {
        TUserInfo probe;
        const auto& users = static_cast<TMySettings*>(TSettings::Instance())->GetUsers();
        if (users.empty()) {
            return -1;
        }
        const int id = users[0].mId;
        if (!probe.LoadFromFile(TMySettings::ProfilePath(id))) {
            return -1;
        }
        return probe.mDifficultyMode;
    }
    std::vector<std::pair<int, int>> mDone;
    // Starts at -2, so "never notified" differs from the -1 of a failed read.
    int mModeSavedAtNotice = -2;
};

using PlayerNameTest = ScreenTest;

TEST_F(PlayerNameTest, TheFilterTakesLettersAndDigitsOnly) {
    const struct {
        int32_t code;
        bool allowed;
    } cases[] = {{0x0416, true},  {'z', true},     {'7', true},    {'A', true},
                 {0x044F, true},  {' ', false},    {'_', false},   {'-', false},
                 {0x00E9, false}, {0x0451, false}, {0x0401, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(TUserNameWindow::IsNameCharacter(c.code), c.allowed) << c.code;
    }
}

TEST_F(PlayerNameTest, TheDialogPresetsTheNameKeepsTextInputOnAndClosesByButton) {
    Listener listener;
    {
        auto* window = new TUserNameWindow(&listener);
        Manager()->AddPopup(window);
        // Text input is on while the dialog is open.
        EXPECT_TRUE(SDL_IsTextInputActive());
        TMyEditWindow* edit = window->GetEdit();
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->GetText(), TTermins::Instance()->GetWText("defaultname"));
        Settle();
        // Emptied, confirm stays open; typed characters pass the filter; at most ten.
        edit->SetText(L"", false);
        Click(window->FindChildById(1));
        Settle();
        EXPECT_EQ(Dialog(WINDOW_ID_USER_NAME), window);
        // "Anna" passes, and "_" and " " are dropped. The two-byte UTF-8 sequence arrives as one
        // wide character and passes. Of "123456789" only "12345" fits, because the name stops at
        // ten characters: 4 + 1 + 5 = 10.
        for (const char* text : {"Anna", "_", " ", "\xD0\x96", "123456789"}) {
            for (wchar_t c : Utf8ToWString(text)) {
                Manager()->OnTextInput(static_cast<int32_t>(c));
            }
        }
        EXPECT_EQ(edit->GetText(), L"Anna\x0416"
                                   L"12345");
        // GetName gives the edit text back as UTF-8.
        EXPECT_EQ(window->GetName(), "Anna\xD0\x96"
                                     "12345");
        // Return does nothing.
        TMyKeyEvent enter{SDLK_RETURN, 0};
        Manager()->OnKeyDown(&enter);
        Settle();
        EXPECT_EQ(Dialog(WINDOW_ID_USER_NAME), window);
        // Button 2 closes the dialog. The listener gets exactly one notice, with result 2, and
        // text input is then off.
        Click(window->FindChildById(2));
        Settle();
    }
    EXPECT_EQ(Dialog(WINDOW_ID_USER_NAME), nullptr);
    ASSERT_EQ(listener.mDone.size(), 1u);
    EXPECT_EQ(listener.mDone[0], std::make_pair(int(WINDOW_ID_USER_NAME), 2));
    EXPECT_FALSE(SDL_IsTextInputActive());
}

TEST_F(PlayerNameTest, ALayoutWithoutAnEditBoxGivesAnEmptyName) {
    korvtest::TempDir dir;
    dir.Write("assets/ui/username.xml", R"(<layout>
      <object name="window" type="flywindow" w="200" h="100" stay="-1"/>
      <object name="ok" type="button" id="1" w="40" h="20"/>
    </layout>)");
    SetAssetsRoot(dir.Path() + "/assets/");
    Listener listener;
    auto* window = new TUserNameWindow(&listener);
    Manager()->AddPopup(window);
    EXPECT_EQ(window->GetEdit(), nullptr);
    EXPECT_EQ(window->GetName(), "");
    // With no edit box, the name is empty, and confirm leaves the window in the shown state.
    window->OnButtonClick(-1, nullptr, 1, nullptr);
    EXPECT_EQ(window->GetState(), FLY_STATE_SHOWN);
    SetAssetsRoot(korvtest::DemoAssetsRoot());
}

class DifficultyTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        AddPlayers({"Anna"});
    }
    TSelectDifficultyModeWindow* Open() {
        auto* window = new TSelectDifficultyModeWindow(&mListener);
        Manager()->AddPopup(window);
        Settle();
        return window;
    }
    static TMyButton* Box(TMyWindow* window, const char* name) {
        return dynamic_cast<TMyButton*>(window->FindChildByName(name));
    }
    static std::wstring Text(TMyWindow* window, const char* name) {
        auto* text = dynamic_cast<TSimpleTextImage*>(window->FindChildByName(name));
        // A missing or non-text child gives "?", so the comparison fails instead of dereferencing
        // null.
        return text ? text->GetText() : L"?";
    }
    Listener mListener;
};

TEST_F(DifficultyTest, AFreshPlayerSeesCasualAndCustomStartsFromTheCustomPreset) {
    TSelectDifficultyModeWindow* window = Open();
    // A fresh player starts in mode 0, casual.
    EXPECT_EQ(window->GetSelectedMode(), 0);
    EXPECT_TRUE(Box(window, "casualcb")->mChecked);
    EXPECT_FALSE(Box(window, "customcb")->mChecked);
    EXPECT_EQ(Text(window, "usual1"), TTermins::Instance()->GetWText("dif_casual1"));
    EXPECT_FALSE(window->FindChildByName("hintsld")->mVisible);
    // Checking custom selects mode 3, unchecks casual, shows the hint slider and hides the preset
    // text. The controls then read back as the custom preset.
    Click(Box(window, "customcb"));
    EXPECT_EQ(window->GetSelectedMode(), 3);
    EXPECT_TRUE(Box(window, "customcb")->mChecked);
    EXPECT_FALSE(Box(window, "casualcb")->mChecked);
    EXPECT_TRUE(window->FindChildByName("hintsld")->mVisible);
    EXPECT_FALSE(window->FindChildByName("usual1")->mVisible);
    const TBaseRireraVettings custom = TSelectDifficultyModeWindow::PresetFor(3);
    TBaseRireraVettings read;
    window->ReadControlsInto(read);
    EXPECT_EQ(read.mHintRecharge, custom.mHintRecharge);
    EXPECT_EQ(read.mMaxErrorsCount, custom.mMaxErrorsCount);
    EXPECT_EQ(read.mUseTimer, custom.mUseTimer);
    // Clicking the checked box keeps it checked.
    Click(Box(window, "customcb"));
    EXPECT_TRUE(Box(window, "customcb")->mChecked);
}

// Expert is mode 2. Applying with id -1 copies the whole expert preset into the player's settings
// and reports result -1. The file already held mode 2 when the listener heard, so the save came
// first.
TEST_F(DifficultyTest, ApplyingAPresetCopiesItAllAndSavesBeforeTheListenerHears) {
    TSelectDifficultyModeWindow* window = Open();
    Click(Box(window, "expertcb"));
    Click(window->FindChildById(-1));
    Settle();
    const TBaseRireraVettings expert = TSelectDifficultyModeWindow::PresetFor(2);
    const TBaseRireraVettings& mine = TUserInfo::Instance()->GetRireraVettings();
    EXPECT_EQ(TUserInfo::Instance()->mDifficultyMode, 2);
    EXPECT_EQ(mine.mHintRecharge, expert.mHintRecharge);
    EXPECT_EQ(mine.mTimes, expert.mTimes);
    ASSERT_EQ(mListener.mDone.size(), 1u);
    EXPECT_EQ(mListener.mDone[0].second, -1);
    EXPECT_EQ(mListener.mModeSavedAtNotice, 2);
}

TEST_F(DifficultyTest, CustomWithHintsOffStoresZeroAndKeepsTheTimeList) {
    TUserInfo* user = TUserInfo::Instance();
    TBaseRireraVettings own = user->GetRireraVettings();
    // The player's own time list is set before opening, so the check below can tell it from a
    // preset's list.
    own.mTimes = {{7.5f, 1}, {3.0f, 5}};
    user->SetRireraVettings(own);
    TSelectDifficultyModeWindow* window = Open();
    Click(Box(window, "customcb"));
    TMyButton* hints = Box(window, "hintbtn");
    // The hint box may start either way, so it is clicked only if checked.
    if (hints->mChecked) {
        Click(hints);
    }
    EXPECT_FALSE(window->FindChildByName("hintsld")->mVisible);
    EXPECT_EQ(Text(window, "hintlbl"), TTermins::Instance()->GetWText("off_txt"));
    Click(window->FindChildById(-1));
    Settle();
    EXPECT_EQ(user->mDifficultyMode, 3);
    // With hints off, the recharge is stored as 0, and the board double receives one settings
    // notice.
    EXPECT_EQ(user->GetRireraVettings().mHintRecharge, 0);
    EXPECT_EQ(user->GetRireraVettings().mTimes, own.mTimes);
    EXPECT_EQ(mBoard.mSettingsNotices, 1);
}

TEST_F(DifficultyTest, CancelLeavesTheProfileFileAsItWas) {
    TSettings::Instance()->SaveCurrentUser();
    const int id = static_cast<TMySettings*>(TSettings::Instance())->GetUsers()[0].mId;
    // The profile file path is the test user folder plus "/user" and the player's id.
    const std::string path = korvtest::TestUserFolder() + "/user" + std::to_string(id);
    const std::string before = korvtest::ReadFile(path);
    TSelectDifficultyModeWindow* window = Open();
    Click(Box(window, "normalcb"));
    // Cancel (id -2) after choosing normal leaves the file bytes and the mode (kModeNotChosen)
    // unchanged, and reports -2.
    Click(window->FindChildById(-2));
    Settle();
    EXPECT_EQ(korvtest::ReadFile(path), before);
    EXPECT_EQ(TUserInfo::Instance()->mDifficultyMode, TUserInfo::kModeNotChosen);
    ASSERT_EQ(mListener.mDone.size(), 1u);
    EXPECT_EQ(mListener.mDone[0].second, -2);
}

TEST_F(DifficultyTest, TheSetNumbersPairActsAsARadioGroup) {
    TSelectDifficultyModeWindow* window = Open();
    Click(Box(window, "customcb"));
    TMyButton* advanced = Box(window, "mosaicadvanced");
    TMyButton* casual = Box(window, "mosaiccasual");
    // Checking one box of the pair unchecks the other. With casual checked, mSetNumbersNow reads
    // as 1.
    Click(advanced);
    EXPECT_TRUE(advanced->mChecked);
    EXPECT_FALSE(casual->mChecked);
    Click(casual);
    EXPECT_TRUE(casual->mChecked);
    EXPECT_FALSE(advanced->mChecked);
    TBaseRireraVettings read;
    window->ReadControlsInto(read);
    EXPECT_EQ(read.mSetNumbersNow, 1);
}

TEST_F(DifficultyTest, MissingPresetsEmptyRangesAndStrayModesAreSafe) {
    TDifficultySettings* settings = TDifficultySettings::Instance();
    // No presets, both ranges collapsed to 0 and an out-of-range mode of 9: the window falls back
    // to mode 0 with the hint slider at 0.
    settings->mPresets.clear();
    settings->mHintMin = settings->mHintMax = 0;
    settings->mErrorsMin = settings->mErrorsMax = 0;
    TUserInfo::Instance()->mDifficultyMode = 9;
    TSelectDifficultyModeWindow* window = Open();
    EXPECT_EQ(window->GetSelectedMode(), 0);
    auto* slider = dynamic_cast<TBaseSlider*>(window->FindChildByName("hintsld"));
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->GetPosition(), 0.0f);
    // An empty range gives 0. Otherwise the position is (value - min) / (max - min), so 5 in 0..10
    // gives 0.5, and 50 is clamped to 1.0.
    EXPECT_EQ(TSelectDifficultyModeWindow::SliderPosition(5.0f, 3.0f, 3.0f), 0.0f);
    EXPECT_EQ(TSelectDifficultyModeWindow::SliderPosition(5.0f, 0.0f, 10.0f), 0.5f);
    EXPECT_EQ(TSelectDifficultyModeWindow::SliderPosition(50.0f, 0.0f, 10.0f), 1.0f);
    Click(window->FindChildById(-1));
    Settle();
    const TBaseRireraVettings defaults;
    // Applying with no presets stores the hint recharge of a default-built TBaseRireraVettings.
    EXPECT_EQ(TUserInfo::Instance()->GetRireraVettings().mHintRecharge, defaults.mHintRecharge);
}

class SelectUserTest : public ScreenTest {
protected:
    TSelectUserWindow* Open() {
        auto* window = new TSelectUserWindow(&mListener);
        Manager()->AddPopup(window);
        Settle();
        return window;
    }
    Listener mListener;
};

TEST_F(SelectUserTest, SixPlayersRefuseASeventh) {
    AddPlayers({"a", "b", "c", "d", "e", "f"});
    TSelectUserWindow* window = Open();
    // With six players, add (id 1) opens no name dialog and shows a message box instead.
    Click(window->FindChildById(1));
    EXPECT_EQ(CountPopups(WINDOW_ID_USER_NAME), 0);
    auto* box = dynamic_cast<TMessageBoxOkWindow*>(Manager()->GetPopups().back());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetMessageText()->GetText(),
              TTermins::Instance()->GetWText("NoMorePlayersAvalible"));
}

TEST_F(SelectUserTest, DeletingTheMarkedPlayerMarksTheFirstAndRefills) {
    AddPlayers({"Anna", "Ben", "Cleo"});
    TSelectUserWindow* window = Open();
    // The last of the three added players starts marked.
    EXPECT_EQ(window->GetMarkedIndex(), 2);
    Click(window->FindChildById(2));
    Settle();
    // Delete (id 2) asks first; button 1 of the confirm dialog deletes. The mark then moves to
    // slot 0, and the slots are refilled, so slot 2 is empty.
    Click(Dialog(TSelectUserWindow::kDeleteConfirmId)->FindChildById(1));
    Settle();
    EXPECT_EQ(TSettings::Instance()->GetUserCount(), 2);
    EXPECT_EQ(window->GetMarkedIndex(), 0);
    EXPECT_TRUE(window->IsChoiceChanged());
    EXPECT_EQ(window->GetSlot(0)->GetText(), L"Anna");
    EXPECT_EQ(window->GetSlot(2)->GetText(), L"");
    EXPECT_TRUE(window->GetSlot(0)->IsSelected());
}

TEST_F(SelectUserTest, ClicksOnTheMarkedNameOrAnEmptySlotChangeNothing) {
    AddPlayers({"Anna", "Ben"});
    TSelectUserWindow* window = Open();
    // Clicking the already marked slot 1 or the empty slot 4 leaves the choice unchanged.
    Click(window->GetSlot(1));
    EXPECT_FALSE(window->IsChoiceChanged());
    Click(window->GetSlot(4));
    EXPECT_FALSE(window->IsChoiceChanged());
    EXPECT_EQ(window->GetMarkedIndex(), 1);
    Click(window->GetSlot(0));
    EXPECT_TRUE(window->IsChoiceChanged());
    EXPECT_EQ(window->GetMarkedIndex(), 0);
    EXPECT_TRUE(window->GetSlot(0)->IsSelected());
    EXPECT_FALSE(window->GetSlot(1)->IsSelected());
}

TEST_F(SelectUserTest, ANameInUseIsRefusedWhateverItsCase) {
    AddPlayers({"Bob"});
    TSelectUserWindow* window = Open();
    Click(window->FindChildById(1));
    Settle();
    auto* name = dynamic_cast<TUserNameWindow*>(Dialog(WINDOW_ID_USER_NAME));
    ASSERT_NE(name, nullptr);
    // "bob" matches the existing "Bob" regardless of case, so no player is added and a message box
    // explains why.
    name->GetEdit()->SetText(L"bob", false);
    Click(name->FindChildById(1));
    Settle();
    EXPECT_EQ(TSettings::Instance()->GetUserCount(), 1);
    EXPECT_FALSE(window->IsChoiceChanged());
    auto* refusal = dynamic_cast<TMessageBoxOkWindow*>(Manager()->GetPopups().back());
    ASSERT_NE(refusal, nullptr);
    EXPECT_EQ(refusal->GetMessageText()->GetText(),
              TTermins::Instance()->GetWText("EnterCorrectName"));
    // Closing the refusal with its button 1 clears the way for a second attempt.
    Click(refusal->FindChildById(1));
    Settle();
    // A new name is added, marked and made current.
    Click(window->FindChildById(1));
    Settle();
    name = dynamic_cast<TUserNameWindow*>(Dialog(WINDOW_ID_USER_NAME));
    ASSERT_NE(name, nullptr);
    name->GetEdit()->SetText(L"Dana", false);
    Click(name->FindChildById(1));
    Settle();
    EXPECT_EQ(TSettings::Instance()->GetUserCount(), 2);
    // The new player takes slot 1 and becomes the marked one.
    EXPECT_EQ(window->GetMarkedIndex(), 1);
    EXPECT_TRUE(window->IsChoiceChanged());
    EXPECT_EQ(window->GetSlot(1)->GetText(), L"Dana");
}

} // namespace
