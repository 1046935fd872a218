/*
 * Checks CKWXMLSettings, a single shared wrapper around a TinyXML document. It loads a file and
 * reports the root's name and its version attribute, builds a document with CreateDocument and the
 * static element helpers, and saves it back. The fixture takes the instance from GetInstance and
 * deletes it after each test, so every test starts with no document, and all files go into a
 * CTempFolder. The value and attribute readers return false and write the caller's default when
 * the node, the attribute or the number is missing or cannot be read. Further tests pin down kept
 * blanks, ANSI and UTF-8 texts, a nesting limit, and how Save gets past its temporary ".new" name.
 */
#include "native/gtest.h"
#include "native/tinyxml.h"

#include "Common/KWXMLSettings.h"
#include "Common/OXParser.h"
#include "tests/support/TempFolder.h"

#include <windows.h>

#include <string>

namespace {

class KWXMLSettingsTest : public ::testing::Test {
protected:
    // Takes the shared instance; every helper the tests call as a static needs no instance, but
    // Load, Save and GetRootElement go through this pointer.
    KWXMLSettingsTest() : m_xml(CKWXMLSettings::GetInstance()) {}
    // Deleting the instance makes the next test's GetInstance build a new one, so no test sees the
    // previous test's document.
    ~KWXMLSettingsTest() override { CKWXMLSettings::DeleteInstance(); }

    // Loads a document whose root holds one element <value> with the given markup.
    TiXmlElement* LoadValue(const std::string& markup) {
        // Wraps the markup in a <root> element, so the element under test is always the root's
        // child named "value".
        EXPECT_TRUE(WriteWholeFile(m_folder.File("value.xml"), "<root>" + markup + "</root>"));
        CString name, version;
        // The markup is streamed into the failure message to show which case did not load.
        EXPECT_TRUE(m_xml->Load(m_folder.File("value.xml").c_str(), name, version)) << markup;
        // After a failed load the root is null and GetChild of null gives null, which the readers
        // treat as a missing node.
        return CKWXMLSettings::GetChild(m_xml->GetRootElement(), "value");
    }

