// XmlNesting.h: how deep a document would nest in TinyXML, measured before
// TinyXML sees it. TinyXML parses, copies and deletes its tree by recursion
// without a limit, so a file of a few thousand nested elements (35 KB will do)
// runs the thread out of stack; such a file must be refused unread.
//
// The scan follows TinyXML's own reading of UTF-8 text step by step: where its
// elements, texts, attribute values, references, comments, CDATA sections,
// declarations and other "<!" and "<?" constructs begin and end, so that a
// nesting hidden where TinyXML would not look for one is not counted, nor one
// missed where it would. A document it cannot follow to the end is refused as
// well: TinyXML would fail on it too, or could read it otherwise.
#pragma once

// Whether TinyXML, handed the NUL-terminated UTF-8 text, would nest elements no
// deeper than maxDepth and the text is one the scan could follow. Text after
// the top level's last element, which TinyXML does not read, is not looked at.
bool XmlNestsWithin(const char* text, int maxDepth);
