/*
 * Plays one Ogg Theora movie held wholly in memory. Open reads the file, and ParseHeaders finds
 * the picture stream, reads its three headers and builds the decoder. AdvanceTo then pulls packets
 * through NextPacket and ReadPage and decodes them until a frame reaches the asked time.
 * ConvertFrame or the texture updates turn that frame into ARGB pixels. The page, packet, stream
 * and decoder state lives in members that every step shares, so ParseHeaders has to succeed before
 * any decoding. When the data runs out, NextPacket counts the pass, tells the listener, and either
 * stops or rewinds through Rewind, which parses the headers again from byte zero.
 */
#include "engine/media/VideoWindow.h"

#include "engine/core/File.h"
#include "engine/core/Logger.h"
#include "engine/graphics/Texture.h"
#include "engine/media/VideoFrame.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// The sync layer is fed in pieces of this size.
constexpr uint32_t kFeedBytes = 4096;
// Movies are read whole; anything larger is not a movie of this game.
constexpr long kMaxFileBytes = 256L * 1024 * 1024;
// Decoder buffers are sized from the header; refuse absurd pictures before allocating.
constexpr uint32_t kMaxPictureSide = 4096;

// Copies only the plane pointers and strides, plus the picture rectangle from the header; no pixel
// data is copied.
TYCbCrFrame FrameOf(const th_ycbcr_buffer planes, const th_info& info) {
    TYCbCrFrame frame;
    frame.y = planes[0].data;
    frame.cb = planes[1].data;
    frame.cr = planes[2].data;
    frame.yStride = planes[0].stride;
    frame.cbStride = planes[1].stride;
    frame.crStride = planes[2].stride;
    frame.picX = static_cast<int>(info.pic_x);
    frame.picY = static_cast<int>(info.pic_y);
    frame.picWidth = static_cast<int>(info.pic_width);
    frame.picHeight = static_cast<int>(info.pic_height);
    return frame;
}

} // namespace

// These structs must be initialised before anything else, so the clears in the destructor and the
// resets in Close always act on valid state.
TVideoWindow::TVideoWindow() {
    ogg_sync_init(&mSync);
    th_info_init(&mInfo);
    th_comment_init(&mComment);
}

// Close runs first so the decoder and stream are freed while the info and comment they were built
// from still exist.
TVideoWindow::~TVideoWindow() {
    Close();
    ogg_sync_clear(&mSync);
    th_info_clear(&mInfo);
    th_comment_clear(&mComment);
}

// Close comes only after the file has opened, so a name that cannot be opened leaves the previous
// movie loaded; mFileName is kept because Close does not touch it.
float TVideoWindow::Open(const std::string& fileName) {
    TFile file;
    if (!file.Open(fileName, false)) {
        LogLine("TVideoWindow : error opening file %s", fileName.c_str());
        return 0.0f;
    }
    mFileName = fileName;
    Close();
    const long size = file.GetSize();
    if (size < 0 || size > kMaxFileBytes) {
        LogLine("TVideoWindow : cannot read file %s", fileName.c_str());
        mGood = false;
        return 0.0f;
    }
    mData.resize(static_cast<size_t>(size));
    // Any answer from Read other than 1 counts as a failed read. An empty file skips the read and
    // then fails in ParseHeaders, because ReadPage finds no page.
    if (size > 0 && file.Read(mData.data(), mData.size()) != 1) {
        LogLine("TVideoWindow : cannot read file %s", fileName.c_str());
        mData.clear();
        mGood = false;
        return 0.0f;
    }
    file.Close();
    if (!ParseHeaders()) {
        LogLine("TVideoWindow : no playable picture stream in %s", fileName.c_str());
        return 0.0f;
    }
    if (mInfo.fps_numerator == 0 || mInfo.fps_denominator == 0) {
        return 0.0f;
    }
    // For example, 30000/1001 gives about 29.97.
    return static_cast<float>(static_cast<double>(mInfo.fps_numerator) /
                              static_cast<double>(mInfo.fps_denominator));
}

