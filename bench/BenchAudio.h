// BenchAudio.h: recordings whose audio compresses as telephone speech does,
// for the benchmarks that archive or compress them beside other tools. Header
// only: each benchmark program is one source file.
#pragma once

#include "tests/support/RecordingFixtures.h"

#include <windows.h>

#include <cmath>
#include <cstdint>
#include <string>

namespace bench_audio {

// G.711 A-law of one 16-bit sample.
inline unsigned char ALaw(int pcm) {
    int mask = 0xD5;
    if (pcm < 0) {
        mask = 0x55;
        pcm = -pcm - 1;
    }
    if (pcm > 32767)
        pcm = 32767;
    int segment = 0;
    for (int v = pcm >> 8; v; v >>= 1)
        ++segment;
    const int mantissa = (segment < 2 ? pcm >> 4 : pcm >> (segment + 3)) & 0x0F;
    return static_cast<unsigned char>(((segment << 4) | mantissa) ^ mask);
}

// Telephone speech as the recorders store it: voiced syllables of two drifting
// tones with noise, pauses of line hiss between them, 8-bit A-law.
inline std::string AudioLikeBytes(size_t size, uint32_t seed) {
    static float sine[4096];
    static const bool made = [] {
        for (int i = 0; i < 4096; ++i)
            sine[i] = float(std::sin(i * 2 * 3.14159265358979 / 4096));
        return true;
    }();
    (void)made;
    std::string bytes(size, '\0');
    uint32_t state = seed * 2654435761u + 1;
    uint32_t phase1 = 0, phase2 = 0, step1 = 60000, step2 = 150000;
    int syllable = 0, amplitude = 0;
    for (size_t i = 0; i < size; ++i) {
        state = state * 1664525u + 1013904223u;
        if (--syllable <= 0) {
            syllable = 800 + int(state >> 20) % 2400;
            amplitude = (state >> 8) % 3 ? 2000 + int(state >> 16) % 9000 : 0;
            step1 = 40000 + (state >> 12) % 60000;
            step2 = step1 * 5 / 2;
        }
        phase1 += step1;
        phase2 += step2;
        const int noise = int(state >> 26) - 32;
        const float voiced = 0.7f * sine[phase1 >> 20] + 0.3f * sine[phase2 >> 20];
        bytes[i] = char(ALaw(int(amplitude * voiced) + noise * 4));
    }
    return bytes;
}

inline bool WriteWholeFileRaw(const std::string& path, const std::string& bytes) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    const BOOL ok = WriteFile(file, bytes.data(), DWORD(bytes.size()), &written, nullptr);
    CloseHandle(file);
    return ok && written == bytes.size();
}

// Recording n of a benchmark's set: a version-4 header with a Caller ID and
// start time of its own, and 1 to 8 MB of speech-like audio.
inline std::string SpeechRecording(uint32_t n) {
    RecordingFields fields;
    fields.format = 1;
    fields.callerId = "+49 30 " + std::to_string(5550000 + n);
    fields.startTime = int32_t(1600000000 + n * 3607);
    const size_t audio = 1000000 + size_t((n * 2654435761u) % 7000000u);
    fields.duration = int32_t(audio / 8000);
    return MakeHeaderV2to4(4, 1440, fields) + AudioLikeBytes(audio, n);
}

} // namespace bench_audio
