#include "unistr.h"

#include <cerrno>
#include <cstdlib>

namespace {

const uint32_t kLastCodePoint = 0x10FFFF;
const uint32_t kFirstSurrogate = 0xD800;
const uint32_t kFirstLowSurrogate = 0xDC00;
const uint32_t kLastSurrogate = 0xDFFF;
const uint32_t kFirstSupplementary = 0x10000;
// The bits that mark a UTF-8 lead byte, by the sequence's length.
const uint8_t kLeadMarker[] = {0, 0x00, 0xC0, 0xE0, 0xF0};

bool IsHighSurrogate(uint32_t unit) {
    return unit >= kFirstSurrogate && unit < kFirstLowSurrogate;
}

bool IsLowSurrogate(uint32_t unit) {
    return unit >= kFirstLowSurrogate && unit <= kLastSurrogate;
}

// The length of the UTF-8 sequence that starts with this byte, 0 for a byte that
// starts none (a continuation byte or 0xF8 and above).
size_t SequenceLength(uint8_t lead) {
    if (lead < 0x80)
        return 1;
    if ((lead & 0xE0) == 0xC0)
        return 2;
    if ((lead & 0xF0) == 0xE0)
        return 3;
    if ((lead & 0xF8) == 0xF0)
        return 4;
    return 0;
}

// Decodes the sequence at s[*i], of the n bytes of s, into *codePoint and moves *i
// past it; false, with *i unmoved, for an ill-formed sequence.
bool DecodeUtf8(const uint8_t* s, size_t n, size_t* i, uint32_t* codePoint) {
    // The smallest code point that needs a sequence of each length: a smaller one
    // in a longer sequence is an overlong form.
    static const uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    const uint8_t lead = s[*i];
    const size_t length = SequenceLength(lead);
    if (length == 0 || length > n - *i)
        return false;
    uint32_t value = length == 1 ? lead : lead & (0x7Fu >> length);
    for (size_t k = 1; k < length; ++k) {
        const uint8_t next = s[*i + k];
        if ((next & 0xC0) != 0x80)
            return false;
        value = (value << 6) | (next & 0x3Fu);
    }
    if (value < kSmallest[length] || value > kLastCodePoint ||
        (value >= kFirstSurrogate && value <= kLastSurrogate))
        return false;
    *i += length;
    *codePoint = value;
    return true;
}

size_t Utf8Length(uint32_t codePoint) {
    return codePoint < 0x80 ? 1 : codePoint < 0x800 ? 2 : codePoint < kFirstSupplementary ? 3 : 4;
}

// The caller's buffer when it holds count units, else a new one (one unit at
// least, so that an empty result is not taken for a failure).
template <typename Unit> Unit* ResultBuffer(Unit* resultbuf, const size_t* lengthp, size_t count) {
    if (resultbuf != nullptr && count <= *lengthp)
        return resultbuf;
    Unit* buffer = static_cast<Unit*>(malloc((count != 0 ? count : 1) * sizeof(Unit)));
    if (buffer == nullptr)
        errno = ENOMEM;
    return buffer;
}

} // namespace

uint16_t* u8_to_u16(const uint8_t* s, size_t n, uint16_t* resultbuf, size_t* lengthp) {
    size_t units = 0;
    uint32_t codePoint = 0;
    for (size_t i = 0; i < n;) {
        if (!DecodeUtf8(s, n, &i, &codePoint)) {
            errno = EILSEQ;
            return nullptr;
        }
        units += codePoint >= kFirstSupplementary ? 2 : 1;
    }
    uint16_t* out = ResultBuffer(resultbuf, lengthp, units);
    if (out == nullptr)
        return nullptr;
    size_t o = 0;
    for (size_t i = 0; i < n;) {
        DecodeUtf8(s, n, &i, &codePoint);
        if (codePoint >= kFirstSupplementary) {
            const uint32_t offset = codePoint - kFirstSupplementary;
            out[o++] = static_cast<uint16_t>(kFirstSurrogate + (offset >> 10));
            out[o++] = static_cast<uint16_t>(kFirstLowSurrogate + (offset & 0x3FF));
        } else {
            out[o++] = static_cast<uint16_t>(codePoint);
        }
    }
    *lengthp = units;
    return out;
}

uint8_t* u16_to_u8(const uint16_t* s, size_t n, uint8_t* resultbuf, size_t* lengthp) {
    size_t bytes = 0;
    for (size_t i = 0; i < n; ++i) {
        if (IsHighSurrogate(s[i]) && i + 1 < n && IsLowSurrogate(s[i + 1])) {
            bytes += 4;
            ++i;
        } else if (IsHighSurrogate(s[i]) || IsLowSurrogate(s[i])) {
            errno = EILSEQ;
            return nullptr;
        } else {
            bytes += Utf8Length(s[i]);
        }
    }
    uint8_t* out = ResultBuffer(resultbuf, lengthp, bytes);
    if (out == nullptr)
        return nullptr;
    size_t o = 0;
    for (size_t i = 0; i < n; ++i) {
        uint32_t codePoint = s[i];
        if (IsHighSurrogate(codePoint)) {
            codePoint = kFirstSupplementary + ((codePoint - kFirstSurrogate) << 10) +
                        (s[++i] - kFirstLowSurrogate);
        }
        const size_t length = Utf8Length(codePoint);
        out[o++] = static_cast<uint8_t>(kLeadMarker[length] | (codePoint >> (6 * (length - 1))));
        for (size_t k = length - 1; k > 0; --k)
            out[o++] = static_cast<uint8_t>(0x80 | ((codePoint >> (6 * (k - 1))) & 0x3F));
    }
    *lengthp = bytes;
    return out;
}