// Feeds the sync layer in pieces of at most kFeedBytes until a whole page comes out. A 10000-byte
// movie is fed as 4096, 4096 and 1808 bytes. The answer is false when the data ends before a page
// completes.
bool TVideoWindow::ReadPage() {
    while (ogg_sync_pageout(&mSync, &mPage) != 1) {
        if (mReadPosition >= mData.size()) {
            return false;
        }
        const uint32_t bytes =
            std::min<uint32_t>(kFeedBytes, static_cast<uint32_t>(mData.size()) - mReadPosition);
        char* buffer = ogg_sync_buffer(&mSync, bytes);
        if (!buffer) {
            return false;
        }
        std::memcpy(buffer, mData.data() + mReadPosition, bytes);
        ogg_sync_wrote(&mSync, bytes);
        mReadPosition += bytes;
    }
    return true;
}

// mGood stays false unless every check below passes.
bool TVideoWindow::ParseHeaders() {
    mGood = false;
    if (!ReadPage()) {
        return false;
    }
    // The picture stream is the first beginning-of-stream page whose first
    // packet the Theora header parser takes; every other stream is ignored.
    while (ogg_page_bos(&mPage)) {
        ogg_stream_state candidate;
        ogg_stream_init(&candidate, ogg_page_serialno(&mPage));
        ogg_stream_pagein(&candidate, &mPage);
        ogg_packet packet;
        // Once a stream has been kept, later beginning-of-stream pages are still read but always
        // cleared.
        if (!mHasStream && ogg_stream_packetout(&candidate, &packet) == 1 &&
            th_decode_headerin(&mInfo, &mComment, &mSetup, &packet) >= 0) {
            mStream = candidate;
            mHasStream = true;
            mHeaderCount = 1;
        } else {
            ogg_stream_clear(&candidate);
        }
        if (!ReadPage()) {
            return false;
        }
    }
    if (!mHasStream) {
        return false;
    }
    // This is the first page after the beginning-of-stream pages. libogg's pagein takes it only if
    // its serial number matches the kept stream.
    ogg_stream_pagein(&mStream, &mPage);
    // The three headers are info, comment and setup; the first came with the beginning-of-stream
    // page.
    while (mHeaderCount < 3) {
        const int result = ogg_stream_packetout(&mStream, &mPacket);
        if (result < 0) {
            return false;
        }
        if (result == 1) {
            // 0 is a data packet where a header belongs; negative a broken header.
            if (th_decode_headerin(&mInfo, &mComment, &mSetup, &mPacket) <= 0) {
                return false;
            }
            ++mHeaderCount;
            continue;
        }
        // A packetout result of 0 means the stream needs another page; pages of other streams are
        // read and dropped.
        if (!ReadPage()) {
            return false;
        }
        if (ogg_page_serialno(&mPage) == mStream.serialno) {
            ogg_stream_pagein(&mStream, &mPage);
        }
    }
    if (mInfo.pixel_fmt != TH_PF_420) {
        LogLine("TVideoWindow : %s is not a 4:2:0 movie", mFileName.c_str());
        return false;
    }
    // frame_width and frame_height size the decoder's buffers, so they are bounded here before
    // th_decode_alloc.
    if (mInfo.pic_width == 0 || mInfo.pic_height == 0 || mInfo.frame_width > kMaxPictureSide ||
        mInfo.frame_height > kMaxPictureSide) {
        LogLine("TVideoWindow : %s has an unusable picture size", mFileName.c_str());
        return false;
    }
    mDecoder = th_decode_alloc(&mInfo, mSetup);
    // The setup is needed only to build the decoder, so it is freed here whether or not the
    // decoder was built.
    th_setup_free(mSetup);
    mSetup = nullptr;
    if (!mDecoder) {
        return false;
    }
    // For example, 25/1 frames per second gives 0.04 seconds a frame.
    mFrameDuration = mInfo.fps_numerator == 0 ? 0.0f
                                              : static_cast<float>(mInfo.fps_denominator) /
                                                    static_cast<float>(mInfo.fps_numerator);
    mPostLevelMax = 0;
    // Decoding starts at the highest post-processing level; AdvanceTo lowers it when frames come
    // late.
    th_decode_ctl(mDecoder, TH_DECCTL_GET_PPLEVEL_MAX, &mPostLevelMax, sizeof(mPostLevelMax));
    mPostChange = 0;
    ApplyPostProcessing(mPostLevelMax);
    mGood = true;
    return true;
}

// Fills mPacket with the next packet of the kept stream. A hole in the stream or the end of the
// data clears mGood.
bool TVideoWindow::ReadPacket() {
    for (;;) {
        if (mHasStream) {
            const int result = ogg_stream_packetout(&mStream, &mPacket);
            if (result == 1) {
                return true;
            }
            if (result < 0) {
                mGood = false;
                return false;
            }
        }
        if (!ReadPage()) {
            mGood = false;
            return false;
        }
        if (mHasStream && ogg_page_serialno(&mPage) == mStream.serialno) {
            ogg_stream_pagein(&mStream, &mPage);
        }
    }
}

