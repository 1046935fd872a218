// XmlNesting.cpp: the nesting scan ahead of TinyXML. Each step reads what
// TinyXML's parser reads at that point, and ends the scan (false) wherever
// TinyXML would stop with an error.
#include "XmlNesting.h"

#include <cstring>

namespace {

bool IsSpace(unsigned char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool IsAsciiLetter(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// TinyXML takes every byte from 127 up for a letter of a name.
bool StartsName(unsigned char c) {
    return c >= 127 || IsAsciiLetter(c) || c == '_';
}

bool InName(unsigned char c) {
    return StartsName(c) || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == ':';
}

bool IsDigit(char c, bool hex) {
    return (c >= '0' && c <= '9') || (hex && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')));
}

bool StartsWith(const char* text, const char* prefix) {
    return strncmp(text, prefix, strlen(prefix)) == 0;
}

bool StartsWithNoCase(const char* text, const char* prefix) {
    for (; *prefix; ++text, ++prefix) {
        char c = *text;
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != *prefix)
            return false;
    }
    return true;
}

class CNestingScan {
public:
    CNestingScan(const char* text, int maxDepth) : m_p(text), m_depth(0), m_maxDepth(maxDepth) {}

    bool Run();

private:
    void SkipSpace();
    bool SkipPast(const char* end);
    bool Character();
    bool Reference();
    bool Text();
    bool Quoted(char quote);
    bool Attribute();
    bool Declaration();
    bool StartTag(bool& empty);

    const char* m_p;
    int m_depth;
    const int m_maxDepth;
};

bool CNestingScan::Run() {
    for (;;) {
        SkipSpace();
        if (!*m_p)
            return m_depth == 0;
        if (*m_p != '<') {
            // TinyXML reads no text at the top level: it stops there.
            if (m_depth == 0)
                return true;
            if (!Text())
                return false;
        } else if (m_p[1] == '/') {
            // In an element, an end tag: TinyXML wants its element's name,
            // blanks and ">", so the first ">" ends it. At the top level it is
            // a construct TinyXML does not know, which also ends there.
            if (!SkipPast(">"))
                return false;
            if (m_depth > 0)
                --m_depth;
        } else if (StartsWithNoCase(m_p, "<?xml")) {
            if (!Declaration())
                return false;
        } else if (StartsWith(m_p, "<!--")) {
            m_p += 4;
            if (!SkipPast("-->"))
                return false;
        } else if (StartsWith(m_p, "<![CDATA[")) {
            m_p += 9;
            if (!SkipPast("]]>"))
                return false;
        } else if (m_p[1] == '!' || !StartsName(static_cast<unsigned char>(m_p[1]))) {
            ++m_p;
            if (!SkipPast(">"))
                return false;
        } else {
            // An empty element is as deep as one with content.
            bool empty = false;
            if (!StartTag(empty) || m_depth + 1 > m_maxDepth)
                return false;
            if (!empty)
                ++m_depth;
        }
    }
}

// TinyXML's blanks include the byte-order mark and two other UTF-8 sequences
// of the same lead.
void CNestingScan::SkipSpace() {
    for (;;) {
        if (StartsWith(m_p, "\xEF\xBB\xBF") || StartsWith(m_p, "\xEF\xBF\xBE") ||
            StartsWith(m_p, "\xEF\xBF\xBF"))
            m_p += 3;
        else if (IsSpace(static_cast<unsigned char>(*m_p)))
            ++m_p;
        else
            return;
    }
}

bool CNestingScan::SkipPast(const char* end) {
    const char* found = strstr(m_p, end);
    if (!found)
        return false;
    m_p = found + strlen(end);
    return true;
}

// One character of a text or attribute value. TinyXML steps over a UTF-8
// sequence by its lead byte's length, whatever follows: a sequence cut short
// would take a "<" or a quote with it, so it is refused.
bool CNestingScan::Character() {
    if (*m_p == '&')
        return Reference();
    const unsigned char lead = static_cast<unsigned char>(*m_p++);
    int length = 1;
    if (lead >= 0xC0 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4;
    for (int i = 1; i < length; ++i, ++m_p) {
        if ((static_cast<unsigned char>(*m_p) & 0xC0) != 0x80)
            return false;
    }
    return true;
}

// TinyXML ends a numeric reference at the first ";" after it and reads its
// digits backwards from there, so whatever lies between would go unread: only
// digits may. Named references and a lone "&" take nothing but themselves.
bool CNestingScan::Reference() {
    if (m_p[1] != '#' || !m_p[2]) {
        ++m_p;
        return true;
    }
    const bool hex = m_p[2] == 'x';
    const char* digits = m_p + (hex ? 3 : 2);
    const char* semicolon = strchr(digits, ';');
    if (!semicolon)
        return false;
    for (const char* q = digits; q < semicolon; ++q) {
        if (!IsDigit(*q, hex))
            return false;
    }
    m_p = semicolon + 1;
    return true;
}

// A text runs to the next "<"; TinyXML fails on a text that ends the file.
bool CNestingScan::Text() {
    while (*m_p && *m_p != '<') {
        if (!Character())
            return false;
    }
    return *m_p != 0;
}

bool CNestingScan::Quoted(char quote) {
    while (*m_p && *m_p != quote) {
        if (!Character())
            return false;
    }
    if (!*m_p)
        return false;
    ++m_p;
    return true;
}

// name = "value", 'value' or a value without quotes, which ends at a blank,
// "/" or ">" and may hold no quote.
bool CNestingScan::Attribute() {
    SkipSpace();
    if (!StartsName(static_cast<unsigned char>(*m_p)))
        return false;
    while (InName(static_cast<unsigned char>(*m_p)))
        ++m_p;
    if (!*m_p)
        return false;
    SkipSpace();
    if (*m_p != '=')
        return false;
    ++m_p;
    SkipSpace();
    if (*m_p == '"' || *m_p == '\'') {
        const char quote = *m_p++;
        return Quoted(quote);
    }
    for (; *m_p && !IsSpace(static_cast<unsigned char>(*m_p)) && *m_p != '/' && *m_p != '>';
         ++m_p) {
        if (*m_p == '"' || *m_p == '\'')
            return false;
    }
    return *m_p != 0;
}

// TinyXML reads the attributes version, encoding and standalone of a
// declaration with their quotes, and steps over any other word to a blank or
// ">": a quoted ">" ends it only in those three.
bool CNestingScan::Declaration() {
    m_p += 5;
    while (*m_p) {
        if (*m_p == '>') {
            ++m_p;
            return true;
        }
        SkipSpace();
        if (StartsWithNoCase(m_p, "version") || StartsWithNoCase(m_p, "encoding") ||
            StartsWithNoCase(m_p, "standalone")) {
            if (!Attribute())
                return false;
        } else {
            while (*m_p && *m_p != '>' && !IsSpace(static_cast<unsigned char>(*m_p)))
                ++m_p;
        }
    }
    return false;
}

bool CNestingScan::StartTag(bool& empty) {
    ++m_p;
    SkipSpace();
    if (!StartsName(static_cast<unsigned char>(*m_p)))
        return false;
    while (InName(static_cast<unsigned char>(*m_p)))
        ++m_p;
    for (;;) {
        SkipSpace();
        if (!*m_p)
            return false;
        if (*m_p == '/') {
            if (m_p[1] != '>')
                return false;
            m_p += 2;
            empty = true;
            return true;
        }
        if (*m_p == '>') {
            ++m_p;
            empty = false;
            return true;
        }
        if (!Attribute())
            return false;
    }
}

} // namespace

bool XmlNestsWithin(const char* text, int maxDepth) {
    return text && CNestingScan(text, maxDepth).Run();
}
