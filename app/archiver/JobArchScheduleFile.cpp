// JobArchScheduleFile.cpp: "schedule.xml", the file of CJobArchScheduler.
//
// Texts are escaped, so that a folder or comment holding '&', '<', '>' or '"'
// reads back as it was written. The times are written as 64-bit numbers; a
// file of an older version, with 32-bit ones, reads the same. A file that does
// not parse is the user's schedule that the program could not read: it is
// renamed aside, never saved over.
#include "JobArchScheduler.h"

#include "ScheduleCalendar.h"

#include "Common/MarkupText.h"
#include "Common/OXParser.h"
#include "Common/SetAsideFile.h"
#include "Common/Settings.h"
#include "Common/TraceLog.h"
#include "Common/XmlStoreFile.h"

#include <cstdlib>
#include <cstring>

namespace {

const char kLineEnd[] = "\r\n";
const char kRootName[] = "ArchiveJobSchedulingData";

void AddLine(std::string& out, const std::string& line) {
    out += line;
    out += kLineEnd;
}

void AddText(std::string& out, const char* name, const char* text) {
    AddLine(out, XmlStoreFile::Format("   <%s>%s</%s>", name,
                                      EscapeMarkup(text, EMarkupQuotes::Escaped).c_str(), name));
}

void AddNumber(std::string& out, const char* name, long long value) {
    AddLine(out, XmlStoreFile::Format("   <%s>%lld</%s>", name, value, name));
}

const char* TrueOrFalse(int value) {
    return value ? "TRUE" : "FALSE";
}

void ReadInt(const COXParserElement* data, const char* name, int& field) {
    std::string text;
    if (XmlStoreFile::ChildText(data, name, text))
        field = XmlStoreFile::ToInteger(text);
}

void ReadTime(const COXParserElement* data, const char* name, LONGLONG& field) {
    std::string text;
    if (XmlStoreFile::ChildText(data, name, text))
        field = strtoll(text.c_str(), nullptr, 10);
}

void ReadFlag(const COXParserElement* data, const char* name, int& field) {
    std::string text;
    if (XmlStoreFile::ChildText(data, name, text))
        field = lstrcmpiA(text.c_str(), "TRUE") == 0 ? 1 : 0;
}

void ReadString(const COXParserElement* data, const char* name, CKWString& field) {
    std::string text;
    if (XmlStoreFile::ChildText(data, name, text))
        field = text.c_str();
}

// Whether the file can be read at all: one that cannot (locked, no access)
// is no unreadable schedule to set aside.
bool Readable(const char* path) {
    COXParser reader;
    DWORD size = 0;
    char* buffer = reader.LoadFileBuffer(path, &size);
    if (!buffer)
        return false;
    GlobalFree(buffer);
    return true;
}

} // namespace

CKWString CJobArchScheduler::GetFilePath() const {
    if (!m_path.IsEmpty())
        return m_path;
    return CKWString(CSettings::GetConfigFilePath(TRUE, "schedule.xml").GetString());
}

int CJobArchScheduler::AddSpaceFolder(const char* path) {
    for (int i = 0; i < m_space.GetSize(); ++i) {
        if (lstrcmpiA(m_space.GetAt(i), path) == 0)
            return i;
    }
    m_space.Add(CKWString(path));
    return m_space.GetSize() - 1;
}

std::string CJobArchScheduler::ScheduleText() const {
    std::string out;
    AddLine(out, "<?xml version=\"1.0\" standalone=\"yes\" ?>");
    AddLine(out, XmlStoreFile::Format("<%s>", kRootName));
    AddLine(out, "   <SpaceFolders>");
    for (int i = 0; i < m_space.GetSize(); ++i)
        AddLine(out, XmlStoreFile::Format(
                         "      <path>%s</path>",
                         EscapeMarkup(m_space.GetAt(i), EMarkupQuotes::Escaped).c_str()));
    AddLine(out, "   </SpaceFolders>");
    AddText(out, "Enabled", TrueOrFalse(m_enabled));
    AddNumber(out, "SelectionType", m_selectionType);
    AddNumber(out, "ScheduleType", m_scheduleType);
    AddNumber(out, "ArchiveType", m_archiveType);
    AddText(out, "ArchivePath", m_archivePath);
    AddText(out, "ArchiveName", m_archiveName);
    AddNumber(out, "MediaProcessing", m_mediaProcessing);
    AddNumber(out, "ArchStructureType", m_structureType);
    AddNumber(out, "ThresholdSize", m_thresholdSize);
    AddText(out, "CancelJob", TrueOrFalse(m_cancelJob));
    AddNumber(out, "LastJobTime", m_lastJobTime);
    // The time of day the run times keep goes beside the run time: a run
    // time in a spring-forward gap shows another one, which a reader could
    // not tell from the job's own.
    if (m_timeOfDay >= 0)
        AddLine(out, XmlStoreFile::Format("   <ScheduledTime TimeOfDay=\"%d\">%lld</ScheduledTime>",
                                          static_cast<int>(m_timeOfDay),
                                          static_cast<long long>(m_scheduledTime)));
    else
        AddNumber(out, "ScheduledTime", m_scheduledTime);
    AddNumber(out, "DaysInterval", m_daysInterval);
    if (!m_userName.IsEmpty())
        AddText(out, "UserName", m_userName);
    if (!m_comment.IsEmpty())
        AddText(out, "Comment", m_comment);
    AddLine(out, XmlStoreFile::Format("</%s>", kRootName));
    return out;
}

