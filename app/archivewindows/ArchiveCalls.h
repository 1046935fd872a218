// ArchiveCalls.h: IArchiveCalls, what the archive wizard archives from: a
// recording list and the rows chosen in it. The wizard reads nothing else of
// the window it was opened from; the shell hands it the active call list's.
#pragma once

#include <vector>

class CZelDorvaneDoc;

class IArchiveCalls {
public:
    virtual ~IArchiveCalls() = default;

    // The recording list; null when there is none.
    virtual CZelDorvaneDoc* GetDocument() const = 0;
    // The rows of the list that are selected, lowest first.
    virtual std::vector<int> GetSelectedRows() const = 0;
};
