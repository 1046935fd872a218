// SkinnedAnsweringApp.h: CSkinnedAnsweringApp, the application object of the
// tests of windows that need the program's skinned application: message boxes
// are answered from a queue (IDNO when it is empty) and every prompt is kept
// with its icon and buttons, as CAnsweringApp does for a plain application.
#pragma once

#include "toolkit/OXSkinnedApp.h"

#include <deque>
#include <string>
#include <vector>

class CSkinnedAnsweringApp : public COXSkinnedApp {
public:
    int DoMessageBox(LPCTSTR lpszPrompt, UINT nType, UINT) override {
        m_prompts.push_back(lpszPrompt != nullptr ? lpszPrompt : "");
        m_icons.push_back(nType & MB_ICONMASK);
        m_buttons.push_back(nType & MB_TYPEMASK);
        if (m_answers.empty())
            return IDNO;
        const int answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    }

    std::deque<int> m_answers;
    std::vector<std::string> m_prompts;
    std::vector<UINT> m_icons;   // MB_ICON* of each prompt
    std::vector<UINT> m_buttons; // MB_OK, MB_YESNO, ... of each prompt
};