// result stays -1 without a stream, so only a packetout result of 0 reads another page.
bool TVideoWindow::NextPacket() {
    for (;;) {
        int result = -1;
        if (mHasStream) {
            result = ogg_stream_packetout(&mStream, &mPacket);
            if (result == 1) {
                return true;
            }
        }
        if (result == 0 && ReadPage()) {
            if (ogg_page_serialno(&mPage) == mStream.serialno) {
                ogg_stream_pagein(&mStream, &mPage);
            }
            continue;
        }
        // The end of the data, or a stream error, ends the pass.
        ++mLoopCount;
        if (mListener) {
            mListener->OnVideoLoop(mLoopCount);
        }
        // With mLoopLimit 1, the first end of the data makes mLoopCount 1 and stops the reader;
        // with -1 it rewinds every time.
        if (mLoopLimit != -1 && mLoopCount >= mLoopLimit) {
            mGood = false;
            return false;
        }
        // After a successful rewind, ReadPacket has already placed the first data packet in
        // mPacket, so answering true hands that packet to AdvanceTo.
        if (!Rewind()) {
            mGood = false;
            return false;
        }
        mGood = true;
        return true;
    }
}

bool TVideoWindow::Rewind() {
    mReadPosition = 0;
    mFrameEndTime = 0.0f;
    mTargetTime = 0.0f;
    mLooped = true;
    ClearDecoder();
    ogg_sync_reset(&mSync);
    // A pass that finds no picture packet ends the reader instead of
    // searching the data again and again.
    return ParseHeaders() && ReadPacket();
}

bool TVideoWindow::AdvanceTo(float movieTime) {
    if (!mGood) {
        return false;
    }
    if (!mDecoder) {
        mGood = false;
        return false;
    }
    mTargetTime = movieTime;
    // If this call rewinds, Rewind resets mTargetTime to 0, so the first frame of the new pass
    // ends the loop.
    if (NextPacket()) {
        for (;;) {
            // A level change is applied between packets, never in the middle of a decode.
            if (mPostChange != 0) {
                ApplyPostProcessing(mPostLevel + mPostChange);
                mPostChange = 0;
            }
            // Telling the decoder the packet's granule position keeps th_granule_frame counting in
            // absolute frames, including after a rewind.
            if (mPacket.granulepos >= 0) {
                th_decode_ctl(mDecoder, TH_DECCTL_SET_GRANPOS, &mPacket.granulepos,
                              sizeof(mPacket.granulepos));
            }
            ogg_int64_t granule = -1;
            const int result = th_decode_packetin(mDecoder, &mPacket, &granule);
            // A repeated frame (an empty packet) lasts as long as a new one:
            // counting only new frames would race through still scenes.
            if (result == 0 || result == TH_DUPFRAME) {
                mFrameDecoded = true;
                // The frame ends one frame after it starts. Frame 49 at 25/1 ends at 50 * 1 / 25 =
                // 2.0 s. Without a granule the value is -1, which never reaches a non-negative
                // target, so decoding goes on.
                mFrameEndTime =
                    granule >= 0 ? static_cast<float>(static_cast<double>(
                                                          th_granule_frame(mDecoder, granule) + 1) *
                                                      mInfo.fps_denominator / mInfo.fps_numerator)
                                 : -1.0f;
                // Header packets and packets the decoder rejects give other results and are simply
                // skipped.
                if (mFrameEndTime >= mTargetTime) {
                    break;
                }
                // A late frame: decode faster by lowering the post-processing.
                mPostChange = mPostLevel > 0 ? -1 : 0;
            }
            if (!NextPacket()) {
                break;
            }
        }
    }
    // The lead is compared with one frame's duration: a duration of 0.04 with an end of 2.0 and a
    // target of 1.9 gives a lead of 0.1, so the level rises. An exact match leaves the level
    // unchanged.
    const float lead = mFrameEndTime - mTargetTime;
    if (lead > mFrameDuration) {
        mPostChange = mPostLevel < mPostLevelMax ? 1 : 0;
    } else if (lead < mFrameDuration) {
        mPostChange = mPostLevel > 0 ? -1 : 0;
    }
    // True even when NextPacket failed in this call; mGood then tells the owner the reader has
    // stopped.
    return true;
}

