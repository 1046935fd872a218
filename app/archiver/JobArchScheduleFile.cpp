// JobArchScheduleFile.cpp: "schedule.xml", the file of CJobArchScheduler, which
// every copy of the program on the machine reads and merges into under its
// lock (JobArchScheduler.h).
//
// Texts are escaped, so that a folder or comment holding '&', '<', '>' or '"'
// reads back as it was written. The times are written as 64-bit numbers; a
// file of an older version, with 32-bit ones, reads the same. A file that does
// not parse, or whose root is not the schedule's, is the user's schedule that
// the program could not read: it is renamed aside, never saved over.
#include "JobArchScheduler.h"

#include "ScheduleCalendar.h"

#include "Common/MarkupText.h"
#include "Common/OXParser.h"
#include "Common/Settings.h"
#include "Common/TraceLog.h"
#include "Common/XmlStoreFile.h"
#include "framework/Sync.h"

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
SSharedOutcome CJobArchScheduler::SaveSchedule() {
    CExclusiveGuard saving(&m_fileGuard);
    {
        CKWSemaphoreGuard guard(m_lock.get(), __FILE__, __LINE__);
        m_ours = Fields();
    }
    SScheduleFields merged = m_base;
    const SSharedOutcome outcome = CSharedFile::Save(CString(GetFilePath()), *this, merged);
    if (outcome.saved) {
        m_base = merged;
        if (!SameSchedule(merged, m_ours)) {
            CKWSemaphoreGuard guard(m_lock.get(), __FILE__, __LINE__);
            TakeFields(merged);
        }
    }
    return outcome;
}

// A copy that changed nothing writes nothing, and takes in what others saved.
bool CJobArchScheduler::Merge(SScheduleFields& fields, std::string& text) {
    if (!SameSchedule(m_ours, m_base))
        fields = MergeSchedule(m_base, m_ours, fields);
    text = ScheduleText(fields);
    return true;
}

bool CJobArchScheduler::HasChanges() const {
    return !SameSchedule(m_ours, m_base);
}

// The settings sheet keeps the settings that it could not save, and a run
// keeps its own in memory for the next save.
bool CJobArchScheduler::UnsavedText(std::string&) const {
    return false;
}

// What this copy last read or wrote: an emptied file never takes the
// schedule's folders away.
void CJobArchScheduler::Unread(SScheduleFields& fields) {
    fields = m_base;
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

ESharedRead CJobArchScheduler::Parse(const std::string&, COXParser& parsed,
                                     SScheduleFields& fields) {
    // The space is what the file holds, so that a reload undoes folders added
    // or removed since the last save. A file of another root holds no
    // schedule: it is no file that says "nothing scheduled".
    if (!HasRoot(parsed, kRootName))
        return ESharedRead::Damaged;
    SScheduleFields content = fields;
    content.space.clear();
    ReadSchedule(DocumentElement(parsed), content);
    fields = content;
    return ESharedRead::Read;
}

SSharedOutcome CJobArchScheduler::LoadSchedule() {
    CExclusiveGuard loading(&m_fileGuard);
    SScheduleFields fields;
    {
        CKWSemaphoreGuard guard(m_lock.get(), __FILE__, __LINE__);
        fields = Fields();
    }
    const SSharedOutcome outcome = CSharedFile::Load(CString(GetFilePath()), *this, fields);
    {
        CKWSemaphoreGuard guard(m_lock.get(), __FILE__, __LINE__);
        TakeFields(fields);
    }
    m_base = fields;
    return outcome;
}

bool CJobArchScheduler::RunSince(LONGLONG occurrence, CKWString& problem) {
    CExclusiveGuard reading(&m_fileGuard);
    SScheduleFields content = m_base;
    const SSharedOutcome outcome = CSharedFile::Load(CString(GetFilePath()), *this, content);
    problem = static_cast<const char*>(outcome.problem);
    return outcome.read == ESharedRead::Read && content.lastJobTime >= occurrence;
}

CKWString CJobArchScheduler::RunLockPath() const {
    return GetFilePath() + ".run.lock";
}
