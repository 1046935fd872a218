// MakeSampleRecordings: writes the sample recordings into a folder, for the
// start script and for anyone who wants calls to look at. With
// --first-run-profile, and only when the program has never run for this user,
// it also prepares the profile so that the first start shows the samples: the
// play history lists them and opens at start-up, and "My Shortcuts" holds the
// folder, from which a recording list is one click away.
//   make_sample_recordings <folder> [--first-run-profile]
#include "tests/tools/FirstRunProfile.h"

#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    const bool profile = argc == 3 && strcmp(argv[2], "--first-run-profile") == 0;
    if (argc != 2 && !profile) {
        fprintf(stderr, "usage: make_sample_recordings <folder> [--first-run-profile]\n");
        return 2;
    }
    std::string folder = argv[1];
    if (folder.empty() || folder.back() != '\\')
        folder += '\\';
    CreateDirectoryA(folder.c_str(), nullptr);
    const auto made = MakeSampleRecordings(folder);
    if (made.empty()) {
        fprintf(stderr, "make_sample_recordings: cannot write into %s\n", folder.c_str());
        return 1;
    }
    for (const auto& sample : made)
        printf("%s\n", sample.path.c_str());
    if (profile) {
        UseProgramFolderNames();
        if (!HasRunBefore()) {
            PrepareFirstRunProfile(folder, made);
            printf("first-run profile prepared\n");
        }
    }
    return 0;
}
