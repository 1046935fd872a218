// FontMatch.cpp: a family's face from the system: one fontconfig query under
// Wine, the registry's list of installed fonts on Windows.
#include "FontMatch.h"

#ifdef __WINE__

#include "native/fontconfig.h"

namespace chart {

bool MatchFont(const std::string& family, bool bold, FontFile& file) {
    FcPattern* pattern = FcPatternCreate();
    if (pattern == nullptr)
        return false;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (match == nullptr)
        return false;
    FcChar8* path = nullptr;
    const bool found = FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch;
    if (found) {
        file.path = reinterpret_cast<const char*>(path);
        int index = 0;
        file.index = FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch ? index : 0;
        FcChar8* matchedFamily = nullptr;
        file.family = FcPatternGetString(match, FC_FAMILY, 0, &matchedFamily) == FcResultMatch
                          ? reinterpret_cast<const char*>(matchedFamily)
                          : "";
        // fontconfig's configuration asks for a bold stroke where the family
        // has no face as heavy as the weight asked for.
        FcBool embolden = FcFalse;
        file.synthesizeBold =
            FcPatternGetBool(match, FC_EMBOLDEN, 0, &embolden) == FcResultMatch && embolden;
    }
    FcPatternDestroy(match);
    return found;
}

} // namespace chart

#else

#include "FontNames.h"

#include <windows.h>

#include <shlobj.h>

#include <vector>

namespace chart {

namespace {

const char kFontListKey[] = "Software\\Microsoft\\Windows NT\\CurrentVersion\\Fonts";

std::string FontsFolder() {
    char path[MAX_PATH] = "";
    if (SUCCEEDED(::SHGetFolderPathA(nullptr, CSIDL_FONTS, nullptr, SHGFP_TYPE_CURRENT, path)))
        return path;
    const UINT length = ::GetWindowsDirectoryA(path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return std::string();
    return std::string(path) + "\\Fonts";
}

std::string Expanded(const std::string& text) {
    const DWORD size = ::ExpandEnvironmentStringsA(text.c_str(), nullptr, 0);
    if (size == 0)
        return text;
    std::vector<char> expanded(size);
    if (::ExpandEnvironmentStringsA(text.c_str(), expanded.data(), size) == 0)
        return text;
    return expanded.data();
}

// Adds the font list under root (the machine's or the user's own fonts). A
// list that cannot be read adds nothing: the other may still hold the family.
void ReadFontList(HKEY root, std::vector<InstalledFont>& fonts) {
    HKEY key = nullptr;
    if (::RegOpenKeyExA(root, kFontListKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return;
    DWORD longestName = 0;
    DWORD longestData = 0;
    if (::RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                           &longestName, &longestData, nullptr, nullptr) == ERROR_SUCCESS) {
        std::vector<char> name(longestName + 1);
        std::vector<char> data(longestData + 1);
        for (DWORD i = 0;; ++i) {
            DWORD nameLength = static_cast<DWORD>(name.size());
            DWORD dataLength = static_cast<DWORD>(data.size() - 1);
            DWORD type = 0;
            const LONG status = ::RegEnumValueA(key, i, name.data(), &nameLength, nullptr, &type,
                                                reinterpret_cast<BYTE*>(data.data()), &dataLength);
            if (status == ERROR_NO_MORE_ITEMS)
                break;
            // A value that grew since the sizes were read is left out.
            if (status != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ))
                continue;
            data[dataLength] = '\0'; // a stored string need not end in one
            const std::string file = data.data();
            fonts.push_back({std::string(name.data(), nameLength),
                             type == REG_EXPAND_SZ ? Expanded(file) : file});
        }
    }
    ::RegCloseKey(key);
}

} // namespace

bool MatchFont(const std::string& family, bool bold, FontFile& file) {
    // Read at each call (once a face for the chart, once a family for a PDF),
    // so that a font installed while the program runs is found.
    std::vector<InstalledFont> fonts;
    ReadFontList(HKEY_LOCAL_MACHINE, fonts);
    ReadFontList(HKEY_CURRENT_USER, fonts);
    return PickInstalledFont(fonts, FontsFolder(), family, bold, file);
}

} // namespace chart

#endif
