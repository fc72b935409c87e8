#pragma once

#include "engine/core/KorvellinCommon/RefHandle.h"

#include <ogg/ogg.h>
#include <theora/theoradec.h>

#include <cstdint>
#include <string>
#include <vector>

class TTexture;
struct TArgbTarget;

// Told by the movie reader each time its data runs out.
class TVideoWindowDataListener {
public:
    virtual ~TVideoWindowDataListener() = default;
    // Called from inside TVideoWindow::AdvanceTo with the passes completed so
    // far, before the reader rewinds or stops; it must not destroy the reader.
    virtual void OnVideoLoop(int loopCount) { (void)loopCount; }
};

// Reads one Ogg Theora movie wholly into memory and decodes its picture
// stream on demand up to a movie time; other streams of the file are
// ignored. Only 4:2:0 pictures are decoded. At the end of the data it rewinds
// until the loop limit is reached. One reader serves one run of a movie.
class TVideoWindow final {
public:
    TVideoWindow();
    ~TVideoWindow();
    TVideoWindow(const TVideoWindow&) = delete;
    TVideoWindow& operator=(const TVideoWindow&) = delete;

    // Reads the file (a logical path) and its headers. Answers the frame rate,
    // or 0.0 when the file cannot be read, holds no usable picture stream or
    // names no rate.
    float Open(const std::string& fileName);
    // Decodes until the frame that covers the time (seconds). False only when
    // the reader was no longer good on entry.
    bool AdvanceTo(float movieTime);
    // Convert the current frame into a locked streaming texture; keepAlpha
    // also keeps the per-pixel alpha for GetAlphaAt.
    void UpdateTexture(const RefHandle<TTexture>& target, bool keepAlpha);
    void UpdateAlphaTexture(const RefHandle<TTexture>& target, bool keepAlpha);
    // The same conversion into pixels the caller holds (plain or alpha layout).
    void ConvertFrame(const TArgbTarget& target, bool alphaLayout, bool keepAlpha);
    // The kept alpha of a frame pixel; 0 outside the table.
    int GetAlphaAt(int x, int y) const;
    // The picture width, halved in the alpha layout.
    unsigned GetFrameWidth() const;
    unsigned GetPictureHeight() const { return mInfo.pic_height; }
    float GetFrameDuration() const { return mFrameDuration; }
    float GetFrameEndTime() const { return mFrameEndTime; }
    const std::string& GetFileName() const { return mFileName; }
    // Frees the decoder, the stream states and the file buffer.
    void Close();

    // Set by the owner before Open.
    int mLoopLimit = 1;                            // passes through the data; -1 loops without end
    TVideoWindowDataListener* mListener = nullptr; // not owned
    bool mAlphaLayout = false;
    // Read (and cleared) by the owner.
    bool mGood = true;
    bool mLooped = false;
    bool mFrameReady = false;
    bool mMaskedVisible = false;
    int mLoopCount = 0;
    // The lens of an alpha movie and where the frame's top-left pixel lies in it.
    int mMaskOffsetX = 0;
    int mMaskOffsetY = 0;
    RefHandle<TTexture> mMask;

private:
    void UpdateLockedTexture(const RefHandle<TTexture>& target, bool alphaLayout, bool keepAlpha);
    bool ReadPage();
    bool ParseHeaders();
    bool ReadPacket();
    bool NextPacket();
    // Back to the start of the data with a fresh decoder.
    bool Rewind();
    void ApplyPostProcessing(int level);
    void ClearDecoder();

    uint32_t mReadPosition = 0;
    ogg_sync_state mSync{};
    ogg_page mPage{};
    ogg_packet mPacket{};
    ogg_stream_state mStream{};
    bool mHasStream = false;
    int mHeaderCount = 0;
    // A frame has come out of the decoder since the last (re)start.
    bool mFrameDecoded = false;
    th_info mInfo{};
    th_comment mComment{};
    th_dec_ctx* mDecoder = nullptr;
    th_setup_info* mSetup = nullptr;
    float mFrameDuration = 0.0f;
    float mFrameEndTime = 0.0f;
    int mPostLevel = 0;
    int mPostLevelMax = 0;
    int mPostChange = 0;
    std::vector<unsigned char> mData;
    float mTargetTime = 0.0f;
    std::string mFileName;
    std::vector<std::vector<int>> mAlphaRows;
};
