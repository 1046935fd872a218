// CallListHost.h: ICallListHost, what the Access Panel's trees need of the main
// frame to open calls as a new recording list. The main frame implements it
// and registers itself while its window lives; the trees ask for the host
// registered and do without it when there is none.
#pragma once

#include "KWArray.h"
#include "KWString.h"

class ICallListHost {
public:
    virtual ~ICallListHost() = default;

    // The host registered; null while there is none.
    static ICallListHost* Get() { return s_pHost; }
    static void Register(ICallListHost* pHost) { s_pHost = pHost; }
    // Leaving with another host registered changes nothing.
    static void Unregister(const ICallListHost* pHost) {
        if (s_pHost == pHost)
            s_pHost = nullptr;
    }

    // Opens a new recording list of these recordings, in this order; paths that
    // are listed twice or whose files are missing are left out.
    virtual void OpenRecordingList(const CKWArray<CKWString>& paths) = 0;

private:
    inline static ICallListHost* s_pHost = nullptr;
};
