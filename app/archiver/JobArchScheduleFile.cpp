// JobArchScheduleFile.cpp: "schedule.xml", the file of CJobArchScheduler, which
// every copy of the program on the machine reads and merges into under its
// lock (JobArchScheduler.h).
//
// Texts are escaped, so that a folder or comment holding '&', '<', '>' or '"'
// reads back as it was written. The times are written as 64-bit numbers; a
// file of an older version, with 32-bit ones, reads the same. A file that does
// not parse is the user's schedule that the program could not read: it is
// renamed aside, never saved over.
#include "JobArchScheduler.h"

#include "ScheduleCalendar.h"
#include "SystemMessage.h"

#include "Common/MarkupText.h"
#include "Common/OXParser.h"
#include "Common/SetAsideFile.h"
#include "Common/Settings.h"
#include "Common/TraceLog.h"
#include "Common/XmlStoreFile.h"

#include <algorithm>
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

SScheduleFields CJobArchScheduler::Fields() const {
    SScheduleFields fields;
    for (int i = 0; i < m_space.GetSize(); ++i)
        fields.space.push_back(m_space.GetAt(i));
    fields.enabled = m_enabled;
    fields.selectionType = m_selectionType;
    fields.scheduleType = m_scheduleType;
    fields.archiveType = m_archiveType;
    fields.archivePath = m_archivePath;
    fields.archiveName = m_archiveName;
    fields.mediaProcessing = m_mediaProcessing;
    fields.structureType = m_structureType;
    fields.thresholdSize = m_thresholdSize;
    fields.cancelJob = m_cancelJob;
    fields.lastJobTime = m_lastJobTime;
    fields.scheduledTime = m_scheduledTime;
    fields.timeOfDay = m_timeOfDay;
    fields.daysInterval = m_daysInterval;
    fields.userName = m_userName;
    fields.comment = m_comment;
    return fields;
}

void CJobArchScheduler::TakeFields(const SScheduleFields& fields) {
    m_space.RemoveAll();
    for (const CKWString& folder : fields.space)
        AddSpaceFolder(folder);
    m_enabled = fields.enabled;
    m_selectionType = fields.selectionType;
    m_scheduleType = fields.scheduleType;
    m_archiveType = fields.archiveType;
    m_archivePath = fields.archivePath;
    m_archiveName = fields.archiveName;
    m_mediaProcessing = fields.mediaProcessing;
    m_structureType = fields.structureType;
    m_thresholdSize = fields.thresholdSize;
    m_cancelJob = fields.cancelJob;
    m_lastJobTime = fields.lastJobTime;
    m_scheduledTime = fields.scheduledTime;
    m_timeOfDay = fields.timeOfDay;
    m_daysInterval = fields.daysInterval;
    m_userName = fields.userName;
    m_comment = fields.comment;
}

std::string CJobArchScheduler::ScheduleText(const SScheduleFields& fields) {
    std::string out;
    AddLine(out, "<?xml version=\"1.0\" standalone=\"yes\" ?>");
    AddLine(out, XmlStoreFile::Format("<%s>", kRootName));
    AddLine(out, "   <SpaceFolders>");
    for (const CKWString& folder : fields.space)
        AddLine(out, XmlStoreFile::Format("      <path>%s</path>",
                                          EscapeMarkup(folder, EMarkupQuotes::Escaped).c_str()));
    AddLine(out, "   </SpaceFolders>");
    AddText(out, "Enabled", TrueOrFalse(fields.enabled));
    AddNumber(out, "SelectionType", fields.selectionType);
    AddNumber(out, "ScheduleType", fields.scheduleType);
    AddNumber(out, "ArchiveType", fields.archiveType);
    AddText(out, "ArchivePath", fields.archivePath);
    AddText(out, "ArchiveName", fields.archiveName);
    AddNumber(out, "MediaProcessing", fields.mediaProcessing);
    AddNumber(out, "ArchStructureType", fields.structureType);
    AddNumber(out, "ThresholdSize", fields.thresholdSize);
    AddText(out, "CancelJob", TrueOrFalse(fields.cancelJob));
    AddNumber(out, "LastJobTime", fields.lastJobTime);
    // The time of day the run times keep goes beside the run time: a run
    // time in a spring-forward gap shows another one, which a reader could
    // not tell from the job's own.
    if (fields.timeOfDay >= 0)
        AddLine(out, XmlStoreFile::Format("   <ScheduledTime TimeOfDay=\"%d\">%lld</ScheduledTime>",
                                          static_cast<int>(fields.timeOfDay),
                                          static_cast<long long>(fields.scheduledTime)));
    else
        AddNumber(out, "ScheduledTime", fields.scheduledTime);
    AddNumber(out, "DaysInterval", fields.daysInterval);
    if (!fields.userName.IsEmpty())
        AddText(out, "UserName", fields.userName);
    if (!fields.comment.IsEmpty())
        AddText(out, "Comment", fields.comment);
    AddLine(out, XmlStoreFile::Format("</%s>", kRootName));
    return out;
}

