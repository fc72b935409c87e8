#include "engine/core/BufferBin.h"
#include "fuzz/support/FuzzSupport.h"

// A saved byte stream, loaded with and without its checksum; the payload is
// then read as a script: each byte picks the next read.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    korvfuzz::WriteInput("user:stream.bin", data, size);
    TBufferBin checked;
    (void)checked.Load("user:stream.bin", true, 0x1234u);
    TBufferBin buffer;
    if (!buffer.Load("user:stream.bin", false, 0)) {
        return 0;
    }
    while (!buffer.IsAtEnd()) {
        switch (buffer.ReadByte() % 7) {
        case 0:
            (void)buffer.ReadInt();
            break;
        case 1:
            (void)buffer.ReadBool();
            break;
        case 2:
            (void)buffer.ReadFloat();
            break;
        case 3:
            (void)buffer.ReadString();
            break;
        case 4: {
            std::vector<uint8_t> bytes;
            buffer.ReadBytes(bytes);
            break;
        }
        case 5: {
            TBufferBin nested;
            buffer.ReadBuffer(nested);
            (void)nested.ReadString();
            break;
        }
        default:
            (void)buffer.Checksum(buffer.ReadByte());
            break;
        }
    }
    return 0;
}
