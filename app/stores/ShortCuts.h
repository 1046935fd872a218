// ShortCuts.h: CShortCuts, the process-wide store of the user's shortcuts to
// the folders where recordings lie, in groups: the content of the Access
// Panel's "My Shortcuts" tree, kept in "shortcut.xml" (see TreeStore.h).
//
// Without a readable file the store holds one group, ID 0 at the top level,
// "Shortcuts to Sources..", the root of the shortcut tree.
#pragma once

#include "TreeStore.h"

#include "Common/LazyInstance.h"

// One instance, made on first use, without a lock; the application saves and
// deletes it at exit.
class CShortCuts : public CTreeStore, public CLazyInstance<CShortCuts> {
    friend class CLazyInstance<CShortCuts>;

public:
    typedef CTreeStore::ENTRY SHORTCUTENTRY;

private:
    CShortCuts();
};