// Under the file's lock, so that no other copy saves between the read and the
// write. The run's end saves on the archive worker: the fields are copied and
// taken under m_lock, which a reload on the user-interface thread takes too.
bool CJobArchScheduler::SaveSchedule(CKWString* why) {
    const CKWString path = GetFilePath();
    CKWString reason;
    if (!why)
        why = &reason;
    CCrossProcessLock lock;
    if (!lock.AcquireBeside(path)) {
        *why = lock.Why();
        return false;
    }
    SScheduleFields ours;
    {
        CKWSemaphoreGuard guard(m_lock.get(), __FILE__, __LINE__);
        ours = Fields();
    }
    SScheduleFields theirs = m_base;
    std::string bytes;
    SScheduleFields merged = ours;
    switch (ReadScheduleFile(path, theirs, bytes)) {
    case EFileRead::kUnreadable:
        KWTRACE_ERROR(("%s cannot be read; the schedule is not saved.", (const char*)path));
        *why = "The file cannot be read.";
        return false;
    case EFileRead::kRead:
        // A copy that changed nothing writes nothing, and takes in what others saved.
        merged = SameSchedule(ours, m_base) ? theirs : MergeSchedule(m_base, ours, theirs);
        break;
    case EFileRead::kNotASchedule: {
        // The user's schedule that the program could not read: kept aside.
        CString backup;
        if (!MoveAside(CString(path), backup)) {
            *why = "The file cannot be read, nor renamed to keep it.";
            return false;
        }
        KWTRACE_ERROR(("%s could not be read; kept as %s.", (const char*)path, backup.GetString()));
        bytes.clear();
        break;
    }
    case EFileRead::kMissing:
        break;
    }
    const std::string text = ScheduleText(merged);
    DWORD error = 0;
    if (text != bytes && !XmlStoreFile::Replace(path, text, &error)) {
        *why = error != 0 ? SystemMessage(error) + "."
                          : CKWString("The file is read-only, or it cannot be read.");
        return false;
    }
    m_base = merged;
    if (!SameSchedule(merged, ours)) {
        CKWSemaphoreGuard guard(m_lock.get(), __FILE__, __LINE__);
        TakeFields(merged);
    }
    return true;
}

void CJobArchScheduler::ReadSchedule(const COXParserElement* data, SScheduleFields& fields) {
    if (const COXParserElement* folders = XmlStoreFile::FindChild(data, "SpaceFolders")) {
        for (int i = 0; i < folders->GetObjectCount(); ++i) {
            const COXParserObject* object = folders->GetObject(i);
            if (object->GetType() != COXParserObject::TYPE_ELEMENT)
                continue;
            const auto* element = static_cast<const COXParserElement*>(object);
            std::string path;
            if (strcmp(element->GetName(), "path") == 0 &&
                XmlStoreFile::ElementText(element, path) &&
                std::none_of(fields.space.begin(), fields.space.end(), [&](const CKWString& held) {
                    return lstrcmpiA(held, path.c_str()) == 0;
                }))
                fields.space.push_back(path.c_str());
        }
    }
    ReadFlag(data, "Enabled", fields.enabled);
    ReadInt(data, "SelectionType", fields.selectionType);
    ReadInt(data, "ScheduleType", fields.scheduleType);
    int archiveType = fields.archiveType;
    ReadInt(data, "ArchiveType", archiveType);
    fields.archiveType = static_cast<ArchiveType>(archiveType);
    ReadString(data, "ArchivePath", fields.archivePath);
    ReadString(data, "ArchiveName", fields.archiveName);
    ReadInt(data, "MediaProcessing", fields.mediaProcessing);
    ReadInt(data, "ArchStructureType", fields.structureType);
    ReadInt(data, "ThresholdSize", fields.thresholdSize);
    ReadFlag(data, "CancelJob", fields.cancelJob);
    ReadTime(data, "LastJobTime", fields.lastJobTime);
    const LONGLONG scheduled = fields.scheduledTime;
    ReadTime(data, "ScheduledTime", fields.scheduledTime);
    // The countdown reads the file back before every run: the time of day the
    // schedule moved on with stays while the run time is still the same.
    if (fields.scheduledTime != scheduled)
        fields.timeOfDay = -1;
    // A file of an older version has no time of day beside the run time; one
    // that does not lead to the run time is ignored where it is used.
    const COXParserElement* scheduledElement = XmlStoreFile::FindChild(data, "ScheduledTime");
    const COXAttribute* timeOfDay =
        scheduledElement ? scheduledElement->FindAttribute("TimeOfDay", FALSE) : nullptr;
    if (timeOfDay) {
        const int seconds = XmlStoreFile::ToInteger(timeOfDay->GetValueText());
        if (seconds >= 0 && seconds < ScheduleCalendar::kSecondsPerDay)
            fields.timeOfDay = seconds;
    }
    ReadInt(data, "DaysInterval", fields.daysInterval);
    ReadString(data, "UserName", fields.userName);
    ReadString(data, "Comment", fields.comment);
}

