/*
 * Builds an in-memory Ogg file for media tests. The file holds a Theora video stream encoded with
 * libtheora, optionally multiplexed with a second stream of dummy packets; when options.theora is
 * off, it holds that second stream alone. Headers go out first, with each stream's opening page
 * before any later page. Each frame's pixels then come from the caller's function, are packed into
 * Y, Cb and Cr planes, encoded, and written as pages, either flushed per frame or emitted as full
 * pages. The bytes are returned as a string.
 */
#include "tests/media/TheoraWriter.h"

#include <ogg/ogg.h>
#include <theora/theoraenc.h>

#include <cstring>
#include <vector>

namespace mediatest {

namespace {

void AppendPage(std::string& out, const ogg_page& page) {
    // A page is its header bytes followed by its body bytes, written back to back.
    out.append(reinterpret_cast<const char*>(page.header), static_cast<size_t>(page.header_len));
    out.append(reinterpret_cast<const char*>(page.body), static_cast<size_t>(page.body_len));
}

void FlushAll(std::string& out, ogg_stream_state& stream) {
    ogg_page page;
    // flush forces out whatever the stream holds, even a short page; pageout below hands out only
    // pages libogg deems full.
    while (ogg_stream_flush(&stream, &page) != 0) {
        AppendPage(out, page);
    }
}

void PageOutAll(std::string& out, ogg_stream_state& stream) {
    ogg_page page;
    while (ogg_stream_pageout(&stream, &page) != 0) {
        AppendPage(out, page);
    }
}

// A stand-in for a sound stream: a Vorbis-like first packet and some data.
class OtherStream {
public:
    OtherStream() { ogg_stream_init(&mStream, 0x5157); }
    ~OtherStream() { ogg_stream_clear(&mStream); }
    OtherStream(const OtherStream&) = delete;
    OtherStream& operator=(const OtherStream&) = delete;

    void WriteHead(std::string& out) {
        std::string head = "\x01vorbis";
        head.append(23, '\x02');
        // The head is the stream's beginning packet and is flushed at once, so it sits alone on
        // its page.
        Packet(head, true);
        FlushAll(out, mStream);
    }
    void WriteData(std::string& out, bool last) {
        Packet(std::string(40, '\x55'), false, last);
        FlushAll(out, mStream);
    }

private:
    void Packet(const std::string& bytes, bool first, bool last = false) {
        // ogg_packet wants a non-const pointer, so the bytes are copied. packetin copies the body
        // into the stream, so the vector may go away on return. Granule positions rise by 100 per
        // packet: 0, 100, 200 and 300 for the head and three data packets.
        ogg_packet packet{};
        std::vector<unsigned char> copy(bytes.begin(), bytes.end());
        packet.packet = copy.data();
        packet.bytes = static_cast<long>(copy.size());
        packet.b_o_s = first ? 1 : 0;
        packet.e_o_s = last ? 1 : 0;
        packet.granulepos = mNumber * 100;
        packet.packetno = mNumber++;
        ogg_stream_packetin(&mStream, &packet);
    }

