// HandleMap.cpp: the per-thread registry of handle maps.
#include "HandleMap.h"

#include <memory>
#include <utility>

namespace {

// The thread's state here is plain data, without destructors: in the Windows
// build a thread_local object's destructor runs after the thread's
// thread-local storage was freed (the emulated storage of mingw's runtime is
// freed first, then the destructors run on the freed copy), and a destructor
// that then crashed left the threads library's key lock taken, so that the
// program hung at its exit. The registry is deleted instead by a fiber-local
// slot's callback, which the system runs in the ending thread before any of
// its thread-local storage goes.

// Set when the thread's registry has been deleted, so that wrappers destroyed
// later in the thread's end make no new one.
thread_local bool t_bRegistryGone = false;

// Owns the calling thread's maps and deletes them when the thread ends.
struct SThreadRegistry {
    std::vector<std::pair<std::unique_ptr<CTempMapBase>, void (*)()>> maps;

    ~SThreadRegistry() {
        for (auto& entry : maps)
            entry.second(); // the map's thread slot forgets it before it goes
        maps.clear();
    }
};

// Null before the first map of the thread is made and after the thread ends.
thread_local SThreadRegistry* t_pRegistry = nullptr;

void CALLBACK DeleteRegistryAtThreadEnd(void* pRegistry) {
    t_bRegistryGone = true;
    t_pRegistry = nullptr;
    delete static_cast<SThreadRegistry*>(pRegistry);
}

DWORD RegistrySlot() {
    static const DWORD s_slot = ::FlsAlloc(&DeleteRegistryAtThreadEnd);
    return s_slot;
}

SThreadRegistry* RegistryForThisThread(bool bCreate) {
    if (t_pRegistry == nullptr && bCreate && !t_bRegistryGone) {
        // Made on first use, so threads that never wrap a handle pay nothing.
        const DWORD slot = RegistrySlot();
        if (slot == FLS_OUT_OF_INDEXES)
            return nullptr;
        auto pRegistry = std::make_unique<SThreadRegistry>();
        if (!::FlsSetValue(slot, pRegistry.get()))
            return nullptr;
        t_pRegistry = pRegistry.release();
    }
    return t_pRegistry;
}

} // namespace

bool CTempMapBase::Adopt(CTempMapBase* pMap, void (*pfnForget)()) {
    SThreadRegistry* pRegistry = RegistryForThisThread(true);
    if (pRegistry == nullptr)
        return false;
    pRegistry->maps.emplace_back(std::unique_ptr<CTempMapBase>(pMap), pfnForget);
    return true;
}

void AfxDeleteTempGdiObjects() {
    SThreadRegistry* pRegistry = RegistryForThisThread(false);
    if (pRegistry == nullptr)
        return;
    for (auto& entry : pRegistry->maps)
        entry.first->DeleteTemporaries();
}
