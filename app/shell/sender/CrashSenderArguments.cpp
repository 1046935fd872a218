/*
 * Turns the report sender's command line into its arguments and builds the message shown to the
 * user. SplitWords widens the ANSI line, splits it by the system's rules and narrows each word
 * back; ParseCrashSenderArguments then reads the keyed words and keeps the first other word as the
 * program file.
 */
#include "CrashSenderArguments.h"

#include <windows.h>

#include <shellapi.h>

#include <vector>

namespace {

std::string ToAnsi(const wchar_t* text) {
    // The size counts the closing null, so 1 means an empty text and 0 a failed conversion; both
    // give an empty string.
    const int size = ::WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1)
        return std::string();
    std::string ansi(static_cast<size_t>(size), '\0');
    ::WideCharToMultiByte(CP_ACP, 0, text, -1, &ansi[0], size, nullptr, nullptr);
    // Drops the null the conversion wrote: "abc" gives size 4 and a string of 3.
    ansi.resize(static_cast<size_t>(size - 1));
    return ansi;
}

// The command line's words by the system's own rules, which the handler's
// quoting (a closing backslash doubled before the quote) follows.
std::vector<std::string> SplitWords(const char* commandLine) {
    std::vector<std::string> words;
    const int size = ::MultiByteToWideChar(CP_ACP, 0, commandLine, -1, nullptr, 0);
    if (size <= 1)
        return words;
    std::vector<wchar_t> wide(static_cast<size_t>(size));
    ::MultiByteToWideChar(CP_ACP, 0, commandLine, -1, wide.data(), size);
    int count = 0;
    // The array comes in one block, freed by LocalFree below; a failed split gives no words.
    LPWSTR* argv = ::CommandLineToArgvW(wide.data(), &count);
    if (argv == nullptr)
        return words;
    for (int i = 0; i < count; ++i)
        words.push_back(ToAnsi(argv[i]));
    ::LocalFree(argv);
    return words;
}

bool TakeValue(const std::string& word, const char* key, std::string& value) {
    const std::string prefix = key;
    // A word shorter than the key compares whole and differs, so it is no match.
    if (word.compare(0, prefix.size(), prefix) != 0)
        return false;
    value = word.substr(prefix.size());
    return true;
}

} // namespace

SCrashSenderArguments ParseCrashSenderArguments(const char* commandLine) {
    SCrashSenderArguments arguments;
    const std::vector<std::string> words = SplitWords(commandLine != nullptr ? commandLine : "");
    // The first word is the sender itself.
    for (size_t i = 1; i < words.size(); ++i) {
        const std::string& word = words[i];
        // Keys match case-sensitively as prefixes; a repeated key overwrites the earlier value.
        if (TakeValue(word, "/MAN=", arguments.company) ||
            TakeValue(word, "/APP=", arguments.product) ||
            TakeValue(word, "/LOCALCONFIG=", arguments.userConfig))
            continue;
        // For `sender.exe "a.exe" /APP=X extra`, programFile is "a.exe" and product "X"; "extra"
        // is passed over.
        if (arguments.programFile.empty())
            arguments.programFile = word;
    }
    return arguments;
}

std::string CrashSenderMessage(const SCrashSenderArguments& arguments,
                               const std::string& logFolder) {
    // The product names the program, else the file, else "The program"; the file is added in
    // parentheses only when both are known.
    const std::string program =
        !arguments.product.empty()
            ? arguments.product
            : (!arguments.programFile.empty() ? arguments.programFile : std::string("The program"));
    std::string text = program + " stopped because of an unexpected error";
    if (!arguments.programFile.empty() && !arguments.product.empty())
        text += " (" + arguments.programFile + ")";
    text += ".\n\n";
    if (logFolder.empty()) {
        text += "The folder of its error report could not be found.";
        return text;
    }
    text += "A report of what happened was written to this folder:\n\n" + logFolder +
            "\n\nIt holds ERRORLOG.TXT (the report), CRASH.DMP (the program's state when it "
            "stopped) and pictures of the screen (XCRASHREPORT_Mon*.bmp). Please send them to "
            "your support contact.\n\nOpen the folder now?";
    return text;
}