    ogg_stream_state mStream{};
    long mNumber = 0;
};

} // namespace

std::string EncodeTheora(const TheoraMovieOptions& options, const PixelFunction& pixel) {
    std::string out;
    OtherStream other;
    // Without Theora the output is just the other stream: its head page and three data pages, the
    // third marked as end of stream.
    if (!options.theora) {
        other.WriteHead(out);
        for (int i = 0; i < 3; ++i) {
            other.WriteData(out, i == 2);
        }
        return out;
    }

    th_info info;
    th_info_init(&info);
    // Theora codes whole 16-pixel macroblocks, so the frame rounds the picture plus its offset up
    // to a multiple of 16. For example, picX 0 and width 20 give (0 + 20 + 15) & ~15 = 32.
    const int codedWidth = (options.picX + options.width + 15) & ~15;
    const int codedHeight = (options.picY + options.height + 15) & ~15;
    info.frame_width = static_cast<ogg_uint32_t>(codedWidth);
    info.frame_height = static_cast<ogg_uint32_t>(codedHeight);
    info.pic_width = static_cast<ogg_uint32_t>(options.width);
    info.pic_height = static_cast<ogg_uint32_t>(options.height);
    info.pic_x = static_cast<ogg_uint32_t>(options.picX);
    info.pic_y = static_cast<ogg_uint32_t>(options.picY);
    info.fps_numerator = options.fpsNumerator;
    info.fps_denominator = options.fpsDenominator;
    info.aspect_numerator = 1;
    info.aspect_denominator = 1;
    info.pixel_fmt = static_cast<th_pixel_fmt>(options.pixelFormat);
    // A zero bitrate together with quality 63 asks libtheora for quality-driven coding at the top
    // of its 0..63 scale.
    info.target_bitrate = 0;
    info.quality = 63;
    th_enc_ctx* encoder = th_encode_alloc(&info);
    th_info_clear(&info);
    if (!encoder) {
        // If the encoder cannot be made, out is still empty and is returned as is.
        return out;
    }

    ogg_stream_state stream;
    ogg_stream_init(&stream, 0x7A11);
    th_comment comment;
    th_comment_init(&comment);
    ogg_packet packet;
    bool first = true;
    // flushheader returns a positive value for each header packet still to go, and 0 once all are
    // out.
    while (th_encode_flushheader(encoder, &comment, &packet) > 0) {
        ogg_stream_packetin(&stream, &packet);
        if (first) {
            // The identification header alone on the first page, then the other
            // stream's first page: every beginning page comes before the rest.
            FlushAll(out, stream);
            if (options.otherStream) {
                other.WriteHead(out);
            }
            first = false;
        }
    }
    FlushAll(out, stream);
    th_comment_clear(&comment);

    // 4:2:0 halves chroma both ways, 4:2:2 only across, and 4:4:4 not at all. For a 32x32 frame
    // that gives chroma planes of 16x16, 16x32 and 32x32.
    const bool fullChromaX = options.pixelFormat == TH_PF_444;
    const bool fullChromaY = options.pixelFormat != TH_PF_420;
    const int chromaWidth = fullChromaX ? codedWidth : codedWidth / 2;
    const int chromaHeight = fullChromaY ? codedHeight : codedHeight / 2;
    std::vector<unsigned char> luma(static_cast<size_t>(codedWidth * codedHeight));
    std::vector<unsigned char> cb(static_cast<size_t>(chromaWidth * chromaHeight));
    std::vector<unsigned char> cr(cb.size());
    for (int frame = 0; frame < options.frames; ++frame) {
        for (int y = 0; y < codedHeight; ++y) {
            for (int x = 0; x < codedWidth; ++x) {
                // The function is asked for every coded pixel, padding included. For subsampled
                // formats only pixels at even x or y supply chroma, so in 4:2:0 the chroma sample
                // at (1, 0) comes from pixel (2, 0).
                const Yuv value = pixel(frame, x, y);
                luma[static_cast<size_t>(y * codedWidth + x)] = value.y;
                const bool chromaX = fullChromaX || x % 2 == 0;
                const bool chromaY = fullChromaY || y % 2 == 0;
                if (chromaX && chromaY) {
                    const int cx = fullChromaX ? x : x / 2;
                    const int cy = fullChromaY ? y : y / 2;
                    cb[static_cast<size_t>(cy * chromaWidth + cx)] = value.cb;
                    cr[static_cast<size_t>(cy * chromaWidth + cx)] = value.cr;
                }
            }
        }
        th_ycbcr_buffer planes;
        planes[0] = {codedWidth, codedHeight, codedWidth, luma.data()};
        planes[1] = {chromaWidth, chromaHeight, chromaWidth, cb.data()};
        planes[2] = {chromaWidth, chromaHeight, chromaWidth, cr.data()};
        th_encode_ycbcr_in(encoder, planes);
        const bool last = frame == options.frames - 1;
        // On the last frame the flag tells the encoder the stream ends, so its final packet
        // carries end of stream.
        while (th_encode_packetout(encoder, last ? 1 : 0, &packet) > 0) {
            ogg_stream_packetin(&stream, &packet);
        }
        // Flushing per frame ends a page at every frame. Otherwise pages leave only when full, and
        // the remainder waits for the final flush.
        if (options.pagePerFrame) {
            FlushAll(out, stream);
        } else {
            PageOutAll(out, stream);
        }
        if (options.otherStream) {
            // One other-stream data page after each frame interleaves the two streams, and its
            // last packet ends together with the video.
            other.WriteData(out, last);
        }
    }
    FlushAll(out, stream);
    ogg_stream_clear(&stream);
    th_encode_free(encoder);
    return out;
}

} // namespace mediatest
