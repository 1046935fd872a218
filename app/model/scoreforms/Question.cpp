// Question.cpp: a score form's question.
#include "Question.h"

#include "Common/XmlStoreFile.h"

CQuestion::CQuestion(LONG id)
    : m_id(id), m_type(TYPE_SCALE), m_value(0), m_bias(0.0), m_share(0.0) {}

void CQuestion::Reset() {
    m_id = -1;
    m_prompt.Empty();
    // TYPE_NONE is not TYPE_SCALE, so IsScaled stays false until a type is set from the file.
    m_type = TYPE_NONE;
    m_value = 0;
    m_bias = 0.0;
}

void CQuestion::SetPrompt(const char* prompt) {
    m_prompt = XmlStoreFile::Trimmed(prompt);
}
