/*
 * Builds a screen or dialog from a ui layout file, or wraps one record of the program-wide layout.
 * Load replaces the layout holder, finds the "window" record, loads its background, builds a
 * control per record and then sizes and places the frame. mAlphaTween fades in on show and out on
 * hide; Update advances it and copies it into mAlpha. Close only records the result and the closed
 * flag.
 */
#include "engine/gui/ClassicWindow.h"

#include "engine/core/ScreenMetrics.h"
#include "engine/core/XmlReader.h"
#include "engine/graphics/Texture.h"
#include "engine/gui/GameCursors.h"
#include "engine/gui/UIInfoHolder.h"
#include "engine/gui/UIWindowRecords.h"

// Owned windows load at once when asked, which runs only this class's Load and CreateControl.
TClassicWindow::TClassicWindow(const std::string& fileName, bool load) {
    mOwned = true;
    mAlpha = 1.0f;
    mAlphaTween.SetValue(1.0f);
    if (load) {
        Load(fileName, true);
    }
}

// The description points into the program-wide layout; no controls are built, and mLayout stays
// empty.
TClassicWindow::TClassicWindow(const std::string& recordName) {
    mId = WINDOW_ID_ROOM;
    mOwned = false;
    mAlpha = 1.0f;
    mAlphaTween.SetValue(1.0f);
    mDescription = InterfaceLayout.FindObjectAs<TUIClassicWindow>(recordName);
    LoadBackground(mDescription);
    ApplyFrame(mDescription);
}

// Children are removed before mLayout is destroyed with the other members.
TClassicWindow::~TClassicWindow() {
    // The controls hold pointers into the layout's records: they go first.
    RemoveChildren(true, false);
}

TUIInfoHolder* TClassicWindow::CreateInfoHolder() {
    // The previous layout and its records are freed here, before the new holder is made.
    mLayout.reset();
    return new TUIInfoHolder();
}

void TClassicWindow::Load(const std::string& fileName, bool loadLayout) {
    (void)loadLayout;
    // The description points into the layout about to be freed, so it is cleared first.
    mDescription = nullptr;
    TUIInfoHolder* layout = CreateInfoHolder();
    mLayout.reset(layout);
    TXmlFile file(fileName);
    // A file without a root leaves the new layout empty. LoadBackground and ApplyFrame both accept
    // a null description.
    if (file.Root()) {
        mLayout->Load(file.Root());
    }
    mAlphaTween.SetValue(1.0f);
    mAlpha = 1.0f;
    mDescription = mLayout->FindObjectAs<TUIClassicWindow>("window");
    LoadBackground(mDescription);
    for (const auto& record : mLayout->GetObjects()) {
        // CreateControl skips null records and records whose create flag is off.
        CreateControl(record.get());
    }
    // The frame is applied after the background loads, so the background's size can serve as the
    // fallback size.
    ApplyFrame(mDescription);
}

void TClassicWindow::ApplyFrame(const TUIBaseBox* record) {
    const int32_t bgWidth = mBackground.GetTexturePtr()
                                ? static_cast<int32_t>(mBackground.GetTexturePtr()->GetWidth())
                                : 0;
    const int32_t bgHeight = mBackground.GetTexturePtr()
                                 ? static_cast<int32_t>(mBackground.GetTexturePtr()->GetHeight())
                                 : 0;
    const int32_t recordWidth = record ? record->mWidth : 0;
    const int32_t recordHeight = record ? record->mHeight : 0;
    // For example, a record with width 0, an 800x600 background and a position of 400,300 gives an
    // 800x600 window at 0,0.
    mWidth = recordWidth > 0 ? recordWidth : (bgWidth > 0 ? bgWidth : mDesignWidth);
    mHeight = recordHeight > 0 ? recordHeight : (bgHeight > 0 ? bgHeight : mDesignHeight);
    if (record) {
        mX = record->mX - mWidth / 2;
        mY = record->mY - mHeight / 2;
    } else {
        mX = 0;
        mY = 0;
    }
}

