// IsoNames.h: the names an item gets in an image: the ISO 9660 name (upper-case
// 8.3 form), the Joliet name (UCS-2, up to 64 characters, case kept) and the
// hashed forms that separate names colliding in one directory.
//
// Item names are in UTF-8. The 9660 forms keep only the 9660-safe characters
// (each other character becomes one '_'); the Joliet forms are UTF-16, so that
// names differing only in accented letters stay apart.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

constexpr size_t kIsoJolietNameMax = 64;

// The hash of a name: h = 0xA6B93095; per byte, taken as signed 8-bit,
// h = (h * 16777619 mod 2^32) XOR byte; the result is h & 0x7FFFFFFF.
uint32_t IsoNameHash(const char* text, size_t length);
// The same over UCS-2 text: a unit below 0x80 counts as that byte, others as
// their own value, so that an ASCII name hashes as its bytes do.
uint32_t IsoNameHash(const std::u16string& text);
// The last four base-36 digits of a hash, most significant first.
std::string IsoHashCode(uint32_t hash);

// The 9660 name of an item name: up to 8 characters and an extension of up to 3.
std::string IsoShortName9660(const std::string& name);
// 'ABC~' + four hash digits, plus '.' and the extension unless noExtension.
std::string IsoHashedName9660(const std::string& name, bool noExtension);
// The same form with the four digits given ('ABC~' + code ...), for the forms
// that separate names whose hash chain runs into names already taken.
std::string IsoCodedName9660(const std::string& name, bool noExtension, const std::string& code);
// The Joliet name of an item name (UTF-8).
std::u16string IsoJolietFromUtf8(const std::string& name);
// The short Joliet form of a Joliet name; with the suffix: the base cut to 53
// and '~' with the hash code of the whole input appended.
std::u16string IsoShortNameJoliet(const std::u16string& name, bool withSuffix);
// The suffix form with the four digits given: the base cut to 53, '~' + code.
std::u16string IsoCodedNameJoliet(const std::u16string& name, const std::string& code);

// The line "<what> '<from>' -> '<to>'\n" of a renamed name ("remangled" for
// 9660 names, "joliet mangle" for Joliet names, in UTF-8): added to the report
// when there is one (its owner writes it out), else written to standard
// output and flushed.
void IsoReportRename(const char* what, const std::string& from, const std::string& to,
                     std::string* report);
