// PlayerSession.h: CPlayerSession, the one place that loads the recording a
// user chose into the playback engine, unloads it and starts it, and tells
// the player form. The call list, the Access Panel's trees and the scoring
// dialog go through it; the form registers itself while its window lives,
// and without a form the engine alone follows.
//
// Classes: CPlayerSession.
#pragma once

class CPlayerForm;

class CPlayerSession {
public:
    static CPlayerSession& GetInstance();

    // The form registers itself when its window is ready and leaves when it
    // goes; leaving with another form registered changes nothing.
    void SetPlayerForm(CPlayerForm* pForm) { m_pForm = pForm; }
    void RemovePlayerForm(const CPlayerForm* pForm);
    // Null while no player form is there.
    CPlayerForm* GetPlayerForm() const { return m_pForm; }

    // True while the engine holds the recording of exactly this path.
    bool Holds(const char* path) const;
    // Shows the recording: kept as it is (position, pause, play) when the
    // engine holds it already; otherwise the engine unloads and loads it and
    // the form shows it. A recording that does not load leaves the engine
    // and the form empty and answers false.
    bool ShowRecording(const char* path);
    // Plays what the engine holds when it is ready to: through the form,
    // which also records the play, or with no form through the engine. A
    // recording whose file has gone is not played: see EjectIfGone.
    void PlayNow();
    // When the file of the recording the engine holds is no longer there
    // (deleted or moved since it was loaded), tells the user, empties the
    // engine and the form, and answers true.
    bool EjectIfGone();
    // When no file of that path is there (deleted or moved), tells the user
    // so, naming it, and answers true: for a recording whose file went after
    // it loaded (EjectIfGone).
    static bool ReportIfGone(const char* path);
    // Tells the user that the engine's last load, of the recording of that
    // path, did not open it, naming it, and why: the fault that the load met
    // (CPlaybackManager::GetLoadFault).
    static void ReportNotOpened(const char* path);
    // Loads the recording afresh and plays it from its start; false, with the
    // engine and the form empty, when it does not load.
    bool PlayFromStart(const char* path);
    // Unloads the engine and empties the form.
    void Eject();
    // The form shows the important mark or the comment of the loaded
    // recording again, after its header changed.
    void RefreshImportantFlag();
    void RefreshCommentFlag();

private:
    CPlayerSession() = default;

    CPlayerForm* m_pForm = nullptr;
};
