// RecordingChanges.h: what the windows tell one another when a recording
// changes: the change codes of WM_RECORDING_CHANGED, the post of one to the
// main window, and the fan-out of a change to every open recording list.
//
// Classes: IRecordingList.
#pragma once

#include <windows.h>

#include <functional>

// What changed, as WM_RECORDING_CHANGED carries it in wParam. The numbers are
// the message's: they must not change.
enum RecordingChange : WPARAM {
    kRecordingMarked = 0,   // marked important
    kRecordingUnmarked = 1, // its important mark removed
    kRecordingDeleted = 2,  // the file was deleted
    kRecordingPlayed = 3,   // the player's Play ran; no list changes
};

// An open recording list, as the windows below the call list see it.
class IRecordingList {
public:
    // flag 1 marked important, 0 the mark removed.
    virtual void OnRecordingMarked(const char* path, int flag) = 0;
    virtual void OnRecordingDeleted(const char* path) = 0;
    // The recording's scores were saved, which also marked it important.
    virtual void OnRecordingScored(const char* path) = 0;
    // The score forms changed: the score columns follow them.
    virtual void UpdateCallScoreColumns() = 0;

protected:
    ~IRecordingList() = default;
};

// Posts the change with a heap copy of the path to the main window, which
// frees it; nothing when there is no main window to take it.
void PostRecordingChange(RecordingChange change, const char* path);

// Hands the change to every open list.
void FanOutRecordingChange(RecordingChange change, const char* path);

// Calls fn for every open list, the active list window's first, then the
// others in window order. A list may close its window meanwhile.
void ForEachOpenList(const std::function<void(IRecordingList&)>& fn);

// The list of the active list window; null when there is none.
IRecordingList* GetActiveOpenList();
