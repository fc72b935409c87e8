#include "engine/media/AlSoundManager.h"

#include "engine/core/Logger.h"

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <cstdio>
#include <cstring>
#include <future>
#include <system_error>
#include <utility>

struct TAlStream {
    ALuint source = 0;
    ALuint buffers[2] = {0, 0};
    OggVorbis_File decoder{};
    FILE* file = nullptr;
    std::string path;
    bool decoded = false; // the decoder has read the headers (and owns its state)
    vorbis_info* info = nullptr;
    bool loop = false;
    ALenum format = AL_FORMAT_MONO16;
    int state = 0; // 0 opened, 1 playing, 2 stopped, 3 paused
    float gain = 1.0f;
};

namespace {

TAlSoundManager* gEngine = nullptr;

constexpr int kStatePlaying = 1;
constexpr int kStateStopped = 2;
constexpr int kStatePaused = 3;

// A decoder that keeps failing without reaching the end gives up after this
// many errors in a row, as if the file had ended.
constexpr int kMaxReadErrors = 3;

// The decoder reads the FILE through these; it never closes it, so the file
// is closed exactly once, by the stream's owner.
size_t ReadFile(void* data, size_t size, size_t count, void* file) {
    return fread(data, size, count, static_cast<FILE*>(file));
}

int SeekFile(void* file, ogg_int64_t offset, int whence) {
    return fseeko(static_cast<FILE*>(file), static_cast<off_t>(offset), whence);
}

long TellFile(void* file) {
    return static_cast<long>(ftello(static_cast<FILE*>(file)));
}

const ov_callbacks kFileCallbacks = {ReadFile, SeekFile, nullptr, TellFile};

// The channel count from the file's first Ogg page, which holds the Vorbis
// identification header: false when the bytes are no Ogg Vorbis stream.
bool ReadVorbisChannels(const unsigned char* bytes, size_t size, int& channels) {
    if (size < 27 || std::memcmp(bytes, "OggS", 4) != 0) {
        return false;
    }
    const size_t packet = 27 + static_cast<size_t>(bytes[26]); // after the segment table
    if (size < packet + 12 || bytes[packet] != 1 ||
        std::memcmp(bytes + packet + 1, "vorbis", 6) != 0) {
        return false;
    }
    channels = bytes[packet + 11]; // after the 4-byte version
    return true;
}

ALint GetSourceInt(ALuint source, ALenum name) {
    ALint value = 0;
    alGetSourcei(source, name, &value);
    CheckAlError();
    return value;
}

// Stops the source and takes every buffer off its queue, processed or not.
void StopQueue(ALuint source) {
    if (source == 0 || !alIsSource(source)) {
        return;
    }
    alSourceStop(source);
    CheckAlError();
    alSourcei(source, AL_BUFFER, 0);
    CheckAlError();
}

} // namespace

bool CheckAlError() {
    ALenum error = alGetError();
    if (error == AL_NO_ERROR) {
        return false;
    }
    LogLine("OpenAL error: %s", GetAlErrorText(error));
    return true;
}

const char* GetAlErrorText(ALenum error) {
    switch (error) {
    case AL_INVALID_NAME:
        return "The specified source name is not valid";
    case AL_INVALID_ENUM:
        return "The specified parameter is not valid";
    case AL_INVALID_VALUE:
        return "The value given is out of range";
    case AL_INVALID_OPERATION:
        return "There is no current context";
    default:
        return "Unknown OpenAL error";
    }
}

TAlSoundManager::TAlSoundManager() {
    // The default device: there is no named software device to ask for.
    mDevice = alcOpenDevice(nullptr);
    if (!mDevice) {
        LogLine("No audio device: the game runs without sound");
        return;
    }
    SetUp(nullptr);
}

TAlSoundManager::TAlSoundManager(ALCdevice* device, const ALCint* contextAttributes)
    : mDevice(device) {
    if (!mDevice) {
        LogLine("No audio device: the game runs without sound");
        return;
    }
    SetUp(contextAttributes);
}

TAlSoundManager::TAlSoundManager(const TOpened& opened) : mDevice(opened.device) {
    if (!mDevice) {
        LogLine("No audio device: the game runs without sound");
        return;
    }
    UseContext(opened.context);
}

void TAlSoundManager::SetUp(const ALCint* contextAttributes) {
    UseContext(alcCreateContext(mDevice, contextAttributes));
}

void TAlSoundManager::UseContext(ALCcontext* context) {
    mContext = context;
    if (!mContext) {
        LogLine("No audio context: the game runs without sound");
        alcCloseDevice(mDevice);
        mDevice = nullptr;
        return;
    }
    if (!alcMakeContextCurrent(mContext)) {
        LogLine("Cannot use the audio context: the game runs without sound");
        alcDestroyContext(mContext);
        mContext = nullptr;
        alcCloseDevice(mDevice);
        mDevice = nullptr;
        return;
    }
    alListener3f(AL_POSITION, 0.0f, 0.0f, 0.0f);
    CheckAlError();
    mBlock.resize(kBlockSize);
}