// The run's end saves on the archive worker; a reload on the user-interface
// thread must not change the texts while they are copied.
bool CJobArchScheduler::SaveSchedule() {
    std::string text;
    {
        CKWSemaphoreGuard guard(m_lock.get(), __FILE__, __LINE__);
        text = ScheduleText();
    }
    return XmlStoreFile::Replace(GetFilePath(), text);
}

void CJobArchScheduler::ReadSchedule(const COXParserElement* data) {
    if (const COXParserElement* folders = XmlStoreFile::FindChild(data, "SpaceFolders")) {
        for (int i = 0; i < folders->GetObjectCount(); ++i) {
            const COXParserObject* object = folders->GetObject(i);
            if (object->GetType() != COXParserObject::TYPE_ELEMENT)
                continue;
            const auto* element = static_cast<const COXParserElement*>(object);
            std::string path;
            if (strcmp(element->GetName(), "path") == 0 && XmlStoreFile::ElementText(element, path))
                AddSpaceFolder(path.c_str());
        }
    }
    ReadFlag(data, "Enabled", m_enabled);
    ReadInt(data, "SelectionType", m_selectionType);
    ReadInt(data, "ScheduleType", m_scheduleType);
    int archiveType = m_archiveType;
    ReadInt(data, "ArchiveType", archiveType);
    m_archiveType = static_cast<ArchiveType>(archiveType);
    ReadString(data, "ArchivePath", m_archivePath);
    ReadString(data, "ArchiveName", m_archiveName);
    ReadInt(data, "MediaProcessing", m_mediaProcessing);
    ReadInt(data, "ArchStructureType", m_structureType);
    ReadInt(data, "ThresholdSize", m_thresholdSize);
    ReadFlag(data, "CancelJob", m_cancelJob);
    ReadTime(data, "LastJobTime", m_lastJobTime);
    const LONGLONG scheduled = m_scheduledTime;
    ReadTime(data, "ScheduledTime", m_scheduledTime);
    // The countdown reads the file back before every run: the time of day the
    // schedule moved on with stays while the run time is still the same.
    if (m_scheduledTime != scheduled)
        m_timeOfDay = -1;
    // A file of an older version has no time of day beside the run time; one
    // that does not lead to the run time is ignored where it is used.
    const COXParserElement* scheduledElement = XmlStoreFile::FindChild(data, "ScheduledTime");
    const COXAttribute* timeOfDay =
        scheduledElement ? scheduledElement->FindAttribute("TimeOfDay", FALSE) : nullptr;
    if (timeOfDay) {
        const int seconds = XmlStoreFile::ToInteger(timeOfDay->GetValueText());
        if (seconds >= 0 && seconds < ScheduleCalendar::kSecondsPerDay)
            m_timeOfDay = seconds;
    }
    ReadInt(data, "DaysInterval", m_daysInterval);
    ReadString(data, "UserName", m_userName);
    ReadString(data, "Comment", m_comment);
}

bool CJobArchScheduler::LoadSchedule() {
    CKWString path = GetFilePath();
    COXParser parser;
    bool exists = HoldsSomething(CString(path));
    if (exists && !parser.ParseFile(path)) {
        CString backup;
        if (!Readable(path))
            KWTRACE_ERROR(("%s cannot be read; the schedule stays as it was.", (const char*)path));
        else if (MoveAside(CString(path), backup))
            KWTRACE_ERROR(
                ("%s could not be read; kept as %s.", (const char*)path, backup.GetString()));
        return false;
    }
    CKWSemaphoreGuard guard(m_lock.get(), __FILE__, __LINE__);
    // The space is what the file holds, so that a reload undoes folders added
    // or removed since the last save.
    m_space.RemoveAll();
    const COXParserElement* root = exists ? parser.GetRoot() : nullptr;
    for (int i = 0; root && i < root->GetObjectCount(); ++i) {
        const COXParserObject* object = root->GetObject(i);
        if (object->GetType() == COXParserObject::TYPE_ELEMENT &&
            lstrcmpiA(static_cast<const COXParserElement*>(object)->GetName(), kRootName) == 0)
            ReadSchedule(static_cast<const COXParserElement*>(object));
    }
    return true;
}
