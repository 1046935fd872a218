/*
 * Logs every prompt (null as empty) with its icon bits, then pops the oldest queued answer.
 */
#include "AnsweringApp.h"

int CAnsweringApp::DoMessageBox(LPCTSTR lpszPrompt, UINT nType, UINT) {
    m_prompts.push_back(lpszPrompt ? lpszPrompt : "");
    m_icons.push_back(nType & MB_ICONMASK);
    if (m_answers.empty())
        return IDNO;
    int answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}