TAlSoundManager::~TAlSoundManager() {
    Shutdown();
}

namespace {

// The device and context being made by PrepareDefaultDevice, until taken.
std::future<std::pair<ALCdevice*, ALCcontext*>>& Prepared() {
    static std::future<std::pair<ALCdevice*, ALCcontext*>> prepared;
    return prepared;
}

} // namespace

void TAlSoundManager::PrepareDefaultDevice() {
    if (gEngine || Prepared().valid()) {
        return;
    }
    try {
        Prepared() = std::async(std::launch::async, []() {
            ALCdevice* device = alcOpenDevice(nullptr);
            ALCcontext* context = device ? alcCreateContext(device, nullptr) : nullptr;
            return std::make_pair(device, context);
        });
    } catch (const std::system_error&) {
        // No thread to spare: the first Instance opens the device itself.
    }
}

TAlSoundManager::TOpened TAlSoundManager::TakePrepared() {
    const auto [device, context] = Prepared().get();
    return TOpened{device, context};
}

TAlSoundManager* TAlSoundManager::Instance() {
    if (!gEngine) {
        gEngine = Prepared().valid() ? new TAlSoundManager(TakePrepared()) : new TAlSoundManager();
    }
    return gEngine;
}

TAlSoundManager* TAlSoundManager::Get() {
    return gEngine;
}

void TAlSoundManager::Destroy() {
    if (Prepared().valid()) {
        const TOpened unused = TakePrepared();
        if (unused.context) {
            alcDestroyContext(unused.context);
        }
        if (unused.device) {
            alcCloseDevice(unused.device);
        }
    }
    if (gEngine) {
        gEngine->Shutdown();
        delete gEngine;
        gEngine = nullptr;
    }
}

uint32_t TAlSoundManager::OpenStream(const std::string& path) {
    std::lock_guard<std::mutex> lock(mMutex);
    if (!mContext) {
        return 0;
    }
    FILE* file = fopen(path.c_str(), "rb");
    if (!file) {
        LogLine("ERROR: Could not find file named \"%s\"", path.c_str());
        return 0;
    }
    // Only the first page is read here, so a file that cannot play is still
    // told at load; the full header decode (the codebooks, the slow part)
    // follows on the decoding thread, or at the first play if that comes first.
    unsigned char head[27 + 255 + 12];
    const size_t got = fread(head, 1, sizeof(head), file);
    int channels = 0;
    if (!ReadVorbisChannels(head, got, channels) || fseeko(file, 0, SEEK_SET) != 0) {
        LogLine("Cannot open og file %s", path.c_str());
        fclose(file);
        return 0;
    }
    if (channels < 1 || channels > 2) {
        LogLine("ERROR: \"%s\" has %d channels; only mono and stereo play", path.c_str(),
                channels);
        fclose(file);
        return 0;
    }
    auto stream = std::make_unique<TAlStream>();
    stream->file = file;
    stream->path = path;
    stream->format = channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
    alGenBuffers(2, stream->buffers);
    if (CheckAlError() || stream->buffers[0] == 0 || stream->buffers[1] == 0) {
        LogLine("Buffers Error");
        CloseStream(*stream);
        return 0;
    }
    uint32_t id = stream->buffers[0];
    mStreams[id] = std::move(stream);
    StartDecoding();
    return id;
}

bool TAlSoundManager::DecodeHeaders(TAlStream& stream) {
    if (stream.decoded) {
        return stream.info != nullptr;
    }
    if (!stream.file) {
        return false; // failed before
    }
    if (ov_open_callbacks(stream.file, &stream.decoder, nullptr, 0, kFileCallbacks) < 0) {
        LogLine("Cannot open og file %s", stream.path.c_str());
        fclose(stream.file);
        stream.file = nullptr;
        return false;
    }
    stream.decoded = true;
    stream.info = ov_info(&stream.decoder, -1);
    if (!stream.info) {
        LogLine("ERROR: \"%s\" is not a valid Ogg Vorbis file.", stream.path.c_str());
        CloseDecoder(stream);
        return false;
    }
    if (stream.info->channels < 1 || stream.info->channels > 2) {
        LogLine("ERROR: \"%s\" has %d channels; only mono and stereo play", stream.path.c_str(),
                stream.info->channels);
        CloseDecoder(stream);
        return false;
    }
    stream.format = stream.info->channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
    return true;
}

void TAlSoundManager::StartDecoding() {
    if (mDecoding) {
        return;
    }
    if (mDecoder.joinable()) {
        mDecoder.join(); // it has let go of the lock and is ending
    }
    try {
        mDecoder = std::thread([this]() { DecodePending(); });
        mDecoding = true;
    } catch (const std::system_error&) {
        // No thread to spare: each stream is decoded at its first play.
    }
}