void TClassicWindow::LoadBackground(TUIClassicWindow* record) {
    if (!record) {
        return;
    }
    // The background is never hit-tested: no alpha map for it.
    mBuildAlphaMap = false;
    mBackground.Load(record->mImage);
    mBuildAlphaMap = true;
    mBackground.SetPosition(0.0f, 0.0f, false);
    // With no fade time, the window starts fully visible.
    if (record->mAlphaTime == 0.0f) {
        mAlphaTween.SetValue(1.0f);
    }
    mAlpha = mAlphaTween.GetValue();
}

TMyWindow* TClassicWindow::CreateControl(TUIBaseBox* record) {
    if (!record || !record->mCreate) {
        return nullptr;
    }
    return record->BuildControl(*this);
}

void TClassicWindow::SetButtonsListener(TMyButtonListener* listener) {
    // Only direct children are reached, and a child must both report the button type and cast to a
    // button.
    for (TMyWindow* child : GetChildren()) {
        if (child->GetType() == WINDOW_TYPE_BUTTON) {
            if (auto* button = dynamic_cast<TMyButton*>(child)) {
                button->mButtonListener = listener;
            }
        }
    }
}

void TClassicWindow::Close(int32_t result) {
    mResult = result;
    mClosed = true;
}

// Children update before the fade tween, and the container's result is passed through unchanged.
bool TClassicWindow::Update(float dt) {
    const bool closed = TMyWindowContainer::Update(dt);
    mAlphaTween.Update(dt);
    mAlpha = mAlphaTween.GetValue();
    return closed;
}

void TClassicWindow::DrawSelf() {
    // The background is drawn at the fade value alone.
    mBackground.Draw(mAlphaTween.GetValue());
}

bool TClassicWindow::CoversScreen() {
    const TTexture* texture = mBackground.GetTexturePtr();
    // Any scale other than 1, any rotation, a blend mode past alpha blending or a gap at any edge
    // of the design area means windows beneath may show through.
    return mVisible && texture && texture->IsOpaque() && mAlphaTween.GetValue() >= 1.0f &&
           mBackground.GetBlendMode() <= BlendMode::AlphaBlend && mBackground.mObjScaleX == 1.0f &&
           mBackground.mObjScaleY == 1.0f && mBackground.mAngle == 0.0f &&
           mBackground.GetX() <= 0.0f && mBackground.GetY() <= 0.0f &&
           mBackground.GetX() + static_cast<float>(texture->GetWidth()) >=
               static_cast<float>(mDesignWidth) &&
           mBackground.GetY() + static_cast<float>(texture->GetHeight()) >=
               static_cast<float>(mDesignHeight);
}

void TClassicWindow::OnShow() {
    TMyWindow::OnShow();
    // The fade-in always restarts from 0, even if the window was already partly visible.
    if (mDescription && mDescription->mAlphaTime > 0.0f) {
        mAlphaTween.Start(true, 0.0f, 1.0f, mDescription->mAlphaTime);
    } else {
        mAlphaTween.SetValue(1.0f);
    }
    mAlpha = mAlphaTween.GetValue();
    // Peek is used here, so no cursor call is made when no cursor manager exists.
    if (TGameCursors* cursors = TGameCursors::Peek()) {
        cursors->SetDefaultCursor();
    }
}

void TClassicWindow::OnHide() {
    TMyWindow::OnHide();
    if (mDescription && mDescription->mAlphaTime > 0.0f) {
        const float a = mAlphaTween.GetValue();
        // The fade-out time scales with the current alpha. For example, a window at 0.5 with a
        // fade time of 0.4 takes 0.2 seconds, so hiding mid-fade does not slow it down.
        mAlphaTween.Start(true, a, 0.0f, a * mDescription->mAlphaTime);
    } else {
        mAlphaTween.SetValue(0.0f);
    }
    mAlpha = mAlphaTween.GetValue();
}

void TClassicWindow::MoveTo(int32_t x, int32_t y) {
    // The point passed in is the window's centre.
    SetBounds(x - mWidth / 2, y - mHeight / 2, mWidth, mHeight);
    mBackground.SetPosition(static_cast<float>(x), static_cast<float>(y), true);
}
