/*
 * Checks the frame strips TCadrImage and TTimeCadrImage: how SetFrames lays frame rectangles over
 * a texture, how Update advances frames, counts loops, calls the listener and reports the end, how
 * state goes to and from a TBaseBuffer, how an XML element sets a strip up, and how a rotated
 * strip draws. Most tests use 10-wide frames with mTextureWidth set so the frames lie in one row
 * and srcRect.x is the frame index times 10. TTimeCadrImage takes one time per frame from a ctime
 * attribute through LoadFrameTimes, built here by Timed and PlayTimed.
 */
#include "engine/graphics/CadrImage.h"

#include "engine/core/BaseBuffer.h"
#include "tests/graphics/GraphicsTestSupport.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <vector>

namespace {

constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kGreen = 0xFF00FF00u;
constexpr float kPi = 3.14159265f;

// Counts OnCadrImageLoop calls and keeps the strip of the last one, so a test can check how many
// loops ended and from which strip.
class CountingStripListener final : public TCadrImageListener {
public:
    void OnCadrImageLoop(TCadrImage* strip) override {
        ++calls;
        last = strip;
    }
    int calls = 0;
    TCadrImage* last = nullptr;
};

// Each value is cast to uint8_t, keeping its low eight bits.
std::vector<uint8_t> Bytes(std::initializer_list<int> values) {
    std::vector<uint8_t> out;
    for (int v : values) {
        out.push_back(static_cast<uint8_t>(v));
    }
    return out;
}

TEST(CadrImageTest, FrameLayout) {
    korvtest::SoftwareCanvas canvas(8, 8);
    // Two 32-wide frames fit in a 64-wide row, so four frames fill two rows; with no usable width
    // they stack in one column.
    const std::vector<TRect> grid = {
        {0, 0, 32, 16}, {32, 0, 32, 16}, {0, 16, 32, 16}, {32, 16, 32, 16}};
    const std::vector<TRect> column = {
        {0, 0, 32, 16}, {0, 16, 32, 16}, {0, 32, 32, 16}, {0, 48, 32, 16}};
    const struct {
        const char* name;
        int textureWidth; // 0: no texture
        int fallback;
        std::vector<TRect> expected;
    } cases[] = {
        {"texture 64 wide", 64, 0, grid},   {"texture wins over tw", 64, 200, grid},
        {"no texture, tw 64", 0, 64, grid}, {"texture narrower than a frame", 16, 0, column},
        {"no texture, tw 0", 0, 0, column},
    };
    for (const auto& c : cases) {
        TCadrImage strip;
        // A real texture's width takes precedence; mTextureWidth is used only when there is no
        // texture.
        if (c.textureWidth > 0) {
            strip.GetSprite().mTexture = TTexture::CreateBlank(c.textureWidth, 32, 0);
        }
        strip.mTextureWidth = c.fallback;
        strip.SetFrames(4, 32, 16, 0.1f);
        // Whatever the layout, SetFrames shows frame 0 at once.
        EXPECT_EQ(strip.mFrames, c.expected) << c.name;
        EXPECT_EQ(strip.GetSprite().mDrawParams.srcRect, (TRectF{0, 0, 32, 16})) << c.name;
    }
    TCadrImage none;
    // A negative count leaves no frames, and Play then does not start.
    none.SetFrames(-3, 32, 16, 0.1f);
    EXPECT_TRUE(none.mFrames.empty());
    EXPECT_EQ(none.GetFrameCount(), 0);
    none.Play(1);
    EXPECT_FALSE(none.IsPlaying());
    TCadrImage whole;
    // A frame width of 0 still builds frames; the second one is asserted at x 0 with zero width.
    whole.SetFrames(2, 0, 16, 0.1f);
    EXPECT_EQ(whole.mFrames[1], (TRect{0, 0, 0, 16}));
}

TEST(CadrImageTest, PlayTimelines) {
    struct Row {
        const char* name;
        int loops;
        bool stayOnLast;
        std::vector<int> frames;   // shown after each update of 0.25 s (frame time 0.1)
        std::vector<bool> results; // Update's answers
        int listenerCalls;
        bool finished;
    };
    const Row rows[] = {
        {"once", 1, false, {1, 2, 0, 0}, {false, false, false, true}, 1, true},
        {"zero plays once", 0, false, {1, 2, 0, 0}, {false, false, false, true}, 1, true},
        {"once, stay on last", 1, true, {1, 2, 2, 2}, {false, false, false, true}, 1, true},
        {"twice, stay on last",
         2,
         true,
         {1, 2, 2, 2, 2},
         {false, false, false, false, true},
         2,
         true},
        {"twice",
         2,
         false,
         {1, 2, 0, 1, 2, 0, 0},
         {false, false, false, false, false, false, true},
         2,
         true},
        {"endless, stay on last ignored",
         -1,
         true,
         {1, 2, 0, 1, 2, 0, 1},
         std::vector<bool>(7, false),
         2,
         false},
    };
    for (const Row& row : rows) {
        TCadrImage strip;
        CountingStripListener listener;
        strip.mListener = &listener;
        strip.mStayOnLast = row.stayOnLast;
        // SetFrames runs while mTextureWidth is still 0, so its frames stack; setting the width to
        // 30 and rebuilding lays the three 10-wide frames in one row.
        strip.SetFrames(3, 10, 10, 0.1f);
        strip.mTextureWidth = 30;
        strip.BuildFrameRects(3);
        // Each 0.25 s update is over the 0.1 s frame time, and at most one frame advances per
        // update, so each update moves exactly one frame; loops 0 plays once like 1, and -1 plays
        // forever with mStayOnLast ignored.
        strip.Play(row.loops);
        EXPECT_EQ(strip.GetCurrentFrame(), 0);
        for (size_t i = 0; i < row.frames.size(); ++i) {
            // Update returns true only on the update after the last loop ended: in "once", the
            // wrap back to frame 0 that ends play still returns false.
            EXPECT_EQ(strip.Update(0.25f), row.results[i]) << row.name << " update " << i;
            EXPECT_EQ(strip.GetCurrentFrame(), row.frames[i]) << row.name << " update " << i;
            EXPECT_FLOAT_EQ(strip.GetSprite().mDrawParams.srcRect.x,
                            static_cast<float>(row.frames[i] * 10))
                << row.name << " update " << i;
        }
        // The listener is called once per finished loop, the final one included; the endless row
        // calls it at each of its two wraps.
        EXPECT_EQ(listener.calls, row.listenerCalls) << row.name;
        EXPECT_EQ(strip.IsFinished(), row.finished) << row.name;
        if (listener.calls > 0) {
            EXPECT_EQ(listener.last, &strip);
        }
    }
}

TEST(CadrImageTest, AtMostOneFrameAdvancesPerUpdate) {
    TCadrImage strip;
    strip.mTextureWidth = 40;
    strip.SetFrames(4, 10, 10, 0.1f);
    strip.Play(-1);
    // 0.05 s is under the 0.1 s frame time, so the frame stays.
    EXPECT_FALSE(strip.Update(0.05f));
    EXPECT_EQ(strip.GetCurrentFrame(), 0);
    // Even 5 s, fifty frame times, advances a single frame.
    EXPECT_FALSE(strip.Update(5.0f));
    EXPECT_EQ(strip.GetCurrentFrame(), 1);
    strip.Stop();
    // A stopped strip reports true and keeps its frame.
    EXPECT_TRUE(strip.Update(5.0f));
    EXPECT_EQ(strip.GetCurrentFrame(), 1);
}

TEST(CadrImageTest, StartAndRestoredFramesAreClamped) {
    TCadrImage strip;
    strip.mTextureWidth = 30;
    strip.mStartFrame = 9;
    // mStartFrame 9 on three frames is clamped to the last, 2, when SetFrames shows it.
    strip.SetFrames(3, 10, 10, 0.1f);
    EXPECT_EQ(strip.GetCurrentFrame(), 2);
    strip.mStartFrame = -4;
    // Play clamps a negative start frame to 0.
    strip.Play(1);
    EXPECT_EQ(strip.GetCurrentFrame(), 0);
    strip.SetFrame(7);
    // SetFrame clamps too, and the source rectangle follows the clamped frame: 2 × 10 = 20.
    EXPECT_EQ(strip.GetCurrentFrame(), 2);
    EXPECT_FLOAT_EQ(strip.GetSprite().mDrawParams.srcRect.x, 20.0f);
}

TEST(CadrImageTest, StateGoldenBytesAndRoundTrip) {
    TCadrImage strip;
    strip.mTextureWidth = 40;
    strip.SetFrames(4, 10, 10, 1.0f);
    strip.Play(-1);
    for (int i = 0; i < 3; ++i) {
        // With a 1 s frame time, three 1 s updates leave frame 3; elapsed and loops are then set
        // directly so the record carries nonzero values.
        strip.Update(1.0f);
    }
    strip.mElapsed = 0.0425f;
    strip.mLoopsDone = 1;
    TBaseBuffer buffer;
    strip.SaveState(buffer);
    // Compared with a fixed record, so any change to the saved layout fails here.
    EXPECT_EQ(buffer.Bytes(),
              Bytes({0x01, 0x2A, 0, 0, 0, 3, 0, 0, 0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}));

    TCadrImage loaded;
    loaded.mTextureWidth = 40;
    loaded.SetFrames(4, 10, 10, 1.0f);
    ASSERT_TRUE(loaded.LoadState(buffer));
    EXPECT_TRUE(loaded.IsPlaying());
    EXPECT_EQ(loaded.GetCurrentFrame(), 3);
    // 0.0425 comes back as 0.042, so the record keeps the elapsed time at a coarser precision than
    // a float holds.
    EXPECT_FLOAT_EQ(loaded.mElapsed, 0.042f);
    EXPECT_EQ(loaded.mLoopCount, -1);
    // The source rectangle is rebuilt from the loaded frame: 3 × 10 = 30.
    EXPECT_FLOAT_EQ(loaded.GetSprite().mDrawParams.srcRect.x, 30.0f);

    // A frame beyond the table is clamped; an empty table shows nothing and does not crash.
    TBaseBuffer far;
    // A record written field by field with the same writers, whose frame lies past the table;
    // loading clamps it to the last frame, 3.
    far.WriteByte(1);
    far.WriteInt(0);
    far.WriteInt(99);
    far.WriteInt(0);
    far.WriteInt(1);
    // A copy is kept so the same record can be loaded a second time into the empty strip.
    TBaseBuffer copy = far;
    ASSERT_TRUE(loaded.LoadState(far));
    EXPECT_EQ(loaded.GetCurrentFrame(), 3);
    TCadrImage empty;
    empty.SetFrames(0, 10, 10, 0.1f);
    ASSERT_TRUE(empty.LoadState(copy));
    EXPECT_FALSE(empty.Update(1.0f)); // the pass over no frames ends the play
    EXPECT_TRUE(empty.Update(1.0f));

    // A cut record fails and changes nothing.
    TBaseBuffer cut;
    // 16 bytes, one short of the 17 of a full record.
    for (int i = 0; i < 16; ++i) {
        cut.WriteByte(1);
    }
    TCadrImage untouched;
    EXPECT_FALSE(untouched.LoadState(cut));
    // A failed load leaves the strip as it was, not playing.
    EXPECT_FALSE(untouched.IsPlaying());
}

TiXmlElement* Parse(TiXmlDocument& doc, const char* text) {
    doc.Parse(text);
    return doc.RootElement();
}

TEST(CadrImageTest, ElementAttributes) {
    TiXmlDocument doc;
    TCadrImage strip;
    // The prefix is joined to filename, and the false flag leaves the texture unloaded. With tw 64
    // and 32-wide frames, startcadr 1 is the second frame of the first row, at x 32. scale 0 is
    // passed over for scalex and scaley, and the angle is in degrees, 90 giving pi/2.
    strip.LoadFromXml(
        Parse(doc, R"(<a filename="fx/s" x="5" y="6" frames="4" speed="0.2" cadrw="32" cadrh="16"
        tw="64" th="32" startcadr="1" additive="1" scale="0" scalex="2" scaley="0.5" angle="90"/>)"),
        false, "textures/");
    EXPECT_EQ(strip.mTexturePath, "textures/fx/s");
    EXPECT_EQ(strip.GetSprite().mImageName, "textures/fx/s");
    EXPECT_FALSE(strip.GetSprite().GetTexture());
    EXPECT_EQ(strip.GetFrameCount(), 4);
    EXPECT_FLOAT_EQ(strip.mFrameTime, 0.2f);
    EXPECT_EQ(strip.GetCurrentFrame(), 1);
    EXPECT_EQ(strip.GetSprite().mDrawParams.srcRect, (TRectF{32, 0, 32, 16}));
    EXPECT_EQ(strip.GetSprite().GetBlendMode(), BlendMode::Additive);
    EXPECT_FLOAT_EQ(strip.GetSprite().GetScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(strip.GetSprite().GetScaleY(), 0.5f);
    EXPECT_FLOAT_EQ(strip.GetX(), 5.0f);
    EXPECT_NEAR(strip.GetAngle(), 1.5707963f, 1e-6f);
    // The element's angle leaves the pivot alone; the strip's own SetAngle moves it.
    EXPECT_FALSE(strip.GetSprite().mCustomPivot);
    strip.SetAngle(0.5f);
    EXPECT_TRUE(strip.GetSprite().mCustomPivot);
    // SetAngle puts the pivot at the frame's centre: half of 32 by 16 is (16, 8).
    EXPECT_FLOAT_EQ(strip.GetSprite().mDrawParams.pivotX, 16.0f);
    EXPECT_FLOAT_EQ(strip.GetSprite().mDrawParams.pivotY, 8.0f);

    TiXmlDocument doc2;
    TCadrImage uniform;
    // A nonzero scale wins over scalex and scaley on both axes, and centerx alone sets a custom
    // pivot; without additive the blend stays AlphaBlend.
    uniform.LoadFromXml(Parse(doc2, R"(<a scale="1.5" scalex="2" scaley="3" centerx="4"/>)"), false,
                        "");
    EXPECT_FLOAT_EQ(uniform.GetSprite().GetScaleX(), 1.5f);
    EXPECT_FLOAT_EQ(uniform.GetSprite().GetScaleY(), 1.5f);
    EXPECT_TRUE(uniform.GetSprite().mCustomPivot);
    EXPECT_FLOAT_EQ(uniform.GetSprite().mDrawParams.pivotX, 4.0f);
    EXPECT_EQ(uniform.GetSprite().GetBlendMode(), BlendMode::AlphaBlend);
}

TEST(CadrImageTest, RotatedStripTurnsAboutEachFrameCentre) {
    korvtest::SoftwareCanvas canvas(100, 100);
    korvtest::FixtureAssets assets;
    // Two frames of 9 x 3: green, then red.
    assets.Png("bars.png", 18, 3, [](int x, int) { return x < 9 ? kGreen : kRed; });
    TCadrImage strip;
    strip.GetSprite().Load("bars");
    strip.SetFrames(2, 9, 3, 0.1f);
    strip.GetSprite().SetPosition(50.0f, 50.0f, false);
    // A quarter turn stands the 9 by 3 frame upright as 3 by 9 about (50, 50): the column through
    // x 50 takes the frame's colour, x 53 and x 41 stay black, and 27 pixels are coloured for
    // either frame.
    strip.SetAngle(kPi / 2.0f);
    for (int frame = 0; frame < 2; ++frame) {
        const uint32_t colour = frame == 0 ? kGreen : kRed;
        canvas.Clear();
        strip.SetFrame(frame);
        strip.Draw(1.0f);
        // Upright through (50, 50), whichever frame is shown.
        EXPECT_EQ(canvas.At(50, 46), colour) << frame;
        EXPECT_EQ(canvas.At(50, 50), colour) << frame;
        EXPECT_EQ(canvas.At(50, 53), colour) << frame;
        EXPECT_EQ(canvas.At(53, 50), kBlack) << frame;
        EXPECT_EQ(canvas.At(41, 50), kBlack) << frame;
        EXPECT_EQ(canvas.CountAll(colour), 27) << frame;
    }
}

TiXmlElement* Timed(TiXmlDocument& doc, const char* ctime) {
    // Wraps the times in a one-element document; the element belongs to doc, which must outlive
    // it.
    std::string text = std::string("<a ctime=\"") + ctime + "\"/>";
    doc.Parse(text.c_str());
    return doc.RootElement();
}

// A timed strip of 10 x 10 frames playing the times.
void PlayTimed(TTimeCadrImage& strip, TiXmlDocument& doc, int frames, const char* times,
               int loops) {
    strip.mTextureWidth = frames * 10;
    // Frame time 0, so only the ctime times step the strip.
    strip.SetFrames(frames, 10, 10, 0.0f);
    strip.LoadFrameTimes(Timed(doc, times));
    strip.Play(loops);
}

TEST(TimeCadrImageTest, Timelines) {
    const struct {
        const char* name;
        const char* ctime;
        int loops;
        std::vector<int> frames; // after each update of 0.25 s
        std::vector<bool> results;
    } cases[] = {
        {"once", "0.5,0.25,0.25", 1, {0, 1, 2, 2, 2}, {false, false, false, true, true}},
        {"zero time lasts one update", "0.5,0,0.25", 1, {0, 1, 2, 2}, {false, false, false, true}},
        {"endless", "0.25,0.25,0.25", 0, {1, 2, 0, 1, 2, 0, 1}, std::vector<bool>(7, false)},
        {"twice",
         "0.25,0.25,0.25",
         2,
         {1, 2, 0, 1, 2, 2},
         {false, false, false, false, false, true}},
        {"no times never steps", "", 1, {0, 0, 0}, {false, false, false}},
    };
    for (const auto& c : cases) {
        TiXmlDocument doc;
        TTimeCadrImage strip;
        // Each update is 0.25 s: a 0.5 s frame holds two updates and a 0 s frame one; unlike the
        // plain strip, loops 0 here plays endlessly.
        PlayTimed(strip, doc, 3, c.ctime, c.loops);
        EXPECT_EQ(strip.GetCurrentFrame(), 0) << c.name;
        for (size_t i = 0; i < c.frames.size(); ++i) {
            // An empty ctime gives no times, so the strip never steps and never reports the end.
            EXPECT_EQ(strip.Update(0.25f), c.results[i]) << c.name << " update " << i;
            EXPECT_EQ(strip.GetCurrentFrame(), c.frames[i]) << c.name << " update " << i;
        }
        // IsFinished stays false in every row, even after Update has returned true.
        EXPECT_FALSE(strip.IsFinished()) << c.name;
    }
}

TEST(TimeCadrImageTest, ReplayStartsOverAndStateRoundTrips) {
    TiXmlDocument doc;
    TTimeCadrImage strip;
    PlayTimed(strip, doc, 3, "0.5,0.25,0.25", 1);
    // Runs until Update reports the end, which leaves timed play stopped.
    while (!strip.Update(0.25f)) {
    }
    EXPECT_FALSE(strip.IsTimedPlaying());
    // Play starts over at frame 0 with the time reset, so the 0.5 s first frame again holds two
    // updates.
    strip.Play(1);
    EXPECT_EQ(strip.GetCurrentFrame(), 0);
    EXPECT_FALSE(strip.Update(0.25f));
    EXPECT_EQ(strip.GetCurrentFrame(), 0);
    EXPECT_FALSE(strip.Update(0.25f));
    EXPECT_EQ(strip.GetCurrentFrame(), 1);

    TBaseBuffer buffer;
    strip.SaveState(buffer);
    // 30 bytes: the plain strip's 17-byte record first, then 13 of the timed strip's own, the tail
    // compared from offset 17 with a fixed list.
    ASSERT_EQ(buffer.ByteCount(), 30u);
    EXPECT_EQ(std::vector<uint8_t>(buffer.Bytes().begin() + 17, buffer.Bytes().end()),
              Bytes({1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 0, 0, 0}));

    TiXmlDocument doc2;
    TTimeCadrImage loaded;
    loaded.mTextureWidth = 30;
    loaded.SetFrames(3, 10, 10, 0.0f);
    loaded.LoadFrameTimes(Timed(doc2, "0.5,0.25,0.25"));
    // The loaded strip needs the same frames and times set up first; the record restores playing,
    // frame 1 and the time within it, so two more updates reach the end.
    ASSERT_TRUE(loaded.LoadState(buffer));
    EXPECT_TRUE(loaded.IsTimedPlaying());
    EXPECT_EQ(loaded.GetCurrentFrame(), 1);
    EXPECT_FALSE(loaded.Update(0.25f));
    EXPECT_EQ(loaded.GetCurrentFrame(), 2);
    EXPECT_TRUE(loaded.Update(0.25f));

    TBaseBuffer cut;
    // 29 bytes, one short of a full record, so the load fails.
    for (int i = 0; i < 29; ++i) {
        cut.WriteByte(0);
    }
    EXPECT_FALSE(loaded.LoadState(cut));
}

// The time past a frame's end counts towards the next one, so eight updates
// of 5/32 s step through five frames of a quarter second, plain or timed.
TEST(CadrImageTest, TheTimePastAFrameCountsTowardsTheNext) {
    // 5/32 s is 0.15625. With 0.25 s frames: 0.156 stays on 0; 0.3125 moves to 1 with 0.0625 left;
    // 0.219 stays; 0.375 moves to 2 keeping 0.125; 0.281 moves to 3 keeping 0.031; 0.1875 stays;
    // 0.344 wraps to 0 keeping 0.094; 0.25 moves to 1.
    const std::vector<int> expected = {0, 1, 1, 2, 3, 3, 0, 1};
    TCadrImage strip;
    strip.mTextureWidth = 40;
    strip.SetFrames(4, 10, 10, 0.25f);
    strip.Play(-1);
    TiXmlDocument doc;
    TTimeCadrImage timed;
    // Loops 0 makes the timed strip endless, matching the plain strip's -1.
    PlayTimed(timed, doc, 4, "0.25,0.25,0.25,0.25", 0);
    std::vector<int> plain;
    std::vector<int> stepped;
    for (size_t i = 0; i < expected.size(); ++i) {
        strip.Update(0.15625f);
        timed.Update(0.15625f);
        plain.push_back(strip.GetCurrentFrame());
        stepped.push_back(timed.GetCurrentFrame());
    }
    EXPECT_EQ(plain, expected);
    EXPECT_EQ(stepped, expected);
}

} // namespace