void TAlSoundManager::DecodePending() {
    for (;;) {
        std::lock_guard<std::mutex> lock(mMutex);
        TAlStream* pending = nullptr;
        if (!mStopDecoding) {
            for (auto& [id, stream] : mStreams) {
                if (!stream->decoded && stream->file) {
                    pending = stream.get();
                    break;
                }
            }
        }
        if (!pending) {
            mDecoding = false;
            return;
        }
        // One stream per hold of the lock: a play or an update waits for one decode at most.
        (void)DecodeHeaders(*pending);
    }
}

void TAlSoundManager::StopDecoding() {
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mStopDecoding = true;
    }
    if (mDecoder.joinable()) {
        mDecoder.join();
    }
    std::lock_guard<std::mutex> lock(mMutex);
    mStopDecoding = false;
    mDecoding = false;
}

void TAlSoundManager::CloseDecoder(TAlStream& stream) {
    if (stream.file) {
        // The decoder does not own the file (no close callback): close it here, once.
        if (stream.decoded) {
            ov_clear(&stream.decoder);
        }
        fclose(stream.file);
        stream.file = nullptr;
    }
    stream.info = nullptr;
}

void TAlSoundManager::CloseStream(TAlStream& stream) {
    if (stream.source != 0) {
        StopQueue(stream.source);
        alDeleteSources(1, &stream.source);
        CheckAlError();
        stream.source = 0;
    }
    stream.state = kStateStopped;
    if (stream.buffers[0] != 0 || stream.buffers[1] != 0) {
        alDeleteBuffers(2, stream.buffers);
        CheckAlError();
        stream.buffers[0] = stream.buffers[1] = 0;
    }
    CloseDecoder(stream);
}

bool TAlSoundManager::FillBuffer(TAlStream& stream, ALuint buffer) {
    size_t size = 0;
    int errors = 0;
    bool rewound = false;
    while (size < kBlockSize) {
        int bitstream = 0;
        long got = ov_read(&stream.decoder, mBlock.data() + size,
                           static_cast<int>(kBlockSize - size), 0, 2, 1, &bitstream);
        if (got == 0) {
            // A loop goes on from the start inside the same block, so a file
            // shorter than a buffer loops without a gap; a file that gives
            // nothing after a rewind ends the fill.
            if (stream.loop && !rewound) {
                ov_raw_seek(&stream.decoder, 0);
                rewound = true;
                continue;
            }
            break;
        }
        if (got < 0) {
            LogLine("Error streaming audio");
            if (++errors >= kMaxReadErrors) {
                break;
            }
            continue;
        }
        errors = 0;
        rewound = false;
        size += static_cast<size_t>(got);
    }
    if (size == 0) {
        return false;
    }
    alBufferData(buffer, stream.format, mBlock.data(), static_cast<ALsizei>(size),
                 static_cast<ALsizei>(stream.info->rate));
    return !CheckAlError();
}

uint32_t TAlSoundManager::Play(uint32_t streamId, bool loop, float gain) {
    std::lock_guard<std::mutex> lock(mMutex);
    auto it = streamId == 0 ? mStreams.end() : mStreams.find(streamId);
    if (it == mStreams.end()) {
        return 0;
    }
    TAlStream& stream = *it->second;
    if (!DecodeHeaders(stream)) {
        return 0;
    }
    ov_raw_seek(&stream.decoder, 0);
    // One source for the stream's whole life: a later play reuses it, so its
    // name never passes to another stream while an entry still holds it.
    if (stream.source != 0) {
        StopQueue(stream.source);
    } else {
        alGenSources(1, &stream.source);
        if (CheckAlError() || stream.source == 0) {
            stream.source = 0;
            return 0;
        }
        alSource3f(stream.source, AL_POSITION, 0.0f, 0.0f, 0.0f);
        CheckAlError();
    }
    stream.loop = loop;
    stream.gain = gain;
    int filled = 0;
    while (filled < 2 && FillBuffer(stream, stream.buffers[filled])) {
        ++filled;
    }
    if (filled == 0) {
        stream.state = kStateStopped;
        return 0;
    }
    stream.state = kStatePlaying;
    alSourcef(stream.source, AL_GAIN, gain);
    CheckAlError();
    alSourceQueueBuffers(stream.source, filled, stream.buffers);
    CheckAlError();
    alSourcePlay(stream.source);
    CheckAlError();
    return stream.source;
}

