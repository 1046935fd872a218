// CallVolumeSeries.cpp: the length buckets and the hours of the call volume.
#include "CallVolumeSeries.h"

#include "ReportTime.h"

#include <cstdio>

namespace {

// Each bucket's bound is the first length in seconds it no longer takes, and its label is a printf
// format that receives the bucket's count.
struct SLengthBucket {
    int64_t bound; // seconds, exclusive
    const char* label;
};

const SLengthBucket kLengthBuckets[] = {
    {30, "Less than 30 seconds - %d Calls"}, {60, "30 seconds to 1 minute - %d Calls"},
    {180, "1 to 3 minutes - %d Calls"},      {300, "3 to 5 minutes - %d Calls"},
    {600, "5 to 10 minutes - %d Calls"},     {900, "10 to 15 minutes - %d Calls"},
    {1200, "15 to 20 minutes - %d Calls"},   {1800, "20 to 30 minutes - %d Calls"},
    {2700, "30 to 45 minutes - %d Calls"},   {3600, "45 to 60 minutes - %d Calls"},
    {5400, "60 to 90 minutes - %d Calls"},   {INT64_MAX, "Longer than 90 minutes - %d Calls"},
};
// Twelve entries, the same as the size of CLengthDistribution's m_counts array.
const int kLengthBucketCount = sizeof kLengthBuckets / sizeof kLengthBuckets[0];

} // namespace

void CLengthDistribution::Add(int64_t seconds) {
    if (seconds < 0)
        return;
    int bucket = 0;
    // The scan stops at the last bucket, so its INT64_MAX bound is never compared. For example, 45
    // seconds passes bound 30 and stops at bound 60, so it is counted as "30 seconds to 1 minute".
    while (bucket < kLengthBucketCount - 1 && seconds >= kLengthBuckets[bucket].bound)
        ++bucket;
    ++m_counts[bucket];
}

CSeries CLengthDistribution::Series() const {
    CSeries series;
    // The loop walks backwards so that the longest calls come first.
    for (int bucket = kLengthBucketCount - 1; bucket >= 0; --bucket) {
        char label[96];
        snprintf(label, sizeof label, kLengthBuckets[bucket].label, m_counts[bucket]);
        series.push_back(SSeriesPoint{double(m_counts[bucket]), label});
    }
    return series;
}

void CHourDistribution::Add(int32_t startTime) {
    SReportTime local;
    // An hour outside 0 to 23 is dropped instead of indexing past m_counts.
    if (startTime != 0 && ReportLocalTime(startTime, local) && local.hour >= 0 && local.hour < 24)
        ++m_counts[local.hour];
}

CSeries CHourDistribution::Series() const {
    CSeries series;
    for (int hour = 0; hour < 24; ++hour) {
        char label[32];
        // This converts the 24-hour clock to 12 hours: hour 0 gives "12:00 am" and hour 13 gives
        // "01:00 pm".
        snprintf(label, sizeof label, "%02d:00 %s", hour % 12 == 0 ? 12 : hour % 12,
                 hour < 12 ? "am" : "pm");
        series.push_back(SSeriesPoint{double(m_counts[hour]), label});
    }
    return series;
}
