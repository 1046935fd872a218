// u8_to_u16 and u16_to_u8: the two conversions of libunistring that PoDoFo's
// strings call (PdfString.cpp includes <unistr.h>). libunistring is not built for
// Windows, so scripts/windows-deps.sh builds PoDoFo against this header and links
// unistr.cpp in its place (lib/libzmunistr.a of the library prefix). The Wine
// build uses Debian's PoDoFo with the real libunistring and never includes this.
//
// Both keep libunistring's contract: n and *lengthp count units (bytes of UTF-8,
// 16-bit units of UTF-16); the caller's resultbuf is filled when it is not null
// and *lengthp, on entry, says it holds the whole result; otherwise the result is
// malloc'ed and the caller frees it. *lengthp then holds the result's length. An
// ill-formed input (an overlong or truncated UTF-8 sequence, a surrogate or a
// code point past U+10FFFF, an unpaired UTF-16 surrogate) returns null with errno
// EILSEQ; a failed allocation returns null with errno ENOMEM.
#ifndef ZM_NATIVE_UNISTR_H
#define ZM_NATIVE_UNISTR_H

#include <cstddef>
#include <cstdint>

uint16_t* u8_to_u16(const uint8_t* s, size_t n, uint16_t* resultbuf, size_t* lengthp);
uint8_t* u16_to_u8(const uint16_t* s, size_t n, uint8_t* resultbuf, size_t* lengthp);

#endif