void TAlSoundManager::UpdateStreams() {
    std::lock_guard<std::mutex> lock(mMutex);
    if (!mContext) {
        return;
    }
    for (auto& [id, owned] : mStreams) {
        TAlStream& stream = *owned;
        if (stream.source == 0 || stream.state != kStatePlaying) {
            continue;
        }
        alSourcef(stream.source, AL_GAIN, stream.gain);
        CheckAlError();
        ALint processed = GetSourceInt(stream.source, AL_BUFFERS_PROCESSED);
        for (ALint i = 0; i < processed; ++i) {
            ALuint buffer = 0;
            alSourceUnqueueBuffers(stream.source, 1, &buffer);
            if (CheckAlError()) {
                break;
            }
            if (FillBuffer(stream, buffer)) {
                alSourceQueueBuffers(stream.source, 1, &buffer);
                CheckAlError();
                continue;
            }
            // The file is exhausted (a loop rewinds inside FillBuffer, so a
            // loop gets here only when the file gives nothing at all). A
            // failed fill is never queued.
            if (GetSourceInt(stream.source, AL_SOURCE_STATE) == AL_PLAYING ||
                GetSourceInt(stream.source, AL_BUFFERS_QUEUED) > 0) {
                // The other buffer still sounds, or holds the file's tail
                // queued in this pass after both had played out: it plays
                // (restarted below) before the stream stops.
                continue;
            }
            StopQueue(stream.source);
            stream.state = kStateStopped;
            break;
        }
        if (stream.state == kStatePlaying &&
            GetSourceInt(stream.source, AL_SOURCE_STATE) != AL_PLAYING) {
            if (GetSourceInt(stream.source, AL_BUFFERS_QUEUED) > 0) {
                // Ran dry between passes: go on with what is queued.
                alSourcePlay(stream.source);
                CheckAlError();
            } else {
                stream.state = kStateStopped;
            }
        }
    }
}

TAlStream* TAlSoundManager::FindStreamBySource(ALuint source) {
    if (source == 0) {
        return nullptr;
    }
    for (auto& [id, stream] : mStreams) {
        if (stream->source == source) {
            return stream.get();
        }
    }
    return nullptr;
}

void TAlSoundManager::Stop(uint32_t source) {
    std::lock_guard<std::mutex> lock(mMutex);
    if (TAlStream* stream = FindStreamBySource(source)) {
        StopQueue(stream->source);
        stream->state = kStateStopped;
    }
}

void TAlSoundManager::Pause(uint32_t source, bool pause) {
    std::lock_guard<std::mutex> lock(mMutex);
    TAlStream* stream = FindStreamBySource(source);
    if (!stream) {
        return;
    }
    // Only what plays pauses and only what was paused resumes: a sound that
    // ended during the pause is not started again.
    if (pause && stream->state == kStatePlaying) {
        alSourcePause(stream->source);
        CheckAlError();
        stream->state = kStatePaused;
    } else if (!pause && stream->state == kStatePaused) {
        alSourcePlay(stream->source);
        CheckAlError();
        stream->state = kStatePlaying;
    }
}

bool TAlSoundManager::IsPlaying(uint32_t source) {
    std::lock_guard<std::mutex> lock(mMutex);
    TAlStream* stream = FindStreamBySource(source);
    return stream && stream->state == kStatePlaying;
}

bool TAlSoundManager::IsPaused(uint32_t source) {
    std::lock_guard<std::mutex> lock(mMutex);
    TAlStream* stream = FindStreamBySource(source);
    return stream && stream->state == kStatePaused;
}

void TAlSoundManager::SetGain(uint32_t source, float gain) {
    std::lock_guard<std::mutex> lock(mMutex);
    if (TAlStream* stream = FindStreamBySource(source)) {
        stream->gain = gain;
        alSourcef(stream->source, AL_GAIN, gain);
        CheckAlError();
    }
}

void TAlSoundManager::Unload(uint32_t streamId) {
    std::lock_guard<std::mutex> lock(mMutex);
    auto it = mStreams.find(streamId);
    if (it == mStreams.end()) {
        return;
    }
    CloseStream(*it->second);
    mStreams.erase(it);
}

void TAlSoundManager::Shutdown() {
    StopDecoding();
    std::lock_guard<std::mutex> lock(mMutex);
    for (auto& [id, stream] : mStreams) {
        CloseStream(*stream);
    }
    mStreams.clear();
    if (mContext) {
        if (alcGetCurrentContext() == mContext) {
            alcMakeContextCurrent(nullptr);
        }
        alcDestroyContext(mContext);
        mContext = nullptr;
    }
    if (mDevice) {
        alcCloseDevice(mDevice);
        mDevice = nullptr;
    }
}

int TAlSoundManager::GetStreamState(uint32_t streamId) {
    std::lock_guard<std::mutex> lock(mMutex);
    auto it = mStreams.find(streamId);
    return it == mStreams.end() ? -1 : it->second->state;
}

size_t TAlSoundManager::GetStreamCount() {
    std::lock_guard<std::mutex> lock(mMutex);
    return mStreams.size();
}
