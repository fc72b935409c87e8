/*
 * Tests TBlendingObject, whose alpha climbs to 1 and falls back to 0 in steps. The fade starts on
 * activation, on each show when onshow is set, or at load when active. It reports its etasks once
 * alpha is back at 0, hiding clears alpha at once, and its saved record is just the TObject one.
 */
#include "engine/objects/BlendingObject.h"
#include "engine/core/BaseBuffer.h"
#include "tests/objects/KindsTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using kindstest::LoadKind;
using scenetest::RecordingListener;

TEST(BlendingObject, FadesInAndOutOverFourStepsThenReacts) {
    RecordingListener listener;
    auto fade = LoadKind<TBlendingObject>("<o id=\"b\" alpha=\"1\" etasks=\"faded\"/>");
    fade->SetObjectListener(&listener);
    EXPECT_EQ(fade->mAlpha, 0.0f);
    fade->ActivateAt(0, 0, 0);
    const float expected[] = {0.25f, 0.5f, 0.75f, 1.0f, 0.75f, 0.5f, 0.25f, 0.0f};
    for (float alpha : expected) {
        fade->Update(1.0f);
        EXPECT_FLOAT_EQ(fade->mAlpha, alpha);
        // The reaction comes only on the update that brings alpha back to 0. Later updates keep
        // alpha at 0 without reporting again.
        EXPECT_EQ(listener.calls.empty(), alpha != 0.0f);
    }
    EXPECT_EQ(listener.calls, std::vector<std::string>{"addtasks faded by b"});
    fade->Update(5.0f);
    EXPECT_EQ(listener.calls.size(), 1u);
    EXPECT_EQ(fade->mAlpha, 0.0f);
}

TEST(BlendingObject, ActivationDuringAFadeRestartsFromZero) {
    auto fade = LoadKind<TBlendingObject>("<o time=\"1\"/>");
    fade->ActivateAt(0, 0, 0);
    fade->Update(1.5f);
    EXPECT_FLOAT_EQ(fade->mAlpha, 0.5f); // the first step has ended at 0.5
    fade->ActivateAt(0, 0, 0);
    fade->Update(0.5f);
    EXPECT_FLOAT_EQ(fade->mAlpha, 0.25f);
}

TEST(BlendingObject, OnShowFadesEachShowAndHidingClearsAtOnce) {
    RecordingListener listener;
    auto fade = LoadKind<TBlendingObject>("<o id=\"b\" onshow=\"1\" time=\"0.5\" etasks=\"f\"/>");
    fade->SetObjectListener(&listener);
    fade->OnShow();
    fade->Update(0.5f);
    fade->Update(0.5f);
    EXPECT_FLOAT_EQ(fade->mAlpha, 1.0f);
    fade->OnHide();
    EXPECT_EQ(fade->mAlpha, 0.0f);
    fade->OnShow();
    for (int i = 0; i < 4; ++i) {
        fade->Update(0.5f);
    }
    // Only the second show's full cycle reports, since the first was hidden at full alpha before
    // it faded out.
    EXPECT_EQ(listener.calls.size(), 1u);

    // Without onshow, showing starts no fade.
    auto plain = LoadKind<TBlendingObject>("<o time=\"0.5\"/>");
    plain->OnShow();
    plain->Update(1.0f);
    EXPECT_EQ(plain->mAlpha, 0.0f);
}

TEST(BlendingObject, ActiveInTheFileFadesFromLoadAndSavesThePlainRecord) {
    auto fade = LoadKind<TBlendingObject>("<o active=\"1\" time=\"1\"/>");
    EXPECT_EQ(fade->mAlpha, 0.0f);
    EXPECT_TRUE(fade->mActive);
    fade->Update(1.0f);
    fade->Update(1.0f);
    EXPECT_FLOAT_EQ(fade->mAlpha, 1.0f);
    TBaseBuffer own;
    fade->SaveState(own);
    TBaseBuffer expected;
    fade->TObject::SaveState(expected);
    EXPECT_EQ(own.Bytes(), expected.Bytes());
}

} // namespace
