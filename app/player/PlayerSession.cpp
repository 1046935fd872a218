// PlayerSession.cpp: CPlayerSession.
#include "PlayerSession.h"

#include "PlayerForm.h"
#include "PlayerRes.h"

#include "Common/KWString.h"
#include "Common/PlaybackManager.h"

#include "framework/File.h"
#include "framework/WinApp.h"

CPlayerSession& CPlayerSession::GetInstance() {
    static CPlayerSession session;
    return session;
}

void CPlayerSession::RemovePlayerForm(const CPlayerForm* pForm) {
    if (m_pForm == pForm)
        m_pForm = nullptr;
}

bool CPlayerSession::Holds(const char* path) const {
    CPlaybackManager* pEngine = CPlaybackManager::GetInstance();
    return path != nullptr && pEngine->IsLoaded() && pEngine->GetRecordFile()->GetPath() == path;
}

bool CPlayerSession::ShowRecording(const char* path) {
    // A recording the engine already holds returns early without reloading, so its position and
    // its pause or play state stay as they are.
    if (Holds(path))
        return true;
    CPlaybackManager* pEngine = CPlaybackManager::GetInstance();
    // Another loaded recording is unloaded first, so the engine and the form are both emptied
    // before the new load starts.
    if (pEngine->IsLoaded())
        Eject();
    // The form shows only what actually loaded.
    if (!pEngine->Load(path)) {
        // A failed load still calls Eject, so the form no longer shows the recording it showed
        // before, and the engine is unloaded whatever the load left behind.
        Eject();
        return false;
    }
    // The form is told only after a successful load; with no form registered, the engine alone
    // holds the recording.
    if (m_pForm != nullptr)
        m_pForm->UpdateFromPlayback();
    return true;
}

void CPlayerSession::PlayNow() {
    CPlaybackManager* pEngine = CPlaybackManager::GetInstance();
    // IsReadyToPlay is checked first, so EjectIfGone looks at the file only when the engine could
    // play; when that answers true it has already emptied both and told the user.
    if (!pEngine->IsReadyToPlay() || EjectIfGone())
        return;
    // The form starts the engine itself: a second start would only tell the
    // user again of a device that did not open.
    if (m_pForm != nullptr)
        m_pForm->Play();
    else
        pEngine->Start(TRUE, FALSE);
}

bool CPlayerSession::PlayFromStart(const char* path) {
    // Ejecting first makes Holds false in ShowRecording, so the recording is always loaded afresh
    // and starts from its start rather than from a kept position.
    Eject();
    if (!ShowRecording(path))
        return false;
    // The answer stays true even when PlayNow then declines to play, because the load itself
    // succeeded.
    PlayNow();
    return true;
}

bool CPlayerSession::EjectIfGone() {
    CPlaybackManager* pEngine = CPlaybackManager::GetInstance();
    if (!pEngine->IsLoaded())
        return false;
    // The engine plays what it read at the load: without this look a deleted
    // recording would seem to play.
    const CString path = pEngine->GetRecordFile()->GetPath();
    // Only a path that still resolves to a file keeps the recording; any other kind counts as
    // gone.
    if (KindOfPath(path) == PathKind::kFile)
        return false;
    Eject();
    // ReportIfGone checks the path once more before it shows the message; its answer is not needed
    // here.
    ReportIfGone(path);
    return true;
}

bool CPlayerSession::ReportIfGone(const char* path) {
    // A null or empty path, or one that is still a file, shows nothing and answers false.
    if (path == nullptr || path[0] == '\0' || KindOfPath(path) == PathKind::kFile)
        return false;
    CString text;
    text.Format(IDS_PLAYER_RECORDING_GONE, path);
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
    return true;
}

void CPlayerSession::ReportNotOpened(const char* path) {
    // This general text covers any fault that has no case below.
    UINT nTextId = IDS_PLAYER_LOAD_FAILED;
    switch (CPlaybackManager::GetInstance()->GetLoadFault()) {
    case RecordingFault::kMissing:
        nTextId = IDS_PLAYER_RECORDING_GONE;
        break;
    case RecordingFault::kCutShort:
        nTextId = IDS_PLAYER_CUT_SHORT;
        break;
    case RecordingFault::kNotDecrypted:
        nTextId = IDS_PLAYER_NOT_DECRYPTED;
        break;
    case RecordingFault::kDamaged:
        nTextId = IDS_PLAYER_DAMAGED;
        break;
    default:
        break;
    }
    CString text;
    // A null path is formatted as an empty string, so the format always gets its argument.
    text.Format(nTextId, path != nullptr ? path : "");
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

void CPlayerSession::Eject() {
    CPlaybackManager::GetInstance()->Unload();
    if (m_pForm != nullptr)
        m_pForm->Eject();
}

// Both refresh calls do nothing while no form is registered.
void CPlayerSession::RefreshImportantFlag() {
    if (m_pForm != nullptr)
        m_pForm->RefreshImportantFlag();
}

void CPlayerSession::RefreshCommentFlag() {
    if (m_pForm != nullptr)
        m_pForm->RefreshCommentFlag();
}
