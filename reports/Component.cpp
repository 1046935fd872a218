// Component.cpp: CComponent, the converter dispatch and the default (empty)
// search and mouse handling shared by the report's parts.
#include "Component.h"

#include "Gdi.h"

void CreateReportFont(CFont& font, const std::string& face, int height, bool bold, bool italic,
                      bool underline) {
    font.CreateFont(height, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, static_cast<BYTE>(italic ? 1 : 0),
                    static_cast<BYTE>(underline ? 1 : 0), 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, face.c_str());
}

CComponent::~CComponent() = default;

int CComponent::Command(std::string /*text*/, int /*matchCase*/, int /*wholeWord*/, int /*mode*/,
                        const SReportDrawContext& /*placement*/) {
    return 0;
}

SSearchMark CComponent::GetSearchMark() const {
    return SSearchMark();
}

void CComponent::SetSearchMark(const SSearchMark& /*mark*/) {}

bool CComponent::GetHitRect(const SReportDrawContext& /*context*/, CRect& /*rect*/) const {
    return false;
}

int CComponent::Convert(int format, CConvertDescriptor* descriptor,
                        const SConvertContext& context) {
    auto it = m_converters.find(format);
    if (it == m_converters.end())
        return 0;
    return it->second->Convert(this, descriptor, context);
}

void CComponent::OnMouseMove(UINT /*flags*/, int /*x*/, int /*y*/,
                             const SReportDrawContext& /*context*/) {}

void CComponent::OnClick(UINT /*flags*/, int /*x*/, int /*y*/,
                         const SReportDrawContext& /*context*/) {}

void CComponent::OnLButtonUp(UINT /*flags*/, int /*x*/, int /*y*/,
                             const SReportDrawContext& /*context*/) {}

bool CComponent::AddConverter(int format, CConverter* converter) {
    if (converter == nullptr || m_converters.count(format) != 0)
        return false;
    m_converters[format].reset(converter);
    return true;
}
