// IsoNames.cpp: the names an item gets in an image: the hash of a name and its
// base-36 code, the 9660 short and hashed forms and the Joliet forms in UCS-2.
//
// A renamed name is reported on standard output ("remangled ...", "joliet
// mangle ..."), or added to a report that the caller writes out later: a
// folder of thousands of colliding names renames thousands of them, and one
// write per line would cost more than the renaming.
#include "IsoNames.h"

#include "Common/WidePath.h"

#include <cstdio>

namespace {

const char kHashDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr size_t k9660BaseMax = 8;
constexpr size_t k9660ExtensionMax = 3;
constexpr size_t k9660HashedPrefix = 3;
constexpr size_t kJolietExtensionMax = 5;
constexpr size_t kJolietSuffixBase = 53;

bool Is9660Safe(unsigned int c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' ||
           c == '_' || c == '-' || c == '$' || c == '~';
}

char Upper9660(char c) {
    if (!Is9660Safe(static_cast<unsigned char>(c)))
        return '_';
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Only the ASCII codes Joliet forbids: the rest of UCS-2 is allowed.
bool IsJolietForbidden(char16_t c) {
    return c < 32 || c == 127 || c == u'*' || c == u'/' || c == u':' || c == u';' || c == u'?' ||
           c == u'\\';
}

bool IsHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}

// The position of the dot of the name's accepted extension, or npos: the last
// dot, not the first character, followed by 1 to 'limit' characters that are
// all of the class.
template <typename String, typename Allowed>
size_t AcceptedExtensionDot(const String& name, size_t limit, Allowed allowed) {
    const size_t dot = name.rfind(static_cast<typename String::value_type>('.'));
    if (dot == String::npos || dot == 0)
        return String::npos;
    const size_t length = name.size() - dot - 1;
    if (length == 0 || length > limit)
        return String::npos;
    for (size_t i = dot + 1; i < name.size(); ++i)
        if (!allowed(name[i]))
            return String::npos;
    return dot;
}

size_t ExtensionDot9660(const std::string& name) {
    return AcceptedExtensionDot(name, k9660ExtensionMax,
                                [](char c) { return Is9660Safe(static_cast<unsigned char>(c)); });
}

size_t ExtensionDotJoliet(const std::u16string& name) {
    return AcceptedExtensionDot(name, kJolietExtensionMax,
                                [](char16_t c) { return !IsJolietForbidden(c); });
}

// A count of UCS-2 units that does not end inside a surrogate pair.
size_t WholeUnits(const std::u16string& text, size_t count) {
    if (count >= text.size())
        return text.size();
    if (count > 0 && IsHighSurrogate(text[count - 1]))
        return count - 1;
    return count;
}

// The Joliet base and extension of a name: the first 64 units with the
// forbidden ones replaced, the base ending before the accepted extension's dot
// when that lies within them.
void SplitJoliet(const std::u16string& name, std::u16string* base, std::u16string* extension) {
    const size_t copied = WholeUnits(name, kIsoJolietNameMax);
    const size_t dot = ExtensionDotJoliet(name);
    *base = name.substr(0, dot < copied ? dot : copied);
    for (char16_t& c : *base)
        if (IsJolietForbidden(c))
            c = u'_';
    extension->clear();
    if (dot != std::u16string::npos)
        *extension = name.substr(dot + 1);
}

// A UTF-8 name with every character beyond ASCII as one byte that is not
// 9660-safe: the 9660 forms count characters, and each such character becomes
// one '_'.
std::string Narrowed(const std::string& name) {
    std::string narrowed;
    narrowed.reserve(name.size());
    for (unsigned char c : name) {
        if (c < 0x80)
            narrowed += static_cast<char>(c);
        else if ((c & 0xC0) != 0x80)
            narrowed += '\x80';
    }
    return narrowed;
}

std::u16string JoinJoliet(const std::u16string& base, const std::u16string& extension) {
    if (extension.empty())
        return base;
    return base + u'.' + extension;
}

} // namespace