void TVideoWindow::UpdateTexture(const RefHandle<TTexture>& target, bool keepAlpha) {
    UpdateLockedTexture(target, false, keepAlpha);
}

void TVideoWindow::UpdateAlphaTexture(const RefHandle<TTexture>& target, bool keepAlpha) {
    UpdateLockedTexture(target, true, keepAlpha);
}

void TVideoWindow::UpdateLockedTexture(const RefHandle<TTexture>& target, bool alphaLayout,
                                       bool keepAlpha) {
    if (!target || !mDecoder || !mFrameDecoded) {
        return;
    }
    void* pixels = nullptr;
    int pitch = 0;
    // The texture is written only while locked and is always unlocked after the conversion.
    if (!target->Lock(&pixels, &pitch, 2)) {
        return;
    }
    ConvertFrame({static_cast<uint32_t*>(pixels), pitch, static_cast<int>(target->GetWidth()),
                  static_cast<int>(target->GetHeight())},
                 alphaLayout, keepAlpha);
    target->Unlock();
}

void TVideoWindow::ConvertFrame(const TArgbTarget& target, bool alphaLayout, bool keepAlpha) {
    th_ycbcr_buffer planes;
    // When no frame can be fetched, mFrameReady and the kept alpha table keep their earlier
    // values.
    if (!mDecoder || !mFrameDecoded || th_decode_ycbcr_out(mDecoder, planes) != 0) {
        return;
    }
    mAlphaLayout = alphaLayout;
    // Without keepAlpha, mAlphaRows is left as the last conversion that kept it.
    std::vector<std::vector<int>>* rows = keepAlpha ? &mAlphaRows : nullptr;
    if (alphaLayout) {
        const TFrameMask mask{mMask.Get(), mMaskOffsetX, mMaskOffsetY};
        mMaskedVisible = ConvertAlphaFrame(FrameOf(planes, mInfo), target, mask, rows);
    } else {
        mMaskedVisible = false;
        ConvertPlainFrame(FrameOf(planes, mInfo), target, rows);
    }
    mFrameReady = true;
}

int TVideoWindow::GetAlphaAt(int x, int y) const {
    // Negative coordinates wrap to huge unsigned values: x = -1 becomes 4294967295, which fails
    // the range check and answers 0.
    const auto row = static_cast<size_t>(static_cast<unsigned>(y));
    const auto column = static_cast<size_t>(static_cast<unsigned>(x));
    if (row >= mAlphaRows.size() || column >= mAlphaRows[row].size()) {
        return 0;
    }
    return mAlphaRows[row][column];
}

unsigned TVideoWindow::GetFrameWidth() const {
    // For example, 640 becomes 320.
    return mAlphaLayout ? mInfo.pic_width / 2 : mInfo.pic_width;
}

void TVideoWindow::ApplyPostProcessing(int level) {
    // The level is stored even when it lies outside 0..7 or there is no decoder; only levels
    // inside the range reach the decoder.
    mPostLevel = level;
    if (mDecoder && level >= 0 && level <= 7) {
        th_decode_ctl(mDecoder, TH_DECCTL_SET_PPLEVEL, &level, sizeof(level));
    }
}

// Everything is freed and the header structs are reinitialised, so a new ParseHeaders starts from
// nothing. Clearing mFrameDecoded makes texture updates do nothing until a new frame is decoded.
void TVideoWindow::ClearDecoder() {
    if (mDecoder) {
        th_decode_free(mDecoder);
        mDecoder = nullptr;
    }
    if (mSetup) {
        th_setup_free(mSetup);
        mSetup = nullptr;
    }
    if (mHasStream) {
        ogg_stream_clear(&mStream);
        mHasStream = false;
    }
    mHeaderCount = 0;
    mFrameDecoded = false;
    th_info_clear(&mInfo);
    th_comment_clear(&mComment);
    th_info_init(&mInfo);
    th_comment_init(&mComment);
}

// The sync state is reset rather than cleared, because the constructor initialised it and the
// destructor clears it.
void TVideoWindow::Close() {
    ClearDecoder();
    ogg_sync_reset(&mSync);
    mData.clear();
    // shrink_to_fit returns the movie's memory; clear alone would keep the capacity.
    mData.shrink_to_fit();
    mReadPosition = 0;
}
