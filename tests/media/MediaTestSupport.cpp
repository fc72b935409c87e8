/*
 * Builds test audio for the media tests. WriteOggSine pushes the three Vorbis header packets and
 * then chunks of sine samples through libvorbis, writing each finished Ogg page to the file.
 * LoopbackEngine opens an OpenAL Soft loopback device, so audio is produced only when Render asks
 * for it and is measured as root mean square. RenderWithUpdates alternates a rendered slice with
 * one UpdateStreams call, so stream refills happen at fixed render points instead of on a clock.
 */
#include "tests/media/MediaTestSupport.h"

#include "engine/media/AlSoundManager.h"

#include <AL/alext.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>

namespace korvtest {

namespace {

// An Ogg page on disk is its header bytes followed directly by its body bytes.
void WritePage(FILE* file, const ogg_page& page) {
    fwrite(page.header, 1, static_cast<size_t>(page.header_len), file);
    fwrite(page.body, 1, static_cast<size_t>(page.body_len), file);
}

} // namespace

bool WriteOggSine(const std::string& path, int channels, int rate, float seconds, float freq,
                  float amplitude) {
    vorbis_info info;
    vorbis_info_init(&info);
    // 0.4 is a quality on libvorbis's VBR scale; a nonzero result means this channel and rate pair
    // is refused, and info is cleared before returning false.
    if (vorbis_encode_init_vbr(&info, channels, rate, 0.4f) != 0) {
        vorbis_info_clear(&info);
        return false;
    }
    FILE* file = fopen(path.c_str(), "wb");
    if (!file) {
        vorbis_info_clear(&info);
        return false;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);
    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    ogg_page page;
    // Flushing puts the three header packets on pages of their own before any audio page, which
    // Vorbis streams require.
    while (ogg_stream_flush(&stream, &page) != 0) {
        WritePage(file, page);
    }

    // Total frame count, for example 0.05 s at 22050 Hz rounds to 1103 frames, fed as one chunk of
    // 1024 and one of 79.
    const long total = std::lround(seconds * static_cast<float>(rate));
    long done = 0;
    bool eos = false;
    while (!eos) {
        // Once every frame is in, chunk is 0 and each pass calls vorbis_analysis_wrote with 0,
        // which marks the end of input, until the end-of-stream page has been written.
        const long chunk = std::min<long>(1024, total - done);
        if (chunk > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(chunk));
            for (long i = 0; i < chunk; ++i) {
                // Time comes from the absolute frame index, so the sine stays continuous across
                // chunk boundaries.
                const double t = static_cast<double>(done + i) / rate;
                const float v =
                    amplitude * static_cast<float>(std::sin(2.0 * std::numbers::pi * freq * t));
                for (int c = 0; c < channels; ++c) {
                    buffer[c][i] = v;
                }
            }
            done += chunk;
            vorbis_analysis_wrote(&dsp, static_cast<int>(chunk));
        } else {
            vorbis_analysis_wrote(&dsp, 0);
        }
        // Drains every block the encoder can produce and every packet that bitrate management
        // releases, then writes pages until the page flagged end of stream is out.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (!eos && ogg_stream_pageout(&stream, &page) != 0) {
                    WritePage(file, page);
                    eos = ogg_page_eos(&page) != 0;
                }
            }
        }
    }
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    // The result comes from fclose, where the buffered data is flushed.
    return fclose(file) == 0;
}

LoopbackEngine::LoopbackEngine() {
    // The loopback functions are extension entry points looked up by name; when either lookup or
    // the device fails, mEngine stays null and Engine() returns null.
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    if (!open) {
        return;
    }
    ALCdevice* device = open(nullptr);
    if (!device) {
        return;
    }
    // Stereo float output at kRate, with HRTF and the output limiter off, so rendered samples are
    // the plain mix; the list ends with 0.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,
                                 kRate,
                                 ALC_HRTF_SOFT,
                                 ALC_FALSE,
                                 ALC_OUTPUT_LIMITER_SOFT,
                                 ALC_FALSE,
                                 0};
    mEngine = std::make_unique<TAlSoundManager>(device, attributes);
}

LoopbackEngine::~LoopbackEngine() = default;

float LoopbackEngine::Render(int frames) {
    // Returns 0 without rendering when there is no engine, no device, or no frames.
    if (!mEngine || !mEngine->HasDevice() || frames <= 0) {
        return 0.0f;
    }
    auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
        alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    // Two floats per stereo frame, zeroed again on each call.
    mScratch.assign(static_cast<size_t>(frames) * 2, 0.0f);
    render(mEngine->GetDevice(), mScratch.data(), frames);
    double sum = 0.0;
    for (float v : mScratch) {
        sum += static_cast<double>(v) * v;
    }
    // RMS over both channels, so a sine of amplitude 0.5 that reaches both channels unchanged
    // gives about 0.354.
    return static_cast<float>(std::sqrt(sum / static_cast<double>(mScratch.size())));
}

float LoopbackEngine::RenderWithUpdates(int frames, int step) {
    double sum = 0.0;
    int done = 0;
    while (done < frames) {
        // The last slice may be shorter, for example 5000 frames at step 2048 render 2048, 2048
        // and 904.
        int n = std::min(step, frames - done);
        float rms = Render(n);
        // rms squared times n restores that slice's share of the sum of squares, so sqrt(sum /
        // frames) is the RMS over all frames, not an average of slice values.
        sum += static_cast<double>(rms) * rms * n;
        done += n;
        if (mEngine) {
            mEngine->UpdateStreams();
        }
    }
    return frames > 0 ? static_cast<float>(std::sqrt(sum / frames)) : 0.0f;
}

} // namespace korvtest