void IsoReportRename(const char* what, const std::string& from, const std::string& to,
                     std::string* report) {
    std::string line;
    std::string& out = report ? *report : line;
    out.append(what).append(" '").append(from).append("' -> '").append(to).append("'\n");
    if (report)
        return;
    std::fputs(line.c_str(), stdout);
    std::fflush(stdout);
}

uint32_t IsoNameHash(const char* text, size_t length) {
    uint32_t h = 0xA6B93095u;
    for (size_t i = 0; i < length; ++i)
        h = (h * 16777619u) ^
            static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(text[i])));
    return h & 0x7FFFFFFFu;
}

uint32_t IsoNameHash(const std::u16string& text) {
    uint32_t h = 0xA6B93095u;
    for (char16_t c : text)
        h = (h * 16777619u) ^ static_cast<uint32_t>(c);
    return h & 0x7FFFFFFFu;
}

std::string IsoHashCode(uint32_t hash) {
    std::string code(4, '0');
    for (int i = 3; i >= 0; --i) {
        code[i] = kHashDigits[hash % 36];
        hash /= 36;
    }
    return code;
}

std::string IsoShortName9660(const std::string& utf8Name) {
    const std::string name = Narrowed(utf8Name);
    const size_t copied = name.size() < k9660BaseMax ? name.size() : k9660BaseMax;
    const size_t dot = ExtensionDot9660(name);
    std::string result;
    for (size_t i = 0; i < (dot < copied ? dot : copied); ++i)
        result += Upper9660(name[i]);
    if (dot != std::string::npos) {
        result += '.';
        for (size_t i = dot + 1; i < name.size(); ++i)
            result += Upper9660(name[i]);
    }
    return result;
}

std::string IsoCodedName9660(const std::string& utf8Name, bool noExtension,
                             const std::string& code) {
    const std::string name = Narrowed(utf8Name);
    const size_t dot = ExtensionDot9660(name);
    std::string result;
    for (size_t i = 0; i < k9660HashedPrefix && i < name.size() && i < dot; ++i)
        result += Upper9660(name[i]);
    result.resize(k9660HashedPrefix, '_');
    result += '~';
    result += code;
    if (!noExtension && dot != std::string::npos) {
        result += '.';
        for (size_t i = dot + 1; i < name.size(); ++i)
            result += Upper9660(name[i]);
    }
    return result;
}

std::string IsoHashedName9660(const std::string& name, bool noExtension) {
    return IsoCodedName9660(name, noExtension, IsoHashCode(IsoNameHash(name.data(), name.size())));
}

std::u16string IsoJolietFromUtf8(const std::string& name) {
    std::u16string result = WideFromBytes(name, CP_UTF8);
    for (char16_t& c : result)
        if (IsJolietForbidden(c))
            c = u'_';
    return result;
}

// Without the suffix, a base and extension longer than 64 units together are
// cut as the suffix form cuts them: the base to its first 53 units, so that
// the name keeps its extension and two such names that collide are told apart
// by the suffix form later.
std::u16string IsoShortNameJoliet(const std::u16string& name, bool withSuffix) {
    std::u16string base;
    std::u16string extension;
    SplitJoliet(name, &base, &extension);
    if (!withSuffix) {
        std::u16string whole = JoinJoliet(base, extension);
        if (whole.size() <= kIsoJolietNameMax)
            return whole;
        return JoinJoliet(base.substr(0, WholeUnits(base, kJolietSuffixBase)), extension);
    }
    return IsoCodedNameJoliet(name, IsoHashCode(IsoNameHash(name)));
}

std::u16string IsoCodedNameJoliet(const std::u16string& name, const std::string& code) {
    std::u16string base;
    std::u16string extension;
    SplitJoliet(name, &base, &extension);
    base.resize(WholeUnits(base, kJolietSuffixBase));
    base += u'~';
    base.append(code.begin(), code.end());
    return JoinJoliet(base, extension);
}
