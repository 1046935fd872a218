// WholeFile.h: ReplaceWholeFile, the one way the program replaces a file of
// its own stores (the tree stores, the score forms and questions, the score
// files, the play history, the archive log and schedule, the phone book's
// copy): the new content goes to a temporary file beside the old one, is
// flushed to the disk, and is renamed over the old one written through, so
// that a failed, killed or powered-off save leaves the old file whole or the
// new one whole, never a part.
//
// The settings files keep their own writer (KWXMLSettings.cpp): a file of
// secrets is made readable by its owner alone from its first byte, which
// Wine gives only through the host's file modes.
#pragma once

#include <windows.h>

#include <string>

// Writes content as the whole file at path. A read-only file there is the
// user's to keep and is not replaced (Wine's rename would replace it). False
// (traced) when the file was not replaced; error, when given, then holds the
// system's error of the step that failed (0 for the read-only file).
bool ReplaceWholeFile(const char* path, const std::string& content, DWORD* error = nullptr);