    CTempFolder m_folder;
    CKWXMLSettings* m_xml;
};

// Every static helper accepts a null node and reports failure instead of touching it; the readers
// still write the caller's default.
TEST_F(KWXMLSettingsTest, NullNodesGiveNullOrFalseAndTheDefault) {
    // A fresh instance holds no document, so there is no root and Save has nothing to write.
    EXPECT_EQ(nullptr, m_xml->GetRootElement());
    EXPECT_FALSE(m_xml->Save());
    EXPECT_EQ(nullptr, CKWXMLSettings::GetChild(nullptr, "a"));
    EXPECT_EQ(nullptr, CKWXMLSettings::NextSibling(nullptr, "a"));
    EXPECT_EQ(nullptr, CKWXMLSettings::AddElement(nullptr, "a"));
    EXPECT_FALSE(CKWXMLSettings::AddText(nullptr, "a"));
    EXPECT_FALSE(CKWXMLSettings::AddIntText(nullptr, 1));
    EXPECT_FALSE(CKWXMLSettings::SetAttribute(nullptr, "a", "b"));
    EXPECT_FALSE(CKWXMLSettings::SetAttribute(nullptr, "a", 1));
    int number = 0;
    CString text;
    EXPECT_FALSE(CKWXMLSettings::GetIntValue(nullptr, number, 42));
    EXPECT_EQ(42, number);
    EXPECT_FALSE(CKWXMLSettings::GetStringValue(nullptr, text, "dflt"));
    EXPECT_STREQ("dflt", text);
    EXPECT_FALSE(CKWXMLSettings::GetIntAttribute(nullptr, "a", number, 43));
    EXPECT_EQ(43, number);
    EXPECT_FALSE(CKWXMLSettings::GetStringAttribute(nullptr, "a", text, "dflt2"));
    EXPECT_STREQ("dflt2", text);
}

TEST_F(KWXMLSettingsTest, IntegerValuesReadAsDecimal) {
    struct Case {
        const char* markup;
        bool read;
        int value;
    };
    // Leading blanks are skipped and text after the digits is ignored, so " 34 px" reads 34;
    // "abc", a value past the int range, an empty element, and an element or comment ahead of the
    // text all fail.
    const Case cases[] = {
        {"<value>12</value>", true, 12},
        {"<value>-7</value>", true, -7},
        {"<value> 34 px</value>", true, 34},
        {"<value>2147483647</value>", true, 2147483647},
        {"<value>abc</value>", false, -1},
        {"<value>99999999999</value>", false, -1},
        {"<value></value>", false, -1},
        {"<value><n>5</n></value>", false, -1},
        {"<value><!-- 5 -->5</value>", false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.markup);
        int value = 0;
        // The default -1 is what the reader writes on failure, which is why every failing case
        // expects -1.
        EXPECT_EQ(c.read, CKWXMLSettings::GetIntValue(LoadValue(c.markup), value, -1));
        EXPECT_EQ(c.value, value);
    }
}

TEST_F(KWXMLSettingsTest, StringValuesAndAttributes) {
    CString text;
    // The reference &amp; comes back decoded as a plain ampersand.
    EXPECT_TRUE(CKWXMLSettings::GetStringValue(LoadValue("<value>a &amp; b</value>"), text, "d"));
    EXPECT_STREQ("a & b", text);
    // An element without text counts as missing and yields the default "d".
    EXPECT_FALSE(CKWXMLSettings::GetStringValue(LoadValue("<value/>"), text, "d"));
    EXPECT_STREQ("d", text);

    // Unlike element text, "x8" does not read: a leading letter rejects the attribute even though
    // digits follow.
    TiXmlElement* value = LoadValue("<value n=\"8\" bad=\"x8\" s=\"text\"/>");
    int number = 0;
    EXPECT_TRUE(CKWXMLSettings::GetIntAttribute(value, "n", number, -1));
    EXPECT_EQ(8, number);
    EXPECT_FALSE(CKWXMLSettings::GetIntAttribute(value, "bad", number, -1));
    // A failed parse still overwrites the output with the default.
    EXPECT_EQ(-1, number);
    EXPECT_FALSE(CKWXMLSettings::GetIntAttribute(value, "missing", number, -2));
    EXPECT_EQ(-2, number);
    EXPECT_TRUE(CKWXMLSettings::GetStringAttribute(value, "s", text, "d"));
    EXPECT_STREQ("text", text);
    EXPECT_FALSE(CKWXMLSettings::GetStringAttribute(value, "missing", text, "d"));
    EXPECT_STREQ("d", text);
}

TEST_F(KWXMLSettingsTest, LoadReportsTheRootAndRejectsWhatIsNoDocument) {
    struct Case {
        const char* content; // null: no file
        bool loaded;
        const char* root;
        const char* version;
    };
    // A declaration alone, an unclosed element, an empty file and a missing file all fail and
    // leave both outputs empty; a root without a version attribute loads with an empty version.
    const Case cases[] = {
        {"<?xml version=\"1.0\"?>\r\n<profile version=\"3\">\r\n</profile>\r\n", true, "profile",
         "3"},
        {"<list><item/></list>", true, "list", ""},
        {"<?xml version=\"1.0\"?>\n", false, "", ""},
        {"<list><item></list>", false, "", ""},
        {"", false, "", ""},
        {nullptr, false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content ? c.content : "no file");
        std::string path = m_folder.File("doc.xml");
        // A null content deletes the file, so Load meets a path that does not exist.
        if (c.content)
            ASSERT_TRUE(WriteWholeFile(path, c.content));
        else
            DeleteFileA(path.c_str());
        // A document that was there before is dropped either way.
        m_xml->CreateDocument(m_folder.File("other.xml").c_str(), "other", "1");
        // The "stale" start values show that Load overwrites both outputs even when it fails.
        CString root = "stale", version = "stale";
        EXPECT_EQ(c.loaded, m_xml->Load(path.c_str(), root, version));
        EXPECT_STREQ(c.root, root);
        EXPECT_STREQ(c.version, version);
        TiXmlElement* element = m_xml->GetRootElement();
        EXPECT_STREQ(c.loaded ? c.root : "(none)", element ? element->Value() : "(none)");
        // Save succeeds only while a document is held; a failed Load leaves none, not even the one
        // CreateDocument just made.
        EXPECT_EQ(c.loaded, m_xml->Save());
    }
}

// TinyXML parses by recursion: 5,000 nested elements, 35 KB of file, ran the
// thread out of stack. Nesting as deep as our own parser reads still loads.
TEST_F(KWXMLSettingsTest, NestingDeeperThanOurParserReadsIsNotLoaded) {
    const std::string path = m_folder.File("deep.xml");
    // Three depths are tried: exactly the limit, one past it, and 5000; only the first may load.
    const int kLimit = COXParser::MAX_DEPTH;
    for (int depth : {kLimit, kLimit + 1, 5000}) {
        SCOPED_TRACE(depth);
        std::string content = "<?xml version=\"1.0\"?>\n";
        for (int i = 0; i < depth; ++i)
            content += "<shortcut>";
        for (int i = 0; i < depth; ++i)
            content += "</shortcut>";
        ASSERT_TRUE(WriteWholeFile(path, content));
        CString root, version;
        // One level too deep must fail cleanly and leave no root rather than run the parser's
        // recursion further.
        EXPECT_EQ(depth <= kLimit, m_xml->Load(path.c_str(), root, version));
        EXPECT_EQ(depth <= kLimit, m_xml->GetRootElement() != nullptr);
    }
}

TEST_F(KWXMLSettingsTest, BuiltDocumentSavesAndLoadsBack) {
    std::string path = m_folder.File("list.xml");
    // CreateDocument makes the document that Save will write to this path, and returns its root.
    TiXmlElement* root = m_xml->CreateDocument(path.c_str(), "hotlists", "2");
    ASSERT_NE(nullptr, root);
    EXPECT_EQ(root, m_xml->GetRootElement());
    for (int i = 0; i < 3; ++i) {
        TiXmlElement* item = CKWXMLSettings::AddElement(root, "item");
        CKWXMLSettings::SetAttribute(item, "index", i);
        // Quotes and angle brackets in an attribute, and a backslash, ampersand and brackets in
        // text, must survive the save and come back unchanged.
        CKWXMLSettings::SetAttribute(item, "kind", i == 1 ? "a \"quoted\" <kind>" : "plain");
        CKWXMLSettings::AddText(item, i == 2 ? "C:\\calls & <more>" : "text");
    }
    CKWXMLSettings::AddIntText(CKWXMLSettings::AddElement(root, "count"), -3);
    ASSERT_TRUE(m_xml->Save());

    std::string saved = ReadWholeFile(path);
    // find returning 0 means the file begins with exactly this declaration, with nothing ahead of
    // it.
    EXPECT_EQ(0u, saved.find("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>")) << saved;

    CString name, version;
    ASSERT_TRUE(m_xml->Load(path.c_str(), name, version));
    EXPECT_STREQ("hotlists", name);
    EXPECT_STREQ("2", version);
    int i = 0;
    // GetChild and then NextSibling with the same name walk the item elements in order; i counts
    // the items visited and must end at 3.
    for (TiXmlElement* item = CKWXMLSettings::GetChild(m_xml->GetRootElement(), "item"); item;
         item = CKWXMLSettings::NextSibling(item, "item"), ++i) {
        SCOPED_TRACE(i);
        int index = -1;
        CString kind, text;
        EXPECT_TRUE(CKWXMLSettings::GetIntAttribute(item, "index", index, -1));
        EXPECT_EQ(i, index);
        CKWXMLSettings::GetStringAttribute(item, "kind", kind, "");
        EXPECT_STREQ(i == 1 ? "a \"quoted\" <kind>" : "plain", kind);
        CKWXMLSettings::GetStringValue(item, text, "");
        EXPECT_STREQ(i == 2 ? "C:\\calls & <more>" : "text", text);
    }
    EXPECT_EQ(3, i);
    int count = 0;
    EXPECT_TRUE(CKWXMLSettings::GetIntValue(
        CKWXMLSettings::GetChild(m_xml->GetRootElement(), "count"), count, 0));
    EXPECT_EQ(-3, count);
}

// Texts are in the ANSI code page (1252 here); the files declare UTF-8.
TEST_F(KWXMLSettingsTest, AnsiTextsAreStoredAsUtf8) {
    std::string path = m_folder.File("texts.xml");
    TiXmlElement* root = m_xml->CreateDocument(path.c_str(), "root", "1");
    TiXmlElement* value = CKWXMLSettings::AddElement(root, "value");
    // The literal is split so the hex escape ends before "es", whose first letter would otherwise
    // be read as a further hex digit.
    CKWXMLSettings::SetAttribute(value, "folder",
                                 "C:\\Donn\xe9"
                                 "es");
    CKWXMLSettings::AddText(value, "caf\xe9");
    ASSERT_TRUE(m_xml->Save());
    std::string saved = ReadWholeFile(path);
    // The single ANSI byte must appear in the file as a two-byte UTF-8 sequence, right before the
    // closing tag's '<'.
    EXPECT_NE(std::string::npos, saved.find("caf\xc3\xa9<")) << saved;
    EXPECT_NE(std::string::npos, saved.find("Donn\xc3\xa9"
                                            "es"))
        << saved;

    CString name, version, text;
    ASSERT_TRUE(m_xml->Load(path.c_str(), name, version));
    value = CKWXMLSettings::GetChild(m_xml->GetRootElement(), "value");
    EXPECT_TRUE(CKWXMLSettings::GetStringValue(value, text, ""));
    // Reading converts the UTF-8 back into the ANSI byte that was written.
    EXPECT_STREQ("caf\xe9", text);
    EXPECT_TRUE(CKWXMLSettings::GetStringAttribute(value, "folder", text, ""));
    EXPECT_STREQ("C:\\Donn\xe9"
                 "es",
                 text);

    // Older files may hold raw ANSI bytes; where they could be read, they still read.
    EXPECT_TRUE(CKWXMLSettings::GetStringValue(LoadValue("<value>caf\xe9</value>"), text, ""));
    EXPECT_STREQ("caf\xe9", text);
}

TEST_F(KWXMLSettingsTest, TextsReadBackExactlyAsWritten) {
    struct Case {
        const char* name;
        const char* text;
    };
    // Each text is written both as an attribute and as element text; the cases cover blanks, tabs
    // and line ends that XML would normalise, markup, references meant as text, a broken
    // reference, accents and the empty text.
    const Case cases[] = {
        {"double blanks", "my  pass word"},
        {"leading and trailing blanks", "  C:\\Scores\\Two  Blanks  "},
        {"tabs", "\tcol\t\tcol\t"},
        {"line feeds", "\nline one\nline two\n"},
        {"carriage returns", "one\r\ntwo\rthree"},
        {"quotes", "\"double\" and 'single'"},
        {"markup characters", "<b> & </b> ]]>"},
        {"references as text", "&amp; &lt; &#65; &#x41; &#x3C;"},
        {"a broken hexadecimal reference", "a &#xZZ; b &#x<c>"},
        {"accents", "Jos\xe9 \xe0 la caf\xe9, Fran\xe7ois"},
        {"blanks alone", "   "},
        {"line ends alone", "\r\n\t\r"},
        {"empty", ""},
    };
    std::string path = m_folder.File("texts.xml");
    TiXmlElement* root = m_xml->CreateDocument(path.c_str(), "root", "1");
    for (const Case& c : cases) {
        TiXmlElement* item = CKWXMLSettings::AddElement(root, "item");
        CKWXMLSettings::SetAttribute(item, "text", c.text);
        CKWXMLSettings::AddText(item, c.text);
    }
    ASSERT_TRUE(m_xml->Save());
    const std::string saved = ReadWholeFile(path);

    CString name, version;
    // The saved file is streamed into each failure message so the written form can be seen next to
    // the mismatch.
    ASSERT_TRUE(m_xml->Load(path.c_str(), name, version)) << saved;
    TiXmlElement* item = CKWXMLSettings::GetChild(m_xml->GetRootElement(), "item");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(nullptr, item) << saved;
        CString text;
        // Only the text is compared here; the attribute read below must also report success.
        CKWXMLSettings::GetStringValue(item, text, "");
        EXPECT_STREQ(c.text, text) << saved;
        // The "(none)" default would show if the attribute had been dropped on saving.
        EXPECT_TRUE(CKWXMLSettings::GetStringAttribute(item, "text", text, "(none)"));
        EXPECT_STREQ(c.text, text) << saved;
        item = CKWXMLSettings::NextSibling(item, "item");
    }
    // As many items come back as there were cases, and no more.
    EXPECT_EQ(nullptr, item);
}