CJobArchScheduler::EFileRead
CJobArchScheduler::ReadScheduleFile(const char* path, SScheduleFields& fields, std::string& bytes) {
    bytes.clear();
    if (!HoldsSomething(CString(path)))
        return EFileRead::kMissing;
    COXParser parser;
    DWORD size = 0;
    char* buffer = parser.LoadFileBuffer(path, &size);
    // One that cannot be read at all (locked, no access) is no unreadable
    // schedule to set aside.
    if (!buffer)
        return EFileRead::kUnreadable;
    bytes.assign(buffer, size);
    const bool parsed = memchr(buffer, 0, size) == nullptr && parser.Parse(buffer);
    GlobalFree(buffer);
    if (!parsed)
        return EFileRead::kNotASchedule;
    // The space is what the file holds, so that a reload undoes folders added
    // or removed since the last save. A text without the schedule's element
    // holds no schedule: it is no file that says "nothing scheduled".
    fields.space.clear();
    const COXParserElement* root = parser.GetRoot();
    bool read = false;
    for (int i = 0; root && i < root->GetObjectCount(); ++i) {
        const COXParserObject* object = root->GetObject(i);
        if (object->GetType() == COXParserObject::TYPE_ELEMENT &&
            lstrcmpiA(static_cast<const COXParserElement*>(object)->GetName(), kRootName) == 0) {
            ReadSchedule(static_cast<const COXParserElement*>(object), fields);
            read = true;
        }
    }
    return read ? EFileRead::kRead : EFileRead::kNotASchedule;
}

bool CJobArchScheduler::LoadSchedule() {
    const CKWString path = GetFilePath();
    // Read under the lock: another copy replacing the file holds it. Without
    // the lock after the wait the file is read all the same.
    CCrossProcessLock lock;
    lock.AcquireBeside(path);
    SScheduleFields fields;
    {
        CKWSemaphoreGuard guard(m_lock.get(), __FILE__, __LINE__);
        fields = Fields();
    }
    std::string bytes;
    switch (ReadScheduleFile(path, fields, bytes)) {
    case EFileRead::kUnreadable:
        KWTRACE_ERROR(("%s cannot be read; the schedule stays as it was.", (const char*)path));
        return false;
    case EFileRead::kNotASchedule: {
        CString backup;
        if (MoveAside(CString(path), backup))
            KWTRACE_ERROR(
                ("%s could not be read; kept as %s.", (const char*)path, backup.GetString()));
        return false;
    }
    case EFileRead::kMissing:
        fields.space.clear();
        break;
    case EFileRead::kRead:
        break;
    }
    {
        CKWSemaphoreGuard guard(m_lock.get(), __FILE__, __LINE__);
        TakeFields(fields);
    }
    m_base = fields;
    return true;
}

bool CJobArchScheduler::RunSince(LONGLONG occurrence) {
    const CKWString path = GetFilePath();
    CCrossProcessLock lock;
    lock.AcquireBeside(path);
    SScheduleFields file = m_base;
    std::string bytes;
    return ReadScheduleFile(path, file, bytes) == EFileRead::kRead &&
           file.lastJobTime >= occurrence;
}

CKWString CJobArchScheduler::RunLockPath() const {
    return GetFilePath() + ".run.lock";
}
