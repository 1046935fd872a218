// Archiver.cpp: what the archivers share.
#include "Archiver.h"

// The size limit is kept: it survives Reset, unlike the replace and flush flags.
void IArchiver::Reset() {
    m_size = 0;
    m_count = 0;
    m_replaceTarget = false;
    m_flushToDisk = false;
    m_confirmed.clear();
    m_confirmedNames.clear();
    m_leftOut.clear();
}

// Pushed together, so both lists stay the same length.
void IArchiver::Confirm(const char* source, const char* nameInArchive) {
    m_confirmed.push_back(source);
    m_confirmedNames.push_back(nameInArchive);
}
