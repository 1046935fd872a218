// ReportConverters.h: the exporters that the report builders attach to their
// texts, tables and charts, one a format the component has a form in.
#pragma once

class CComponent;

// PDF, XLS, HTML, CSV and RTF.
void AddTextConverters(CComponent& text);
void AddTableConverters(CComponent& table);
// PDF, HTML and RTF: a chart has no XLS or CSV form.
void AddChartConverters(CComponent& chart);