// The switch that stops TinyXML from condensing blanks is one for the process:
// a reader that parses on its own gets it too, with no CKWXMLSettings in sight.
TEST(TinyXml, EveryReaderKeepsBlanks) {
    TiXmlDocument document;
    // The inner double blank, the tab and the blanks at both ends must all reach GetText
    // unchanged.
    document.Parse("<a> my  pass\tword </a>");
    ASSERT_NE(nullptr, document.RootElement());
    EXPECT_STREQ(" my  pass\tword ", document.RootElement()->GetText());
}

// Earlier versions wrote raw ANSI bytes (code page 1252 here) under the UTF-8
// declaration; files that are valid UTF-8 still read as UTF-8.
TEST_F(KWXMLSettingsTest, FilesThatAreNotUtf8AreReadInTheAnsiCodePage) {
    struct Case {
        const char* name;
        std::string content;
    };
    // Raw ANSI bytes with a UTF-8 declaration, raw ANSI bytes without one, and valid UTF-8 must
    // all read as the same ANSI strings, in element text and in attributes.
    const Case cases[] = {
        {"ANSI under a UTF-8 declaration",
         "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<profile f=\"Fran\xe7ois\">"
         "<value>C:\\Scores\\Jos\xe9</value></profile>\n"},
        {"ANSI without a declaration",
         "<profile f=\"Fran\xe7ois\"><value>C:\\Scores\\Jos\xe9</value></profile>"},
        {"UTF-8", "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<profile f=\"Fran\xc3\xa7ois\">"
                  "<value>C:\\Scores\\Jos\xc3\xa9</value></profile>\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = m_folder.File("old.xml");
        ASSERT_TRUE(WriteWholeFile(path, c.content));
        CString name, version, text;
        ASSERT_TRUE(m_xml->Load(path.c_str(), name, version));
        EXPECT_STREQ("profile", name);
        TiXmlElement* root = m_xml->GetRootElement();
        EXPECT_TRUE(
            CKWXMLSettings::GetStringValue(CKWXMLSettings::GetChild(root, "value"), text, ""));
        EXPECT_STREQ("C:\\Scores\\Jos\xe9", text);
        EXPECT_TRUE(CKWXMLSettings::GetStringAttribute(root, "f", text, ""));
        EXPECT_STREQ("Fran\xe7ois", text);
    }
}

// Neither a file left by a save that was killed midway nor a folder that holds
// the temporary file's name may stop the save; the temporary file is never
// read as the document.
TEST_F(KWXMLSettingsTest, SavingGetsPastWhatHoldsTheTemporaryName) {
    const std::string path = m_folder.File("list.xml");
    // The temporary name is the document's path with ".new" appended.
    const std::string temporary = path + ".new";
    for (bool folder : {false, true}) {
        SCOPED_TRACE(folder ? "a folder" : "a file left behind");
        // Each round starts from a version 1 file, so reading version 2 afterwards proves Save
        // replaced it.
        ASSERT_TRUE(WriteWholeFile(path, "<list version=\"1\"/>"));
        if (folder)
            ASSERT_TRUE(CreateDirectoryA(temporary.c_str(), nullptr));
        else
            ASSERT_TRUE(WriteWholeFile(temporary, "<list version=\"half"));
        CString name, version;
        ASSERT_TRUE(m_xml->Load(path.c_str(), name, version));
        EXPECT_STREQ("1", version);
        // CreateDocument drops the loaded document and puts a new version 2 root at the same path.
        m_xml->CreateDocument(path.c_str(), "list", "2");
        EXPECT_TRUE(m_xml->Save());
        ASSERT_TRUE(m_xml->Load(path.c_str(), name, version));
        EXPECT_STREQ("2", version);
        // A stale file at the temporary name must be gone after the save, while a folder there
        // stays; masking with the directory bit lets both outcomes share one comparison.
        DWORD attributes = GetFileAttributesA(temporary.c_str());
        EXPECT_EQ(folder ? FILE_ATTRIBUTE_DIRECTORY : INVALID_FILE_ATTRIBUTES,
                  attributes == INVALID_FILE_ATTRIBUTES ? attributes
                                                        : attributes & FILE_ATTRIBUTE_DIRECTORY);
        // No file named after the temporary name with "1" appended may be left behind.
        EXPECT_FALSE(FileExists(temporary + "1"));
    }
}

// Save must fail on a read-only target and leave its content untouched; once the attribute is
// cleared, the same document saves.
TEST_F(KWXMLSettingsTest, AReadOnlyFileIsNotReplaced) {
    const std::string path = m_folder.File("list.xml");
    const std::string content = "<list version=\"1\"/>";
    ASSERT_TRUE(WriteWholeFile(path, content));
    ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY));
    m_xml->CreateDocument(path.c_str(), "list", "2");
    EXPECT_FALSE(m_xml->Save());
    EXPECT_EQ(content, ReadWholeFile(path));
    ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL));
    EXPECT_TRUE(m_xml->Save());
}

// Save does not create a missing folder; it fails, and the folder still does not exist afterwards.
TEST_F(KWXMLSettingsTest, SavingIntoAMissingFolderFails) {
    m_xml->CreateDocument(m_folder.File("no such folder\\list.xml").c_str(), "list", "1");
    EXPECT_FALSE(m_xml->Save());
    EXPECT_FALSE(FileExists(m_folder.File("no such folder")));
}

} // namespace
